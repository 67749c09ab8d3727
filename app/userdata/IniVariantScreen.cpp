#include "IniVariantScreen.h"

#include "IniText.h"

#include <cstring>

namespace {

// User files: date, time, float (38 + 97).
const QVector<quint32> userFileTypes = {14, 15, 135};
// The store also: bool, int, uint, long long, unsigned long long, double, text, byte array, date-time,
// and float; rectangles, sizes and points have texts of their own ("@Rect(...)"), colours are names.
const QVector<quint32> storeTypes = {1, 2, 3, 4, 5, 6, 10, 12, 14, 15, 16, 135};
// Date-times are the only values the writer stores in the newer form.
const QVector<quint32> storeDateTimeTypes = {16};

bool startsWith(const char *text, int size, int at, const char *prefix)
{
    const int length = int(std::strlen(prefix));
    return at + length <= size && std::memcmp(text + at, prefix, size_t(length)) == 0;
}

// The decoded text holds characters beyond Latin-1 as '?', as the reader's conversion of the
// payload to Latin-1 gives them.
quint32 typeIdAt(const char *text, int at)
{
    quint32 id = 0;
    for (int k = 0; k < 4; ++k)
        id = (id << 8) | quint32(uchar(text[at + k]));
    return id;
}

} // namespace

bool IniVariantScreen::isSafe(const QByteArray &content)
{
    return isSafe(content, userFileTypes, userFileTypes);
}

bool IniVariantScreen::isSafeStore(const QByteArray &content)
{
    return isSafe(content, storeTypes, storeDateTimeTypes);
}

bool IniVariantScreen::isSafeTextFile(const QByteArray &content)
{
    return isSafe(content, {}, {});
}

bool IniVariantScreen::isSafe(const QByteArray &content, const QVector<quint32> &variantTypes, const QVector<quint32> &dateTimeTypes)
{
    if (!IniText::isDecodedAsLatin1(content))
        return false;
    // Only ASCII is looked for, and a character beyond Latin-1 counts as '?' in a type id: the
    // text a byte a character does, and the C library finds each '@' in it.
    const QByteArray decoded = IniText::decodedBytes(content, 0, content.size());
    const char *text = decoded.constData();
    const int size = decoded.size();
    for (const char *at = static_cast<const char *>(std::memchr(text, '@', size_t(size))); at;
         at = static_cast<const char *>(std::memchr(at + 1, '@', size_t(text + size - at - 1)))) {
        const int i = int(at - text);
        // "@@" is how the writer keeps a text that starts with '@'; a prefix right after another
        // '@' can never start a value.
        if (i > 0 && text[i - 1] == '@')
            continue;
        int payload = -1;
        const QVector<quint32> *allowed = nullptr;
        if (startsWith(text, size, i, "@Variant(")) {
            payload = i + 9;
            allowed = &variantTypes;
        } else if (startsWith(text, size, i, "@DateTime(")) {
            payload = i + 10;
            allowed = &dateTimeTypes;
        }
        // Fewer than four bytes cannot name a type: the reader gives an invalid value.
        if (payload < 0 || payload + 4 > size)
            continue;
        if (!allowed->contains(typeIdAt(text, payload)))
            return false;
    }
    return true;
}
