#include "IniText.h"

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
    const int size = content.size();
    bool inQuotes = false;
    line.equals = -1;
    int start = at;
    while (start < size && isBlankOrLineEnd(content.at(start)))
        ++start;
    int i = start;
    while (i < size) {
        const char ch = content.at(i++);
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
                const char escaped = content.at(i++);
                if (i < size) {
                    const char next = content.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // At the start a comment up to the line end; after it, a comment ends the line.
            if (i == start + 1) {
                while (i < size && !isLineEnd(content.at(i)))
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

QVector<ushort> IniText::decoded(const QByteArray &content, int from, int to)
{
    QVector<ushort> text;
    text.reserve(to - from);
    bool inQuotes = false;
    int i = from;
    while (i < to) {
        const char ch = content.at(i++);
        if (ch == '"') {
            inQuotes = !inQuotes;
            if (!inQuotes) {
                while (i < to && (content.at(i) == ' ' || content.at(i) == '\t'))
                    ++i;
            }
            continue;
        }
        if (ch != '\\') {
            text.append(uchar(ch));
            continue;
        }
        if (i >= to)
            break;
        const char escaped = content.at(i++);
        if (const char plain = simpleEscape(escaped)) {
            text.append(uchar(plain));
        } else if (escaped == 'x') {
            quint32 value = 0;
            bool any = false;
            while (i < to && hexValue(content.at(i)) >= 0) {
                value = (value << 4) + quint32(hexValue(content.at(i++)));
                any = true;
            }
            if (any)
                text.append(ushort(value & 0xffff));
        } else if (escaped >= '0' && escaped <= '7') {
            quint32 value = quint32(escaped - '0');
            while (i < to && content.at(i) >= '0' && content.at(i) <= '7')
                value = (value << 3) + quint32(content.at(i++) - '0');
            text.append(ushort(value & 0xffff));
        } else if (isLineEnd(escaped)) {
            // A continued line: the reader drops the line end, a two-character one included.
            if (i < to && isLineEnd(content.at(i)) && content.at(i) != escaped)
                ++i;
        }
        // Any other escaped character is dropped by the reader as well.
    }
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
