#include "BarcodeImage.h"
#include "BarcodeScanner.h"
#include "QrEncoder.h"
#include "TestEnvironment.h"

#include <QTest>

#include <memory>

namespace {
struct Encoded
{
    bool ok = false;
    int version = 0;
    int mask = -1;
    std::shared_ptr<QrEncoder> encoder;
};

Encoded encode(const QByteArray &data, int level = QrEncoder::LevelL, int version = 0, bool autoExtend = true,
               int mask = -1)
{
    Encoded result;
    result.encoder = std::make_shared<QrEncoder>();
    result.ok = result.encoder->encodeData(level, version, autoExtend, mask, data.constData(), data.size());
    result.version = result.encoder->version();
    result.mask = result.encoder->mask();
    return result;
}

// The module matrix drawn at a few pixels per module, without a quiet zone.
QImage matrixImage(const QrEncoder &encoder, int scale)
{
    const int count = encoder.moduleCount();
    QImage image(count * scale, count * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (encoder.isDark(x / scale, y / scale))
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

// A text of `count` units of one kind: digits, upper-case letters with the alphanumeric symbols,
// ASCII of every printable kind, or multi-byte UTF-8.
QByteArray sample(int kind, int count)
{
    static const char *const units[4] = {"31415926535897932384", "HELLO WORLD $%*+-./: 2026 KELMARITH",
                                         "The quick brown fox, 12 jumps! {over} the lazy dog?",
                                         "\xc3\xa9\xe2\x82\xac\xe6\xbc\xa2\xe5\xad\x97\xd0\x96 \xf0\x9f\x8c\x99"};
    const QString unit = QString::fromUtf8(units[kind]);
    QString text;
    for (int i = 0; i < count; ++i)
        text += unit.at(i % unit.size());
    return text.toUtf8();
}

// The longest text of a kind that still fits the version at the level.
QByteArray fullestText(int kind, int version, int level = QrEncoder::LevelL)
{
    int low = 1;
    int high = 7089;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const Encoded result = encode(sample(kind, middle), level, 0, true, 0);
        if (result.ok && result.version <= version)
            low = middle;
        else
            high = middle - 1;
    }
    return sample(kind, low);
}

// The 15 format bits of one copy, bit 0 first as the standard places them.
int formatCopy(const QrEncoder &e, int copy)
{
    const int size = e.moduleCount();
    int bits = 0;
    for (int i = 0; i < 15; ++i) {
        int x = 0;
        int y = 0;
        if (copy == 0) {
            if (i <= 5) { x = 8; y = i; }
            else if (i == 6) { x = 8; y = 7; }
            else if (i == 7) { x = 8; y = 8; }
            else if (i == 8) { x = 7; y = 8; }
            else { x = 14 - i; y = 8; }
        } else if (i < 8) {
            x = size - 1 - i;
            y = 8;
        } else {
            x = 8;
            y = size - 15 + i;
        }
        bits |= (e.isDark(x, y) ? 1 : 0) << i;
    }
    return bits;
}

bool hasFinderAt(const QrEncoder &e, int left, int top)
{
    for (int dy = -1; dy <= 7; ++dy) {
        for (int dx = -1; dx <= 7; ++dx) {
            const int x = left + dx;
            const int y = top + dy;
            if (x < 0 || y < 0 || x >= e.moduleCount() || y >= e.moduleCount())
                continue;
            const int ring = qMax(qAbs(dx - 3), qAbs(dy - 3));
            const bool dark = ring != 2 && ring != 4;
            if (e.isDark(x, y) != dark)
                return false;
        }
    }
    return true;
}

// The standard's penalty of a finished matrix, scored module by module: runs of five or more
// equal modules, 2 x 2 blocks of one colour, finder-like 1:1:3:1:1 patterns with four light
// modules on a side (the outside light), and the distance of the dark share from one half.
int matrixPenalty(const QrEncoder &e)
{
    const int size = e.moduleCount();
    const auto dark = [&](int direction, int line, int i) {
        if (i < 0 || i >= size)
            return false;
        return direction == 0 ? e.isDark(i, line) : e.isDark(line, i);
    };
    int score = 0;
    for (int direction = 0; direction < 2; ++direction) {
        for (int line = 0; line < size; ++line) {
            int run = 1;
            for (int i = 1; i <= size; ++i) {
                if (i < size && dark(direction, line, i) == dark(direction, line, i - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    score += run - 2;
                run = 1;
            }
            static const bool finder[7] = {true, false, true, true, true, false, true};
            for (int i = 0; i + 7 <= size; ++i) {
                bool matches = !dark(direction, line, i - 1) && !dark(direction, line, i + 7);
                for (int k = 0; k < 7; ++k)
                    matches = matches && dark(direction, line, i + k) == finder[k];
                bool lightBefore = true;
                bool lightAfter = true;
                for (int k = 2; k <= 4; ++k) {
                    lightBefore = lightBefore && !dark(direction, line, i - k);
                    lightAfter = lightAfter && !dark(direction, line, i + 6 + k);
                }
                if (matches && (lightBefore || lightAfter))
                    score += 40;
            }
        }
    }
    int light = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            light += e.isDark(x, y) ? 0 : 1;
            if (x + 1 < size && y + 1 < size && e.isDark(x, y) == e.isDark(x + 1, y)
                && e.isDark(x, y) == e.isDark(x, y + 1) && e.isDark(x, y) == e.isDark(x + 1, y + 1))
                score += 3;
        }
    }
    return score + 10 * (qAbs(50 - 100 * light / (size * size)) / 5);
}
} // namespace

class TestQrEncoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void capacities_data();
    void capacities();
    void versionChoice();
    void matrixInvariants_data();
    void matrixInvariants();
    void everyVersionRoundTrip();
    void levelsAndMasksRoundTrip();
    void maskChoice_data();
    void maskChoice();
    void oneEncoderForManySymbols();
    void rendering();
};

