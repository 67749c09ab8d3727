// The style object: sheet texts at two scales, themes and their recolouring, the role table,
// the report pictures with their corner colours, and keeping windows on the screen.
#include "CStyleManager.h"
#include "FitWidgetToScreen.h"
#include "Paths.h"
#include "StyleKind.h"
#include "StyleSheetCatalogue.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Tests a style object that serves sheet texts for a chosen theme, recolours colours and pictures,
// and picks a sheet for a widget by its kind number. The first functions check the sheet texts on
// their own at several point sizes. The later ones build a CStyleManager and read its themes,
// tinted copies and report pictures, and the last moves a window back onto the screen. Each
// function makes its own objects, so a theme set in one does not reach the next. The warning list
// is shared at file level, and the one function that reads it clears it first.
QStringList capturedWarnings;

// Qt takes a plain function pointer as message handler, so the texts go to a file-level list and
// not to a member. Warnings, critical and fatal messages are kept; debug and info messages are
// dropped.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        capturedWarnings << message;
}

// The declarations of the first rule whose selector is exactly `selector`.
QString ruleOf(const QString &sheet, const QString &selector)
{
    // The added " {" keeps out selectors that go on, such as one with a further ":hover". The
    // first hit counts, and it may be the tail of a longer selector. For "QLineEdit" the plain
    // rule must therefore stand before "QListWidget QLineEdit", which closes the general sheet.
    const int start = sheet.indexOf(selector + QStringLiteral(" {"));
    // A missing rule gives an empty string, so the caller's contains() or comparison fails there.
    if (start < 0)
        return QString();
    const int open = sheet.indexOf(QLatin1Char('{'), start);
    // The length leaves out both braces: with "{" at 10 and "}" at 30 it takes the 19 characters
    // from 11 to 29.
    return sheet.mid(open + 1, sheet.indexOf(QLatin1Char('}'), open) - open - 1).trimmed();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the rows for the slot of the same name, which then runs once for each row.
class TestStyleManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scaledSizes_data();
    void scaledSizes();
    void sheetsAtPointSize_data();
    void sheetsAtPointSize();
    void textEditFontSize();
    void imageUrlsFollowTheFolder();
    void tintedSheetsKeepLengthAndLightText();
    void recolouringRule_data();
    void recolouringRule();
    void themesAndBounds();
    void tintColorKeepsAlphaOnlyUntinted();
    void tintImageKeepsTransparency();
    void styleKinds_data();
    void styleKinds();
    void reportPicturesAndCornerColours();
    void missingPicturesGiveFixedCornerColours();
    void fitWidgetToScreen_data();
    void fitWidgetToScreen();
};

void TestStyleManager::initTestCase()
{
    // initTestCase runs once before the other slots, so this call comes before the first
    // CStyleManager is built.
    TestEnvironment::requireIsolatedHome();
}

// The expected text is the factor times the point size, with no trailing ".0": 2 x 10 is "20". In
// doubles 0.1 x 12 comes out slightly above 1.2 and 0.6 x 12 slightly below 7.2, so these rows
// also hold the rounding in place.
void TestStyleManager::scaledSizes_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.1 at 10") << 0.1 << 10 << "1";
    QTest::newRow("0.4 at 10") << 0.4 << 10 << "4";
    QTest::newRow("2 at 10") << 2.0 << 10 << "20";
    QTest::newRow("0.1 at 12") << 0.1 << 12 << "1.2";
    QTest::newRow("0.3 at 15") << 0.3 << 15 << "4.5";
    QTest::newRow("0.6 at 12") << 0.6 << 12 << "7.2";
}

void TestStyleManager::scaledSizes()
{
    QFETCH(double, factor);
    QFETCH(int, pointSize);
    QFETCH(QString, text);
    QCOMPARE(StyleSheetCatalogue::scaledSize(factor, pointSize), text);
}

