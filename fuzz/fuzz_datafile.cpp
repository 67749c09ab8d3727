// The data-file decoder on any file: opened, read through, sought and read again. The plain bytes
// must be the stored bytes unscrambled, all of them.
#include "DataFileCipher.h"
#include "DecodedDataFiles.h"
#include "FuzzHome.h"

#include <QDateTime>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static qint64 run = 0;
    const QString path = FuzzHome::path() + QStringLiteral("/ephe/sepl_18.se1");
    const QByteArray stored(reinterpret_cast<const char *>(data), int(size));
    FuzzHome::writeFile(path, stored);
    // The decoder reads a file anew when its time changes; writes within one clock tick would not.
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++run), QFileDevice::FileModificationTime);
    file.close();

    FILE *stream = openDecodedDataFile(QFile::encodeName(path));
    if (!stream)
        std::abort();
    const QByteArray plain = DataFileCipher::applied(stored);
    QByteArray read(plain.size() + 1, '\0');
    if (std::fread(read.data(), 1, size_t(read.size()), stream) != size_t(plain.size()))
        std::abort();
    if (std::memcmp(read.constData(), plain.constData(), size_t(plain.size())) != 0)
        std::abort();
    if (size > 0) {
        const long middle = long(data[0] % size);
        if (std::fseek(stream, middle, SEEK_SET) != 0 || std::ftell(stream) != middle)
            std::abort();
        if (std::fgetc(stream) != uchar(plain.at(int(middle))))
            std::abort();
    }
    std::fclose(stream);
    return 0;
}
