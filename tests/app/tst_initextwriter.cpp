/*
 * Holds IniTextWriter to the text QSettings writes for the same settings. bothTexts runs one
 * filling function on a QSettings with a file of its own and on an IniDraft, then hands back the
 * file's bytes and the writer's text for a test to compare. No expected text is spelled out:
 * QSettings is the measure. The inputs are a table of single values, random values, random group
 * and array calls from fixed seeds, and one regular record.
 */
#include "IniTextWriter.h"
#include "TestEnvironment.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QKeySequence>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimeZone>

#include <limits>

namespace {
// A file that cannot be opened reads as empty. The test without settings needs that, as QSettings
// need not make a file when nothing was set.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Characters that the INI layer passes, escapes, quotes or reads specially, in keys and values.
const QString awkward = QStringLiteral("aZ09_-./\\%@ ;,=\"\t\n\r\a\b\f\v\x01\x1f\x7f\u00e9\u00ff\u0100\u20ac"
                                       "Gg[]#~'?!$");

QString randomText(QRandomGenerator &random, int maxLength)
{
    QString text;
    const int length = random.bounded(maxLength + 1);
    for (int i = 0; i < length; ++i) {
        switch (random.bounded(8)) {
        case 0:
            // Any UTF-16 unit, so NUL and half a surrogate pair occur as well.
            text += QChar(ushort(random.bounded(0x10000)));
            break;
        case 1:
            text += QChar(ushort(random.bounded(0x80)));
            break;
        default:
            text += awkward.at(random.bounded(awkward.size()));
        }
    }
    return text;
}

// A key QSettings takes (not empty once its slashes are normalised), now and then one of the
// section names the layer treats apart.
QString randomKey(QRandomGenerator &random)
{
    static const QStringList special = {"General", "general", "GENERAL", "%General", "General/x", "x/general",
                                        "a/b/c", "size", "1/name"};
    if (random.bounded(6) == 0)
        return special.at(random.bounded(special.size()));
    QString key = randomText(random, 10);
    key.remove(QChar(0));
    // The letter keeps a key of slashes alone from ending up empty: // becomes //q, which
    // normalises to q.
    return key + QChar(ushort('a' + random.bounded(26)));
}

QVariant randomValue(QRandomGenerator &random, int depth = 0)
{
    // At depth 0 the numbers 18 to 21 make lists; entries are drawn at depth 1 with 0 to 17 only,
    // so a list holds no further list and the recursion ends.
    switch (random.bounded(depth == 0 ? 22 : 18)) {
    case 0:
        return QVariant();
    case 1:
        return randomText(random, 20).toUtf8();
    case 2:
        return qint64(random.generate64());
    case 3:
        return quint64(random.generate64());
    case 4:
        return int(random.generate());
    case 5:
        return uint(random.generate());
    case 6:
        return random.bounded(2) == 1;
    case 7:
        return random.bounded(1e6) - 5e5;
    case 8:
        return float(random.bounded(1000.0));
    case 9:
        return QRect(int(random.generate()), -7, 3, int(random.generate()));
    case 10:
        return QSize(random.bounded(5000), -1);
    case 11:
        return QPoint(-int(random.bounded(100)), random.bounded(100));
    case 12:
        // Days stop at 28 so that the date is valid in February too.
        return QDate(1900 + random.bounded(300), 1 + random.bounded(12), 1 + random.bounded(28));
    case 13:
        return QTime(random.bounded(24), random.bounded(60), random.bounded(60));
    case 14:
        return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone("Asia/Kathmandu"));
    case 15:
        // In the file a leading @ marks typed values such as @ByteArray(...), so text that starts
        // with one needs an escape.
        return QStringLiteral("@") + randomText(random, 5);
    case 16:
    case 17:
        return randomText(random, 30);
    case 18:
    case 19: {
        QStringList list;
        for (int n = random.bounded(4); n > 0; --n)
            list << randomText(random, 8);
        return list;
    }
    default: {
        QVariantList list;
        for (int n = random.bounded(4); n > 0; --n)
            list << randomValue(random, depth + 1);
        return list;
    }
    }
}
// One call on the settings or on a draft, to make both the same way.
struct DraftCall
{
    // Value uses name and value, Group only name, Array name and number as its size (-1 for a
    // counted one), Index only number; the two ends use none of them.
    enum Kind { Value, Group, EndGroup, Array, Index, EndArray } kind;
    QString name;
    int number;
    QVariant value;

    template <typename Settings>
    void applyTo(Settings &settings) const
    {
        switch (kind) {
        case Value:
            settings.setValue(name, value);
            break;
        case Group:
            settings.beginGroup(name);
            break;
        case EndGroup:
            settings.endGroup();
            break;
        case Array:
            settings.beginWriteArray(name, number);
            break;
        case Index:
            settings.setArrayIndex(number);
            break;
        case EndArray:
            settings.endArray();
            break;
        }
    }
};
} // namespace

