/*
 * Pins down the exact HTML and picture sizes that ReadingMarkup and ReadingPictures produce for a
 * reading. The _data slots hold inputs with their expected outputs, and the slot of the same name
 * fetches one row at a time and calls the function under test. The scale() helper supplies the
 * output format and the two factors that sizes depend on. The picture tests draw their own images
 * and decode the data URI out of the returned tag, so they check the pixels carried as well as the
 * markup. No state passes from one test to the next.
 */
#include "ReadingMarkup.h"
#include "ReadingPictures.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

// Lets QTest keep a ReadingScale in a data table's QVariant, which the shownAt column of
// layoutPictureAsShown_data needs.
Q_DECLARE_METATYPE(ReadingScale)

// The HTML pieces of the readings: styled blocks, font fix-ups, heading markers and pictures.
class TestReadingMarkup : public QObject
{
    Q_OBJECT

    static ReadingScale scale(int format, double ppp = 1.0, float system = 1.0f)
    {
        // Format 0 is the screen, 1 a PDF and 2 HTML, as the row names of
        // layoutPictureAsShown_data show. For font sizes the screen multiplies by ppp, while the
        // other two divide by the system scale.
        ReadingScale value;
        value.format = format;
        value.ppp = ppp;
        value.scaleSystem = system;
        return value;
    }

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void styledBlocks()
    {
        // An empty text gives an empty result, not a styled div with nothing in it.
        QCOMPARE(ReadingMarkup::defaultStyledBlock(QString(), true), QString());
        const QString block = ReadingMarkup::defaultStyledBlock(QStringLiteral("<p>one</p><p style=\"color:red;\">two</p>"), true);
        // The family and size are repeated on each paragraph besides the outer div. In a paragraph
        // that has a style they go in front of it, so a declaration the paragraph already holds
        // comes later and wins by the CSS rules.
        QCOMPARE(block, QStringLiteral("<div style=\" font-family:'Arial'; font-size:12pt; font-weight:normal; font-style:normal;"
                                       " text-decoration:none; color:#000000;\"><p style=\"font-family:'Arial'; font-size:12pt;\">one</p>"
                                       "<p style=\"font-family:'Arial';font-size:12pt;color:red;\">two</p></div>"));
        QFont font(QStringLiteral("Serif"));
        font.setPointSizeF(9.5);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        // A "%1" in the text is text, not a place holder.
        const QString styled = ReadingMarkup::styledBlock(QStringLiteral("100%1 sure"), font, Qt::red);
        // The point size keeps its fraction (9.5pt), and each font flag turns into one CSS
        // declaration.
        QCOMPARE(styled, QStringLiteral("<div style=\" font-family:'Serif'; font-size:9.5pt; font-weight:bold; font-style:italic;"
                                        " text-decoration:underline; color:#ff0000;\">100%1 sure</div>"));
    }

