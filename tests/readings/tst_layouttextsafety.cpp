#include "ClosedTextDocument.h"
#include "FileOpenWatch.h"
#include "HostileMarkup.h"
#include "LayoutFiles.h"
#include "LayoutMarkupFilter.h"
#include "ReadingExport.h"
#include "TestEnvironment.h"

#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

#include <cmath>
#include <limits>

// What a reading layout from someone else brings into a reading: its texts keep their text and
// the editors' formatting, and lose everything that runs or loads from outside; its fonts keep a
// family that cannot break out of the style it is written into and a usable size.
namespace {

// A text as the layout editors write it: a whole rich-text document.
QString editorText()
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<p><b>Bold</b> and <i>italic</i> in <span style=\"color:#aa0000; "
                                    "font-family:'DejaVu Serif'; font-size:14pt;\">red</span>, 3 &lt; 4 &amp; "
                                    "5 &gt; 2.</p><ul><li>one</li><li>two</li></ul><table border=\"1\"><tr>"
                                    "<td bgcolor=\"#ffeecc\">cell</td></tr></table>"));
    return document.toHtml("UTF-8");
}

// One text alone, with the budget of a whole layout.
QString filtered(const QString &html)
{
    LayoutMarkupFilter::Pictures pictures(LayoutFiles::maxPictureBytes);
    return filtered(html, pictures);
}

// A picture of the program's resource bundle in every suite: the toolkit's own.
const QString bundlePicture = QStringLiteral("/qt-project.org/styles/commonstyle/images/up-16.png");

const QString pixel = QStringLiteral(
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");

using HostileMarkup::pictureNames;
using HostileMarkup::pngHeaderOfSize;

QString pngAddress(quint32 width, quint32 height)
{
    return "data:image/png;base64," + QString::fromLatin1(pngHeaderOfSize(width, height).toBase64());
}

} // namespace

class TestLayoutTextSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    // Nothing that runs, nothing that loads from an address outside the text or the resource
    // bundle, however it is spelled; what the hostile part wrapped stays as text.
    void activeAndRemoteContentIsDropped_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");
        const QStringList noScript = {"<script", "alert"};
        QTest::newRow("script element") << "<p>a<script>alert(1)</script>b</p>" << noScript << QStringList{"<p>ab</p>"};
        QTest::newRow("script in capitals, unclosed") << "<p>a</p><SCRIPT type=x>alert(1)" << noScript << QStringList{"<p>a</p>"};
        QTest::newRow("script end tag spelled oddly")
            << "<script>alert(1)</script >x" << noScript << QStringList{"x"};
        QTest::newRow("split tag") << "<scr<script>ipt>alert(1)</script>" << QStringList{"<script"} << QStringList();
        QTest::newRow("remote picture") << "<p><img src=\"http://127.0.0.1:9/x.png\" width=\"5\">t</p>"
                                        << QStringList{"127.0.0.1", "src", "<img"} << QStringList{"<p>t</p>"};
        QTest::newRow("protocol-relative picture") << "<img src='//example.org/x.png'>" << QStringList{"example.org", "<img"}
                                                   << QStringList();
        QTest::newRow("local file picture") << "<img src=\"file:///etc/passwd\"><img src=\"/etc/x.png\">"
                                            << QStringList{"/etc", "<img"} << QStringList();
        QTest::newRow("event attributes") << "<p onclick=\"alert(1)\" ONMOUSEOVER=alert(2) align=center>t</p>"
                                          << QStringList{"alert", "on"} << QStringList{"<p align=\"center\">t</p>"};
        QTest::newRow("event attribute after a quoted >")
            << "<img alt='>' onerror=alert(1) src=x>" << QStringList{"alert", "onerror", "<img"} << QStringList();
        QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">t</a><a href=\" jAvAsCrIpT:x\">u</a>"
                                     << QStringList{"javascript", "href"} << QStringList{"<a>t</a>", "<a>u</a>"};
        QTest::newRow("remote link") << "<a href=\"https://example.org/\">t</a>" << QStringList{"example.org"}
                                     << QStringList{"<a>t</a>"};
        QTest::newRow("encoded remote link") << "<a href=\"&#104;ttp://example.org/\">t</a>" << QStringList{"example.org", "&#104;"}
                                             << QStringList{"<a>t</a>"};
        QTest::newRow("remote style picture")
            << "<p style=\"color:red; background-image:url(http://example.org/x.png)\">t</p>"
            << QStringList{"example.org"} << QStringList{"color:red; background-image:none"};
        QTest::newRow("style picture behind escapes and references")
            << "<p style=\"background:u\\72l(http://a.example/x) ; b:&#117;rl('http://b.example/y')\">t</p>"
            << QStringList{"b.example", "url(http", "\\"} << QStringList{"<p style="};
        QTest::newRow("unclosed style address") << "<p style=\"background:url(http://example.org/x\">t</p>"
                                                << QStringList{"example.org"} << QStringList{"t</p>"};
        QTest::newRow("style sheet import and remote picture")
            << "<style>@import url(http://example.org/a.css); p { background: url(\"http://example.org/b\") }</style>"
            << QStringList{"example.org", "@import"} << QStringList{"<style>", "p { background: none }</style>"};
        QTest::newRow("table background") << "<table background=\"http://example.org/t.png\"><tr><td>c</td></tr></table>"
                                          << QStringList{"example.org"} << QStringList{"<table><tr><td>c</td></tr></table>"};
        QTest::newRow("frames, objects, forms, links")
            << "<iframe src=\"http://example.org\">in</iframe><object data=\"http://example.org\"></object>"
               "<link rel=stylesheet href=\"http://example.org/s.css\"><form action=\"http://example.org\"><input>"
               "</form><base href=\"http://example.org/\"><meta http-equiv=\"refresh\" content=\"0;url=http://example.org\">x"
            << QStringList{"example.org", "iframe", "object", "<link", "<form", "<input", "<base", "http-equiv"} << QStringList{"x"};
        QTest::newRow("svg with script") << "<svg><script>alert(1)</script><a xlink:href=\"javascript:alert(2)\">t</a></svg>"
                                         << QStringList{"alert", "svg", "xlink"} << QStringList{"<a>t</a>"};
        QTest::newRow("comment hiding markup") << "<!--><script>alert(1)</script>--><!-- <img src=http://example.org> -->x"
                                               << QStringList{"alert", "example.org"} << QStringList{"x"};
        QTest::newRow("title with markup") << "<title></title><script>alert(1)</script></title>t" << noScript
                                           << QStringList{"<title></title>", "t"};
        QTest::newRow("text that only looks like markup")
            << "a < b > c <3 &lt;script&gt;" << QStringList{"<3", "<script"} << QStringList{"a &lt; b &gt; c &lt;3 &lt;script&gt;"};
        QTest::newRow("tag cut off at the end") << "<p>t</p><img src=\"http://example.org" << QStringList{"example.org"}
                                                << QStringList{"<p>t</p>"};
        QTest::newRow("pictures of the text and the bundle stay")
            << "<img src=\"" + pixel + "\"><img src=\"qrc:" + bundlePicture + "\"><img src=\":" + bundlePicture + "\">"
            << QStringList() << QStringList{"<img src=\"" + pixel + "\">", "<img src=\"qrc:" + bundlePicture + "\"><img src=\"qrc:" + bundlePicture + "\">"};
        QTest::newRow("a place in the text stays") << "<a href=\"#top\">up</a>" << QStringList() << QStringList{"<a href=\"#top\">up</a>"};
    }
    void activeAndRemoteContentIsDropped()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        const QString filteredHtml = filtered(html);
        for (const QString &part : gone)
            QVERIFY2(!filteredHtml.contains(part, Qt::CaseInsensitive), qPrintable(filteredHtml));
        for (const QString &part : kept)
            QVERIFY2(filteredHtml.contains(part), qPrintable(filteredHtml));
        // What comes out is already safe: a second pass changes nothing.
        QCOMPARE(filtered(filteredHtml), filteredHtml);
    }

    // A picture a text carries is shown decoded whole: it stays only when its header gives a size
    // within the bounds of the layout's own pictures (4,096 pixels a side, 64 MB for the text's
    // pictures together); one beyond them, or whose size cannot be told, goes before it is ever
    // decoded. Pictures of the resource bundle stay.
    void picturesInTextsAreBounded_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("keptPictures");
        const QString img = QStringLiteral("<img src=\"%1\">");
        QTest::newRow("a small picture") << img.arg(pngAddress(64, 48)) << 1;
        QTest::newRow("as large as a layout picture may be") << img.arg(pngAddress(4096, 4096)) << 1;
        QTest::newRow("20,000 x 20,000") << img.arg(pngAddress(20000, 20000)) << 0;
        QTest::newRow("one pixel too wide") << img.arg(pngAddress(4097, 1)) << 0;
        QTest::newRow("one pixel too tall") << img.arg(pngAddress(1, 4097)) << 0;
        QTest::newRow("as a table background") << "<table background=\"" + pngAddress(20000, 20000) + "\"><tr><td>t</td></tr></table>" << 0;
        QTest::newRow("as a style's background")
            << "<p style=\"background-image: url(" + pngAddress(20000, 20000) + ")\">t</p>" << 0;
        QTest::newRow("in a style element") << "<style>p { background-image: url(" + pngAddress(20000, 20000) + ") }</style>" << 0;
        QTest::newRow("percent-encoded")
            << img.arg("data:image/png," + QString::fromLatin1(pngHeaderOfSize(20000, 20000).toPercentEncoding())) << 0;
        QTest::newRow("data that tell no size") << img.arg("data:image/png;base64,AAAAAAAA") << 0;
        QTest::newRow("five of 16 MB: four fit in 64 MB") << img.arg(pngAddress(2048, 2048)).repeated(5) << 4;
        QTest::newRow("the bundle's") << img.arg("qrc:" + bundlePicture) << 1;
    }
    void picturesInTextsAreBounded()
    {
        QFETCH(QString, html);
        QFETCH(int, keptPictures);
        const QString filteredHtml = filtered(html);
        QCOMPARE(filteredHtml.count("data:image") + filteredHtml.count("qrc:"), keptPictures);
        // A picture left out takes its element along: no empty box stays where it was.
        if (html.startsWith("<img"))
            QCOMPARE(filteredHtml.count("<img"), keptPictures);
        QCOMPARE(filtered(filteredHtml), filteredHtml);
    }

    // An oversized picture's element goes whole, with the box its size attributes would have
    // kept on the page, and the reason is told.
    void leftOutPictureLeavesNoBox()
    {
        LayoutMarkupFilter::Pictures pictures(LayoutFiles::maxPictureBytes);
        const QString html = "<p>before<img src=\"" + pngAddress(8192, 8192) + "\" width=\"8192\" height=\"8192\">after</p>";
        QCOMPARE(LayoutMarkupFilter::filtered(html, pictures), QString("<p>beforeafter</p>"));
        QVERIFY(pictures.tooLargeLeftOut);
        QVERIFY(!pictures.outsideLeftOut && !pictures.overBudgetLeftOut);
        QCOMPARE(pictures.bytesLeft, LayoutFiles::maxPictureBytes);
    }

    // A picture address is kept only when, read as the bundle reads it, it names an entry of
    // the bundle without leaving its root; it is then written as the absolute bundle address it
    // was checked as. Everything else goes: in the layout filter, in what the window's text view
    // is given, and in what the printing and exporting document resolves. None of this reads a
    // file: the addresses into /dev/zero would never end.
    void pictureAddressesAreClosed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("kept");
        const QString up = QStringLiteral("../").repeated(9);
        const QString canonical = "qrc:" + bundlePicture;
        QTest::newRow("bundle address") << canonical << canonical;
        QTest::newRow("bundle path") << ":" + bundlePicture << canonical;
        QTest::newRow("scheme in capitals") << "QRC:" + bundlePicture << canonical;
        QTest::newRow("three slashes") << "qrc://" + bundlePicture << canonical;
        QTest::newRow("dot segments within the bundle") << ":/qt-project.org/styles/./../styles" + bundlePicture.mid(22) << canonical;
        QTest::newRow("backslashes within the bundle") << QString(":" + bundlePicture).replace('/', '\\') << canonical;
        QTest::newRow("percent-encoded bundle path") << QString::fromLatin1(QString(":" + bundlePicture).toUtf8().toPercentEncoding()) << canonical;
        QTest::newRow("dot segments out of the bundle") << ":/" + up + "tmp/x/picture.png" << QString();
        QTest::newRow("dot segments into a device") << ":/" + up + "dev/zero" << QString();
        QTest::newRow("from the window's own files") << ":/qml/" + up + "dev/zero" << QString();
        QTest::newRow("bundle scheme, dot segments") << "qrc:/" + up + "dev/zero" << QString();
        QTest::newRow("encoded dots") << ":/" + QString("%2e%2e/").repeated(9) + "dev/zero" << QString();
        QTest::newRow("encoded slashes") << ":%2F" + QString("..%2F").repeated(9) + "dev%2Fzero" << QString();
        QTest::newRow("encoded twice") << ":/" + QString("%252e%252e/").repeated(9) + "dev/zero" << QString();
        QTest::newRow("backslashes") << ":\\" + QString("..\\").repeated(9) + "dev\\zero" << QString();
        QTest::newRow("file address") << "file:///dev/zero" << QString();
        QTest::newRow("absolute path") << "/dev/zero" << QString();
        QTest::newRow("relative path") << up + "dev/zero" << QString();
        QTest::newRow("host") << "//host/x.png" << QString();
        QTest::newRow("bundle scheme with a host") << "qrc://host" + bundlePicture << QString();
        QTest::newRow("missing bundle entry") << ":/images/none.png" << QString();
        QTest::newRow("bundle folder") << ":/qt-project.org/styles" << QString();
        QTest::newRow("bundle path with a query") << ":" + bundlePicture + "?x" << QString();
    }
    void pictureAddressesAreClosed()
    {
        QFETCH(QString, address);
        QFETCH(QString, kept);
        const QString html = "<p>a<img src=\"" + address.toHtmlEscaped() + "\" width=\"8192\" height=\"8192\">b</p>";

        LayoutMarkupFilter::Pictures pictures(LayoutFiles::maxPictureBytes);
        const QString filteredHtml = LayoutMarkupFilter::filtered(html, pictures);
        QCOMPARE(pictureNames(filteredHtml), kept.isEmpty() ? QStringList() : QStringList{kept});
        QCOMPARE(pictures.outsideLeftOut, kept.isEmpty());
        if (kept.isEmpty())
            QVERIFY2(!filteredHtml.contains("8192"), qPrintable(filteredHtml));

        // The window's view is given the same, whatever came past the filter.
        QCOMPARE(pictureNames(ClosedTextDocument::closedHtml(html)), kept.isEmpty() ? QStringList() : QStringList{kept});
        if (kept.isEmpty())
            QVERIFY(!ClosedTextDocument::picture(QUrl(address)).isValid());
        else
            QVERIFY(ClosedTextDocument::picture(QUrl(kept)).isValid());
    }

    // A reading is printed and exported with no picture but the bundle's and the text's: a
    // picture file it names is never opened, and the exported HTML names none (a browser would
    // open it beside the file).
    void exportsOpenNoFileTheTextNames()
    {
        QTemporaryDir folder(QDir::tempPath() + "/sent-XXXXXX");
        QVERIFY(folder.isValid());
        const QString picture = HostileMarkup::plantedPicture(folder.path());
        QVERIFY(!picture.isEmpty());
        FileOpenWatch watch(folder.path());
        QVERIFY(watch.isWatching());
        QVERIFY(watch.seesOpeningOf(picture));

        const QString local = picture.mid(1);
        const QString text = "<p>Sent<img src=\"file://" + picture + "\"><img src=\"" + picture + "\"><img src=\":/"
            + QString("../").repeated(9) + local + "\"><img src=\"qrc:/" + QString("../").repeated(9) + local
            + "\"><table background=\"" + picture + "\"><tr><td background=\"" + picture + "\">c</td></tr></table>"
            + "<p style=\"background-image: url(" + picture + ")\">s</p></p>";
        QString error;
        QVERIFY(ReadingExport::writePdf(folder.filePath("out.pdf"), text, &error));
        QVERIFY(ReadingExport::writeHtml(folder.filePath("out.html"), text, &error));
        QVERIFY2(!watch.takeOpened().contains("picture.png"), "a picture the text names was opened");
        QFile html(folder.filePath("out.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray written = html.readAll();
        QVERIFY2(!written.contains(local.toUtf8()), written.constData());
        QVERIFY(written.contains("Sent"));
    }

    // The editors' own documents come out as they went in, as the rich-text engine reads them.
    void editorFormattingStays()
    {
        const QString text = editorText();
        const QString filteredText = filtered(text);
        QTextDocument before;
        before.setHtml(text);
        QTextDocument after;
        after.setHtml(filteredText);
        QCOMPARE(after.toHtml("UTF-8"), before.toHtml("UTF-8"));
    }

    void fontsAreRepaired_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<QString>("expectedFamily");
        QTest::addColumn<double>("expectedSize");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("sound") << "DejaVu Sans" << 11.5 << "DejaVu Sans" << 11.5;
        QTest::newRow("not a number") << "DejaVu Sans" << nan << "DejaVu Sans" << 12.0;
        QTest::newRow("infinite") << "DejaVu Sans" << infinity << "DejaVu Sans" << 12.0;
        QTest::newRow("family ending the style")
            << "x'; color:red\"><script>alert(1)</script>" << 9.0 << "x color:redscriptalert(1)/script" << 9.0;
    }
    void fontsAreRepaired()
    {
        QFETCH(QString, family);
        QFETCH(double, pointSize);
        QFETCH(QString, expectedFamily);
        QFETCH(double, expectedSize);
        QFont font(family);
        font.setPointSizeF(10);
        // Set as a stream gives it: QFont refuses such sizes from a caller, not from a file.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << font;
        }
        const int sizeAt = bytes.indexOf(QByteArray::fromHex("4024000000000000"));
        QVERIFY(sizeAt > 0);
        {
            QDataStream patch(&bytes, QIODevice::ReadWrite);
            patch.device()->seek(sizeAt);
            patch << pointSize;
        }
        QDataStream in(bytes);
        QFont read;
        in >> read;
        LayoutMarkupFilter::repairFont(read, 12);
        QCOMPARE(read.family(), expectedFamily);
        QCOMPARE(read.pointSizeF(), expectedSize);
    }

    // The pictures of all texts of a layout file share one budget with the layout's own
    // pictures, whichever report and field the texts belong to; the user is told, once for the
    // file, that pictures were left out and why.
    void layoutPicturesShareOneBudget_data()
    {
        QTest::addColumn<int>("ownSide");
        QTest::addColumn<int>("textSide");
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("keptPictures");
        QTest::newRow("one text, one 2,048 picture") << 0 << 2048 << 1 << 1;
        QTest::newRow("21 texts, one 4,096 picture each") << 0 << 4096 << 21 << 1;
        QTest::newRow("own 1,024 picture, then 21 texts of 2,048") << 1024 << 2048 << 21 << 3;
    }
    void layoutPicturesShareOneBudget()
    {
        QFETCH(int, ownSide);
        QFETCH(int, textSide);
        QFETCH(int, texts);
        QFETCH(int, keptPictures);
        QDir(LayoutFiles::folder()).removeRecursively();
        LayoutSetting layout;
        layout.name = "Many pictures";
        const QString picture = "<p>t<img src=\"" + pngAddress(textSide, textSide) + "\"></p>";
        QList<LayoutField> *lists[] = {&layout.natalFields, &layout.transitFields, &layout.synastryFields};
        for (int text = 0; text < texts; ++text) {
            LayoutField field;
            field.id = text / 3;
            field.reportType = text % 3;
            field.texts[0][0] = {"0;0###birthdate;sun", picture};
            lists[text % 3]->append(field);
        }
        if (ownSide > 0) {
            QImage own(ownSide, ownSide, QImage::Format_ARGB32);
            own.fill(Qt::blue);
            layout.natalFields.first().images[0] = own;
        }
        QVERIFY(LayoutFiles::writeLayoutFiles({layout}).isEmpty());

        QList<LayoutSetting> read;
        QStringList notices;
        QVERIFY(LayoutFiles::readLayoutFiles(read, &notices).isEmpty());
        QCOMPARE(read.size(), 1);
        int kept = 0;
        for (QList<LayoutField> *fields : {&read[0].natalFields, &read[0].transitFields, &read[0].synastryFields})
            for (const LayoutField &field : qAsConst(*fields))
                kept += field.texts[0][0].second.count("data:image");
        QCOMPARE(kept, keptPictures);
        if (kept == texts) {
            QVERIFY2(notices.isEmpty(), qPrintable(notices.join('\n')));
        } else {
            QCOMPARE(notices.size(), 1);
            QVERIFY2(notices.first().contains("Many pictures") && notices.first().contains("64 MB"), qPrintable(notices.first()));
        }
        QDir(LayoutFiles::folder()).removeRecursively();
    }

    // The same, through a layout file someone sent: the reading gets the safe texts and fonts.
    void layoutFileIsTakenSafely()
    {
        QDir(LayoutFiles::folder()).removeRecursively();
        LayoutSetting layout;
        layout.name = "Sent";
        LayoutField field;
        field.texts[0][0] = {"###birthdate;sun@leo",
                             "<html><body><!-- md --><p>Sun<script>alert(1)</script><img src=\"http://127.0.0.1:9/x.png\"></p></body></html>"};
        field.headerFont = QFont("Evil'\"><script>", 14);
        layout.natalFields.append(field);
        QVERIFY(LayoutFiles::writeLayoutFiles({layout}).isEmpty());
        QList<LayoutSetting> read;
        QVERIFY(LayoutFiles::readLayoutFiles(read).isEmpty());
        QCOMPARE(read.size(), 1);
        const LayoutField &taken = read.first().natalFields.first();
        QCOMPARE(taken.texts[0][0].second, QString("<html><body><!-- md --><p>Sun</p></body></html>"));
        QCOMPARE(taken.headerFont.family(), QString("Evilscript"));
        QCOMPARE(taken.headerFont.pointSizeF(), 14.0);
    }
};

QTEST_MAIN(TestLayoutTextSafety)
#include "tst_layouttextsafety.moc"
