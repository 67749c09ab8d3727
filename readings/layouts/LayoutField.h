#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// One section of a reading in a reading layout: which item it stands for, its header text,
// fonts and colours, and the texts and pictures the user put in place of the built-in ones.
// A value type. A default-constructed field has full tables (groupCount groups of entryCount
// entries); the creator sets id, reportType and useDefault.
struct LayoutField {
    static constexpr int groupCount = 50;
    static constexpr int entryCount = 11;

    LayoutField();
    // Grows the text, flag and picture tables to their full size; what is there stays.
    void topUp();

    int id = 0;
    QString title;
    int reportType = 0;
    QFont headerFont;
    QFont contentFont;
    QColor headerColor;
    QColor contentColor;
    bool useDefault = true;
    QList<QList<QPair<QString, QString>>> texts;
    QList<QImage> images;
    QList<QList<bool>> defaultFlags;
    QString caption;
};

bool operator==(const LayoutField &a, const LayoutField &b);
