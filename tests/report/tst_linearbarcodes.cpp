#include "BarcodeImage.h"
#include "BarcodeScanner.h"
#include "BarcodeType.h"
#include "LinearBarcodeEncoders.h"
#include "TestEnvironment.h"

#include <QFontInfo>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {
using Encoder = std::function<bool(const std::string &, std::string &)>;

Encoder encoderOf(int type)
{
    switch (type) {
    case BarcodeCodabar: return encodeCodabar;
    case BarcodeCode128: return encodeCode128;
    case BarcodeCode39: return encodeCode39;
    case BarcodeCode93: return encodeCode93;
    case BarcodeEan13: return encodeEan13;
    case BarcodeEan8: return encodeEan8;
    case BarcodeInterleaved2of5: return encodeInterleaved2of5;
    case BarcodeMsi: return encodeMsi;
    case BarcodePostnet: return encodePostnet;
    default: return encodeUpcA;
    }
}

// The encoded string, or a null array when the encoder refuses the text.
QByteArray encoded(int type, const QByteArray &text)
{
    std::string out = "untouched";
    if (!encoderOf(type)(text.toStdString(), out)) {
        if (out != "untouched")
            return QByteArray("changed on failure");
        return QByteArray();
    }
    return QByteArray(out.data(), int(out.size()));
}

QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray result;
    for (const int c : codes)
        result += char(c);
    return result;
}

bool isInk(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) != QColor(Qt::white);
}

bool rowHasInk(const QImage &image, int y, int fromX, int toX)
{
    for (int x = fromX; x <= toX; ++x) {
        if (isInk(image, x, y))
            return true;
    }
    return false;
}

bool bandHasInk(const QImage &image, int fromX, int toX, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        if (rowHasInk(image, y, fromX, toX))
            return true;
    }
    return false;
}

// The runs of ink and paper along row y, from the first ink to the last: widths in pixels,
// starting with ink.
QList<int> runsAlongRow(const QImage &image, int y)
{
    int first = 0;
    while (first < image.width() && !isInk(image, first, y))
        ++first;
    int last = image.width() - 1;
    while (last >= first && !isInk(image, last, y))
        --last;
    QList<int> runs;
    for (int x = first; x <= last;) {
        const bool ink = isInk(image, x, y);
        int end = x;
        while (end <= last && isInk(image, end, y) == ink)
            ++end;
        runs << end - x;
        x = end;
    }
    return runs;
}

// Reads an MSI symbol as its printed digits (check digit included), independently of the
// encoder's tables: each bit is a bar and the space after it, a wide bar a 1; the start is one
// 1 bit, the stop a 0 bit and a closing bar; digits are four bits, the highest first. Empty when
// the bars do not make a symbol.
QByteArray readMsi(const QImage &image)
{
    const QList<int> runs = runsAlongRow(image, image.height() / 4);
    if (runs.size() < 5 || runs.size() % 2 == 0)
        return QByteArray();
    const int narrow = *std::min_element(runs.cbegin(), runs.cend());
    QList<bool> bits;
    for (int i = 0; i + 1 < runs.size(); i += 2) {
        const bool wideBar = runs.at(i) > narrow * 3 / 2;
        const bool wideSpace = runs.at(i + 1) > narrow * 3 / 2;
        if (wideBar == wideSpace)
            return QByteArray();
        bits << wideBar;
    }
    if (runs.last() != narrow || !bits.first() || bits.last())
        return QByteArray();
    bits = bits.mid(1, bits.size() - 2);
    if (bits.size() % 4 != 0)
        return QByteArray();
    QByteArray digits;
    for (int i = 0; i < bits.size(); i += 4) {
        const int value = 8 * bits.at(i) + 4 * bits.at(i + 1) + 2 * bits.at(i + 2) + bits.at(i + 3);
        if (value > 9)
            return QByteArray();
        digits += char('0' + value);
    }
    return digits;
}

