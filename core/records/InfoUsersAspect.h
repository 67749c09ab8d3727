#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// One aspect of a chart point as the readings see it: the other point and a copy of the aspect's
// definition, without longitudes or orb.
struct InfoUsersAspect
{
    int otherPointId = 0; // the aspect's second point
    QDateTime dateTime1;  // left invalid
    QDateTime dateTime2;  // left invalid
    int id = -1;          // AspectId
    int kind = 0;         // 0 major, 1 minor
    int colorClass = 0;   // 0 conjunction, 1 harmonious, 2 adverse
    double angle = 0.0;
    QString name;         // translated display name
    QString key;          // lower-case key of the readings
    QString glyph;        // one character of the glyph font
    QColor color;
};