// The handle is 2 x P and the thin border 0.1 x P. The fonts are the digit "1" followed by a
// scaled size: at 12, 0.2 x 12 = 2.4 gives "12.4pt" and 0.4 x 12 = 4.8 gives "14.8pt".
void TestStyleManager::sheetsAtPointSize_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("handleSize");
    QTest::addColumn<QString>("lightFont");
    QTest::addColumn<QString>("selectFont");
    QTest::addColumn<QString>("thinBorder");
    QTest::newRow("P 10") << 10 << "20pt" << "12pt" << "14pt" << "1pt";
    QTest::newRow("P 12") << 12 << "24pt" << "12.4pt" << "14.8pt" << "1.2pt";
    QTest::newRow("P 15") << 15 << "30pt" << "13pt" << "16pt" << "1.5pt";
}

// A few rules at each scale: the scroll handles, the two font sizes with a leading "1", borders.
void TestStyleManager::sheetsAtPointSize()
{
    QFETCH(int, pointSize);
    QFETCH(QString, handleSize);
    QFETCH(QString, lightFont);
    QFETCH(QString, selectFont);
    QFETCH(QString, thinBorder);
    // The last argument stays 10 in every row while the point size changes; textEditFontSize
    // covers what it controls.
    const StyleSheetCatalogue catalogue(pointSize, QStringLiteral("/img/"), 10);

    // These three sheets carry the same scroll bar and line edit rules, so one set of expected
    // values serves them all.
    for (auto sheet : {StyleSheetCatalogue::GeneralSheet, StyleSheetCatalogue::DialogSheet, StyleSheetCatalogue::ListSheet}) {
        const QString text = catalogue.sheet(sheet);
        QVERIFY(ruleOf(text, QStringLiteral("QScrollBar::handle:horizontal")).contains(QStringLiteral("min-width: ") + handleSize + QLatin1Char(';')));
        QVERIFY(ruleOf(text, QStringLiteral("QScrollBar::handle:vertical")).contains(QStringLiteral("min-height: ") + handleSize + QLatin1Char(';')));
        // The whole rule is compared, so a change in the order of its declarations fails too. The
        // border follows the point size, but the height in em stays 1.8 at every scale.
        QCOMPARE(ruleOf(text, QStringLiteral("QLineEdit")),
                 QStringLiteral("background-color: #202020; border: %1 solid #545454; color: #B0B0B0; min-height: 1.8em;").arg(thinBorder));
        // A coarse bound on the length, which catches a lost or doubled block of rules that the
        // single checks would miss.
        QVERIFY2(text.size() > 8000 && text.size() < 14000, qPrintable(QString::number(text.size())));
    }
    QCOMPARE(catalogue.sheet(StyleSheetCatalogue::LightTextSheet),
             QStringLiteral("QWidget { background: transparent; border: none; font-size: %1; color: #FEFEFE }").arg(lightFont));
    QVERIFY(catalogue.sheet(StyleSheetCatalogue::SelectButtonSheet).contains(QStringLiteral("font-size: ") + selectFont + QLatin1Char(';')));
    QCOMPARE(catalogue.sheet(StyleSheetCatalogue::DarkFrameSheet),
             QStringLiteral("background-color: #1e1917; border: %1 solid #545454;").arg(thinBorder));

    // The odd texts that stored sheets carry stay as they are.
    const QString general = catalogue.sheet(StyleSheetCatalogue::GeneralSheet);
    QVERIFY(general.contains(QStringLiteral("stop:0.5 #434343 stop:1 #383838")));
    QVERIFY(general.contains(QStringLiteral("QTableWidget::item { border-radius: 0pt; border: %1 solid transparent; margin: 0.1em }").arg(thinBorder)));
    QVERIFY(general.contains(QStringLiteral("/*FONT_SCALE_%1pt*/").arg(pointSize)));
    // The start and the end are pinned because later rules can override earlier ones, so their
    // order is part of the result.
    QVERIFY(general.startsWith(QStringLiteral("QWidget { color: #FEFEFE; background: #ffffff;")));
    QVERIFY(general.endsWith(QStringLiteral("QListWidget QLineEdit { border: %1 solid #000000; }").arg(thinBorder)));
}