// Reads a Postnet symbol as its digits (check digit included): a full bar frames it at each end;
// each digit is five bars, two of them full, weighing 7, 4, 2, 1 and 0 (7 + 4 being 0). Empty
// when the bars do not make a symbol.
QByteArray readPostnet(const QImage &image)
{
    const int low = image.height() * 3 / 4;
    QList<bool> full;
    for (int x = 0; x < image.width(); ++x) {
        if (!isInk(image, x, low) || (x > 0 && isInk(image, x - 1, low)))
            continue;
        int top = low;
        while (top > 0 && isInk(image, x, top - 1))
            --top;
        full << (top < image.height() / 2);
    }
    if (full.size() < 7 || (full.size() - 2) % 5 != 0 || !full.first() || !full.last())
        return QByteArray();
    static const int weights[5] = {7, 4, 2, 1, 0};
    QByteArray digits;
    for (int i = 1; i + 5 < full.size(); i += 5) {
        int value = 0;
        int fullBars = 0;
        for (int k = 0; k < 5; ++k) {
            if (full.at(i + k)) {
                value += weights[k];
                ++fullBars;
            }
        }
        if (fullBars != 2)
            return QByteArray();
        digits += char('0' + (value == 11 ? 0 : value));
    }
    return digits;
}

// The MSI modulo-10 check digit: every other digit from the rightmost doubled, digit sums added.
char luhnCheckDigit(const QByteArray &digits)
{
    int sum = 0;
    bool doubled = true;
    for (int i = digits.size() - 1; i >= 0; --i, doubled = !doubled) {
        const int d = (digits.at(i) - '0') * (doubled ? 2 : 1);
        sum += d / 10 + d % 10;
    }
    return char('0' + (10 - sum % 10) % 10);
}

char postnetCheckDigit(const QByteArray &digits)
{
    int sum = 0;
    for (const char c : digits)
        sum += c - '0';
    return char('0' + (10 - sum % 10) % 10);
}

// A text of two characters of the alphabet whose Code 128 check value is the given one.
QByteArray code128TextWithCheck(int check)
{
    for (int a = 0; a < 95; ++a) {
        for (int b = 0; b < 95; ++b) {
            if ((104 + a + 2 * b) % 103 == check)
                return QByteArray() + char(a + 32) + char(b + 32);
        }
    }
    return QByteArray();
}

// A Code 93 text whose check character C (position 0) or K (position 1) is the given one.
QByteArray code93TextWithCheck(char check, int position)
{
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    for (int a = 0; a < 43; ++a) {
        for (int b = 0; b < 43; ++b) {
            const QByteArray text = QByteArray() + alphabet[a] + alphabet[b];
            const QByteArray code = encoded(BarcodeCode93, text);
            if (code.at(code.size() - 3 + position) == check)
                return text;
        }
    }
    return QByteArray();
}
} // namespace

class TestLinearBarcodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void encodedStrings_data();
    void encodedStrings();
    void msiCheckDigitOfAnyLength();
    void interleaved2of5Modules();
    void roundTrips_data();
    void roundTrips();
    void symbolSizes_data();
    void symbolSizes();
    void guardsAndCaptions();
    void postnetBars();
    void msiAndPostnetReadBack_data();
    void msiAndPostnetReadBack();
    void code128CheckOfLongTexts();
    void tooWideOrEmpty();
};

