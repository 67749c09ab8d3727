#include "SettingsStoreScreen.h"

#include "DamagedFile.h"
#include "IniVariantScreen.h"
#include "StoredDateTime.h"

#include <QDebug>
#include <QFile>
#include <QSettings>

namespace {

// Plain values cannot hold a date-time; lists can (the INI reader turns "a, @DateTime(...)" into
// a list of a text and a date-time).
bool isDamagedValue(const QVariant &value)
{
    if (value.userType() == QMetaType::QDateTime)
        return StoredDateTime::isDamaged(value.toDateTime());
    if (value.userType() == QMetaType::QVariantList) {
        const QVariantList items = value.toList();
        for (const QVariant &item : items) {
            if (isDamagedValue(item))
                return true;
        }
    }
    return false;
}

// Keys of the damaged values; false when the store does not read as INI at all.
bool findDamagedKeys(const QString &path, QStringList *keys)
{
    const QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return false;
    const QStringList all = store.allKeys();
    for (const QString &key : all) {
        if (isDamagedValue(store.value(key)))
            keys->append(key);
    }
    return true;
}

// Qt writes the store through a temporary file renamed over it, so a repair either lands whole
// or leaves the old file.
bool removeKeys(const QString &path, const QStringList &keys)
{
    QSettings store(path, QSettings::IniFormat);
    for (const QString &key : keys)
        store.remove(key);
    store.sync();
    return store.status() == QSettings::NoError;
}

SettingsStoreScreen::Outcome setAside(const QString &path)
{
    SettingsStoreScreen::Outcome outcome;
    outcome.keptAs = DamagedFile::setAside(path);
    outcome.result = outcome.keptAs.isEmpty() ? SettingsStoreScreen::Result::NotMovable : SettingsStoreScreen::Result::SetAside;
    return outcome;
}

} // namespace

SettingsStoreScreen::Outcome SettingsStoreScreen::screen(const QString &path)
{
    QFile file(path);
    // A store that is not there or cannot be opened is never read, so it can do no harm.
    if (!file.open(QIODevice::ReadOnly))
        return Outcome();
    const QByteArray content = file.readAll();
    file.close();
    if (!IniVariantScreen::isSafeStore(content))
        return setAside(path);

    QStringList damaged;
    if (!findDamagedKeys(path, &damaged))
        return setAside(path);
    if (damaged.isEmpty())
        return Outcome();

    // Proven by a fresh read, not by what the writer reports.
    QStringList left;
    if (!removeKeys(path, damaged) || !findDamagedKeys(path, &left) || !left.isEmpty())
        return setAside(path);
    qWarning() << "settings with a time zone unknown here removed:" << damaged;
    Outcome outcome;
    outcome.result = Result::Repaired;
    outcome.removedKeys = damaged;
    return outcome;
}

QString SettingsStoreScreen::message(const Outcome &outcome, const QString &path)
{
    switch (outcome.result) {
    case Result::Sound:
    case Result::Repaired:
        return QString();
    case Result::SetAside:
        return tr("The settings file could not be read safely. It was kept as \"%1\"; "
                  "the program starts with its default settings.").arg(outcome.keptAs);
    case Result::NotMovable:
        return tr("The settings file \"%1\" could not be read safely and could not be moved aside. "
                  "Settings changed now may not be kept.").arg(path);
    }
    return QString();
}
