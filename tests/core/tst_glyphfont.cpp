/*
 * Checks the shipped font file against the characters the program draws with it. initTestCase()
 * loads the file twice: into the font database, to compare the family name, and as a QRawFont,
 * which has no fallback to other fonts, so the remaining tests speak of this file alone. Text for
 * points, signs and aspects comes from the program's own tables, while other characters are listed
 * by code point. glyphIndex() turns a character into a glyph number, on which the tests for
 * presence, sharing, distinctness and size are built.
 */
#include "AspectDefaults.h"
#include "GlyphFont.h"
#include "Planets.h"
#include "TestEnvironment.h"
#include "ZodiacSign.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>

namespace {

// Size at which the raw font is loaded; the canvas and the size limits below are fractions of it,
// so they scale together.
const int pixelSize = 48;

// Takes 16-bit values, so it can build characters up to U+FFFF and no surrogate pairs.
QString characters(std::initializer_list<ushort> codePoints)
{
    QString text;
    for (ushort codePoint : codePoints)
        text += QChar(codePoint);
    return text;
}

// A point's glyph may be more than one character, so the length of this text is not the number of
// points.
QString pointGlyphs()
{
    QString text;
    for (int id : Planets::listPlanets())
        text += Planets::glyph(id);
    // The text for id -1 is asked for separately, so that it is checked along with the listed
    // points.
    return text + Planets::glyph(-1);
}

QString signGlyphs()
{
    QString text;
    for (int index = 0; index < 12; ++index)
        text += zodiacSignAt(index).glyph;
    return text;
}

QString aspectGlyphs()
{
    QString text;
    for (const AspectDescription &aspect : AspectDefaults::definitions())
        text += aspect.glyph;
    return text;
}

// The astrological glyphs proper: one private-use character each.
QString astrologicalGlyphs()
{
    QString text = signGlyphs() + aspectGlyphs();
    for (int id : Planets::listPlanets()) {
        const QString glyph = Planets::glyph(id);
        // Points written with several characters are left out here, since those are ordinary text
        // and not a symbol of their own.
        if (glyph.size() == 1)
            text += glyph;
    }
    return text;
}

QString codePoint(QChar character)
{
    // Pads to four hex digits before the upper-casing: 0x00B0 gives "U+00B0" and 0xF526 gives
    // "U+F526".
    return QString("U+%1").arg(character.unicode(), 4, 16, QChar('0')).toUpper();
}

// Returns 0 when there is no index; in a TrueType font glyph 0 is the one shown for missing
// characters.
quint32 glyphIndex(const QRawFont &font, QChar character)
{
    const QVector<quint32> indexes = font.glyphIndexesForString(QString(character));
    return indexes.isEmpty() ? 0 : indexes.first();
}

// Paints one glyph of the font itself (no fallback to another font) and counts inked pixels.
int inkedPixels(const QRawFont &font, quint32 index)
{
    QImage image(pixelSize * 3, pixelSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({index});
    // The position is the glyph's origin on the baseline: 24 pixels from the left and 72 from the
    // top of a canvas of 144 by 96. That leaves 72 pixels above the baseline and 24 below it for
    // descending parts.
    run.setPositions({QPointF(pixelSize / 2, pixelSize * 1.5)});
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Edges are smoothed to grey, so a pixel counts when it is darker than the middle
            // between black and white.
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestGlyphFont : public QObject
{
    Q_OBJECT
private:
    // Set once in initTestCase(); if loading fails there, Qt Test runs none of the tests that use
    // it.
    QRawFont m_font;

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        const QString path = TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf";
        const int id = QFontDatabase::addApplicationFont(path);
        // addApplicationFont() returns -1 for a file that it cannot load; the message then shows
        // the path tried.
        QVERIFY2(id != -1, qPrintable(path));
        // The family every painter asks for is the one the shipped file carries.
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{GlyphFont::family()});
        m_font = QRawFont(path, pixelSize);
        QVERIFY(m_font.isValid());
        QCOMPARE(m_font.familyName(), GlyphFont::family());
    }

    // Both sources are under the Open Font License, which travels with the font: their
    // copyright notices and the licence itself stay in the name table.
    void nameTableKeepsLicence_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::newRow("icon copyright") << "Copyright Dave Gandy";
        QTest::newRow("symbol copyright") << "Google";
        QTest::newRow("licence") << "SIL OPEN FONT LICENSE Version 1.1";
        QTest::newRow("licence address") << "https://openfontlicense.org";
    }
    void nameTableKeepsLicence()
    {
        QFETCH(QString, notice);
        // Windows name records are UTF-16 big-endian.
        QByteArray encoded;
        // High byte first: 'S' is 0x53 and becomes the bytes 00 53.
        for (QChar character : notice)
            encoded.append(char(character.unicode() >> 8)).append(char(character.unicode() & 0xFF));
        // Searches the raw table without parsing its records, so a notice may be part of a longer
        // entry. Text stored with one byte per character would not match.
        QVERIFY(m_font.fontTable("name").contains(encoded));
    }

    void drawnCharactersHaveGlyphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("points") << pointGlyphs();
        QTest::newRow("signs") << signGlyphs();
        QTest::newRow("aspects") << aspectGlyphs();
        // From here on the characters are written out and not taken from the program's tables, so
        // a newly used one has to be added by hand.
        QTest::newRow("degree mark") << characters({0xF526});
        QTest::newRow("page icons")
            << characters({0xF52B, 0xF527, 0xF529, 0xF52A, 0xF528, 0xF279, 0xF52E, 0xF52D});
        QTest::newRow("list styles") << characters({0xF534, 0xF535, 0xF536, 0xF537});
        QTest::newRow("alignment") << characters({0xF036, 0xF037, 0xF038});
        QTest::newRow("controls")
            << characters({0xF00D, 0xF013, 0xF021, 0xF040, 0xF053, 0xF054, 0xF07C, 0xF07D, 0xF07E,
                           0xF0C7, 0xF0D7, 0xF0D8, 0xF104, 0xF105, 0xF106, 0xF107, 0xF155});
        QTest::newRow("latin letters")
            << QString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        QTest::newRow("digits and punctuation") << QString("0123456789'\".,:;/-+()%");
    }
    void drawnCharactersHaveGlyphs()
    {
        QFETCH(QString, text);
        for (QChar character : text) {
            const QString label = codePoint(character);
            QVERIFY2(m_font.supportsCharacter(character), qPrintable(label + " is missing"));
            // A character can be mapped and still have an empty outline, which supportsCharacter()
            // does not reveal. The limit has to stay below the ink of the smallest marks in the
            // rows, such as the full stop.
            QVERIFY2(inkedPixels(m_font, glyphIndex(m_font, character)) > 20,
                     qPrintable(label + " draws nothing"));
        }
    }

    // A PDF gives each glyph back as the lowest character that shows it: the font's own
    // characters share their glyphs with Unicode's, so that a printed position or sign reads
    // as such in the PDF's text.
    void glyphsSharedWithUnicode_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("unicode");
        QTest::newRow("degree mark") << characters({0xF526}) << QString(QChar(0x00B0));
        // The pairs match by position, so signGlyphs() has to run from Aries (U+2648) to Pisces
        // (U+2653).
        QTest::newRow("signs") << signGlyphs()
                               << characters({0x2648, 0x2649, 0x264A, 0x264B, 0x264C, 0x264D, 0x264E, 0x264F,
                                              0x2650, 0x2651, 0x2652, 0x2653});
        // Sun, Moon, then Mercury to Neptune without the Earth. The Moon's own character, 0xF530,
        // lies outside the sequence of the others.
        QTest::newRow("planets") << characters({0xF50C, 0xF530, 0xF50E, 0xF50F, 0xF510, 0xF511, 0xF512, 0xF513, 0xF514})
                                 << characters({0x2609, 0x263D, 0x263F, 0x2640, 0x2642, 0x2643, 0x2644, 0x2645, 0x2646});
        QTest::newRow("major aspects") << characters({0xF517, 0xF518, 0xF519, 0xF51A, 0xF51B})
                                       << characters({0x260C, 0x260D, 0x25A1, 0x25B3, 0x26B9});
    }
    void glyphsSharedWithUnicode()
    {
        QFETCH(QString, own);
        QFETCH(QString, unicode);
        // Compared first, because the loop reads both texts with the same index.
        QCOMPARE(own.size(), unicode.size());
        for (int index = 0; index < own.size(); ++index) {
            // Compares glyph numbers, not shapes: a copy of the outline under a second number
            // fails, since a PDF could then not lead back to the Unicode character.
            QVERIFY2(glyphIndex(m_font, own.at(index)) == glyphIndex(m_font, unicode.at(index)),
                     qPrintable(codePoint(own.at(index)) + " is drawn unlike " + codePoint(unicode.at(index))));
        }
    }

    // Two chart elements sharing one shape would be told apart by colour alone.
    void astrologicalGlyphsAreDistinct()
    {
        const QString text = astrologicalGlyphs();
        // The expected total is twelve signs, twelve aspects and thirteen points with a single
        // character. Adding a sign, aspect or point symbol means changing this sum.
        QCOMPARE(text.size(), 12 + 12 + 13);
        // Maps a glyph number to the character that claimed it first, so that a clash can name
        // both characters.
        QHash<quint32, QChar> owners;
        for (QChar character : text) {
            const quint32 index = glyphIndex(m_font, character);
            QVERIFY2(!owners.contains(index),
                     qPrintable(codePoint(character) + " and " + codePoint(owners.value(index))
                                + " share a glyph"));
            owners.insert(index, character);
        }
    }

    // Glyphs come from several source fonts; they must still come out alike in size and stay
    // inside the line, where table cells and the wheel's glyph boxes would clip them.
    void astrologicalGlyphsShareOneSize()
    {
        const qreal ascent = m_font.ascent();
        const qreal descent = m_font.descent();
        for (QChar character : astrologicalGlyphs()) {
            const QRectF box = m_font.boundingRect(glyphIndex(m_font, character));
            const QString label = codePoint(character);
            // At 48 pixels the permitted height runs from 19.2 to 38.4.
            QVERIFY2(box.height() >= pixelSize * 0.4 && box.height() <= pixelSize * 0.8,
                     qPrintable(label + QString(" is %1 px high").arg(box.height())));
            // The box is relative to the baseline with y growing downwards, so the part above the
            // baseline is negative and is compared with the negated ascent.
            QVERIFY2(box.top() >= -ascent && box.bottom() <= descent,
                     qPrintable(label + " leaves the line"));
            QVERIFY2(box.width() <= pixelSize, qPrintable(label + " is too wide"));
        }
    }
};

// The font database and painting need a GUI application object, which the guiless variant would
// not create.
QTEST_MAIN(TestGlyphFont)
#include "tst_glyphfont.moc"
