#include "IniVariantScreen.h"

#include "IniText.h"

namespace {

// User files: date, time, float (38 + 97).
const QVector<quint32> userFileTypes = {14, 15, 135};
// The store also: bool, int, uint, long long, unsigned long long, double, text, byte array, date-time,
// and float; rectangles, sizes and points have texts of their own ("@Rect(...)"), colours are names.
const QVector<quint32> storeTypes = {1, 2, 3, 4, 5, 6, 10, 12, 14, 15, 16, 135};
// Date-times are the only values the writer stores in the newer form.
const QVector<quint32> storeDateTimeTypes = {16};

bool startsWith(const ushort *text, int size, int at, const char *prefix)
{
    for (int k = 0; prefix[k]; ++k) {
        if (at + k >= size || text[at + k] != ushort(uchar(prefix[k])))
            return false;
    }
    return true;
}

// The reader converts the payload to Latin-1, so characters beyond it count as '?'.
quint32 typeIdAt(const ushort *text, int at)
{
    quint32 id = 0;
    for (int k = 0; k < 4; ++k) {
        const ushort ch = text[at + k];
        id = (id << 8) | (ch > 0xff ? quint32('?') : quint32(ch));
    }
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
    const QVector<ushort> decoded = IniText::decoded(content, 0, content.size());
    // Read through a pointer: every file read at start passes here once a character.
    const ushort *text = decoded.constData();
    const int size = decoded.size();
    for (int i = 0; i < size; ++i) {
        // "@@" is how the writer keeps a text that starts with '@'; a prefix right after another
        // '@' can never start a value.
        if (text[i] != '@' || (i > 0 && text[i - 1] == '@'))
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
