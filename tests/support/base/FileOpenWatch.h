#pragma once

#include <QString>
#include <QStringList>

// Which files of a folder were opened, by anyone in the system, while the watch lasts (the
// kernel's file notifications). For the suites that check that a text naming a file never
// makes the program open it: a check that reads no file itself, so it cannot hang on one that
// never ends. Owned by the test; test thread.
class FileOpenWatch
{
public:
    explicit FileOpenWatch(const QString &folder);
    ~FileOpenWatch();
    FileOpenWatch(const FileOpenWatch &) = delete;
    FileOpenWatch &operator=(const FileOpenWatch &) = delete;

    bool isWatching() const { return watch >= 0; }
    // Opens the file at path itself and tells whether the watch saw it: a check that fails for
    // want of notifications would otherwise pass for one that nothing opened.
    bool seesOpeningOf(const QString &path);
    // The names of the files opened since the watch began or since the last call.
    QStringList takeOpened();

private:
    int descriptor = -1;
    int watch = -1;
};