void TestQrEncoder::capacities_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("version"); // 0: no symbol
    const QByteArray digits(7090, '7');
    const QByteArray letters(4297, 'Q');
    const QByteArray bytes(2954, 'q');
    QTest::newRow("41 digits in version 1") << digits.left(41) << 1;
    QTest::newRow("42 digits in version 2") << digits.left(42) << 2;
    QTest::newRow("25 alphanumerics in version 1") << letters.left(25) << 1;
    QTest::newRow("26 alphanumerics in version 2") << letters.left(26) << 2;
    QTest::newRow("17 bytes in version 1") << bytes.left(17) << 1;
    QTest::newRow("18 bytes in version 2") << bytes.left(18) << 2;
    QTest::newRow("7089 digits in version 40") << digits.left(7089) << 40;
    QTest::newRow("7090 digits fit nowhere") << digits << 0;
    QTest::newRow("4296 alphanumerics in version 40") << letters.left(4296) << 40;
    QTest::newRow("4297 alphanumerics fit nowhere") << letters << 0;
    QTest::newRow("2953 bytes in version 40") << bytes.left(2953) << 40;
    QTest::newRow("2954 bytes fit nowhere") << bytes << 0;
    QTest::newRow("a megabyte fits nowhere") << QByteArray(1 << 20, '1') << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestQrEncoder::capacities()
{
    QFETCH(QByteArray, data);
    QFETCH(int, version);
    const Encoded result = encode(data);
    QCOMPARE(result.ok, version != 0);
    if (version != 0) {
        QCOMPARE(result.version, version);
        QCOMPARE(result.encoder->moduleCount(), 4 * version + 17);
    }
}

void TestQrEncoder::versionChoice()
{
    const QByteArray small = sample(2, 30); // version 2 at level L
    QCOMPARE(encode(small).version, 2);
    QCOMPARE(encode(small, QrEncoder::LevelL, 5, false).version, 5);
    // Version 12 asked for: the search starts at version 10, and the smaller fit is not taken.
    QCOMPARE(encode(small, QrEncoder::LevelL, 12, false).version, 12);

    const QByteArray large = fullestText(2, 12);
    QCOMPARE(encode(large).version, 12);
    QVERIFY(!encode(large, QrEncoder::LevelL, 5, false).ok);
    const Encoded extended = encode(large, QrEncoder::LevelL, 5, true);
    QVERIFY(extended.ok);
    QCOMPARE(extended.version, 12);

    // A forced mask is used as it is; arguments out of range give no symbol.
    QCOMPARE(encode(small, QrEncoder::LevelL, 0, true, 6).mask, 6);
    QVERIFY(!encode(small, 4).ok);
    QVERIFY(!encode(small, QrEncoder::LevelL, 41).ok);
    QVERIFY(!encode(small, QrEncoder::LevelL, 0, true, 8).ok);
}

void TestQrEncoder::matrixInvariants_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mask");
    QTest::newRow("version 1, best mask") << QByteArray("KELMARITH") << int(QrEncoder::LevelL) << -1;
    QTest::newRow("version 1, level H, mask 5") << QByteArray("12345") << int(QrEncoder::LevelH) << 5;
    QTest::newRow("version 7") << fullestText(2, 7) << int(QrEncoder::LevelL) << -1;
    QTest::newRow("version 40, mask 3") << fullestText(0, 40) << int(QrEncoder::LevelL) << 3;
}

