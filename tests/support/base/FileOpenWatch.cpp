#include "FileOpenWatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

FileOpenWatch::FileOpenWatch(const QString &folder)
{
    m_descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor >= 0)
        m_watch = inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), IN_OPEN);
}

FileOpenWatch::~FileOpenWatch()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

QStringList FileOpenWatch::takeOpened()
{
    QStringList names;
    if (m_watch < 0)
        return names;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = read(m_descriptor, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN)
                names << (event->len ? QFile::decodeName(event->name) : QStringLiteral("."));
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    names.removeDuplicates();
    return names;
}
