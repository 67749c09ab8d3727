// Saves with the program's writers over and over until it is killed: the settings store, the
// user data, the recent data, the own cities and the reading layouts, each into the folder the
// program uses (HOME decides). For tools/killed_saves.sh, which kills it in the middle of saves
// and then checks that a start of the program leaves no temporary file behind.
#include "AppSettings.h"
#include "AtomicIniWriter.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "OwnCities.h"
#include "Paths.h"
#include "RecentData.h"

#include <QApplication>
#include <QVariantMap>

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmarith"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelmarith"));
    QApplication app(argc, argv);
    const QString writer = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    LayoutSetting layout;
    LayoutCatalogue::makeDefaultLayout(layout);
    layout.name = QStringLiteral("A");
    OwnCities cities(dataLocation() + QStringLiteral("/owncity.cast"));
    for (int round = 0;; ++round) {
        if (writer == QLatin1String("store")) {
            const auto store = constructAppSettings();
            AppSettings::setWindowState(*store, round % 3);
            store->setValue(QStringLiteral("settings/round"), round);
            store->sync();
        } else if (writer == QLatin1String("userdata")) {
            AtomicIniWriter file(dataLocation() + QStringLiteral("/userData.ast"));
            file.draft().setValue(QStringLiteral("localData/name"), QStringLiteral("round %1").arg(round));
            file.commit();
        } else if (writer == QLatin1String("recent")) {
            RecentData recent;
            PersonalData person;
            person.name = QStringLiteral("round %1").arg(round % 20);
            recent.addEntry({person}, PersonalData(), {});
        } else if (writer == QLatin1String("cities")) {
            cities.edit(CityData(), CityData(QVariant(QVariantMap{{QStringLiteral("city"), QStringLiteral("C%1").arg(round % 30)},
                                                                  {QStringLiteral("latitude"), QStringLiteral("1")},
                                                                  {QStringLiteral("longitude"), QStringLiteral("2")}})));
            cities.save();
        } else if (writer == QLatin1String("layouts")) {
            layout.natalFields.first().caption = QStringLiteral("round %1").arg(round);
            LayoutFiles::writeLayoutFiles({layout});
        } else {
            return 2;
        }
    }
}
