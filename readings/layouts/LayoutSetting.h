#pragma once

#include "LayoutField.h"

#include <QList>
#include <QString>

// One named reading layout: the fields of each report type in reading order. A value type; its
// name is also the name of its file.
struct LayoutSetting {
    // Report types of readings and layouts.
    enum ReportType { Natal = 0, Transits = 1, Synastry = 2 };

    QString name;
    QList<LayoutField> natalFields;
    QList<LayoutField> transitFields;
    QList<LayoutField> synastryFields;
};

bool operator==(const LayoutSetting &a, const LayoutSetting &b);