void TestQrEncoder::matrixInvariants()
{
    QFETCH(QByteArray, data);
    QFETCH(int, level);
    QFETCH(int, mask);
    const Encoded result = encode(data, level, 0, true, mask);
    QVERIFY(result.ok);
    const QrEncoder &e = *result.encoder;
    const int size = e.moduleCount();
    QCOMPARE(size, 4 * result.version + 17);
    if (mask >= 0)
        QCOMPARE(result.mask, mask);

    QVERIFY(hasFinderAt(e, 0, 0));
    QVERIFY(hasFinderAt(e, size - 7, 0));
    QVERIFY(hasFinderAt(e, 0, size - 7));
    for (int i = 8; i < size - 8; ++i) {
        QCOMPARE(e.isDark(i, 6), i % 2 == 0);
        QCOMPARE(e.isDark(6, i), i % 2 == 0);
    }
    QVERIFY(e.isDark(8, size - 8));

    // Both format copies agree and carry the level and the mask used, with a valid BCH code.
    const int format = formatCopy(e, 0);
    QCOMPARE(formatCopy(e, 1), format);
    const int unmasked = format ^ 0x5412;
    static const int levelBits[4] = {1, 0, 3, 2};
    QCOMPARE(unmasked >> 13, levelBits[level]);
    QCOMPARE((unmasked >> 10) & 7, result.mask);
    int remainder = unmasked;
    for (int bit = 14; bit >= 10; --bit) {
        if (remainder & (1 << bit))
            remainder ^= 0x537 << (bit - 10);
    }
    QCOMPARE(remainder, 0);

    if (result.version >= 7) {
        int lowerLeft = 0;
        int upperRight = 0;
        for (int i = 0; i < 18; ++i) {
            lowerLeft |= (e.isDark(i / 3, size - 11 + i % 3) ? 1 : 0) << i;
            upperRight |= (e.isDark(size - 11 + i % 3, i / 3) ? 1 : 0) << i;
        }
        QCOMPARE(lowerLeft, upperRight);
        QCOMPARE(lowerLeft >> 12, result.version);
    }
}

// Every version at level L, with the fullest text of a kind that still gets it: digits,
// alphanumerics, ASCII and multi-byte UTF-8 in turn.
void TestQrEncoder::everyVersionRoundTrip()
{
    if (!BarcodeScanner::available())
        QSKIP("zbarimg (zbar-tools) is not installed");
    QList<QImage> images;
    QList<QByteArray> texts;
    for (int version = 1; version <= 40; ++version) {
        const QByteArray text = fullestText(version % 4, version);
        const Encoded result = encode(text);
        QVERIFY(result.ok);
        QCOMPARE(result.version, version);
        images << matrixImage(*result.encoder, 3);
        texts << text;
    }
    const QList<QByteArray> read = BarcodeScanner::scan(images, QStringLiteral("qrcode"), texts, 12);
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(read.at(i) == texts.at(i), qPrintable(QStringLiteral("version %1").arg(i + 1)));
}

// Levels M, Q and H across the versions with the fullest text of a kind, each mask forced in turn.
void TestQrEncoder::levelsAndMasksRoundTrip()
{
    if (!BarcodeScanner::available())
        QSKIP("zbarimg (zbar-tools) is not installed");
    QList<QImage> images;
    QList<QByteArray> texts;
    QStringList names;
    for (int version = 1; version <= 40; version += 3) {
        for (int level = QrEncoder::LevelM; level <= QrEncoder::LevelH; ++level) {
            const QByteArray text = fullestText((version + level) % 4, version, level);
            const int mask = (version + level) % 8;
            const Encoded result = encode(text, level, version, false, mask);
            QVERIFY(result.ok);
            QCOMPARE(result.version, version);
            QCOMPARE(result.mask, mask);
            images << matrixImage(*result.encoder, 3);
            texts << text;
            names << QStringLiteral("level %1, version %2, mask %3").arg(level).arg(result.version).arg(mask);
        }
    }
    const QList<QByteArray> read = BarcodeScanner::scan(images, QStringLiteral("qrcode"), texts, 12);
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(read.at(i) == texts.at(i), qPrintable(names.at(i)));
}

void TestQrEncoder::maskChoice_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("level");
    // Every symbol size, so lines below, at and past 64 and 128 modules, each level and each kind
    // of text in turn.
    for (int version = 1; version <= 40; ++version) {
        const int level = version % 4;
        QTest::addRow("version %d, level %d", version, level) << fullestText((version / 4) % 4, version, level) << level;
    }
}

