// The recent-data list on any file: read at construction, then a new entry added and written.
#include "FuzzHome.h"
#include "Paths.h"
#include "RecentData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = dataLocation();
    FuzzHome::clearFolder(folder);
    FuzzHome::writeFile(folder + QStringLiteral("/recentData"), QByteArray(reinterpret_cast<const char *>(data), int(size)));
    {
        RecentData recent;
        recent.recentList();
        for (int i = 0; i < recent.count(); ++i) {
            recent.persons(i);
            recent.local(i).dateTime();
            recent.partners(i);
        }
        // One fresh record as the person and the local record: each made anew would look at the
        // clock and the zone again. The new chart has no partners, as most have; the partners an
        // input holds go through the same save, and new ones would only add the same text each time.
        const PersonalData fresh;
        recent.addEntry({fresh}, fresh, {});
    }
    FuzzHome::forgetSettingsFile(folder + QStringLiteral("/recentData"));
    return 0;
}