void TestLinearBarcodes::encodedStrings_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // null: refused

    QTest::newRow("Codabar keeps digits and - $ : / . +") << int(BarcodeCodabar) << QByteArray("12-34.5x") << QByteArray("A12-34.5B");
    QTest::newRow("Codabar of nothing it takes") << int(BarcodeCodabar) << QByteArray("xyz") << QByteArray("AB");
    QTest::newRow("Code 128 ABC") << int(BarcodeCode128) << QByteArray("ABC") << bytes({204, 'A', 'B', 'C', '!', 206});
    QTest::newRow("Code 128 space") << int(BarcodeCode128) << QByteArray("Hello 1")
                                    << bytes({204, 'H', 'e', 'l', 'l', 'o', 194, '1', '|', 206});
    // Control bytes and bytes of UTF-8 sequences are dropped before the check is computed.
    QTest::newRow("Code 128 keeps 32-126 only") << int(BarcodeCode128) << QByteArray("A\tB\xc3\xa9" "C\x7f")
                                                << bytes({204, 'A', 'B', 'C', '!', 206});
    QTest::newRow("Code 39 upper-cases, space as =") << int(BarcodeCode39) << QByteArray("ab 12") << QByteArray("*AB=12*");
    QTest::newRow("Code 39 drops * = and others") << int(BarcodeCode39) << QByteArray("a*b=c!") << QByteArray("*ABC*");
    QTest::newRow("Code 93 TEST93") << int(BarcodeCode93) << QByteArray("TEST93") << QByteArray("(TEST93+6)");
    QTest::newRow("Code 93 with a space") << int(BarcodeCode93) << QByteArray("CODE 93") << QByteArray("(CODE=93E0)");
    QTest::newRow("EAN-13 of 12 digits") << int(BarcodeEan13) << QByteArray("590123412345") << QByteArray("u(9AB23E*LMNOPR(");
    QTest::newRow("EAN-13 check recomputed") << int(BarcodeEan13) << QByteArray("5901234123457") << QByteArray("u(9AB23E*LMNOPR(");
    QTest::newRow("EAN-13 two-digit add-on") << int(BarcodeEan13) << QByteArray("590123412345712")
                                             << QByteArray("u(9AB23E*LMNOPR( +#!$");
    // 12345: 3 x (1 + 3 + 5) + 9 x (2 + 4) = 81, parity pattern of 1: B A B A A.
    QTest::newRow("EAN-13 five-digit add-on") << int(BarcodeEan13) << QByteArray("59012341234512345")
                                              << QByteArray("u(9AB23E*LMNOPR( +=!$!@!&!,");
    QTest::newRow("EAN-13 of 11 digits") << int(BarcodeEan13) << QByteArray("59012341234") << QByteArray();
    QTest::newRow("EAN-13 of 16 digits") << int(BarcodeEan13) << QByteArray("5901234123457123") << QByteArray();
    QTest::newRow("EAN-13 of 19 digits") << int(BarcodeEan13) << QByteArray("5901234123457123456") << QByteArray();
    QTest::newRow("EAN-8 of 7 digits") << int(BarcodeEan8) << QByteArray("9638507") << QByteArray("(9638*PKRO(");
    QTest::newRow("EAN-8 check recomputed") << int(BarcodeEan8) << QByteArray("96385070") << QByteArray("(9638*PKRO(");
    QTest::newRow("EAN-8 of 3 digits") << int(BarcodeEan8) << QByteArray("123") << QByteArray();
    QTest::newRow("EAN-8 of 9 digits") << int(BarcodeEan8) << QByteArray("963850741") << QByteArray();
    QTest::newRow("UPC-A of 11 digits") << int(BarcodeUpcA) << QByteArray("03600029145") << QByteArray("U(a36000*MTLOPm(W");
    QTest::newRow("UPC-A check recomputed") << int(BarcodeUpcA) << QByteArray("036000291452") << QByteArray("U(a36000*MTLOPm(W");
    QTest::newRow("UPC-A add-on after the check") << int(BarcodeUpcA) << QByteArray("03600029145212")
                                                  << QByteArray("U(a36000*MTLOPm(W+#!$");
    QTest::newRow("UPC-A of 10 digits") << int(BarcodeUpcA) << QByteArray("0360002914") << QByteArray();
    QTest::newRow("UPC-A of 15 digits") << int(BarcodeUpcA) << QByteArray("036000291452123") << QByteArray();
    QTest::newRow("MSI 1234567") << int(BarcodeMsi) << QByteArray("1234567") << QByteArray("(12345674)");
    QTest::newRow("MSI 80523") << int(BarcodeMsi) << QByteArray("80523") << QByteArray("(805234)");
    QTest::newRow("MSI without digits") << int(BarcodeMsi) << QByteArray("abc") << QByteArray("(0)");
    QTest::newRow("Postnet") << int(BarcodePostnet) << QByteArray("555551237") << QByteArray("(5555512372)");
    for (int type = BarcodeCodabar; type <= BarcodeUpcA; ++type)
        QTest::addRow("empty text, type %d", type) << type << QByteArray() << QByteArray();
}

void TestLinearBarcodes::encodedStrings()
{
    QFETCH(int, type);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(encoded(type, text), expected);
    QCOMPARE(paintBarcode(QString::fromLatin1(text), type, Qt::black).isNull(), expected.isNull());
}

void TestLinearBarcodes::msiCheckDigitOfAnyLength()
{
    // 500 nines at odd places: 2N = 1 99...9 8, digit sum 1 + 499 x 9 + 8; the even places add
    // 500 x 9; 9000 gives 0.
    QCOMPARE(msiCheckDigit(std::string(1000, '9')), '0');
    QCOMPARE(msiCheckDigit(std::string()), '0');
    QCOMPARE(msiCheckDigit("1234567"), '4');
}

