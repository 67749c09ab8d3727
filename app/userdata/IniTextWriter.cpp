#include "IniTextWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace {
const char iniHexDigits[] = "0123456789ABCDEF";

// Whether the layer writes a key's character as it is: letters, digits, '_', '-' and '.'.
struct IniKeyPlainCharacters
{
    bool plain[128] = {};
    constexpr IniKeyPlainCharacters()
    {
        for (int ch = 0; ch < 128; ++ch)
            plain[ch] = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                || ch == '-' || ch == '.';
    }
};
constexpr IniKeyPlainCharacters iniKeyPlainCharacters;

// The most bytes a character of a key or a value is written as: "%U" or "\x", then four hex digits.
constexpr int iniMostBytesPerCharacter = 6;

// Makes room in out for size characters written at their longest and gives where to write them;
// the caller cuts out back to what it wrote. Writing through a pointer, where a byte at a time was
// a call into the library, with its checks, for every byte of every save.
char *iniRoomFor(int size, QByteArray &out)
{
    const int start = out.size();
    out.resize(start + size * iniMostBytesPerCharacter);
    return out.data() + start;
}

void cutIniTextAt(const char *end, QByteArray &out)
{
    out.resize(int(end - out.constData()));
}

// A number in lower-case hex digits without leading zeros, as in the layer's escapes.
char *writeIniHex(ushort value, char *at)
{
    int shift = 12;
    while (shift > 0 && (value >> shift) == 0)
        shift -= 4;
    for (; shift >= 0; shift -= 4)
        *at++ = "0123456789abcdef"[(value >> shift) & 0xf];
    return at;
}

// A key or section name: '/' becomes '\', what is not a letter, digit, '_', '-' or '.' becomes
// "%XX" (up to U+00FF) or "%UXXXX". Most keys are plain: those go out by a table, byte by byte.
void appendIniKey(QStringView key, QByteArray &out)
{
    char *at = iniRoomFor(int(key.size()), out);
    for (const QChar qch : key) {
        const ushort ch = qch.unicode();
        if (ch < 128 && iniKeyPlainCharacters.plain[ch]) {
            *at++ = char(ch);
        } else if (ch == '/') {
            *at++ = '\\';
        } else if (ch <= 0xff) {
            *at++ = '%';
            *at++ = iniHexDigits[ch >> 4];
            *at++ = iniHexDigits[ch & 0xf];
        } else {
            *at++ = '%';
            *at++ = 'U';
            for (int shift = 12; shift >= 0; shift -= 4)
                *at++ = iniHexDigits[(ch >> shift) & 0xf];
        }
    }
    cutIniTextAt(at, out);
}

ushort iniCharCode(QChar ch)
{
    return ch.unicode();
}

ushort iniCharCode(char ch)
{
    return uchar(ch);
}

// Whether a value's text holds a character as it is, with nothing to note: printable ASCII but
// the quote and the backslash (escaped) and the separators (which make the text quoted).
struct IniValuePlainCharacters
{
    bool plain[128] = {};
    constexpr IniValuePlainCharacters()
    {
        for (int ch = 0x20; ch < 0x7f; ++ch)
            plain[ch] = ch != '"' && ch != '\\' && ch != ';' && ch != ',' && ch != '=';
    }
};
constexpr IniValuePlainCharacters iniValuePlainCharacters;

// The letter after the backslash of a character the layer writes as a two-character escape, or 0.
char iniSimpleEscape(ushort ch)
{
    switch (ch) {
    case '\0': return '0';
    case '\a': return 'a';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\v': return 'v';
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
    }
}