void TestStyleManager::textEditFontSize()
{
    // The point size is 10 in both catalogues and only the third argument differs, which shows
    // that the QTextEdit font follows that argument alone.
    const StyleSheetCatalogue unit(10, QString(), 10);
    QVERIFY(unit.sheet(StyleSheetCatalogue::DialogSheet).contains(QStringLiteral("QTextEdit { font-size: 10pt; }")));
    const StyleSheetCatalogue larger(10, QString(), 12);
    QVERIFY(larger.sheet(StyleSheetCatalogue::DialogSheet).contains(QStringLiteral("QTextEdit { font-size: 12pt; }")));
    // The layout unit of the offscreen screen: 13 pixels give 1.0, so 10pt.
    CStyleManager style{QString()};
    QVERIFY(style.currentSheet(StyleSheetCatalogue::DialogSheet).contains(QStringLiteral("QTextEdit { font-size: 10pt; }")));
}

void TestStyleManager::imageUrlsFollowTheFolder()
{
    // Braces are needed here: with round brackets the line would declare a function taking a
    // function, not an object.
    CStyleManager byDefault{QString()};
    QCOMPARE(byDefault.imageFolder, resourceDir() + QStringLiteral("/images/"));
    // The double slash is expected. The default folder already ends in one and this sheet adds its
    // own, while the image button sheet joins the name straight on.
    QVERIFY(byDefault.currentSheet(StyleSheetCatalogue::GeneralSheet)
                .contains(QStringLiteral("image:url(") + resourceDir() + QStringLiteral("/images//cbc.svg);")));
    QVERIFY(byDefault.currentSheet(StyleSheetCatalogue::ImageButtonSheet)
                .contains(QStringLiteral("image:url(") + resourceDir() + QStringLiteral("/images/IMAGE_S);")));

    // The folder is kept as given, with no slash added. The list sheet then yields
    // "/some/folder/node_open.png" but the image button sheet "/some/folderIMAGE_H", so a caller
    // who needs both must end the folder in a slash.
    CStyleManager given(QStringLiteral("/some/folder"));
    QCOMPARE(given.imageFolder, QStringLiteral("/some/folder"));
    QVERIFY(given.currentSheet(StyleSheetCatalogue::ListSheet).contains(QStringLiteral("url(/some/folder/node_open.png)")));
    QVERIFY(given.currentSheet(StyleSheetCatalogue::ImageButtonSheet).contains(QStringLiteral("url(/some/folderIMAGE_H)")));
}

void TestStyleManager::tintedSheetsKeepLengthAndLightText()
{
    CStyleManager style{QString()};
    const StyleTheme &base = style.theme(0);
    // Matches a "#" whose run of hex digits holds at least one capital. Recoloured values are
    // written in lower case, so a match in a tinted sheet means a colour that was passed over.
    const QRegularExpression upperHex(QStringLiteral("#[0-9a-fA-F]*[A-F][0-9a-fA-F]*"));
    // Starts at 1 because theme 0 is the untinted base that the others are compared with.
    for (int index = 1; index < style.themeNameList().size(); ++index) {
        const StyleTheme &theme = style.theme(index);
        QVERIFY(!theme.untinted);
        // Recolouring swaps six characters for six, so no sheet may grow or shrink.
        for (int sheet = 0; sheet < StyleSheetCatalogue::SheetCount; ++sheet)
            QCOMPARE(theme.sheets[sheet].size(), base.sheets[sheet].size());
        // The light text sheet is left out of the recolouring and keeps its capitals, as the next
        // check confirms.
        QCOMPARE(theme.sheets[StyleSheetCatalogue::LightTextSheet], base.sheets[StyleSheetCatalogue::LightTextSheet]);
        QVERIFY(theme.sheets[StyleSheetCatalogue::LightTextSheet].contains(QStringLiteral("#FEFEFE")));
        QVERIFY(!theme.sheets[StyleSheetCatalogue::GeneralSheet].contains(upperHex));
        QVERIFY(theme.sheets[StyleSheetCatalogue::GeneralSheet] != base.sheets[StyleSheetCatalogue::GeneralSheet]);
    }
}

