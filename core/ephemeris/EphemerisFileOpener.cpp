// The ephemeris library opens every data file through its exported swi_fopen and calls it
// through the PLT, so this definition in the executable takes the library's place. The data
// files ship scrambled: this opener searches the program's own folders and gives the library a
// stream of the plain bytes. Built into every executable that links the core (see
// core/CMakeLists.txt): nothing calls it by name, so as an archive member it would be dropped.

#include "DecodedDataFiles.h"
#include "EphemerisSearchPath.h"

#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" FILE *swi_fopen(int ifno, char *fname, char *ephepath, char *serr);

namespace {
using FileOpener = FILE *(*)(int, char *, char *, char *);

// The library's name and error buffers hold 256 bytes.
constexpr std::size_t maximumNameLength = 255;
constexpr std::size_t errorBufferSize = 256;

void setError(char *serr, const char *text)
{
    if (serr) {
        std::strncpy(serr, text, errorBufferSize - 1);
        serr[errorBufferSize - 1] = '\0';
    }
}

FileOpener libraryOpener()
{
    static const FileOpener opener = [] {
        const auto next = reinterpret_cast<FileOpener>(dlsym(RTLD_NEXT, "swi_fopen"));
        return next == &swi_fopen ? nullptr : next; // never ourselves: that would recurse
    }();
    return opener;
}

// The library reads a data file only under the name in its file table, and only its own opener
// writes that name; so it opens the file once more from the folder where it was found, and its
// stream is closed at once. It splits the path it is given at ':', ';' and line ends, so a
// folder holding one of those is handed over as its descriptor under /proc/self/fd.
bool recordInFileTable(FileOpener opener, int ifno, char *fname, const QByteArray &folder)
{
    QByteArray libraryFolder = folder;
    int folderDescriptor = -1;
    if (folder.contains(':') || folder.contains(';') || folder.contains('\n') || folder.contains('\r')) {
        folderDescriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor < 0)
            return false;
        libraryFolder = "/proc/self/fd/" + QByteArray::number(folderDescriptor) + '/';
    }
    char ignored[errorBufferSize] = "";
    FILE *stream = opener(ifno, fname, libraryFolder.data(), ignored);
    if (stream)
        std::fclose(stream);
    if (folderDescriptor >= 0)
        ::close(folderDescriptor);
    return stream != nullptr;
}
} // namespace

// ifno: the file's slot in the library's file table, negative for a file without one.
// ephepath: the library's own search path, unused: the program's folders replace it.
extern "C" FILE *swi_fopen(int ifno, char *fname, char *ephepath, char *serr)
{
    (void)ephepath;
    if (!fname) {
        setError(serr, "Error: 2008");
        return nullptr;
    }
    const FileOpener opener = ifno >= 0 ? libraryOpener() : nullptr;
    if (ifno >= 0 && !opener) {
        setError(serr, "Error: the ephemeris library's own file opener is missing");
        return nullptr;
    }
    const std::size_t nameLength = std::strlen(fname);
    const QByteArrayList folders = ephemerisSearchFolders();
    for (const QByteArray &folder : folders) {
        if (std::size_t(folder.size()) + nameLength > maximumNameLength) {
            setError(serr, "Error: 2007");
            return nullptr;
        }
        FILE *plain = openDecodedDataFile(folder + QByteArray(fname));
        if (!plain)
            continue;
        if (ifno >= 0 && !recordInFileTable(opener, ifno, fname, folder)) {
            std::fclose(plain);
            continue;
        }
        return plain;
    }
    setError(serr, "Error: 2008");
    return nullptr;
}