// The mask taken when none is asked for is the first of lowest penalty, the matrix scored as drawn.
void TestQrEncoder::maskChoice()
{
    QFETCH(QByteArray, data);
    QFETCH(int, level);
    int best = -1;
    int bestPenalty = 0;
    for (int mask = 0; mask < 8; ++mask) {
        const Encoded forced = encode(data, level, 0, true, mask);
        QVERIFY(forced.ok);
        const int penalty = matrixPenalty(*forced.encoder);
        if (best < 0 || penalty < bestPenalty) {
            best = mask;
            bestPenalty = penalty;
        }
    }
    const Encoded chosen = encode(data, level);
    QCOMPARE(chosen.mask, best);
    QCOMPARE(matrixPenalty(*chosen.encoder), bestPenalty);
}

// One encoder making symbol after symbol, of the same version in a row, of others, and refusing
// texts in between, gives each the matrix a new encoder gives it: nothing of an earlier symbol
// stays in a later one.
void TestQrEncoder::oneEncoderForManySymbols()
{
    struct Request
    {
        QByteArray text;
        int level;
        int version;
        bool autoExtend;
        int mask;
    };
    const QList<Request> requests = {
        {sample(0, 40), QrEncoder::LevelL, 3, false, -1},  {sample(2, 30), QrEncoder::LevelH, 3, false, 5},
        {sample(1, 20), QrEncoder::LevelM, 3, false, -1},  {sample(2, 200), QrEncoder::LevelL, 3, false, -1},
        {sample(3, 12), QrEncoder::LevelQ, 3, false, 2},   {sample(0, 900), QrEncoder::LevelL, 0, true, -1},
        {sample(2, 500), QrEncoder::LevelQ, 0, true, -1},  {sample(0, 901), QrEncoder::LevelL, 0, true, 7},
        {sample(1, 1500), QrEncoder::LevelH, 0, true, -1}, {sample(2, 2), QrEncoder::LevelL, 40, false, 0},
        {sample(0, 7000), QrEncoder::LevelL, 40, false, -1}, {sample(2, 2), QrEncoder::LevelH, 1, false, -1},
        {sample(1, 7), QrEncoder::LevelH, 1, false, 4},
    };
    const auto reused = std::make_unique<QrEncoder>();
    for (int i = 0; i < requests.size(); ++i) {
        const Request &request = requests.at(i);
        const bool ok = reused->encodeData(request.level, request.version, request.autoExtend, request.mask,
                                          request.text.constData(), request.text.size());
        const Encoded fresh = encode(request.text, request.level, request.version, request.autoExtend, request.mask);
        QCOMPARE(ok, fresh.ok);
        if (!ok)
            continue;
        QCOMPARE(reused->version(), fresh.version);
        QCOMPARE(reused->mask(), fresh.mask);
        QVERIFY2(matrixImage(*reused, 1) == matrixImage(*fresh.encoder, 1), qPrintable(QStringLiteral("request %1").arg(i)));
    }
}

void TestQrEncoder::rendering()
{
    const QColor navy(10, 20, 120);
    const QImage one = renderQrCode(QStringLiteral("A"), navy);
    QCOMPARE(one.size(), QSize(210, 210));
    // Ten pixels per module, no quiet zone: the finder's dark outer ring starts at the corner.
    for (const QPoint &p : {QPoint(0, 0), QPoint(69, 0), QPoint(0, 69), QPoint(209, 0), QPoint(30, 30)})
        QCOMPARE(one.pixelColor(p), navy);
    for (const QPoint &p : {QPoint(10, 10), QPoint(59, 59), QPoint(70, 0), QPoint(0, 70)})
        QCOMPARE(one.pixelColor(p), QColor(Qt::white));

    QVERIFY(renderQrCode(QString(), navy).isNull());
    QVERIFY(renderQrCode(QString(3000, QLatin1Char('x')), navy).isNull());

    if (!BarcodeScanner::available())
        QSKIP("zbarimg (zbar-tools) is not installed");
    // UTF-8 whatever the locale, never taken for Kanji: bytes such as 0xE9 0x40 stay 8-bit data.
    const QStringList texts = {QStringLiteral("\u20ac 42"), QStringLiteral("\u6f22\u5b57\u304b\u306a"),
                               QString::fromUtf8("Gr\xc3\xbc\xc3\x9f""e aus K\xc3\xb6ln"),
                               QStringLiteral("HTTPS://EXAMPLE.ORG/A?B=1"), QStringLiteral("0123456789")};
    QList<QImage> images;
    QList<QByteArray> expected;
    for (const QString &text : texts) {
        images << renderQrCode(text, Qt::black);
        expected << text.toUtf8();
    }
    QCOMPARE(BarcodeScanner::scan(images, QStringLiteral("qrcode"), expected, 40), expected);
}

QTEST_MAIN(TestQrEncoder)
#include "tst_qrencoder.moc"