// The tint gives hue and saturation, and the old colour gives the lightness as the mean of its
// channels. #FF0000 has (255 + 0 + 0) / 3 = 85 = 0x55, so a grey tint turns it into #555555. White
// and black stay as they are because at full or zero lightness the hue has no effect.
void TestStyleManager::recolouringRule_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QString>("recoloured");
    const QColor blueSky(99, 188, 249);
    QTest::newRow("white stays white") << "a: #ffffff;" << blueSky << "a: #ffffff;";
    QTest::newRow("black stays black") << "a: #000000;" << blueSky << "a: #000000;";
    QTest::newRow("grey tint gives grey") << "a: #FF0000; b: #363636;" << QColor(128, 128, 128)
                                          << "a: #555555; b: #363636;";
    // The six characters after a "#" are replaced even inside a url. Here they read as 0, which
    // gives black, and the ".png" after them is left alone.
    QTest::newRow("no hex digits reads 0") << "url(#xyzuvw.png)" << blueSky << "url(#000000.png)";
    QTest::newRow("upper case comes out lower case") << "#FEFEFE" << QColor(128, 128, 128) << "#fefefe";
}

void TestStyleManager::recolouringRule()
{
    QFETCH(QString, sheet);
    QFETCH(QColor, tint);
    QFETCH(QString, recoloured);
    QCOMPARE(CStyleManager::tintStyleSheet(sheet, tint), recoloured);
}

void TestStyleManager::themesAndBounds()
{
    CStyleManager style{QString()};
    QCOMPARE(style.themeNameList(),
             QStringList({"Chocolate", "Blue", "Blue Sky", "Lavender", "Rose", "Moss", "Beige"}));
    QCOMPARE(style.currentTheme(), 0);
    // Moves off theme 0 first, so that the later return to 0 shows a reset and not a call that was
    // ignored.
    style.setTheme(3);
    QCOMPARE(style.currentTheme(), 3);
    QCOMPARE(style.currentSheet(StyleSheetCatalogue::PanelSheet), style.theme(3).sheets[StyleSheetCatalogue::PanelSheet]);
    // Seven names give the indexes 0 to 6, so 7 is the first one out of range. Both it and -1
    // select theme 0.
    style.setTheme(7);
    QCOMPARE(style.currentTheme(), 0);
    style.setTheme(2);
    style.setTheme(-1);
    QCOMPARE(style.currentTheme(), 0);
    QCOMPARE(style.currentSheet(StyleSheetCatalogue::PanelSheet), style.theme(0).sheets[StyleSheetCatalogue::PanelSheet]);
}

void TestStyleManager::tintColorKeepsAlphaOnlyUntinted()
{
    CStyleManager style{QString()};
    const QColor halfRed(255, 0, 0, 100);
    // Under theme 0 the colour comes back unchanged, alpha 100 included. Under a tinted theme the
    // result is opaque.
    QCOMPARE(style.tintColor(halfRed), halfRed);
    style.setTheme(1);
    const QColor tinted = style.tintColor(halfRed);
    QCOMPARE(tinted.alpha(), 255);
    QCOMPARE(tinted.hslHue(), QColor(200, 220, 255).hslHue());
    // The mean of the channels of pure red is 85. One step either way is allowed for rounding to
    // whole channel values.
    QVERIFY(qAbs(tinted.lightness() - 85) <= 1);
}

