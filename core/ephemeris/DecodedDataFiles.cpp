#include "DecodedDataFiles.h"

#include "DataFileCipher.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The largest shipped file is about 1.3 MB. Anything far beyond that is not a data file of
// ours and must not be allowed to exhaust memory.
constexpr off_t maximumSize = 256 * 1024 * 1024;

struct PlainFile
{
    PlainFile() { ++keptFiles; }
    ~PlainFile() { --keptFiles; }
    PlainFile(const PlainFile &) = delete;
    PlainFile &operator=(const PlainFile &) = delete;

    static std::atomic<int> keptFiles;
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};
std::atomic<int> PlainFile::keptFiles{0};

std::atomic<int> decodedFiles{0};
std::atomic<int> openedStreams{0};

// Files whose plain bytes are kept for later opens. The program's own data files are a handful;
// files that keep changing under one name (each change is another file) must not make the kept
// bytes grow without end: beyond this many, the file least recently opened is dropped, and read
// anew if it is opened again. Streams still open on it keep its bytes until they are closed.
constexpr std::size_t keptFileLimit = 32;

// A file is known by what it is, not by the name it was opened under: the same name may lead
// to another file after a change of the current folder or of the file itself.
using FileIdentity = std::tuple<dev_t, ino_t, off_t, time_t, long>;

FileIdentity dataFileIdentityOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

bool readWhole(int fd, std::size_t size, PlainFile &file)
{
    // One byte more so that even an empty file has a buffer for its stream.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size + 1]);
    if (!bytes)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.get() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a read error, or the file shrank under us
        done += std::size_t(n);
    }
    file.bytes = std::move(bytes);
    file.size = size;
    return true;
}

struct KeptFile
{
    std::shared_ptr<const PlainFile> file;
    std::uint64_t lastOpen = 0;
};

// The plain bytes of the file open on fd, shared with every stream opened on them.
std::shared_ptr<const PlainFile> plainFile(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maximumSize)
        return nullptr;
    static QMutex mutex;
    static std::map<FileIdentity, KeptFile> files;
    static std::uint64_t opens = 0;
    QMutexLocker lock(&mutex);
    const FileIdentity identity = dataFileIdentityOf(info);
    const auto known = files.find(identity);
    if (known != files.end()) {
        known->second.lastOpen = ++opens;
        return known->second.file;
    }
    auto file = std::make_shared<PlainFile>();
    if (!readWhole(fd, std::size_t(info.st_size), *file))
        return nullptr;
    DataFileCipher::apply(file->bytes.get(), file->size);
    ++decodedFiles;
    if (files.size() >= keptFileLimit) {
        const auto oldest = std::min_element(files.begin(), files.end(), [](const auto &a, const auto &b) {
            return a.second.lastOpen < b.second.lastOpen;
        });
        files.erase(oldest);
    }
    files[identity] = KeptFile{file, ++opens};
    return file;
}

// A stream's own place in the shared bytes; the stream holds the bytes until it is closed.
struct PlainStream
{
    std::shared_ptr<const PlainFile> file;
    std::size_t position = 0;
};

ssize_t readPlainStream(void *cookie, char *buffer, size_t size)
{
    auto *stream = static_cast<PlainStream *>(cookie);
    const std::size_t left = stream->file->size - stream->position;
    const std::size_t count = std::min(size, left);
    std::memcpy(buffer, stream->file->bytes.get() + stream->position, count);
    stream->position += count;
    return ssize_t(count);
}

// As a stream opened "rb" on a file of that size: any place from the start to the end.
int seekPlainStream(void *cookie, off64_t *offset, int whence)
{
    auto *stream = static_cast<PlainStream *>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = off64_t(stream->position);
    else if (whence == SEEK_END)
        base = off64_t(stream->file->size);
    else if (whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    const off64_t target = base + *offset;
    if (target < 0 || target > off64_t(stream->file->size)) {
        errno = EINVAL;
        return -1;
    }
    stream->position = std::size_t(target);
    *offset = target;
    return 0;
}

// Every stream not yet closed. The ephemeris library keeps a stream per thread and per file, and
// does not close those of a thread that ended: their bytes stay held from here for the life of
// the process, as the open files of a thread would. The set itself is never destroyed: streams
// may still be closed while the process's statics are torn down.
QMutex openStreamsLock;
std::set<PlainStream *> &openStreams = *new std::set<PlainStream *>;

int closePlainStream(void *cookie)
{
    auto *stream = static_cast<PlainStream *>(cookie);
    {
        QMutexLocker lock(&openStreamsLock);
        openStreams.erase(stream);
    }
    delete stream;
    return 0;
}
} // namespace

FILE *openDecodedDataFile(const QByteArray &path)
{
    // O_NONBLOCK keeps a pipe that sits under a data file's name from blocking the open; it is
    // refused like any other file that is not a regular one.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<const PlainFile> file = plainFile(fd);
    ::close(fd);
    if (!file)
        return nullptr;
    auto *cookie = new PlainStream{std::move(file), 0};
    const cookie_io_functions_t functions{readPlainStream, nullptr, seekPlainStream, closePlainStream};
    FILE *stream = ::fopencookie(cookie, "rb", functions);
    if (!stream) {
        delete cookie;
        return nullptr;
    }
    {
        QMutexLocker lock(&openStreamsLock);
        openStreams.insert(cookie);
    }
    ++openedStreams;
    return stream;
}

int DecodedDataFiles::decodedCount()
{
    return decodedFiles;
}

int DecodedDataFiles::openedCount()
{
    return openedStreams;
}

int DecodedDataFiles::keptCount()
{
    return PlainFile::keptFiles;
}
