#pragma once

#include <QCoreApplication>
#include <QString>

// The settings store checked once at start, before anything in the process opens it (Qt reads a
// store into a cache shared by every settings object, and writes all of it back on any change).
// Two kinds of value would bring the program down: a variant of a crafted container type aborts
// the reader on its allocation, and a date-time in a zone this machine's tzdata does not list
// either crashes the writer, at every exit, before the session's user data are saved, or, with an
// id that names a file outside the zone folder (a FIFO, a device), blocks the reader for good.
// So the file's text is screened before Qt parses any of it, date-times by the rule streams use
// (StoredDateTime): the lines holding a date-time of that kind are removed from the store, as are
// the sizes of arrays above what the program can have written (every read of such an array would
// loop up to two billion times, on every chart worker) together with every entry of such an
// array, and the entries of the program's arrays at an index beyond what it writes (no reader
// reaches them, yet Qt would parse them at every start and write them back at every save). A store
// larger than maximumBytes (left unread), one that cannot be read safely or one not repaired is set
// aside like a damaged user file, and the program starts from default settings.
// Called on the GUI thread while this copy holds the instance lock; keeps no state.
class SettingsStoreScreen
{
    Q_DECLARE_TR_FUNCTIONS(SettingsStoreScreen)
public:
    enum class Result { Sound, Repaired, SetAside, NotMovable };
    // Many times the largest store the program writes (every colour set and orb table filled).
    static constexpr qint64 maximumBytes = 4 * 1024 * 1024;
    struct Outcome
    {
        Result result = Result::Sound;
        // How many damaged values (date-times, array sizes) were removed (Repaired).
        int removedValues = 0;
        // Where the store now lies (SetAside).
        QString keptAs;
        // Whether it was set aside for its size, unread.
        bool oversized = false;
    };

    // Screens the store file at path (the native store: appSettingsFile()).
    static Outcome screen(const QString &path);
    // What the user is told; empty when there is nothing to tell.
    static QString message(const Outcome &outcome, const QString &path);
};
