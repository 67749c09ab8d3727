#include "GlobalOptions.h"
#include "ReadingSections.h"
#include "TestEnvironment.h"

#include <QTest>

// Sections and aliases of the reading databases, and how a section body becomes HTML.
class TestReadingSections : public QObject {
    Q_OBJECT

    QString opener() const
    {
        return QStringLiteral("<p style=\"margin-top: %1px;\">").arg(QString::number(GlobalOptions::pixelSize() / 2.5, 'g', 6));
    }

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void parse()
    {
        const QStringList lines{
            "stray line before any header",
            "### Birthdate; Sun @ Leo",
            "bright",
            "###birthdate;moon@leo",
            "tidal",
            "### birthdate; ascending node @ leo",
            "forward",
            "###birthdate;unwanted",
            "never",
            "### birthdate; mars @ leo := ### birthdate; sun @ leo",
            "ignored body of an alias",
            "###birthdate;venus@leo=###birthdate;moon@leo",
            "### birthdate; jupiter @ leo := ### birthdate; nowhere",
            "###birthdate;only breaks",
            "<br>",
            "###birthdate;last",
            "kept last line",
        };
        const QStringList entryKeys{"###birthdate;moon@leo", "###birthdate;mars@leo", "###birthdate;venus@leo",
                                    "###birthdate;jupiter@leo", "###birthdate;only breaks"};
        const QStringList itemKeys{"###birthdate;sun@leo", "###birthdate;moon@leo", "###birthdate;ascending node@leo",
                                   "###birthdate;unknown", "###birthdate;last"};
        QMap<QString, QString> entries{{"stale", "x"}};
        QMap<QString, QString> items;
        ReadingSections::parse(lines, entryKeys, itemKeys, entries, items);

        // Blanks and case do not count on either side; texts are stored under the wanted key as written.
        QCOMPARE(items.value("###birthdate;sun@leo"), QStringLiteral("<p>bright</p>"));
        QCOMPARE(items.value("###birthdate;ascending node@leo"), QStringLiteral("<p>forward</p>"));
        QCOMPARE(items.value("###birthdate;last"), QStringLiteral("<p>kept last line</p>"));
        QVERIFY(!items.contains("###birthdate;unknown"));
        // A key wanted in both lists lands in both maps.
        QCOMPARE(items.value("###birthdate;moon@leo"), QStringLiteral("<p>tidal</p>"));
        QCOMPARE(entries.value("###birthdate;moon@leo"), QStringLiteral("<p>tidal</p>"));
        // ":=" aliases take the target's text; "venus@leo=" names "venus@le", not the wanted key.
        QCOMPARE(entries.value("###birthdate;mars@leo"), QStringLiteral("<p>bright</p>"));
        QVERIFY(!entries.contains("###birthdate;venus@leo"));
        QVERIFY(entries.contains("###birthdate;jupiter@leo"));
        QCOMPARE(entries.value("###birthdate;jupiter@leo"), QString());
        // A body of nothing but line breaks is present and empty.
        QVERIFY(entries.contains("###birthdate;only breaks"));
        QCOMPARE(entries.value("###birthdate;only breaks"), QString());
        QVERIFY(!entries.contains("stale"));
        QCOMPARE(entries.size(), 4);
        QCOMPARE(items.size(), 4);
    }

    // Several aliases of one name, and a section of that name too: the last alias in the file
    // gives the text, wherever the section stands.
    void lastAliasOfANameWins()
    {
        const QStringList lines{"###sun := ###a", "###Sun", "own text", "###sun := ###b", "###a", "A", "###b", "B",
                                "### SUN := ### C", "###c", "C"};
        QMap<QString, QString> entries;
        QMap<QString, QString> items;
        ReadingSections::parse(lines, {"###sun"}, {"###sun", "###moon"}, entries, items);
        QCOMPARE(items, (QMap<QString, QString>{{"###sun", "<p>C</p>"}}));
        QCOMPARE(entries, items);
        ReadingSections::parse(lines.mid(0, 8), {}, {"###sun"}, entries, items);
        QCOMPARE(items.value("###sun"), QStringLiteral("<p>B</p>"));
    }

