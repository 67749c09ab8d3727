// A reading database on any bytes: its lines as the decoder splits them, its sections and aliases
// looked up for keys the readings ask for and for the first headers it names itself, and each
// text found through the heading markup the readings put on it. The bytes are taken as the plain
// text (the stored files' scrambling is a byte-wise mask, run over them once too).
#include "DataFileCipher.h"
#include "DecryptThread.h"
#include "FuzzHome.h"
#include "ReadingMarkup.h"
#include "ReadingSections.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Joining paragraphs measures the base font: a GUI application.
    FuzzHome::setUp(argc, argv, FuzzHome::Application::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    DataFileCipher::applied(bytes);
    const QStringList lines = DecryptThread::linesOf(bytes);

    QStringList entryKeys = {QStringLiteral("###birthdate;sun@leo"), QStringLiteral("###a")};
    QStringList itemKeys = {QStringLiteral("###sun"), QStringLiteral("###b")};
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("###")))
            continue;
        const QString name = line.section(QLatin1Char(':'), 0, 0);
        (entryKeys.size() <= itemKeys.size() ? entryKeys : itemKeys).append(name);
        if (entryKeys.size() + itemKeys.size() > 12)
            break;
    }
    QMap<QString, QString> entryTexts;
    QMap<QString, QString> itemTexts;
    ReadingSections::parse(lines, entryKeys, itemKeys, entryTexts, itemTexts);
    for (const QString &text : entryTexts.values() + itemTexts.values())
        ReadingMarkup::titlesToBold(ReadingMarkup::insertSeparators(text));
    return 0;
}