void TestLinearBarcodes::interleaved2of5Modules()
{
    const QByteArray modules = encoded(BarcodeInterleaved2of5, "1234");
    QCOMPARE(modules.size(), 36);
    QCOMPARE(modules.left(8), bytes({1, 0, 1, 0, 1, 1, 0, 1}));
    QCOMPARE(modules.right(4), bytes({1, 1, 0, 1}));
    QCOMPARE(encoded(BarcodeInterleaved2of5, "123"), encoded(BarcodeInterleaved2of5, "0123"));
    QCOMPARE(encoded(BarcodeInterleaved2of5, "abc"), bytes({1, 0, 1, 0, 1, 1, 0, 1}));
}

void TestLinearBarcodes::roundTrips_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QList<QByteArray>>("texts");
    QTest::addColumn<QList<QByteArray>>("expected");

    QList<QByteArray> code128 = {"A", "ABC", "Hello 1", "Tab\there \xc3\xa9t\xc3\xa9", QByteArray(60, 'z')};
    QByteArray printable;
    for (int c = 32; c <= 126; ++c)
        printable += char(c);
    code128 << printable;
    for (int check = 95; check <= 102; ++check)
        code128 << code128TextWithCheck(check);
    QList<QByteArray> code128Read = code128;
    code128Read[3] = "Tabhere t";
    QTest::newRow("Code 128") << int(BarcodeCode128) << "code128" << code128 << code128Read;

    const QByteArray code39Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    QTest::newRow("Code 39") << int(BarcodeCode39) << "code39"
                             << QList<QByteArray>{"1", "ab 12", code39Alphabet, "A*B=C", QByteArray(40, 'W')}
                             << QList<QByteArray>{"1", "AB 12", code39Alphabet, "ABC", QByteArray(40, 'W')};

    QList<QByteArray> code93 = {"1", "TEST93", "CODE 93", code39Alphabet, "lower case!"};
    for (const char shift : {'!', '#', '&', '@'}) {
        code93 << code93TextWithCheck(shift, 0);
        code93 << code93TextWithCheck(shift, 1);
    }
    QList<QByteArray> code93Read = code93;
    code93Read[4] = "LOWER CASE";
    QTest::newRow("Code 93") << int(BarcodeCode93) << "code93" << code93 << code93Read;

    QList<QByteArray> ean13;
    QList<QByteArray> ean13Read;
    for (int first = 0; first <= 9; ++first) {
        QByteArray digits;
        for (int i = 0; i < 12; ++i)
            digits += char('0' + (first + 3 * i) % 10);
        ean13 << digits;
    }
    ean13 << "590123412345" << "5901234123457" << "590123412345712" << "4006381333931";
    // What the symbols say: the 12 digits with their check digit; an add-on is not part of it.
    ean13Read = QList<QByteArray>{"0369258147036", "1470369258142", "2581470369258", "3692581470364",
                                  "4703692581470", "5814703692586", "6925814703692", "7036925814708",
                                  "8147036925814", "9258147036920", "5901234123457", "5901234123457",
                                  "5901234123457", "4006381333931"};
    QTest::newRow("EAN-13") << int(BarcodeEan13) << "ean13" << ean13 << ean13Read;

    QTest::newRow("EAN-8") << int(BarcodeEan8) << "ean8"
                           << QList<QByteArray>{"9638507", "96385070", "0123456", "7890123", "5512345"}
                           << QList<QByteArray>{"96385074", "96385074", "01234565", "78901230", "55123457"};
    // zbar reads UPC-A as the EAN-13 with a leading 0.
    QTest::newRow("UPC-A") << int(BarcodeUpcA) << "ean13"
                           << QList<QByteArray>{"03600029145", "036000291452", "12345678901", "98765432109",
                                                "0360002914512"}
                           << QList<QByteArray>{"0036000291452", "0036000291452", "0123456789012",
                                                "0987654321098", "0036000291452"};
    QTest::newRow("Interleaved 2 of 5") << int(BarcodeInterleaved2of5) << "i25"
                                        << QList<QByteArray>{"1", "12", "123", "1234", "0123456789", "98765432109876543210"}
                                        << QList<QByteArray>{"01", "12", "0123", "1234", "0123456789", "98765432109876543210"};
    QTest::newRow("Codabar") << int(BarcodeCodabar) << "codabar"
                             << QList<QByteArray>{"1", "12-34.5", "0123456789-$:/.+", "phone 555-0100"}
                             << QList<QByteArray>{"A1B", "A12-34.5B", "A0123456789-$:/.+B", "A555-0100B"};
}

