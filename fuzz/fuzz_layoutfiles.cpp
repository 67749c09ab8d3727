// The reading layout files (".quenrod") on any bytes: the input is the one layout file in the
// layout folder; what reads is written back, as the layout manager does after a change. Each
// text that reads is laid out as the reading's documents lay it out, resolving its picture
// addresses, and handed over as the window's text view takes it; the input's start is also
// resolved as a picture address of its own.
#include "ClosedTextDocument.h"
#include "FuzzHome.h"
#include "LayoutFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

// An address is short; the rest of a long input is the layout's.
constexpr int addressLength = 512;

void layOutTexts(const QList<LayoutField> &fields)
{
    for (const LayoutField &field : fields)
        for (const auto &group : field.texts)
            for (const auto &pair : group) {
                if (pair.second.isEmpty())
                    continue;
                ClosedTextDocument document;
                document.setHtml(pair.second);
                document.documentLayout()->documentSize();
                ClosedTextDocument::closedHtml(pair.second);
            }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv, FuzzHome::Application::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    ClosedTextDocument::picture(QUrl(QString::fromUtf8(bytes.left(addressLength))));
    const QString folder = LayoutFiles::folder();
    FuzzHome::clearFolder(folder);
    FuzzHome::writeFile(folder + QStringLiteral("layout") + LayoutFiles::suffix(), bytes);
    QList<LayoutSetting> layouts;
    LayoutFiles::readLayoutFiles(layouts);
    for (const LayoutSetting &layout : qAsConst(layouts)) {
        layOutTexts(layout.natalFields);
        layOutTexts(layout.transitFields);
        layOutTexts(layout.synastryFields);
    }
    if (!layouts.isEmpty())
        LayoutFiles::writeLayoutFiles(layouts);
    return 0;
}
