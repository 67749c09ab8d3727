#pragma once

#include <QObject>

// Enumerations shared with QML (uncreatable type "GlobalEnums" 1.0).
class GlobalEnums : public QObject
{
    Q_OBJECT
public:
    enum TypeNatal {
        Current = 0,
        Personal = 1,
        Partner = 2,
        PersonalTransit = 3,
        PartnerTransit = 4,
        PersonalPartner = 5
    };
    Q_ENUM(TypeNatal)

    // Which custom chart-settings group a view uses ("wheel", "aspect", "map").
    enum TypeGroubCustom {
        Wheel = 0,
        Aspect = 1,
        Map = 2
    };
    Q_ENUM(TypeGroubCustom)
};
