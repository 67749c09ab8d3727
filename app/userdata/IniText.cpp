#include "IniText.h"

#include <algorithm>
#include <cstring>

namespace {

bool isBlankOrLineEnd(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isLineEnd(char ch)
{
    return ch == '\n' || ch == '\r';
}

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

// One line from position at on, as the reader finds it; at moves past it. False when only
// blanks, line ends and comments are left.
bool readLine(const QByteArray &content, int &at, IniText::Line &line)
{
    // Read through a pointer: every file read at start passes here once a byte.
    const char *bytes = content.constData();
    const int size = content.size();
    bool inQuotes = false;
    line.equals = -1;
    int start = at;
    while (start < size && isBlankOrLineEnd(bytes[start]))
        ++start;
    int i = start;
    while (i < size) {
        const char ch = bytes[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (isLineEnd(ch)) {
            // A line end right at the start only moves the start on (after a comment, say).
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The escaped character belongs to the line, a two-character line end with it.
            if (i < size) {
                const char escaped = bytes[i++];
                if (i < size) {
                    const char next = bytes[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // At the start a comment up to the line end, and the blanks and line ends after it;
            // after the start, a comment ends the line.
            if (i == start + 1) {
                while (i < size && !isLineEnd(bytes[i]))
                    ++i;
                while (i < size && isBlankOrLineEnd(bytes[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    at = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

} // namespace

QVector<IniText::Line> IniText::lines(const QByteArray &content)
{
    QVector<Line> found;
    // The reader starts after a UTF-8 byte-order mark.
    int at = content.startsWith("\xef\xbb\xbf") ? 3 : 0;
    Line line;
    while (readLine(content, at, line))
        found.append(line);
    return found;
}

namespace {

// How a decoded character is stored: as it is, or as one byte with characters beyond Latin-1 as '?'.
template <typename Char>
Char storedCharacter(quint32 value);

template <>
ushort storedCharacter<ushort>(quint32 value)
{
    return ushort(value & 0xffff);
}

template <>
char storedCharacter<char>(quint32 value)
{
    const quint32 character = value & 0xffff;
    return character > 0xff ? '?' : char(character);
}

void copyPlain(const char *from, int size, ushort *out)
{
    for (int k = 0; k < size; ++k)
        out[k] = uchar(from[k]);
}

void copyPlain(const char *from, int size, char *out)
{
    std::memcpy(out, from, size_t(size));
}

// The position of the next ch in bytes[at, to), or to.
int nextOf(char ch, const char *bytes, int at, int to)
{
    const void *found = std::memchr(bytes + at, ch, size_t(to - at));
    return found ? int(static_cast<const char *>(found) - bytes) : to;
}

// Every file read at start passes through here once a byte: the text between quotes and escapes is
// copied whole, found by the C library, and written through a pointer into out, sized for the
// longest result (one character a byte at most). Returns the characters written.
template <typename Char>
int decodeInto(const QByteArray &content, int from, int to, Char *out)
{
    Char *const begin = out;
    const char *bytes = content.constData();
    bool inQuotes = false;
    int i = from;
    // Where the next quote and the next backslash lie, each looked for again only once passed:
    // every byte is looked at once for each, however many of the other the text holds.
    int quote = -1;
    int backslash = -1;
    while (i < to) {
        if (quote < i)
            quote = nextOf('"', bytes, i, to);
        if (backslash < i)
            backslash = nextOf('\\', bytes, i, to);
        const int special = std::min(quote, backslash);
        if (special > i) {
            copyPlain(bytes + i, special - i, out);
            out += special - i;
            i = special;
            continue;
        }
        const char ch = bytes[i++];
        if (ch == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < to && (bytes[i] == ' ' || bytes[i] == '\t'))
                    ++i;
            }
            continue;
        }
        // A backslash.
        if (i >= to)
            break;
        const char escaped = bytes[i++];
        if (const char plain = simpleEscape(escaped)) {
            *out++ = storedCharacter<Char>(uchar(plain));
        } else if (escaped == 'x') {
            quint32 value = 0;
            bool any = false;
            while (i < to && hexValue(bytes[i]) >= 0) {
                value = (value << 4) + quint32(hexValue(bytes[i++]));
                any = true;
            }
            if (any)
                *out++ = storedCharacter<Char>(value);
        } else if (escaped >= '0' && escaped <= '7') {
            quint32 value = quint32(escaped - '0');
            while (i < to && bytes[i] >= '0' && bytes[i] <= '7')
                value = (value << 3) + quint32(bytes[i++] - '0');
            *out++ = storedCharacter<Char>(value);
        } else if (isLineEnd(escaped)) {
            // A continued line: the reader drops the line end, a two-character one included.
            if (i < to && isLineEnd(bytes[i]) && bytes[i] != escaped)
                ++i;
        }
        // Any other escaped character is dropped by the reader as well.
    }
    return int(out - begin);
}

} // namespace

QVector<ushort> IniText::decoded(const QByteArray &content, int from, int to)
{
    QVector<ushort> text(std::max(0, to - from));
    text.resize(decodeInto(content, from, to, text.data()));
    return text;
}

QByteArray IniText::decodedBytes(const QByteArray &content, int from, int to)
{
    QByteArray text(std::max(0, to - from), Qt::Uninitialized);
    text.resize(decodeInto(content, from, to, text.data()));
    return text;
}

bool IniText::isDecodedAsLatin1(const QByteArray &content)
{
    if (!content.startsWith("\xef\xbb\xbf"))
        return true;
    for (int i = 3; i < content.size(); ++i) {
        if (uchar(content.at(i)) >= 0x80)
            return false;
    }
    return true;
}
