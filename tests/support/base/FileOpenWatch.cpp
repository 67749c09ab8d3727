/*
 * Watches one folder through inotify and hands out the names of the files opened in it. The
 * constructor sets up the watch, openings queue in the kernel, and takeOpened drains the queue.
 */
#include "FileOpenWatch.h"

#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

FileOpenWatch::FileOpenWatch(const QString &folder)
{
    descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor >= 0)
        watch = inotify_add_watch(descriptor, QFile::encodeName(folder).constData(), IN_OPEN);
}

FileOpenWatch::~FileOpenWatch()
{
    if (descriptor >= 0)
        close(descriptor);
}

bool FileOpenWatch::seesOpeningOf(const QString &path)
{
    {
        // The inner block closes the file before the queue is read. The call drains the whole
        // queue, so names waiting from earlier openings are dropped as well.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
    }
    return takeOpened().contains(QFileInfo(path).fileName());
}

QStringList FileOpenWatch::takeOpened()
{
    QStringList names;
    if (watch < 0)
        return names;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = read(descriptor, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN)
                names << (event->len ? QFile::decodeName(event->name) : QStringLiteral("."));
            // Records vary in length: event->len bytes of name follow the fixed header.
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    names.removeDuplicates();
    return names;
}
