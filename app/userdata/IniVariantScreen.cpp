#include "IniVariantScreen.h"

namespace {

// User files: date, time, float (38 + 97).
const QVector<quint32> userFileTypes = {14, 15, 135};
// The store also: bool, int, uint, long long, unsigned long long, double, text, byte array, date-time,
// and float; rectangles, sizes and points have texts of their own ("@Rect(...)"), colours are names.
const QVector<quint32> storeTypes = {1, 2, 3, 4, 5, 6, 10, 12, 14, 15, 16, 135};
// Date-times are the only values the writer stores in the newer form.
const QVector<quint32> storeDateTimeTypes = {16};

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

char simpleEscape(char ch)
{
    switch (ch) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': return '"';
    case '?': return '?';
    case '\'': return '\'';
    case '\\': return '\\';
    default: return 0;
    }
}

// The whole file decoded the way the INI reader decodes a value: escapes become their character
// (numeric ones keep their low 16 bits), quotes vanish and the blanks after a closing quote are
// skipped. Every value text the reader can produce is then a part of this text.
QVector<ushort> decode(const QByteArray &content)
{
    QVector<ushort> text;
    text.reserve(content.size());
    const int size = content.size();
    bool inQuotes = false;
    int i = 0;
    while (i < size) {
        const char ch = content.at(i++);
        if (ch == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < size && (content.at(i) == ' ' || content.at(i) == '\t'))
                    ++i;
            }
            continue;
        }
        if (ch != '\\') {
            text.append(uchar(ch));
            continue;
        }
        if (i >= size)
            break;
        const char escaped = content.at(i++);
        if (const char plain = simpleEscape(escaped)) {
            text.append(uchar(plain));
        } else if (escaped == 'x') {
            quint32 value = 0;
            bool any = false;
            while (i < size && hexValue(content.at(i)) >= 0) {
                value = (value << 4) + quint32(hexValue(content.at(i++)));
                any = true;
            }
            if (any)
                text.append(ushort(value & 0xffff));
        } else if (escaped >= '0' && escaped <= '7') {
            quint32 value = quint32(escaped - '0');
            while (i < size && content.at(i) >= '0' && content.at(i) <= '7')
                value = (value << 3) + quint32(content.at(i++) - '0');
            text.append(ushort(value & 0xffff));
        } else if (escaped == '\n' || escaped == '\r') {
            // A continued line: the reader drops the line end, a two-character one included.
            if (i < size && (content.at(i) == '\n' || content.at(i) == '\r') && content.at(i) != escaped)
                ++i;
        }
        // Any other escaped character is dropped by the reader as well.
    }
    return text;
}

bool startsWith(const QVector<ushort> &text, int at, const char *prefix)
{
    for (int k = 0; prefix[k]; ++k) {
        if (at + k >= text.size() || text.at(at + k) != ushort(uchar(prefix[k])))
            return false;
    }
    return true;
}

// The reader converts the payload to Latin-1, so characters beyond it count as '?'.
quint32 typeIdAt(const QVector<ushort> &text, int at)
{
    quint32 id = 0;
    for (int k = 0; k < 4; ++k) {
        const ushort ch = text.at(at + k);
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

bool IniVariantScreen::isSafe(const QByteArray &content, const QVector<quint32> &variantTypes, const QVector<quint32> &dateTimeTypes)
{
    const QVector<ushort> text = decode(content);
    for (int i = 0; i < text.size(); ++i) {
        // "@@" is how the writer keeps a text that starts with '@'; a prefix right after another
        // '@' can never start a value.
        if (text.at(i) != '@' || (i > 0 && text.at(i - 1) == '@'))
            continue;
        int payload = -1;
        const QVector<quint32> *allowed = nullptr;
        if (startsWith(text, i, "@Variant(")) {
            payload = i + 9;
            allowed = &variantTypes;
        } else if (startsWith(text, i, "@DateTime(")) {
            payload = i + 10;
            allowed = &dateTimeTypes;
        }
        // Fewer than four bytes cannot name a type: the reader gives an invalid value.
        if (payload < 0 || payload + 4 > text.size())
            continue;
        if (!allowed->contains(typeIdAt(text, payload)))
            return false;
    }
    return true;
}
