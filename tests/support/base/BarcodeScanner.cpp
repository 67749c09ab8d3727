/*
 * Reads barcode images back with the zbarimg program. scan pads each image, saves it as a numbered
 * PNG in a temporary folder and gives all files to one process; if that output differs from the
 * expected data, it runs one process for each file. Callers should ask available first, since
 * without the program scan yields only empty data.
 */
#include "BarcodeScanner.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QByteArray runScanner(const QStringList &files, const QString &symbology)
{
    QProcess process;
    // The order matters: -Sdisable turns every symbology off before the next option turns the
    // wanted one on.
    QStringList arguments = {QStringLiteral("--nodbus"), QStringLiteral("-q"), QStringLiteral("--raw"),
                             QStringLiteral("-Sbinary"), QStringLiteral("-Sdisable"),
                             QStringLiteral("-S%1.enable").arg(symbology)};
    // Short linear codes (Interleaved 2 of 5 of two digits, Codabar of one) are valid symbols.
    static const QStringList variableLength = {QStringLiteral("i25"), QStringLiteral("codabar"),
                                               QStringLiteral("code39"), QStringLiteral("code93"),
                                               QStringLiteral("code128")};
    if (variableLength.contains(symbology))
        arguments << QStringLiteral("-S%1.min-length=1").arg(symbology);
    process.start(QStringLiteral("zbarimg"), arguments + files);
    // After two minutes, or if zbarimg does not start, this goes on with whatever output there is,
    // perhaps none.
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}
} // namespace

bool BarcodeScanner::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

QList<QByteArray> BarcodeScanner::scan(const QList<QImage> &images, const QString &symbology,
                                       const QList<QByteArray> &expected, int quietZone)
{
    QTemporaryDir folder;
    QStringList files;
    for (int i = 0; i < images.size(); ++i) {
        const QImage &image = images.at(i);
        QImage padded(image.width() + 2 * quietZone, image.height() + 2 * quietZone, QImage::Format_RGB32);
        padded.fill(Qt::white);
        // The painter is a temporary, so it has finished with padded before save.
        QPainter(&padded).drawImage(quietZone, quietZone, image);
        files << folder.filePath(QStringLiteral("%1.png").arg(i));
        padded.save(files.last());
    }
    // The raw binary output runs the symbols' data together; when it is the expected data run
    // together, every image was read as expected.
    QByteArray all;
    for (const QByteArray &data : expected)
        all += data;
    if (files.size() == expected.size() && runScanner(files, symbology) == all)
        return expected;
    QList<QByteArray> results;
    for (const QString &file : files)
        results << runScanner({file}, symbology);
    return results;
}
