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

    bool isWatching() const { return m_watch >= 0; }
    // The names of the files opened since the watch began or since the last call.
    QStringList takeOpened();

private:
    int m_descriptor = -1;
    int m_watch = -1;
};