    // An alias's text is read from every section of its target in file order, each body running to
    // the next header of any kind or to the end of the file, and a target may look like an alias.
    void aliasTargets_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("target repeated") << QStringList{"###sun := ###a", "###a", "one", "###b", "no", "###A", "two"}
                                         << "<p>one</p>" + opener() + "two</p>";
        QTest::newRow("body up to an alias header") << QStringList{"###a", "one", "###x := ###a", "no", "###sun := ###a"}
                                                    << "<p>one</p>";
        QTest::newRow("target shaped as an alias") << QStringList{"###sun := ###b=c", "###b = c", "seen", "###b", "no"}
                                                   << "<p>seen</p>";
        QTest::newRow("alias after its target") << QStringList{"###b", "no", "###sun:=###b"} << "<p>no</p>";
        QTest::newRow("target missing") << QStringList{"###sun := ###none", "###a", "no"} << QString();
    }
    void aliasTargets()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QMap<QString, QString> entries;
        QMap<QString, QString> items;
        ReadingSections::parse(lines, {}, {"###Sun"}, entries, items);
        QCOMPARE(items, (QMap<QString, QString>{{"###Sun", text}}));
    }

    // Headers as database authors type them: every kind of blank goes, every letter is lowered,
    // also where lowering takes more than one character.
    void normalisedKey_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("key");
        QTest::newRow("ascii blanks and case") << "### Birthdate; Sun @ LEO" << "###birthdate;sun@leo";
        QTest::newRow("tabs, line ends, form feed") << "\t###a\r\n b\f" << "###ab";
        QTest::newRow("no-break and wide spaces") << QString::fromUtf8("###x\u00a0y\u2003z\u3000") << "###xyz";
        QTest::newRow("accented capitals") << QString::fromUtf8("###\u00c4RIES \u00c9TOILE") << QString::fromUtf8("###\u00e4ries\u00e9toile");
        QTest::newRow("cyrillic") << QString::fromUtf8("###\u0421\u041e\u041b\u041d\u0426\u0415")
                                  << QString::fromUtf8("###\u0441\u043e\u043b\u043d\u0446\u0435");
        QTest::newRow("capital I with dot lowers to two") << QString::fromUtf8("###\u0130 A") << QString::fromUtf8("###i\u0307a");
        QTest::newRow("only blanks") << " \t " << "";
        QTest::newRow("empty") << "" << "";
    }
    void normalisedKey()
    {
        QFETCH(QString, header);
        QFETCH(QString, key);
        QCOMPARE(ReadingSections::normalisedKey(header), key);
    }

    void sectionTextJoinsRepeatedSectionsAndKeepsLastLine()
    {
        const QStringList lines{"###a", "one", "###b", "other", "### A", "two"};
        QCOMPARE(ReadingSections::sectionText(lines, "###a"), QStringLiteral("<p>one</p>") + opener() + "two</p>");
        QCOMPARE(ReadingSections::sectionText(lines, "###c"), QString());
    }

    void joinParagraphs_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("html");
        const QString o = opener();
        QTest::newRow("none") << QStringList{"<br>", " "} << QString();
        QTest::newRow("one line loses its break") << QStringList{"text<br>"} << "<p>text</p>";
        QTest::newRow("plain lines") << QStringList{"a", "b", "c"} << "<p>a</p>" + o + "b</p>" + o + "c</p>";
        QTest::newRow("bold line then two plain")
            << QStringList{"<b>H</b>", "a", "b"} << "<p><br><b>H</b><br>a</p>" + o + "b</p>";
        QTest::newRow("bold in the middle")
            << QStringList{"a", "<b>H</b>", "b", "c"} << "<p>a</p><p><br><b>H</b><br>b</p>" + o + "c</p>";
        QTest::newRow("bold last") << QStringList{"a", "<b>H</b>"} << "<p>a</p>" + o + "<b>H</b></p>";
    }
    void joinParagraphs()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, html);
        QCOMPARE(ReadingSections::joinParagraphs(lines), html);
    }
};

QTEST_MAIN(TestReadingSections)
#include "tst_readingsections.moc"
