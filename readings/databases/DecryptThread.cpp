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

QStringList DecryptThread::linesOf(const QByteArray &bytes)
{
    // The text is decoded in one piece and then cut at its line ends: a database of thousands of
    // lines costs one string per line and nothing more. A byte-order mark of UTF-16 or UTF-32
    // decides the encoding as well; the mark itself is no part of the first line.
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec *const codec = QTextCodec::codecForUtfText(bytes, utf8);
    QTextCodec::ConverterState state;
    const QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // Bytes that decode to nothing (a lone mark, a sequence cut short) still make one empty line.
    if (text.isEmpty())
        return bytes.isEmpty() ? QStringList() : QStringList{QString()};
    QStringList lines;
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    const int size = text.size();
    int from = 0;
    while (from < size) {
        int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = size;
        // "\r\n" ends a line as "\n" does, and so does a "\r" that ends the text.
        const bool carriageReturn = end > from && text.at(end - 1) == QLatin1Char('\r');
        lines.append(text.mid(from, end - from - (carriageReturn ? 1 : 0)));
        from = end + 1;
    }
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
