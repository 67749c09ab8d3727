#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// Writes a file whole: open() creates a temporary file beside the target, named after it with
// the program's marker ("<target>.kelmarith-save-<six letters or digits>"), commit() puts it on
// the disk and renames it over the target in one step, copying the target's permissions. Until
// then the target stays as it was; a failed or cancelled save removes the temporary file, and a
// killed one leaves it under a name no user gives a file, so that only such names are ever
// removed as leftovers (by the next save into the same folder, and by the start-up tidy).
// A symbolic link as target is followed: the file it points to is replaced.
// One object per save, on one thread; the object owns its temporary file.
class MarkedSaveFile : public QFile
{
    Q_OBJECT
public:
    explicit MarkedSaveFile(const QString &target, QObject *parent = nullptr);
    ~MarkedSaveFile() override;

    // How old a marked file must be before it counts as left over: until then it may be a save
    // of another thread or of another copy of the program still under way.
    static constexpr qint64 settledSeconds = 60;

    // Only QIODevice::WriteOnly (text mode and the like aside). Removes the settled leftovers of
    // the target's folder first.
    bool open(OpenMode mode) override;
    // The target, not the temporary file.
    QString fileName() const override;
    // True when the target now holds what was written.
    bool commit();
    void cancelWriting();

    // A fresh name for a temporary file beside target (not created).
    static QString temporaryNameFor(const QString &target);
    // name (bare) is exactly a temporary file name of this class.
    static bool isTemporaryName(const QString &name);
    // Removes the temporary files of this class in folder last changed before now -
    // settledSeconds; returns the names removed.
    static QStringList removeLeftoversIn(const QString &folder, const QDateTime &now = QDateTime::currentDateTimeUtc());

private:
    using QFile::close; // the save ends with commit() or cancelWriting()

    QString target;
    bool committed = false;
};