// A value's text: control characters and everything beyond ASCII as escapes; a hex digit right
// after a numeric escape is escaped too, or the reader would take it into that escape. Quoted when
// it holds a separator or starts or ends with a blank. Char is QChar for a text, char for the
// Latin-1 text of a serialized value.
template <typename Char>
void appendIniChars(const Char *text, int size, QByteArray &out)
{
    const int start = out.size();
    char *at = iniRoomFor(size, out);
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (int i = 0; i < size; ++i) {
        const ushort ch = iniCharCode(text[i]);
        if (!escapeNextIfHexDigit && ch < 128 && iniValuePlainCharacters.plain[ch]) {
            *at++ = char(ch);
            continue;
        }
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfHexDigit
            && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            *at++ = '\\';
            *at++ = 'x';
            at = writeIniHex(ch, at);
            continue;
        }
        escapeNextIfHexDigit = false;
        const char simple = iniSimpleEscape(ch);
        if (simple != 0) {
            *at++ = '\\';
            *at++ = simple;
            escapeNextIfHexDigit = ch == '\0';
        } else if (ch <= 0x1f || ch >= 0x7f) {
            *at++ = '\\';
            *at++ = 'x';
            at = writeIniHex(ch, at);
            escapeNextIfHexDigit = true;
        } else {
            *at++ = char(ch);
        }
    }
    cutIniTextAt(at, out);
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendIniString(const QString &text, QByteArray &out)
{
    appendIniChars(text.constData(), text.size(), out);
}

// Every record of a user file holds a date, a time and a float, each as a serialized value. Valid
// ones are laid out here as the data stream of version 4.0 lays them out (type id, then the day
// number, the milliseconds of the day or the float's bits, big-endian): the stream and the
// variant around it cost more than their eight bytes. False for anything else.
bool appendIniSerializedPlainValue(const QVariant &value, QByteArray &out)
{
    quint32 type = 0;
    quint32 payload = 0;
    switch (value.userType()) {
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return false;
        type = QMetaType::QDate;
        payload = quint32(date.toJulianDay());
        break;
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        if (!time.isValid())
            return false;
        type = QMetaType::QTime;
        payload = quint32(time.msecsSinceStartOfDay());
        break;
    }
    case QMetaType::Float: {
        // Version 4.0 numbers the types after QTime 97 higher than the types list does today.
        const float number = value.toFloat();
        type = QMetaType::Float + 97;
        std::memcpy(&payload, &number, sizeof payload);
        break;
    }
    default:
        return false;
    }
    char text[] = "@Variant(12345678)";
    for (int k = 0; k < 4; ++k) {
        text[9 + k] = char(type >> (24 - 8 * k));
        text[13 + k] = char(payload >> (24 - 8 * k));
    }
    appendIniChars(text, int(sizeof text) - 1, out);
    return true;
}

QString iniNumbersNotation(const char *name, std::initializer_list<int> numbers)
{
    QString text = QLatin1String(name) + QLatin1Char('(');
    bool first = true;
    for (const int number : numbers) {
        if (!first)
            text += QLatin1Char(' ');
        text += QString::number(number);
        first = false;
    }
    return text + QLatin1Char(')');
}

// Variants serialized one after another through one stream: a stream of its own for each value
// cost more than the bytes of most values. The stream and its buffer are made at the first value
// that needs them: the user files' saves have none.
class IniVariantBytes
{
public:
    // Valid until the next call.
    const QByteArray &of(const QVariant &value, QDataStream::Version version)
    {
        if (!buffer) {
            buffer = std::make_unique<QBuffer>();
            buffer->open(QIODevice::WriteOnly);
            stream.setDevice(buffer.get());
        }
        buffer->buffer().clear();
        buffer->seek(0);
        stream.resetStatus();
        stream.setVersion(version);
        stream << value;
        return buffer->buffer();
    }

private:
    std::unique_ptr<QBuffer> buffer;
    QDataStream stream;
};

// A value as text: plain values as their text ("@" doubled in front), a few types in their own
// notation, anything else as its serialized bytes.
QString iniValueText(const QVariant &value, IniVariantBytes &serialized)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        // A text holding a NUL goes out in a notation of its own, as the layer writes it.
        const QString text = value.toString();
        if (text.contains(QChar::Null))
            return QLatin1String("@String(") + text + QLatin1Char(')');
        return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
    }
    case QMetaType::QRect: {
        const QRect rect = value.toRect();
        return iniNumbersNotation("@Rect", {rect.x(), rect.y(), rect.width(), rect.height()});
    }
    case QMetaType::QSize: {
        const QSize size = value.toSize();
        return iniNumbersNotation("@Size", {size.width(), size.height()});
    }
    case QMetaType::QPoint: {
        const QPoint point = value.toPoint();
        return iniNumbersNotation("@Point", {point.x(), point.y()});
    }
    default: {
        const bool isDateTime = value.userType() == QMetaType::QDateTime;
        const QByteArray &bytes = serialized.of(value, isDateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        return QLatin1String(isDateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes.constData(), bytes.size())
            + QLatin1Char(')');
    }
    }
}

