#pragma once

#include <QColor>
#include <QMap>
#include <QString>

// The twelve aspects; the value is the aspect's id and the key of the orb table.
enum AspectId : int {
    AspectConjunct = 0,
    AspectOpposite = 1,
    AspectTrine = 2,
    AspectSquare = 3,
    AspectSextile = 4,
    AspectSemiSquare = 5,
    AspectSesquiQuadrate = 6,
    AspectSemiSextile = 7,
    AspectQuincunx = 8,
    AspectQuintile = 9,
    AspectSeptile = 10,
    AspectBiquintile = 11,
};

constexpr int aspectCount = 12;

// Aspect id -> chart-point id -> orb in degrees. A point without an entry brings no orb.
using AspectOrbTable = QMap<int, QMap<int, float>>;

// One aspect definition; found aspects carry a copy, so views draw them in its colour.
struct AspectDescription
{
    enum Kind { Major = 0, Minor = 1 };

    int id = -1;        // AspectId; -1 when the record describes no aspect
    int kind = Major;
    int colorClass = 0; // 0 conjunction, 1 harmonious, 2 adverse
    double angle = 0.0;
    QString name;       // translated display name
    QString key;        // lower-case key of the readings, never translated
    QString glyph;      // one character of the glyph font
    QColor color;
};