// Each symbology's images read back by zbar, all of one symbology in one run.
void TestLinearBarcodes::roundTrips()
{
    if (!BarcodeScanner::available())
        QSKIP("zbarimg (zbar-tools) is not installed");
    QFETCH(int, type);
    QFETCH(QString, symbology);
    QFETCH(QList<QByteArray>, texts);
    QFETCH(QList<QByteArray>, expected);
    QList<QImage> images;
    for (const QByteArray &text : texts) {
        images << paintBarcode(QString::fromUtf8(text), type, Qt::black);
        QVERIFY2(!images.last().isNull(), text.constData());
    }
    const QList<QByteArray> read = BarcodeScanner::scan(images, symbology, expected, 40);
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(read.at(i) == expected.at(i), qPrintable(QStringLiteral("%1 read as %2").arg(QString::fromUtf8(texts.at(i)),
                                                                                         QString::fromUtf8(read.at(i)))));
}

void TestLinearBarcodes::symbolSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    // 13 + 3 + 42 + 5 + 42 + 3 modules of 2 pixels and a 5-pixel margin.
    QTest::newRow("EAN-13") << int(BarcodeEan13) << "5901234123457" << QSize(221, 150);
    // Five 11-module characters and the 13-module stop.
    QTest::newRow("Code 128") << int(BarcodeCode128) << "ABC" << QSize(141, 150);
    // Start 3, eight digits of 12 and stop 4 modules.
    QTest::newRow("MSI") << int(BarcodeMsi) << "1234567" << QSize(211, 150);
    QTest::newRow("Postnet") << int(BarcodePostnet) << "12345" << QSize(192, 20);
    QTest::newRow("Postnet, ten digits") << int(BarcodePostnet) << "555551237" << QSize(312, 20);
    QTest::newRow("Interleaved 2 of 5") << int(BarcodeInterleaved2of5) << "123" << QSize(74, 80);
    // Seven characters of 12 modules, each followed by a 4-pixel gap; "!" leaves no trace.
    QTest::newRow("Code 39") << int(BarcodeCode39) << "AB !12" << QSize(7 * 28 + 5, 150);
}

void TestLinearBarcodes::symbolSizes()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QCOMPARE(paintBarcode(text, type, Qt::black).size(), size);
}

void TestLinearBarcodes::guardsAndCaptions()
{
    // Captions are set in "Arial", which is Liberation Sans here.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));

    const QColor green(0, 120, 40);
    const QImage ean = paintBarcode(QStringLiteral("5901234123457"), BarcodeEan13, green);
    // The left guard (modules 13 and 15) reaches into the caption band; digit bars stop at 130.
    QCOMPARE(ean.pixelColor(26, 0), green);
    QVERIFY(isInk(ean, 26, 138));
    QVERIFY(!isInk(ean, 26, 141));
    // Digit 9 in set A (0001011): its first bar is module 16 + 3 = 19, rows 0 to 130.
    QVERIFY(isInk(ean, 38, 130));
    QVERIFY(!isInk(ean, 38, 132));
    // The leading digit's caption in the blank before the guard; each digit's under its bars.
    QVERIFY(bandHasInk(ean, 0, 25, 131, 149));
    QVERIFY(bandHasInk(ean, 32, 45, 131, 149));

    // Code 128: no captions under start (x 0-21), check and stop; A, B and C are captioned.
    const QImage abc = paintBarcode(QStringLiteral("ABC"), BarcodeCode128, Qt::black);
    QVERIFY(!bandHasInk(abc, 0, 21, 131, 149));
    QVERIFY(bandHasInk(abc, 22, 87, 131, 149));
    QVERIFY(!bandHasInk(abc, 92, 140, 131, 149));

    // UPC-A: the first digit and the check digit are long bars without captions under them;
    // their captions stand in the blanks outside the guards.
    const QImage upc = paintBarcode(QStringLiteral("03600029145"), BarcodeUpcA, Qt::black);
    QVERIFY(bandHasInk(upc, 0, 25, 131, 149));
    QVERIFY(!bandHasInk(upc, 32, 45, 142, 149)); // below its long bars, which reach 140
    QVERIFY(bandHasInk(upc, upc.width() - 31, upc.width() - 6, 131, 149));

    // Interleaved 2 of 5 prints the item's digits, not the leading 0 it encodes.
    const QImage i25 = paintBarcode(QStringLiteral("1"), BarcodeInterleaved2of5, Qt::black);
    const QImage i25Two = paintBarcode(QStringLiteral("01"), BarcodeInterleaved2of5, Qt::black);
    QCOMPARE(i25.copy(0, 0, i25.width(), 61), i25Two.copy(0, 0, i25Two.width(), 61));
    QVERIFY(i25.copy(0, 61, i25.width(), 19) != i25Two.copy(0, 61, i25Two.width(), 19));
}

