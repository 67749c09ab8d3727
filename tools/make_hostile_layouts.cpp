// Writes reading layouts of the kind someone might send to do harm, as ".quenrod" files into a
// folder: picture addresses that try to reach past the program's bundle (to a picture file or to
// /dev/zero, in every spelling), data: pictures that are oversized, tell no size, or are many,
// boxes left for such pictures, and (in "full") a picture of the layout's own of many megabytes. "corpus" writes small files whose pictures only say how
// large they are (the seed inputs of fuzz/corpus/fuzz_layoutfiles); "full" writes layouts based on
// the default one whose natal introductions carry the hostile texts, with real pictures, and the
// picture file they name, for trying them in the program. Run by hand:
//   make_hostile_layouts corpus|full <folder> [picture file for "full"]
#include "HostileMarkup.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

using HostileMarkup::picturesNaming;
using HostileMarkup::pngHeaderOfSize;

// A whole picture of one colour: small as a file, as large as any decoded.
QByteArray realPng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString dataPicture(const QByteArray &png, const QString &box = QString())
{
    return "<img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) + "\"" + box + ">";
}

QString backgroundForms(const QString &path)
{
    const QString address = ":/" + QStringLiteral("../").repeated(9) + path.mid(1);
    return "<body background=\"" + address + "\"><table background=\"" + address + "\"><tr><td background=\"" + address
        + "\">c</td></tr></table><p style=\"background-image: url(" + address + ")\">s</p><style>p { background: url('"
        + address + "') }</style></body>";
}

// A field with one text and the tables no larger than the text needs.
LayoutField smallField(int reportType, int id, const QString &text)
{
    LayoutField field;
    field.id = id;
    field.reportType = reportType;
    field.useDefault = false;
    field.texts = {{{QString(), text}}};
    field.images.clear();
    field.defaultFlags = {{false}};
    return field;
}

bool writeLayout(const QString &path, const LayoutSetting &layout)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_6);
    out << LayoutFiles::magic << LayoutFiles::currentVersion;
    LayoutFiles::writeFieldList(out, layout.natalFields);
    LayoutFiles::writeFieldList(out, layout.transitFields);
    LayoutFiles::writeFieldList(out, layout.synastryFields);
    return out.status() == QDataStream::Ok;
}

LayoutSetting smallLayout(const QStringList &texts)
{
    LayoutSetting layout;
    for (int at = 0; at < texts.size(); ++at) {
        QList<LayoutField> &fields = at % 3 == 0 ? layout.natalFields : at % 3 == 1 ? layout.transitFields : layout.synastryFields;
        fields.append(smallField(at % 3, 1 + at / 3, texts.at(at)));
    }
    return layout;
}

// The default layout with the natal introductions of the planets (in their signs and houses; the
// header's is not shown) replaced by the texts in turn.
LayoutSetting shownLayout(const QString &name, const QStringList &texts)
{
    LayoutSetting layout;
    layout.name = name;
    LayoutCatalogue::makeDefaultLayout(layout);
    int at = 0;
    for (LayoutField &field : layout.natalFields) {
        if (at >= texts.size())
            break;
        if (field.id == 0)
            continue;
        field.useDefault = false;
        field.texts[0][0] = {QString(), texts.at(at++)};
        field.defaultFlags[0][0] = false;
    }
    return layout;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_hostile_layouts corpus|full <folder> [picture file]\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    QDir folder(QString::fromLocal8Bit(argv[2]));
    folder.mkpath(QStringLiteral("."));
    const QString picture = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/tmp/x/picture.png");
    const QString bundle = QStringLiteral("<img src=\":/images/map-world.svg\"><img src=\"qrc:///images/../images/map-world.svg\">");
    QMap<QString, LayoutSetting> layouts;
    if (mode == QLatin1String("corpus")) {
        const QString header4096 = dataPicture(pngHeaderOfSize(4096, 4096));
        layouts["resource_addresses_picture_file"] = smallLayout({"<p>t" + picturesNaming(picture) + bundle + "</p>"});
        layouts["resource_addresses_dev_zero"] = smallLayout({"<p>t" + picturesNaming("/dev/zero") + "</p>"});
        layouts["resource_addresses_backgrounds"] = smallLayout({backgroundForms("/dev/zero")});
        layouts["data_picture_oversized_box"] =
            smallLayout({"<p>a" + dataPicture(pngHeaderOfSize(8192, 8192), " width=\"8192\" height=\"8192\"") + "b</p>"});
        layouts["data_picture_too_wide"] = smallLayout({dataPicture(pngHeaderOfSize(4097, 1))});
        layouts["data_picture_no_size"] = smallLayout({"<img src=\"data:image/png;base64,AAAAAAAA\" width=\"9000\">"});
        layouts["data_picture_percent_encoded"] = smallLayout(
            {"<img src=\"data:image/png," + QString::fromLatin1(pngHeaderOfSize(20000, 20000).toPercentEncoding()) + "\">"});
        QStringList many;
        for (int text = 0; text < 20; ++text)
            many << "<p>t" + header4096 + "</p>";
        layouts["many_pictures_21_texts"] = smallLayout(many);
        layouts["many_pictures_one_text"] = smallLayout({dataPicture(pngHeaderOfSize(2048, 2048)).repeated(8)});
        LayoutSetting own = smallLayout({dataPicture(pngHeaderOfSize(4000, 4000)), dataPicture(pngHeaderOfSize(2048, 2048))});
        QImage ownPicture(64, 64, QImage::Format_ARGB32);
        ownPicture.fill(Qt::red);
        own.natalFields.first().images = {ownPicture};
        layouts["own_picture_and_text_pictures"] = own;
    } else if (mode == QLatin1String("full")) {
        QFile file(picture);
        QDir().mkpath(QFileInfo(picture).path());
        if (!file.open(QIODevice::WriteOnly) || file.write(realPng(8000)) < 0)
            return 1;
        const QString real4096 = dataPicture(realPng(4096));
        QStringList many;
        for (int text = 0; text < 20; ++text)
            many << "<p>Hostile picture " + QString::number(text) + real4096 + "</p>";
        layouts["Sent disk picture"] = shownLayout("Sent disk picture", {"<p>Hostile disk" + picturesNaming(picture) + "</p>"});
        layouts["Sent dev zero"] = shownLayout("Sent dev zero", {"<p>Hostile zero" + picturesNaming("/dev/zero") + "</p>"});
        layouts["Sent one 4096 picture"] = shownLayout("Sent one 4096 picture", {many.first()});
        layouts["Sent 20 4096 pictures"] = shownLayout("Sent 20 4096 pictures", many);
        // A picture of the layout's own, within its bounds, of many megabytes: read and decoded
        // at the start, drawn into every reading of the Sun.
        LayoutSetting large = shownLayout("Sent large own picture", {});
        for (LayoutField &field : large.natalFields)
            if (field.id == 1)
                field.images[0] = HostileMarkup::noisePicture(2600);
        layouts["Sent large own picture"] = large;
        layouts["Sent oversized box"] = shownLayout(
            "Sent oversized box", {"<p>Hostile box" + dataPicture(pngHeaderOfSize(8192, 8192), " width=\"8192\" height=\"8192\"") + "</p>"});
    } else {
        return 2;
    }
    for (auto layout = layouts.cbegin(); layout != layouts.cend(); ++layout) {
        const QString name = layout.key() + (mode == QLatin1String("full") ? LayoutFiles::suffix() : QString());
        if (!writeLayout(folder.filePath(name), layout.value()))
            return 1;
    }
    return 0;
}