// The text must be the INI layer's own, byte for byte: a saved record the user did not change is
// written back as it was, whichever of the two wrote it before.
class TestIniTextWriter : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Numbers the files. QSettings merges what a file already holds, so a name used twice would
    // mix in values of an earlier comparison.
    int files = 0;

    // What the INI layer writes for settings filled by fill, and what the text writer makes of a
    // draft filled by the same calls. fill takes either (a generic lambda) and is called twice.
    template <typename Fill>
    std::pair<QByteArray, QByteArray> bothTexts(Fill fill)
    {
        const QString path = dir.filePath(QStringLiteral("file%1.ini").arg(++files));
        {
            // The block ends the QSettings before the file is read: its destructor writes out what
            // is still pending.
            QSettings settings(path, QSettings::IniFormat);
            fill(settings);
        }
        IniDraft draft;
        fill(draft);
        return {readFile(path), IniTextWriter::text(draft)};
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(dir.isValid());
    }

    void writesWhatTheIniLayerWrites_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("plain") << "name" << QVariant("Ann");
        QTest::newRow("array entry") << "personalData/1/name" << QVariant("Ann");
        // QSettings puts keys without a group under [General], so a group of that name has to be
        // written in another way, as [%General].
        QTest::newRow("section General") << "General/name" << QVariant("x");
        QTest::newRow("section general") << "general/name" << QVariant("x");
        QTest::newRow("escaped key") << "a b%c\u00e9\u20ac/d;e" << QVariant(1);
        QTest::newRow("separators quoted") << "k" << QVariant("a;b,c=d");
        QTest::newRow("blanks at the ends") << "k" << QVariant(" a ");
        QTest::newRow("quote and backslash") << "k" << QVariant("say \"C:\\x\"");
        // An unescaped a behind \x1 would read back as \x1a, so hex digits that follow an escape
        // are escaped too. The literal is split for the same reason: C++ would take \x01af as one
        // escape.
        QTest::newRow("hex digit after escape") << "k" << QVariant(QString("\x01" "af\u00e9" "9"));
        QTest::newRow("control characters") << "k" << QVariant(QString("\a\b\f\n\r\t\v\x7f"));
        QTest::newRow("at sign") << "k" << QVariant("@Variant(x)");
        // The lengths given here and in the next row count the NUL, at which the text would
        // otherwise end.
        QTest::newRow("NUL in text") << "k" << QVariant(QString::fromLatin1("a\0" "b", 3));
        QTest::newRow("bytes") << "k" << QVariant(QByteArray("raw\0\xff", 5));
        QTest::newRow("invalid") << "k" << QVariant();
        QTest::newRow("date") << "k" << QVariant(QDate(1970, 1, 2));
        // Year 20000000 is about 7.3 thousand million days on, more than 32 bits hold; the next
        // row's day lies before Julian day 0 and so has a negative number.
        QTest::newRow("date of day number beyond 32 bits") << "k" << QVariant(QDate(20000000, 1, 1));
        QTest::newRow("date before the day numbers") << "k" << QVariant(QDate(-4714, 1, 1));
        QTest::newRow("invalid date") << "k" << QVariant(QDate());
        QTest::newRow("time") << "k" << QVariant(QTime(23, 59, 59, 999));
        QTest::newRow("midnight") << "k" << QVariant(QTime(0, 0));
        QTest::newRow("invalid time") << "k" << QVariant(QTime());
        QTest::newRow("float") << "k" << QVariant(1.5f);
        QTest::newRow("negative float") << "k" << QVariant(-5.75f);
        // Texts are compared, not values, so it does no harm that a NaN is unequal to itself.
        QTest::newRow("float not a number") << "k" << QVariant(std::numeric_limits<float>::quiet_NaN());
        QTest::newRow("infinite float") << "k" << QVariant(-std::numeric_limits<float>::infinity());
        QTest::newRow("double") << "k" << QVariant(52.123456789);
        QTest::newRow("bool") << "k" << QVariant(true);
        QTest::newRow("date-time") << "k" << QVariant(QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC));
        QTest::newRow("rect") << "k" << QVariant(QRect(1, -2, 3, 4));
        QTest::newRow("size") << "k" << QVariant(QSize(5, 6));
        QTest::newRow("point") << "k" << QVariant(QPoint(-7, 8));
        QTest::newRow("empty string list") << "k" << QVariant(QStringList());
        // The comma inside this one entry must come out quoted, or it would read back as two.
        QTest::newRow("string list of one") << "k" << QVariant(QStringList{"a,b"});
        QTest::newRow("string list") << "k" << QVariant(QStringList{"a", " b", "@c"});
        QTest::newRow("variant list of one") << "k" << QVariant(QVariantList{2});
        QTest::newRow("variant list") << "k" << QVariant(QVariantList{2, "x", QDate(2020, 2, 29)});
        QTest::newRow("map") << "k" << QVariant(QVariantMap{{"a", 1}});
        QTest::newRow("key sequence") << "k" << QVariant(QKeySequence(Qt::CTRL + Qt::Key_S, Qt::Key_At));
    }
    void writesWhatTheIniLayerWrites()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const auto texts = bothTexts([&](auto &settings) {
            settings.setValue(key, value);
            // A second section beside the value, so that the line ends and the break between
            // sections are compared as well.
            settings.setValue("zz/other", "x");
        });
        QCOMPARE(texts.second, texts.first);
    }

    // Many random keys (sections and their order among them) and values of every kind.
    void writesWhatTheIniLayerWritesForRandomSettings()
    {
        QRandomGenerator random(20261214);
        for (int round = 0; round < 300; ++round) {
            // A list, not a map: a repeated key stays in, and the later value has to win in both.
            QList<std::pair<QString, QVariant>> values;
            for (int n = random.bounded(12); n > 0; --n)
                values.append({randomKey(random), randomValue(random)});
            // All values are drawn before this: the function runs twice, and a draw inside it
            // would fill the settings and the draft differently.
            const auto texts = bothTexts([&](auto &settings) {
                for (const auto &[key, value] : values)
                    settings.setValue(key, value);
            });
            if (texts.second != texts.first) {
                // Percent-encoding shows control and non-ASCII bytes as %XX; the characters
                // excluded from it keep sections, keys and lines readable.
                qWarning().noquote() << "round" << round << "\n" << texts.first.toPercentEncoding(" =[]\n") << "\n---\n"
                                     << texts.second.toPercentEncoding(" =[]\n");
                QFAIL("the texts differ");
            }
        }
    }

    // Random calls of groups and arrays (sizes given or counted, entries set out of order, names
    // with slashes, empty or repeated, now and then a call without its match) among the values:
    // the keys they make, and so the text, must be the layer's.
    void groupsAndArraysMakeTheLayersKeys()
    {
        static const QStringList names = {"", "/", "a", "a//b/", "/x/", "size", "General", "1", "report", "b/c"};
        QRandomGenerator random(4711);
        for (int round = 0; round < 300; ++round) {
            QList<DraftCall> calls;
            int open = 0;
            for (int n = random.bounded(40); n > 0; --n) {
                // With nothing open only kinds 0 to 3 come: values, a group, an array. Index and
                // end calls need an open level, though it may be of the other sort.
                const int kind = random.bounded(open > 0 ? 9 : 4);
                const QString name = random.bounded(4) == 0 ? randomKey(random) : names.at(random.bounded(names.size()));
                if (kind <= 1) {
                    calls.append({DraftCall::Value, name.isEmpty() ? QStringLiteral("k") : name, 0, randomValue(random)});
                } else if (kind == 2) {
                    calls.append({DraftCall::Group, name, 0, {}});
                    ++open;
                } else if (kind == 3) {
                    // About one array in three gets a size of 0 to 4, which may be less than the
                    // entries then written; -1 leaves it to be counted.
                    calls.append({DraftCall::Array, name, random.bounded(3) == 0 ? random.bounded(5) : -1, {}});
                    ++open;
                } else if (kind <= 6) {
                    calls.append({DraftCall::Index, {}, random.bounded(12) - 1, {}});
                } else {
                    // Either end closes the innermost level, whether it was a group or an array,
                    // so open drops by one for both.
                    calls.append({random.bounded(2) == 0 ? DraftCall::EndGroup : DraftCall::EndArray, {}, 0, {}});
                    --open;
                }
            }
            // A counted size is written when its array ends, so nothing may be left open.
            for (; open > 0; --open)
                calls.append({DraftCall::EndArray, {}, 0, {}});
            const auto texts = bothTexts([&](auto &settings) {
                for (const DraftCall &call : calls)
                    call.applyTo(settings);
            });
            if (texts.second != texts.first) {
                qWarning().noquote() << "round" << round << "\n" << texts.first.toPercentEncoding(" =[]\n") << "\n---\n"
                                     << texts.second.toPercentEncoding(" =[]\n");
                QFAIL("the texts differ");
            }
        }
    }

    void arraysAndGroupsAsTheWritersLeaveThem()
    {
        const auto texts = bothTexts([](auto &settings) {
            settings.beginWriteArray("personalData");
            // Twelve entries go from one digit to two: index 0 makes personalData/1/name, index 11
            // personalData/12/name. As text 10 sorts before 2, so a wrong order would show here.
            for (int i = 0; i < 12; ++i) {
                settings.setArrayIndex(i);
                settings.setValue("name", QString("Person %1").arg(i));
                settings.setValue("date", QDate(1950 + i, 1, 1));
            }
            settings.endArray();
            settings.beginGroup("localData");
            settings.setValue("utc", 5.75f);
            settings.endGroup();
            settings.setValue("usePersonalData", true);
        });
        QCOMPARE(texts.second, texts.first);
    }

    void noSettingsNoText()
    {
        const auto texts = bothTexts([](auto &) {});
        QCOMPARE(texts.second, QByteArray());
        QCOMPARE(texts.first, QByteArray());
    }
};

// A QCoreApplication is enough here, so the test needs no display.
QTEST_GUILESS_MAIN(TestIniTextWriter)
#include "tst_initextwriter.moc"
