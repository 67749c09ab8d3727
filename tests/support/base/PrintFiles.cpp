/*
 * Runs the poppler command-line tools on a PDF and returns what they print, and reads or writes
 * whole files. A tool that cannot start prints nothing, so the result is empty.
 */
#include "PrintFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace PrintFiles {

QString pdfText(const QString &pdf)
{
    QProcess tool;
    // The final dash sends the text to standard output instead of a file.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {pdf});
    tool.waitForFinished(20000);
    const QString info = QString::fromUtf8(tool.readAllStandardOutput());
    // The field goes into the pattern unescaped. The dot stops at the line's end, so only that
    // line's value is captured.
    const QRegularExpressionMatch match = QRegularExpression(field + QStringLiteral(":\\s+(.*)")).match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}
