#include "DecryptThread.h"

#include "DataFileCipher.h"
#include "ReadingSections.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>

DecryptThread::DecryptThread(const QStringList &files, const SectionCheck &missingSections, QObject *parent)
    : QObject(parent), files(files), missingSections(missingSections)
{
}

QByteArray DecryptThread::decodedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DataFileCipher::applied(file.readAll());
}

namespace {
// Appends the lines of one decoded piece of a file, which ends with a line end unless it ends
// the file: "\r\n" ends a line as "\n" does, and so does a "\r" that ends the file.
void appendDecodedLines(const QString &text, bool endsFile, QStringList &lines)
{
    const int size = text.size();
    int from = 0;
    while (from < size) {
        int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = size;
        const bool carriageReturn = end > from && text.at(end - 1) == QLatin1Char('\r') && (end < size || endsFile);
        lines.append(text.mid(from, end - from - (carriageReturn ? 1 : 0)));
        from = end + 1;
    }
}
} // namespace

QStringList DecryptThread::linesOf(const QByteArray &bytes)
{
    // The text is decoded once and cut at its line ends: a database of thousands of lines costs
    // one string per line and little more. A UTF-8 file is decoded in pieces of some 32 KB that
    // end with a line end, where no character is ever cut (a '\n' byte is never part of another
    // character), so that no decoded text is larger than a piece and its longest line. A
    // byte-order mark of UTF-16 or UTF-32 decides the encoding as well, and such a file is
    // decoded whole; the mark itself is no part of the first line.
    constexpr int pieceBytes = 32 * 1024;
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec *const codec = QTextCodec::codecForUtfText(bytes, utf8);
    QTextCodec::ConverterState state;
    QStringList lines;
    lines.reserve(bytes.count('\n') + 1);
    bool decodedAny = false;
    const int size = bytes.size();
    int from = 0;
    while (from < size) {
        int to = size;
        if (codec == utf8 && size - from > pieceBytes) {
            const int lineEnd = bytes.indexOf('\n', from + pieceBytes);
            if (lineEnd >= 0)
                to = lineEnd + 1;
        }
        const QString text = codec->toUnicode(bytes.constData() + from, to - from, &state);
        decodedAny = decodedAny || !text.isEmpty();
        appendDecodedLines(text, to == size, lines);
        from = to;
    }
    // Bytes that decode to nothing (a lone mark, a sequence cut short) still make one empty line.
    if (!decodedAny && !bytes.isEmpty())
        return {QString()};
    return lines;
}

bool DecryptThread::isWhole(const QByteArray &bytes, const QStringList &lines)
{
    // Every database starts its sections with "###": a file with none is no database.
    const auto lastHeader = std::find_if(lines.crbegin(), lines.crend(),
                                         [](const QString &line) { return line.startsWith(QLatin1String("###")); });
    if (lastHeader == lines.crend())
        return false;
    // A whole database ends with the line end of its last section's text. A file cut short
    // ends inside a line, or after a header whose text is gone.
    if (!bytes.endsWith('\n'))
        return false;
    if (lastHeader->contains(QLatin1String(":=")))
        return true;
    return std::any_of(lines.crbegin(), lastHeader, [](const QString &line) { return !line.trimmed().isEmpty(); });
}

void DecryptThread::descriptListFiles()
{
    QStringList lines;
    QStringList unreadable;
    QList<QStringList> linesByFile;
    for (const QString &path : qAsConst(files)) {
        const QByteArray bytes = decodedFile(path);
        const QStringList fileLines = linesOf(bytes);
        if (!isWhole(bytes, fileLines))
            unreadable.append(path);
        lines += fileLines;
        linesByFile.append(fileLines);
    }
    // Sections the readings need and no file holds: the file that holds their kind lost them.
    QStringList missing;
    if (missingSections) {
        missing = missingSections(lines);
        for (const QString &key : missing) {
            const QString path = files.at(holderOf(key, linesByFile));
            if (!unreadable.contains(path))
                unreadable.append(path);
        }
    }
    emit resultReady(lines, unreadable, missing);
    emit finished();
}

int DecryptThread::holderOf(const QString &key, const QList<QStringList> &linesByFile)
{
    const auto kindOf = [](const QString &header) {
        const QString compact = ReadingSections::normalisedKey(header);
        return compact.left(compact.indexOf(QRegularExpression(QStringLiteral("[;@]"))));
    };
    const QString kind = kindOf(key);
    for (int file = 0; file < linesByFile.size(); ++file)
        for (const QString &line : linesByFile.at(file))
            if (line.startsWith(QLatin1String("###")) && kindOf(line) == kind)
                return file;
    // No section of that kind is left anywhere: a file cut short loses its end, and the last
    // file of the group is the one whose end it was.
    return linesByFile.size() - 1;
}
