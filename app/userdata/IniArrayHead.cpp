#include "IniArrayHead.h"

#include "IniText.h"

#include <QVector>

#include <algorithm>

namespace {

struct Range
{
    int from = 0;
    int to = 0;
};

// The first part of a key ("12" of "12\name"), blanks around the key left out.
QByteArray firstPart(const QByteArray &content, const IniText::Line &line)
{
    const QByteArray key = content.mid(line.start, line.equals - line.start).trimmed();
    int end = 0;
    while (end < key.size() && key.at(end) != '\\' && key.at(end) != '/')
        ++end;
    return key.left(end);
}

// An entry's number as the INI layer names it ("12", never "012" or "+12"); 0 for any other part.
int entryNumber(const QByteArray &part)
{
    if (part.isEmpty() || part.size() > 9 || part.at(0) == '0')
        return 0;
    for (const char ch : part) {
        if (ch < '0' || ch > '9')
            return 0;
    }
    return part.toInt();
}

} // namespace

QByteArray IniArrayHead::cut(const QByteArray &content, const QString &array, int mostEntries)
{
    const QByteArray header = '[' + array.toUtf8() + ']';
    const QVector<IniText::Line> lines = IniText::lines(content);
    QVector<Range> dropped;
    Range sizeValue;
    bool sizeFound = false;
    bool inArray = false;
    for (const IniText::Line &line : lines) {
        if (content.at(line.start) == '[') {
            inArray = content.mid(line.start, line.length).trimmed() == header;
            continue;
        }
        if (!inArray || line.equals < 0)
            continue;
        const QByteArray part = firstPart(content, line);
        if (part == "size") {
            // The last one counts, as the reader takes a later value of a key.
            sizeValue = {line.equals + 1, line.start + line.length};
            sizeFound = true;
        } else if (entryNumber(part) > mostEntries) {
            dropped.append({line.start, line.start + line.length});
        }
    }
    if (!sizeFound)
        return content;
    bool isNumber = false;
    const int stated = IniText::decodedBytes(content, sizeValue.from, sizeValue.to).trimmed().toInt(&isNumber);
    if (!isNumber || stated <= mostEntries)
        return content;

    // The kept text in order: what lies between the dropped lines, the size's value replaced.
    dropped.append({sizeValue.from, sizeValue.to});
    std::sort(dropped.begin(), dropped.end(), [](const Range &a, const Range &b) { return a.from < b.from; });
    QByteArray kept;
    int at = 0;
    for (const Range &range : qAsConst(dropped)) {
        kept += content.mid(at, range.from - at);
        if (range.from == sizeValue.from)
            kept += QByteArray::number(mostEntries);
        at = range.to;
    }
    kept += content.mid(at);
    return kept;
}
