#include "DecodedDataFiles.h"

#include "DataFileCipher.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <new>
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
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

std::atomic<int> decodedFiles{0};
std::atomic<int> openedStreams{0};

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

// The plain bytes of the file open on fd. Entries are never dropped: streams handed out earlier
// may still read them, and the bytes of a file that changed are simply kept beside its new ones.
const PlainFile *plainFile(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maximumSize)
        return nullptr;
    static QMutex mutex;
    static std::map<FileIdentity, PlainFile> files;
    QMutexLocker lock(&mutex);
    const FileIdentity identity = dataFileIdentityOf(info);
    const auto known = files.find(identity);
    if (known != files.end())
        return &known->second;
    PlainFile file;
    if (!readWhole(fd, std::size_t(info.st_size), file))
        return nullptr;
    DataFileCipher::apply(file.bytes.get(), file.size);
    ++decodedFiles;
    return &files.emplace(identity, std::move(file)).first->second;
}
} // namespace

FILE *openDecodedDataFile(const QByteArray &path)
{
    // O_NONBLOCK keeps a pipe that sits under a data file's name from blocking the open; it is
    // refused like any other file that is not a regular one.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    const PlainFile *file = plainFile(fd);
    ::close(fd);
    if (!file)
        return nullptr;
    // A stream opened for reading never writes to its buffer, and the shared bytes outlive it;
    // fclose frees only the stream itself.
    FILE *stream = ::fmemopen(file->bytes.get(), file->size, "rb");
    if (stream)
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