void TestStyleManager::tintImageKeepsTransparency()
{
    CStyleManager style{QString()};
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0, 255));
    // One fully transparent pixel among opaque ones, to show that tinting carries over the alpha
    // of each pixel, unlike tintColor.
    image.setPixel(1, 1, qRgba(0, 0, 255, 0));
    QCOMPARE(style.tintImage(image), image);
    QVERIFY(style.tintImage(QImage()).isNull());

    style.setTheme(2);
    const QImage tinted = style.tintImage(image);
    QCOMPARE(tinted.size(), image.size());
    QCOMPARE(QColor(tinted.pixel(0, 0)).hslHue(), QColor(99, 188, 249).hslHue());
    QCOMPARE(qAlpha(tinted.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(tinted.pixel(1, 1)), 0);

    // A palette picture takes colours outside its palette.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    QCOMPARE(QColor(style.tintImage(indexed).pixel(0, 0)).hslHue(), QColor(99, 188, 249).hslHue());
}

void TestStyleManager::styleKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sheet");
    using C = StyleSheetCatalogue;
    QTest::newRow("dialog") << int(StyleDialog) << int(C::DialogSheet);
    QTest::newRow("edit shares the dialog sheet") << int(StyleEdit) << int(C::DialogSheet);
    QTest::newRow("button") << int(StyleButton) << int(C::GeneralSheet);
    QTest::newRow("label") << int(StyleLabel) << int(C::GreyTextSheet);
    QTest::newRow("light label") << int(StyleLightLabel) << int(C::LightTextSheet);
    QTest::newRow("list") << int(StyleList) << int(C::ListSheet);
    QTest::newRow("tree") << int(StyleTree) << int(C::TreeItemSheet);
    QTest::newRow("image button") << int(StyleImageButton) << int(C::ImageButtonSheet);
    QTest::newRow("dark frame") << int(StyleDarkFrame) << int(C::DarkFrameSheet);
    // Numbers without a sheet of their own fall back to the general sheet. The kind travels as an
    // int so that such values can be passed at all.
    QTest::newRow("unlisted 13") << 13 << int(C::GeneralSheet);
    QTest::newRow("unlisted 99") << 99 << int(C::GeneralSheet);
}

void TestStyleManager::styleKinds()
{
    QFETCH(int, kind);
    QFETCH(int, sheet);
    CStyleManager style{QString()};
    QLabel widget;
    style.applyStyleSheet(&widget, kind);
    QCOMPARE(widget.styleSheet(), style.currentSheet(StyleSheetCatalogue::Sheet(sheet)));

    // A sheet of the widget's own is set first, so that StyleNone can be seen to leave it alone
    // and neither clear nor replace it.
    widget.setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    style.applyStyleSheet(&widget, StyleNone);
    QCOMPARE(widget.styleSheet(), QStringLiteral("QLabel { color: red; }"));
}

// The shipped pictures all load; the corner colours are the field colour at the outer corners.
void TestStyleManager::reportPicturesAndCornerColours()
{
    const QString folder = TestEnvironment::sourceDir() + QStringLiteral("/res/images/");
    CStyleManager style(folder);
    const auto &res = style.reportResources;
    for (const QImage *edge : {&res.left, &res.right, &res.top, &res.bottom, &res.topLeft, &res.topRight,
                               &res.bottomLeft, &res.bottomRight})
        QVERIFY(!edge->isNull());
    QCOMPARE(res.topLeft.size(), res.bottomRight.size());
    for (const QColor &corner : {res.cornerTopLeft, res.cornerTopRight, res.cornerBottomLeft, res.cornerBottomRight})
        QCOMPARE(corner, QColor(0x20, 0x20, 0x20));
    QCOMPARE(res.white, QColor(255, 255, 255, 255));
    QVERIFY(!res.itemFrame.frameColor.isValid());
    const QList<int> loaded{CStyleManager::RotateHandleImage, CStyleManager::MoveHandleImage, CStyleManager::DataFieldImage,
                            CStyleManager::DataFieldTitleImage, CStyleManager::ImageItemImage};
    // Runs over all eight slots, so a slot that is not in the list must be null, not merely
    // unchecked.
    for (int slot = 0; slot < 8; ++slot)
        QCOMPARE(res.itemFrame.images[slot].isNull(), !loaded.contains(slot));

    // Every picture the sheets name is there.
    for (const char *name : {"cbc.svg", "darr.png", "darrh.png", "darr.svg", "darrh.svg", "uparr.svg", "uparrh.svg",
                             "node_close.png", "node_open.png", "pselbut.png", "pselbuth.png", "text-bold.png",
                             "text-italic.png", "text-under.png"}) {
        QImage image;
        QVERIFY2(CStyleManager::loadImage(folder + QLatin1String(name), &image), name);
    }
}