    void scaleFontSizes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("ppp");
        QTest::addColumn<float>("system");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // On the screen 12pt * 1.25 is 15pt.
        QTest::newRow("screen") << 0 << 1.25 << 1.0f << "a font-size:12pt; b" << "a font-size:15pt; b";
        // Outside the screen the size is divided and the fraction dropped: 12 / 1.25 is 9.6,
        // written as 9pt.
        QTest::newRow("export") << 1 << 1.0 << 1.25f << "font-size:12pt;" << "font-size:9pt;";
        // The blank after the colon is kept, and a size with a decimal point is read whole: 10.5 *
        // 2 is 21.
        QTest::newRow("real number") << 0 << 2.0 << 1.0f << "font-size: 10.5pt" << "font-size: 21pt";
        QTest::newRow("several") << 2 << 1.0 << 2.0f << "font-size:10pt;x;font-size:20pt" << "font-size:5pt;x;font-size:10pt";
        // Sizes not in points, and the text up to a later "pt", stay whole.
        QTest::newRow("other unit") << 0 << 2.0 << 1.0f << "font-size:large; <p>script</p> font-size:3pt"
                                    << "font-size:large; <p>script</p> font-size:6pt";
        QTest::newRow("no pt") << 0 << 2.0 << 1.0f << "font-size:12px" << "font-size:12px";
    }

    void scaleFontSizes()
    {
        QFETCH(int, format);
        QFETCH(double, ppp);
        QFETCH(float, system);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(ReadingMarkup::scaleFontSizes(html, scale(format, ppp, system)), expected);
    }

    void completeFontStyles_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // A paragraph with no style gets both properties at 10pt, not the 12pt that styledBlocks
        // expects from defaultStyledBlock.
        QTest::newRow("plain p") << "<p>a</p>" << "<p style=\"font-family:'Arial'; font-size:10pt;\">a</p>";
        // Only the missing property is added, ahead of the style that is there.
        QTest::newRow("span without size") << "<span style=\"font-family:'X';\">a</span>"
                                           << "<span style=\"font-size:10pt;font-family:'X';\">a</span>";
        // A size given by a word, such as large, counts as a size, so nothing is added.
        QTest::newRow("complete span") << "<span style=\"font-family:'X'; font-size:large\">a</span>"
                                       << "<span style=\"font-family:'X'; font-size:large\">a</span>";
        // A tag start never closed ends the scan instead of looping.
        QTest::newRow("unclosed") << "<p style=\"color:red" << "<p style=\"color:red";
    }

    void completeFontStyles()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(ReadingMarkup::completeFontStyles(html), expected);
    }

    void headingMarkers()
    {
        const QString text = QStringLiteral("<p><#title>Sun</#title></p><p>x</p><p><#title1>More</#title1></p>");
        const QString marked = ReadingMarkup::insertSeparators(text);
        // A #title is marked as a paragraph and a #title1 as a subtitle, and both are closed by a
        // paragraph mark for the text that follows. The #title tags themselves stay in the result.
        QCOMPARE(marked, QStringLiteral("<p><!--SEPORATOR--><!--PARAGRAPH-->\n<#title>Sun</#title>\n<!--SEPORATOR--><!--PARAGRAPH--></p><p>x</p>"
                                        "<p><!--SEPORATOR--><!--SUBTITLE-->\n<#title1>More</#title1>\n<!--SEPORATOR--><!--PARAGRAPH--></p>"));
        // Turning titles to bold removes the #title tags, so separators have to be inserted before
        // this step if both are wanted on one text.
        QCOMPARE(ReadingMarkup::titlesToBold(text), QStringLiteral("<p><b><i>Sun</i></b></p><p>x</p><p><b>More</b></p>"));
    }

    void htmlBody_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        // Text without a body element is taken to be a fragment and comes back whole.
        QTest::newRow("no body") << "<p>x</p>" << "<p>x</p>";
        // With the md marker the content starts after the marker; the next row shows that without
        // it the content starts after the body tag.
        QTest::newRow("marker") << "<html><body style=\"a\"><!-- md --><p>mine</p></body></html>" << "<p>mine</p>";
        QTest::newRow("body only") << "<html><body style=\"a\"><p>mine</p></body></html>" << "<p>mine</p>";
    }

    void htmlBody()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(ReadingMarkup::htmlBody(html), expected);
    }

    void pictureSizes()
    {
        QCOMPARE(ReadingPictures::displaySize({1200, 600}, scale(2)), QSize(250, 125));
        // Half of 125 is 62.5, and the fraction is dropped.
        QCOMPARE(ReadingPictures::displaySize({1200, 600}, scale(1)), QSize(125, 62));
        // The 250 pixels of the HTML size times 1.5 are 375, and 187.5 becomes 187.
        QCOMPARE(ReadingPictures::displaySize({1200, 600}, scale(0, 1.5)), QSize(375, 187));
        // A picture is not enlarged beyond its own pixels, even at a ppp of 4.
        QCOMPARE(ReadingPictures::displaySize({100, 50}, scale(0, 4.0)), QSize(100, 50));
        QCOMPARE(ReadingPictures::displaySize({1200, 600}, scale(2, 1.0, 2.5f)), QSize(500, 250));
    }

    // PNG and JPEG files become data URIs of their own type; a file that cannot be read gives no
    // image element at all.
    void pictureFiles()
    {
        QTemporaryDir dir;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(dir.filePath("b.png")));
        QVERIFY(image.save(dir.filePath("a.JPG"), "JPG"));
        // The file opens and has a picture's extension, so it is the decoding that fails here,
        // unlike the missing file further down.
        QFile broken(dir.filePath("c.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();

        QSize size(-1, -1);
        const QString png = ReadingPictures::fileImageTag(dir.filePath("b.png"), scale(2), &size);
        QVERIFY(png.startsWith("<img src = \"data:image/png;base64,"));
        // At this scale a small picture is shown at half its pixels, so 40 by 20 becomes 20 by 10.
        QCOMPARE(size, QSize(20, 10));
        const QString jpeg = ReadingPictures::fileImageTag(dir.filePath("a.JPG"), scale(2), &size);
        QVERIFY(jpeg.startsWith("<img src = \"data:image/jpeg;base64,"));
        // The base64 data runs from the first comma of the tag to the next double quote.
        const int start = jpeg.indexOf(",") + 1;
        const QByteArray bytes = QByteArray::fromBase64(jpeg.mid(start, jpeg.indexOf('"', start) - start).toLatin1());
        // The embedded JPEG still has its full 40 by 20 pixels, although it is shown at half that
        // size.
        QVERIFY(QImage::fromData(bytes, "JPG").size() == QSize(40, 20));

        // The size is set back to a value no picture has, so that the check below can tell whether
        // a failed call wrote to it.
        size = QSize(-1, -1);
        QCOMPARE(ReadingPictures::fileImageTag(dir.filePath("c.png"), scale(2), &size), QString());
        QCOMPARE(ReadingPictures::fileImageTag(dir.filePath("missing.jpg"), scale(2), &size), QString());
        QCOMPARE(size, QSize(-1, -1));
        // The name decides which picture comes first, not the order of writing: b.png was saved
        // before a.JPG. The upper-case extension counts as a picture too.
        QCOMPARE(ReadingPictures::firstPictureIn(dir.path()), dir.filePath("a.JPG"));
        QCOMPARE(ReadingPictures::firstPictureIn(dir.filePath("none")), QString());

        // A layout's picture gets a white margin on its left.
        const QString tag = ReadingPictures::imageTag(image, scale(2), &size);
        QVERIFY(tag.endsWith("\" style=\"padding-left: 15px;\" align=\"right\"/>"));
        QCOMPARE(ReadingPictures::imageTag(QImage(), scale(2), &size), QString());
    }

    // A layout's picture reaches the reading scaled to the size it is shown at (twice that for a
    // PDF), its margin white and its own pixels whole beside it; a picture smaller than it is
    // shown keeps its pixels.
    void layoutPictureAsShown_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<ReadingScale>("shownAt");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("pixels");
        // The shown width includes the margin, so the picture gets less than the 250 pixels and
        // its height falls below 250 as well.
        QTest::newRow("large, screen") << QSize(2600, 2600) << scale(0) << QSize(250, 236) << QSize(250, 236);
        QTest::newRow("large, large screen") << QSize(2600, 1300) << scale(0, 2.0, 2.5f) << QSize(1000, 492)
                                             << QSize(1000, 492);
        QTest::newRow("large, HTML") << QSize(2600, 2600) << scale(2) << QSize(250, 236) << QSize(250, 236);
        // The PDF row carries 250 by 224 pixels for a shown size of 125 by 112, twice in each
        // direction.
        QTest::newRow("large, PDF") << QSize(2600, 2600) << scale(1) << QSize(125, 112) << QSize(250, 224);
        // The picture keeps its 100 pixels and the margin adds 15, giving 115.
        QTest::newRow("small, screen") << QSize(100, 50) << scale(0, 4.0) << QSize(115, 50) << QSize(115, 50);
    }

    void layoutPictureAsShown()
    {
        QFETCH(QSize, picture);
        QFETCH(ReadingScale, shownAt);
        QFETCH(QSize, shown);
        QFETCH(QSize, pixels);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QSize size(-1, -1);
        const QString tag = ReadingPictures::imageTag(image, shownAt, &size);
        QCOMPARE(size, shown);
        QVERIFY(tag.contains(QStringLiteral("height=\"%1\" width=\"%2\"").arg(shown.height()).arg(shown.width())));
        const int start = tag.indexOf(",") + 1;
        const QImage carried =
            QImage::fromData(QByteArray::fromBase64(tag.mid(start, tag.indexOf('"', start) - start).toLatin1()), "PNG");
        QCOMPARE(carried.size(), pixels);
        // The left edge has to be margin and the right edge picture. The third probe, in the top
        // row, shows that the picture reaches the top with no white band above it.
        QCOMPARE(carried.pixel(0, pixels.height() / 2), qRgb(255, 255, 255));
        QCOMPARE(carried.pixel(pixels.width() - 1, pixels.height() / 2), QColor(Qt::darkGreen).rgb());
        QCOMPARE(carried.pixel(pixels.width() * 9 / 10, 0), QColor(Qt::darkGreen).rgb());
    }

    void padding()
    {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        QString text(200, QLatin1Char('x'));
        // 25 characters beyond the allowance need one line; a 300-pixel picture is 17 lines tall.
        ReadingMarkup::padBesidePicture(text, QSize(250, 300), font, scale(2));
        // The 17 lines of the picture less one line of text and three more leave 13 breaks.
        QCOMPARE(text.count(QStringLiteral("<br clear=\"left\">\n")), 17 - 1 - 3);
        QString none(10, QLatin1Char('x'));
        // A size of -1 by -1 stands for no picture, and the text is then left unchanged.
        ReadingMarkup::padBesidePicture(none, QSize(-1, -1), font, scale(2));
        QCOMPARE(none, QString(10, QLatin1Char('x')));
    }
};

QTEST_MAIN(TestReadingMarkup)
#include "tst_readingmarkup.moc"
