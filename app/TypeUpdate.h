#pragma once

#include <QMetaType>

// Why the Mediator broadcast dataUpdate; every listener ignores the values not meant for it.
enum TypeUpdate {
    UpdateAll = 0,     // person, local or partner data, chart settings or chart date changed
    UpdateRenewal = 1, // live clock tick: the local moment became the present
    UpdateAspect = 2,  // the aspects page became current
    UpdateInfo = 3,    // the readings page became current
    UpdateMap = 4,     // the map page became current
    UpdatePrint = 5    // the print page became current
};

Q_DECLARE_METATYPE(TypeUpdate)