// A list (but a list of one variant, which is written as one serialized value) goes out as its
// items' texts joined by ", "; an empty one as "@Invalid()".
void appendIniValue(const QVariant &value, IniVariantBytes &serialized, QByteArray &out)
{
    const bool isList = value.userType() == QMetaType::QStringList
        || (value.userType() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!isList) {
        // The two plain types every record holds, in the text the layer gives them.
        if (value.userType() == QMetaType::Bool) {
            out += value.toBool() ? "true" : "false";
            return;
        }
        if (value.userType() == QMetaType::Int) {
            // The decimal digits, as the layer's text of a number, without an array made for them.
            char digits[12];
            const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value.toInt());
            out.append(digits, int(written.ptr - digits));
            return;
        }
        if (!appendIniSerializedPlainValue(value, out))
            appendIniString(iniValueText(value, serialized), out);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        out += "@Invalid()";
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendIniString(iniValueText(items.at(i), serialized), out);
    }
}
} // namespace

QByteArray IniTextWriter::text(const IniDraft &draft)
{
    // The layer writes section by section (the key up to its first '/'), each with its keys, both
    // in plain text order. The keys come sorted whole; a section's keys keep that order, and the
    // sections are put in theirs (a stable sort, as they mostly are already). A key comes in two
    // parts (IniDraft), the first of them empty or ending with the '/' after its section.
    const std::vector<const IniDraft::Entry *> ordered = draft.ordered();
    struct Entry
    {
        QStringView section;
        QStringView keyHead;
        QStringView keyTail;
        const QVariant *value;
    };
    std::vector<Entry> entries;
    entries.reserve(ordered.size());
    // Whole keys whose first part holds no '/' (only odd group names make them), joined.
    std::vector<QString> joined;
    for (const IniDraft::Entry *whole : ordered) {
        const QStringView prefix(whole->prefix);
        const int prefixSlash = prefix.indexOf(QLatin1Char('/'));
        if (prefixSlash >= 0) {
            entries.push_back({prefix.left(prefixSlash), prefix.mid(prefixSlash + 1), whole->key, &whole->value});
            continue;
        }
        QStringView key(whole->key);
        if (!prefix.isEmpty()) {
            joined.push_back(whole->prefix + whole->key);
            key = joined.back();
        }
        const int slash = key.indexOf(QLatin1Char('/'));
        entries.push_back({key.left(qMax(slash, 0)), key.mid(slash + 1), QStringView(), &whole->value});
    }
    // Keys under the same open groups share their first part, and so the section's text.
    const auto sectionLess = [](const Entry &a, const Entry &b) {
        if (a.section.data() == b.section.data() && a.section.size() == b.section.size())
            return false;
        return a.section.compare(b.section) < 0;
    };
    if (!std::is_sorted(entries.begin(), entries.end(), sectionLess))
        std::stable_sort(entries.begin(), entries.end(), sectionLess);

    IniVariantBytes serialized;
    QByteArray out;
    out.reserve(int(entries.size()) * 48);
    // The escaped first part of the last key: the keys of one record share it. Its room is kept
    // from record to record (a reserved array keeps its room when it is emptied).
    QStringView lastHead;
    QByteArray lastHeadText;
    lastHeadText.reserve(64);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        if (i == 0 || entry.section != entries[i - 1].section) {
            if (i != 0)
                out += '\n';
            QByteArray name;
            appendIniKey(entry.section, name);
            if (name.isEmpty())
                out += "[General]";
            else if (name.compare("general", Qt::CaseInsensitive) == 0)
                out += "[%General]";
            else
                out += '[' + name + ']';
            out += '\n';
        }
        if (entry.keyHead.data() != lastHead.data() || entry.keyHead.size() != lastHead.size()) {
            lastHead = entry.keyHead;
            lastHeadText.resize(0);
            appendIniKey(lastHead, lastHeadText);
        }
        out += lastHeadText;
        appendIniKey(entry.keyTail, out);
        out += '=';
        appendIniValue(*entry.value, serialized, out);
        out += '\n';
    }
    return out;
}