void TestLinearBarcodes::postnetBars()
{
    const QImage image = paintBarcode(QStringLiteral("12345"), BarcodePostnet, Qt::black);
    // Frame bar, then 1 = 00011: half, half, half, full, full.
    const QList<bool> full = {true, false, false, false, true, true};
    for (int k = 0; k < full.size(); ++k) {
        const int x = 2 + 6 * k;
        QVERIFY(isInk(image, x, 15) && isInk(image, x + 1, 15));
        QCOMPARE(isInk(image, x, 5), full.at(k));
        QVERIFY(!isInk(image, x + 2, 15));
    }
}

void TestLinearBarcodes::msiAndPostnetReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("text");
    for (const char *text : {"1234567", "80523", "0", "9876543210", "77777", "8888"})
        QTest::newRow(qPrintable(QStringLiteral("MSI %1").arg(QLatin1String(text)))) << int(BarcodeMsi) << QByteArray(text);
    for (const char *text : {"12345", "555551237", "77777", "80808", "01234567890"})
        QTest::newRow(qPrintable(QStringLiteral("Postnet %1").arg(QLatin1String(text)))) << int(BarcodePostnet) << QByteArray(text);
}

// zbar reads neither symbology: a reader of the test's own decodes what is drawn.
void TestLinearBarcodes::msiAndPostnetReadBack()
{
    QFETCH(int, type);
    QFETCH(QByteArray, text);
    const QImage image = paintBarcode(QString::fromLatin1(text), type, Qt::black);
    QVERIFY(!image.isNull());
    if (type == BarcodeMsi)
        QCOMPARE(readMsi(image), text + luhnCheckDigit(text));
    else
        QCOMPARE(readPostnet(image), text + postnetCheckDigit(text));
}

// The check character of a long text, against the weighted sum taken in 64 bits.
void TestLinearBarcodes::code128CheckOfLongTexts()
{
    for (const int length : {6000, 7000, 20000}) {
        const QByteArray text(length, '~');
        qint64 sum = 104;
        for (int i = 0; i < length; ++i)
            sum += qint64(i + 1) * ('~' - 32);
        const int check = int(sum % 103);
        const QByteArray symbol = encoded(BarcodeCode128, text);
        QCOMPARE(symbol.size(), length + 3);
        const int checkCharacter = static_cast<unsigned char>(symbol.at(symbol.size() - 2));
        QCOMPARE(checkCharacter, check == 0 ? 194 : check <= 94 ? check + 32 : check + 100);
    }
}

void TestLinearBarcodes::tooWideOrEmpty()
{
    // Sized from the symbol: a long text is drawn whole, with its last bar.
    const QImage long128 = paintBarcode(QString(1000, QLatin1Char('x')), BarcodeCode128, Qt::black);
    QCOMPARE(long128.width(), (1002 * 11 + 13) * 2 + 5);
    QVERIFY(isInk(long128, long128.width() - 6, 0));
    // Wider than any picture may be: no image, no crash.
    QVERIFY(paintBarcode(QString(100000, QLatin1Char('1')), BarcodeCode39, Qt::black).isNull());
    QVERIFY(paintBarcode(QString(100000, QLatin1Char('1')), BarcodeInterleaved2of5, Qt::black).isNull());
    QVERIFY(paintBarcode(QString(100000, QLatin1Char('1')), BarcodePostnet, Qt::black).isNull());
    QVERIFY(paintBarcode(QStringLiteral("123"), 11, Qt::black).isNull());
    QVERIFY(paintBarcode(QStringLiteral("123"), -1, Qt::black).isNull());
}

QTEST_MAIN(TestLinearBarcodes)
#include "tst_linearbarcodes.moc"