void TestStyleManager::missingPicturesGiveFixedCornerColours()
{
    QTemporaryDir empty;
    capturedWarnings.clear();
    // The handler is in place only while the object is built. It is put back before the first
    // check, because a failing QVERIFY returns at once and would leave it installed for the later
    // functions.
    const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
    auto style = std::make_unique<CStyleManager>(empty.path() + QLatin1Char('/'));
    qInstallMessageHandler(previous);
    QVERIFY2(capturedWarnings.isEmpty(), qPrintable(capturedWarnings.join(QLatin1Char('\n'))));
    QVERIFY(style->reportResources.topLeft.isNull());
    // The same colour as with the shipped pictures, so the corners match whether or not the files
    // load.
    QCOMPARE(style->reportResources.cornerBottomRight, QColor(0x20, 0x20, 0x20));

    // Starts as a real 3 x 3 picture, so the null check shows that a failed load clears the
    // target.
    QImage target(3, 3, QImage::Format_RGB32);
    QVERIFY(!CStyleManager::loadImage(empty.path() + QStringLiteral("/none.png"), &target));
    QVERIFY(target.isNull());
}

void TestStyleManager::fitWidgetToScreen_data()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QPoint>("expected");
    // The new x is the right edge minus the width. With the edge at 799, a 400 wide window at 599
    // moves to 399 and covers 399 to 798. The bottom edge works the same way with the height.
    QTest::newRow("past the right edge") << QRect(area.right() - 200, 10, 400, 100) << QPoint(area.right() - 400, 10);
    QTest::newRow("past the bottom edge") << QRect(10, area.bottom() - 50, 100, 200) << QPoint(10, area.bottom() - 200);
    // The literal 0 expects an available area that starts at the origin.
    QTest::newRow("left of the screen") << QRect(-50, 20, 100, 100) << QPoint(0, 20);
    // Moving by the right edge alone would put x left of the screen, so the left limit has the
    // last word.
    QTest::newRow("wider than the screen ends at the left")
        << QRect(30, 20, area.width() + 300, 100) << QPoint(area.left(), 20);
    QTest::newRow("inside stays") << QRect(30, 40, 100, 100) << QPoint(30, 40);
}

// The leading "::" in the calls is needed because this member hides the free function of the same
// name. The closing call with a null pointer has to return without effect.
void TestStyleManager::fitWidgetToScreen()
{
    QFETCH(QRect, geometry);
    QFETCH(QPoint, expected);
    QWidget window;
    // The window is not shown, so pos() gives back the position set here with no window frame
    // added.
    window.setGeometry(geometry);
    ::fitWidgetToScreen(&window);
    QCOMPARE(window.pos(), expected);
    ::fitWidgetToScreen(nullptr);
}

// Supplies a main() that creates the application object before the slots run, which the widgets
// and primaryScreen() need. The .moc include has to follow because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(TestStyleManager)
#include "tst_stylemanager.moc"
