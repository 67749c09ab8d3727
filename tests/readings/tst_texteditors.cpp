/*
 * Checks the editors of reading texts by driving their widgets and then looking at the grids of
 * texts and flags behind them. A test hands an editor pointers into a LayoutField, picks an entry
 * through the lists and types, and the edit stays in the editor's working copy until OK is
 * clicked. Two tests carry the field on into the layout files, and one of those goes through a
 * freshly started InfoControl to the finished natal reading, so the files have to be written
 * before that controller starts. The style manager, the cache of default texts and the layout
 * folder on disk are shared between tests.
 */
#include "ChartInputs.h"
#include "CStyleManager.h"
#include "EditorSizeTable.h"
#include "EventWait.h"
#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "ParserInfoText.h"
#include "ReadingControl.h"
#include "ReadingMarkup.h"
#include "TestEnvironment.h"
#include "TextEditorKelmarith.h"
#include "TextEditorSynastry.h"
#include "TextEditorTransit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QTest>

#include <memory>

// The reading-text editors: the conversion of font sizes between the list and the document,
// which entry and default text each selection means, the editing protocol, and the way an
// edited text reaches the reading through the layout file and the readings engine.
namespace {

// Renders the HTML and collapses runs of white space, paragraph breaks included, to single blanks,
// so texts can be compared whatever markup surrounds their words.
QString plain(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// A stretch of words from the middle of a text, enough to recognise it by.
QString sample(const QString &html)
{
    const QString text = plain(html);
    // A text of 300 characters gives characters 100 to 139, and one of 30 gives its last 20. An
    // empty text gives an empty sample, which any string contains, so callers rule that out first.
    return text.mid(text.size() / 3, 40);
}

// The point size at which a reading shows the words.
double pointSizeOf(const QString &html, const QString &words)
{
    QTextDocument document;
    document.setHtml(html);
    const QTextCursor found = document.find(words);
    // A null cursor means the words were not found, and -1.0 reports that. Otherwise the cursor
    // ends behind the match, and its character format is that of the last matched character.
    if (found.isNull())
        return -1.0;
    return found.charFormat().font().pointSizeF();
}

// Every entry of each shown list fits its list's box: none is cut short.
void verifyListsFit(TextEditorInterface &editor, const char *where)
{
    // Hidden lists are passed over, so the editor has to be shown before this is called. A failed
    // QVERIFY2 returns from this helper only, and the caller must ask whether the test has failed.
    for (QComboBox *list : {editor.listBox, editor.listBoxExtra, editor.listBoxSubExtra}) {
        if (!list->isVisible())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(list);
        // The edit field is the part of the box left for text once the style has taken its frame
        // and arrow, so it is narrower than the widget itself.
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i)
            QVERIFY2(metrics.horizontalAdvance(list->itemText(i)) <= field.width(),
                     qPrintable(QStringLiteral("%1: \"%2\" in %3 px; list %4 px, wants %5, policy %6, window %7")
                                    .arg(where, list->itemText(i)).arg(field.width()).arg(list->width())
                                    .arg(list->sizeHint().width()).arg(list->sizeAdjustPolicy()).arg(list->window()->width())));
    }
}

// Each shown list, opened, has room for its widest entry beside its scroll bar: none is cut
// short in its middle ("Sagi…rius").
void verifyOpenListsFit(TextEditorInterface &editor, const char *where)
{
    for (QComboBox *list : {editor.listBox, editor.listBoxExtra, editor.listBoxSubExtra}) {
        if (!list->isVisible() || list->count() == 0)
            continue;
        // Showing the popup is what gives the view its real geometry, so the widths are read after
        // it has become visible and before it is hidden again.
        list->showPopup();
        QAbstractItemView *entries = list->view();
        QTRY_VERIFY(entries->isVisible());
        const int needed = entries->sizeHintForColumn(list->modelColumn());
        // The viewport leaves out the scroll bar, so this is the width an entry really gets.
        const int room = entries->viewport()->width();
        // The popup is closed before the check, because a failing QVERIFY2 returns at once and
        // would leave it open.
        list->hidePopup();
        QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: the open list of %2 entries (\"%3\" first) has %4 px "
                                                           "for entries %5 px wide")
                                                .arg(where).arg(list->count()).arg(list->itemText(0))
                                                .arg(room).arg(needed)));
    }
}

// The pointer leads into the caller's own list, so edits made through it land in the layout that
// is later written. It holds only as long as that list is neither resized nor destroyed, and it is
// null when no field has the id.
LayoutField *fieldOf(QList<LayoutField> &fields, int id)
{
    for (LayoutField &field : fields)
        if (field.id == id)
            return &field;
    return nullptr;
}

// Report type 0 opens the natal editor, 1 the transit editor and any other value the synastry
// editor. The editor is given the addresses of the field's members, so the field must outlive it.
// It has no parent widget, which leaves the unique_ptr as its sole owner.
std::unique_ptr<TextEditorInterface> openEditor(int reportType, LayoutField &field, CStyleManager *style,
                                                const QMap<QString, QString> &defaults)
{
    switch (reportType) {
    case 0:
        return std::make_unique<TextEditorKelmarith>(style, &field.texts, &field.images, &field.defaultFlags, defaults,
                                                     field.id, nullptr);
    case 1:
        return std::make_unique<TextEditorTransit>(style, &field.texts, &field.images, &field.defaultFlags, defaults,
                                                   field.id, nullptr);
    default:
        return std::make_unique<TextEditorSynastry>(style, &field.texts, &field.images, &field.defaultFlags, defaults,
                                                    field.id, nullptr);
    }
}

// Replaces the document's text as a user would: select everything and type.
void typeText(TextEditorInterface &editor, const QString &text)
{
    editor.m_pTextEdit->selectAll();
    // The first key replaces the selection and the others append to it. Each character arrives as
    // its own key event, so the editor sees a series of changes and not one.
    QTest::keyClicks(editor.m_pTextEdit, text);
}

// The entries of a grid that hold an edited text.
QList<QPoint> editedEntries(const QList<QList<QPair<QString, QString>>> &texts)
{
    // An entry counts as edited when its text is not null; an empty but non-null string would
    // count too. A point holds the group as x and the pair within it as y, so an edit in group 5,
    // pair 0 appears as (5, 0).
    QList<QPoint> entries;
    for (int group = 0; group < texts.size(); ++group)
        for (int pair = 0; pair < texts.at(group).size(); ++pair)
            if (!texts.at(group).at(pair).second.isNull())
                entries << QPoint(group, pair);
    return entries;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class TestTextEditors : public QObject
{
    Q_OBJECT

    CStyleManager *style = nullptr;
    // This birth date puts the Sun in Taurus, which is why editedTextInReading edits the Taurus
    // entry. Another date would need another entry and key there.
    const PersonalData person = ChartInputs::record(QStringLiteral("Ada"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4);

    // Default texts already fetched, by report type and field id. Several tests and rows ask for
    // the same pair, and the cache saves starting a controller again for each of them.
    QMap<QPair<int, int>, QMap<QString, QString>> defaultsMade;

    // Returns the database's texts for one field, keyed by strings such as
    // "5;0###birthdate;sun@leo". On the first request for a pair it starts a controller, polls it
    // until at least one text is not empty, and releases it before returning.
    QMap<QString, QString> defaults(int reportType, int fieldId)
    {
        if (defaultsMade.contains({reportType, fieldId}))
            return defaultsMade.value({reportType, fieldId});
        InfoControl *control = ReadingControl::withLayouts();
        QMap<QString, QString> texts;
        // The databases are decoded on threads of their own after the controller starts.
        EventWait::until([&] {
            // The map is fetched anew at each poll, because its texts can still be empty while the
            // databases are being decoded. The last one fetched is what is cached and returned.
            texts = control->defaultFieldTexts(reportType, fieldId);
            return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) { return !text.isEmpty(); });
        });
        InfoControl::release();
        defaultsMade.insert({reportType, fieldId}, texts);
        return texts;
    }

    // The natal reading of the person with the layout of that name, made by a controller that
    // reads the layout files anew.
    QString natalReading(const QString &layoutName)
    {
        InfoControl *control = ReadingControl::withLayouts();
        // The layout is chosen by its place in the controller's list, so its file must have been
        // written before this function is called. A name not in the list would give the index -1.
        control->setIndexAstrologer(control->listAstrologer().indexOf(layoutName));
        const PersonalData local = ChartInputs::record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
        // The data must be set before the calculation is started, since the calculation works on
        // it.
        control->updateData(person, local, PersonalData(), UpdateAll);
        control->startCalculate();
        QString reading;
        EventWait::until([&] {
            // The reading is stored at each poll, so the text returned is the very one that met
            // the condition below.
            reading = control->infoKelmarith();
            // The forecast's period worker is let finish too: no calculation outlives the test.
            return control->textGenerator()->runningThreads() == 0 && reading.contains(QLatin1String("Sun in zodiac"))
                && control->infoForecast().contains(QLatin1String("Transits"));
        }, 60000);
        InfoControl::release();
        return reading;
    }

private slots:
    void initTestCase()
    {
        // The check of the home folder comes first because the two lines after it destroy data,
        // namely the settings and the whole layout folder.
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // An emptied folder keeps layouts of earlier runs out; formattingRoundTrip expects to read
        // back exactly one.
        QDir(LayoutFiles::folder()).removeRecursively();
        style = new CStyleManager(QString());
    }

    // By now the editors are gone, as they live inside the test functions, so none of them still
    // holds this pointer.
    void cleanupTestCase() { delete style; }

    // Point sizes pair up by the table of standard sizes, any other size by the unit; sizes in
    // other units and the text around them stay as they are.
    void convertFontSizes_data()
    {
        QTest::addColumn<double>("unit");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const int toStored = EditorSizeTable::ToStored;
        const int toDisplayed = EditorSizeTable::ToDisplayed;
        QTest::newRow("unit 1, standard size") << 1.0 << toStored << "font-size:12pt" << "font-size:12pt";
        // 13 is not among the standard sizes, so the unit alone decides, and with a unit of 1 the
        // size stays.
        QTest::newRow("unit 1, size off the table") << 1.0 << toDisplayed << "font-size:13pt" << "font-size:13pt";
        QTest::newRow("unit 1.25 to stored") << 1.25 << toStored << "a<span style=\" font-size:12pt;\">b</span>"
                                             << "a<span style=\" font-size:15pt;\">b</span>";
        QTest::newRow("unit 1.25 to displayed") << 1.25 << toDisplayed << "font-size:15pt;" << "font-size:12pt;";
        // 9 times 1.5 is 13.5, but the table pairs 9 with the whole number 13.
        QTest::newRow("unit 1.5, table truncates") << 1.5 << toStored << "font-size:9pt" << "font-size:13pt";
        // Dividing 13 by 1.5 would give about 8.67. Only the lookup in the table leads back to 9,
        // so a size survives the trip both ways.
        QTest::newRow("unit 1.5, truncated back") << 1.5 << toDisplayed << "font-size:13pt" << "font-size:9pt";
        // 13 is off the table here, so the product 13 times 1.25 is kept with its fraction, and
        // the next row divides it back to 13.
        QTest::newRow("unit 1.25, typed size") << 1.25 << toStored << "font-size:13pt" << "font-size:16.25pt";
        QTest::newRow("unit 1.25, typed size back") << 1.25 << toDisplayed << "font-size:16.25pt" << "font-size:13pt";
        // The blank after the colon is accepted and kept in the result, unlike a blank between
        // number and unit, which a later row leaves unconverted.
        QTest::newRow("unit 2, fraction and blank") << 2.0 << toStored << "font-size: 10.5pt" << "font-size: 21pt";
        QTest::newRow("unit 2, several") << 2.0 << toDisplayed << "font-size:24pt x font-size:36pt"
                                         << "font-size:12pt x font-size:18pt";
        // The word "Aptly" holds the letters "pt". A search that ran on from the pixel size to the
        // next "pt" would damage the text between, while the point size further on must still
        // double from 12 to 24.
        QTest::newRow("pixels stay, text after them too")
            << 2.0 << toStored << "<span style=\"font-size:14px\">Aptly put</span> <span style=\"font-size:12pt\">end</span>"
            << "<span style=\"font-size:14px\">Aptly put</span> <span style=\"font-size:24pt\">end</span>";
        // A size given by keyword has no number, and the "pt" that follows later belongs to the
        // text.
        QTest::newRow("keyword stays") << 2.0 << toStored << "font-size:large\">script pt</p>"
                                       << "font-size:large\">script pt</p>";
        QTest::newRow("no number") << 2.0 << toDisplayed << "font-size:pt" << "font-size:pt";
        QTest::newRow("blank before the unit") << 2.0 << toStored << "font-size:12 pt" << "font-size:12 pt";
        // The text ends right after the colon, so the conversion must cope with finding nothing
        // there to read.
        QTest::newRow("cut off") << 2.0 << toStored << "b font-size:" << "b font-size:";
    }
    void convertFontSizes()
    {
        QFETCH(double, unit);
        QFETCH(int, direction);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        const EditorSizeTable table(unit);
        QCOMPARE(table.convertFontSizes(html, EditorSizeTable::Direction(direction)), expected);
    }

    // Every selection of each kind of editor edits one entry and shows the default text the
    // field's parser gave it; changing a list edits nothing.
    void selections_data()
    {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<int>("fieldId");
        // The values are applied in order, the position modulo 3 choosing the list, so a row with
        // six values goes through the three lists twice.
        QTest::addColumn<QList<int>>("indexes"); // first, second, third list; -1 leaves it
        QTest::addColumn<QPoint>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("thirdListShown");
        QTest::newRow("natal Sun in Leo") << 0 << 1 << QList<int>{5, -1, -1} << QPoint(5, 0)
                                          << "5;0###birthdate;sun@leo" << false;
        QTest::newRow("natal Moon in house 3") << 0 << 17 << QList<int>{3, -1, -1} << QPoint(3, 0)
                                               << "3;0###birthdate;moon;3house" << false;
        QTest::newRow("natal heading") << 0 << 1 << QList<int>{0, -1, -1} << QPoint(0, 0)
                                       << "0;0###birthdate;sun;sign" << false;
        QTest::newRow("transit header") << 1 << 1 << QList<int>{0, -1, -1} << QPoint(0, 0) << "0;0" << false;
        QTest::newRow("transit Moon heading") << 1 << 1 << QList<int>{2, -1, -1} << QPoint(2, 0)
                                              << "2;0;0###transits;sun@moon" << true;
        // In the transit grid the third list picks among entries that share index 0 of the second
        // list, so key "2;0;1" sits at pair 1.
        QTest::newRow("transit Moon adverse") << 1 << 1 << QList<int>{2, -1, 1} << QPoint(2, 1)
                                              << "2;0;1###nataltransits;sun@moon;adv" << true;
        // Pair and list index part ways here: index 4 of the second list leads to pair 6, as the
        // choices of the third list take up places before it. In the synastry row below, index 3
        // is simply pair 3.
        QTest::newRow("transit Moon trine") << 1 << 1 << QList<int>{2, 4, -1} << QPoint(2, 6)
                                            << "2;4###transits;sun@moon;trine" << false;
        // The second round puts only the second list back to 0. That must bring the third list
        // back into view and select the heading again.
        QTest::newRow("transit trine, then heading") << 1 << 1 << QList<int>{2, 4, -1, -1, 0, -1} << QPoint(2, 0)
                                                     << "2;0;0###transits;sun@moon" << true;
        QTest::newRow("transit house 3") << 1 << 1 << QList<int>{18, -1, -1} << QPoint(18, 0)
                                         << "18;0###transits;sun;3house" << false;
        QTest::newRow("synastry Moon square") << 2 << 1 << QList<int>{2, 3, -1} << QPoint(2, 3)
                                              << "2;3###synastry;sun@moon;square" << false;
        QTest::newRow("synastry header") << 2 << 1 << QList<int>{0, -1, -1} << QPoint(0, 0) << "0;0###synastry;sun"
                                         << false;
        QTest::newRow("compatibility with Gemini") << 2 << 16 << QList<int>{3, -1, -1} << QPoint(3, 0)
                                                   << "3;0###compatibility;aries@gemini" << false;
    }
    void selections()
    {
        QFETCH(int, reportType);
        QFETCH(int, fieldId);
        QFETCH(QList<int>, indexes);
        QFETCH(QPoint, entry);
        QFETCH(QString, key);
        QFETCH(bool, thirdListShown);
        const QMap<QString, QString> texts = defaults(reportType, fieldId);
        QVERIFY2(texts.contains(key), qPrintable(key));
        LayoutField field;
        field.id = fieldId;
        field.reportType = reportType;
        auto editor = openEditor(reportType, field, style, texts);
        // A child widget reports itself visible only when its window is shown, and the check of
        // the third list depends on that.
        editor->show();
        QComboBox *lists[] = {editor->listBox, editor->listBoxExtra, editor->listBoxSubExtra};
        for (int at = 0; at < indexes.size(); ++at)
            if (indexes.at(at) >= 0)
                lists[at % 3]->setCurrentIndex(indexes.at(at));
        QCOMPARE(editor->listBoxSubExtra->isVisible(), thirdListShown);
        // Moving through the lists loads texts into the edit field, and none of that may be taken
        // for typing by the user.
        QVERIFY(editedEntries(editor->workingTexts()).isEmpty());
        QCOMPARE(editor->workingTexts().at(entry.x()).at(entry.y()).first, key);
        // A key may have an empty default text. Its sample would be empty as well and the check
        // would then prove nothing, so it is left out.
        if (!texts.value(key).isEmpty())
            QVERIFY(plain(editor->m_pTextEdit->toHtml()).contains(sample(texts.value(key))));
        QVERIFY(editor->defCheck->isChecked());

        typeText(*editor, QStringLiteral("Mine"));
        // Exactly one entry may have changed, which also shows that the typing went to the
        // selected entry and to no neighbour.
        QCOMPARE(editedEntries(editor->workingTexts()), QList<QPoint>{entry});
        QVERIFY(!editor->workingFlags().at(entry.x()).at(entry.y()));
        QCOMPARE(editor->workingTexts().at(entry.x()).at(entry.y()).first, key);
    }

    // Synastry and transit lists hold the points in the order of their parsers' groups.
    void listContents()
    {
        LayoutField synastry;
        synastry.id = 1;
        TextEditorSynastry pairs(style, &synastry.texts, &synastry.images, &synastry.defaultFlags, {}, 1, nullptr);
        QCOMPARE(pairs.listBox->itemText(11), QStringLiteral("Lilith"));
        QCOMPARE(pairs.listBox->itemText(15), QStringLiteral("Ascendant"));
        // With the header selected the second list has a single entry; choosing a point refills it
        // with six.
        QCOMPARE(pairs.listBoxExtra->count(), 1);
        pairs.listBox->setCurrentIndex(1);
        QCOMPARE(pairs.listBoxExtra->count(), 6);
        LayoutField compatibility;
        // The field id given to the constructor, here 16, is what turns the synastry editor into
        // the one for pairs of signs.
        TextEditorSynastry signs(style, &compatibility.texts, &compatibility.images, &compatibility.defaultFlags, {}, 16,
                                 nullptr);
        QCOMPARE(signs.listBox->itemText(1), QStringLiteral("aries"));
        // This editor is not shown, so isVisible would be false for any child. isHidden tells
        // whether the list itself was hidden.
        QVERIFY(signs.listBoxExtra->isHidden());
        LayoutField transit;
        TextEditorTransit transits(style, &transit.texts, &transit.images, &transit.defaultFlags, {}, 1, nullptr);
        // The header takes index 0, the points 1 to 15 and the twelve houses 16 to 27, which makes
        // 28. Index 11 is the ascending node here but Lilith in the synastry list, so indexes
        // cannot be carried from one to the other.
        QCOMPARE(transits.listBox->count(), 28);
        QCOMPARE(transits.listBox->itemText(11), QStringLiteral("Ascending node"));
        QCOMPARE(transits.listBox->itemText(16), QStringLiteral("1house"));
    }

    // The lists of every editor show their entries whole, also after a choice refilled them.
    void listsShowWholeEntries_data()
    {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<int>("fieldId");
        QTest::newRow("natal") << 0 << 1;
        QTest::newRow("transit") << 1 << 10;
        QTest::newRow("synastry") << 2 << 1;
        QTest::newRow("compatibility") << 2 << 16;
    }
    void listsShowWholeEntries()
    {
        QFETCH(int, reportType);
        QFETCH(int, fieldId);
        LayoutField field;
        field.id = fieldId;
        auto editor = openEditor(reportType, field, style, {});
        editor->show();
        // The sizes of the boxes count only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        for (int first = 0; first < editor->listBox->count(); ++first) {
            editor->listBox->setCurrentIndex(first);
            // The count is read again on each pass, because choosing an entry in the first list
            // refills the second. The lower bound of 1 lets the body run once even when the second
            // list is empty.
            for (int extra = 0; extra < std::max(1, editor->listBoxExtra->count()); ++extra) {
                if (editor->listBoxExtra->count() > 0)
                    editor->listBoxExtra->setCurrentIndex(extra);
                // Refilling a list posts layout requests, and these must be handled before the
                // widths are measured.
                QCoreApplication::processEvents();
                verifyListsFit(*editor, qPrintable(editor->listBox->itemText(first)));
                // The check inside the helper ends only the helper, so the loops have to be left
                // here, or later choices would go on after a failure.
                if (QTest::currentTestFailed())
                    return;
            }
        }
        verifyOpenListsFit(*editor, "last choice");
        editor->listBox->setCurrentIndex(0);
        QCoreApplication::processEvents();
        verifyOpenListsFit(*editor, "first choice");
    }

    // Typing marks the entry as the user's; an emptied entry shows its default text again;
    // "Default settings" keeps the text but chooses the database's; Cancel changes nothing.
    void editingProtocol()
    {
        const QMap<QString, QString> texts = defaults(0, 1);
        const QString leoKey = QStringLiteral("5;0###birthdate;sun@leo");
        LayoutField field;
        field.id = 1;
        // Copied before the editor receives its pointers, so that the comparison at the end covers
        // anything the editor might have done to the field.
        const LayoutField before = field;
        TextEditorKelmarith editor(style, &field.texts, &field.images, &field.defaultFlags, texts, 1, nullptr);
        editor.listBox->setCurrentIndex(5);
        typeText(editor, QStringLiteral("Lion words"));
        QString stored = editor.workingTexts().at(5).at(0).second;
        QVERIFY(stored.contains(TextEditorInterface::marker + QStringLiteral("<p")));
        // As many markers as paragraphs, together with the check above, means the marker stands
        // before the paragraphs and not just once at the start.
        QCOMPARE(stored.count(QStringLiteral("<p")), stored.count(TextEditorInterface::marker));
        QVERIFY(!editor.defCheck->isChecked());

        // The box changes only the flag. The user's text remains in the grid, so the choice can be
        // taken back without loss.
        editor.defCheck->setChecked(true);
        QVERIFY(editor.workingFlags().at(5).at(0));
        QCOMPARE(editor.workingTexts().at(5).at(0).second, stored);
        // Leaving the entry and returning makes the editor load it again from its working copy,
        // which shows that both the text and the flag were kept there.
        editor.listBox->setCurrentIndex(6);
        editor.listBox->setCurrentIndex(5);
        QCOMPARE(plain(editor.m_pTextEdit->toHtml()), QStringLiteral("Lion words"));
        QVERIFY(editor.defCheck->isChecked());
        editor.defCheck->setChecked(false);
        QVERIFY(!editor.workingFlags().at(5).at(0));

        editor.m_pTextEdit->selectAll();
        QTest::keyClick(editor.m_pTextEdit, Qt::Key_Delete);
        // An emptied entry becomes null and not an empty string, and so counts as unedited again.
        // That is what makes the default text return when it is next selected.
        QVERIFY(editor.workingTexts().at(5).at(0).second.isNull());
        editor.listBox->setCurrentIndex(0);
        editor.listBox->setCurrentIndex(5);
        QVERIFY(plain(editor.m_pTextEdit->toHtml()).contains(sample(texts.value(leoKey))));

        typeText(editor, QStringLiteral("Not kept"));
        editor.m_pCancel->click();
        QCOMPARE(editor.result, -1);
        // None of the earlier steps, "Lion words" included, has reached the field, since only the
        // working copy was changed.
        QVERIFY(field == before);
    }

    // Bold, italic and a size survive the stored text, the layout file and a new editor.
    void formattingRoundTrip()
    {
        LayoutSetting layout;
        layout.name = QStringLiteral("Formats");
        LayoutCatalogue::makeDefaultLayout(layout);
        LayoutField *field = fieldOf(layout.natalFields, 1);
        QVERIFY(field);
        field->useDefault = false;
        const QMap<QString, QString> texts = defaults(0, 1);
        {
            TextEditorKelmarith editor(style, &field->texts, &field->images, &field->defaultFlags, texts, 1, nullptr);
            editor.show();
            editor.listBox->setCurrentIndex(3);
            typeText(editor, QStringLiteral("plain strong tail"));
            QTextCursor cursor = editor.m_pTextEdit->textCursor();
            // In "plain strong tail" the word "strong" takes up positions 6 to 12, so exactly this
            // word is selected and formatted.
            cursor.setPosition(6);
            cursor.setPosition(12, QTextCursor::KeepAnchor);
            editor.m_pTextEdit->setTextCursor(cursor);
            const int large = editor.m_pSizeCombo->findText(QStringLiteral("18"));
            editor.m_pSizeCombo->setCurrentIndex(large);
            // Setting the index from code does not emit textActivated, which Qt reserves for
            // choices by the user, so the signal is sent by hand.
            emit editor.m_pSizeCombo->textActivated(QStringLiteral("18"));
            QTest::mouseClick(editor.actionTextBold, Qt::LeftButton);
            QTest::mouseClick(editor.actionTextItalic, Qt::LeftButton);
            QVERIFY(editor.actionTextBold->isChecked());
            editor.m_pOk->click();
            QCOMPARE(editor.result, 0);
        }
        // Read after the editor has been destroyed, so what is checked is what OK left in the
        // field.
        const QString stored = field->texts.at(3).at(0).second;
        QVERIFY2(stored.contains(QStringLiteral("font-size:18pt")), qPrintable(stored));
        QVERIFY(!field->defaultFlags.at(3).at(0));
        QCOMPARE(LayoutFiles::writeLayoutFiles({layout}), QStringList());
        QList<LayoutSetting> read;
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        // This holds only while the folder contains no other layout, which is why the folder is
        // emptied at the start of the run.
        QCOMPARE(read.size(), 1);
        LayoutField *again = fieldOf(read.first().natalFields, 1);
        QCOMPARE(again->texts.at(3).at(0).second, stored);

        TextEditorKelmarith editor(style, &again->texts, &again->images, &again->defaultFlags, texts, 1, nullptr);
        editor.show();
        editor.listBox->setCurrentIndex(3);
        QTextCursor cursor(editor.m_pTextEdit->document());
        // A cursor reports the format of the character before it, so position 9 gives that of the
        // "r" in "strong". Position 2, further down, gives that of the "l" in "plain".
        cursor.setPosition(9);
        editor.m_pTextEdit->setTextCursor(cursor);
        const QTextCharFormat strong = cursor.charFormat();
        QCOMPARE(strong.fontWeight(), int(QFont::Bold));
        QVERIFY(strong.fontItalic());
        // The document in the editor carries the converted size, whereas the stored text and the
        // size list both say 18.
        QCOMPARE(strong.fontPointSize(), editor.sizeTable().storedSize(18));
        QCOMPARE(editor.m_pSizeCombo->currentText(), QStringLiteral("18"));
        QVERIFY(editor.actionTextBold->isChecked());
        QVERIFY(editor.actionTextItalic->isChecked());
        cursor.setPosition(2);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
        QVERIFY(!cursor.charFormat().fontItalic());
        QCOMPARE(plain(editor.m_pTextEdit->toHtml()), QStringLiteral("plain strong tail"));
        // Takes the "Formats" layout away, so the tests that follow do not find it.
        QDir(LayoutFiles::folder()).removeRecursively();
    }

    // Pasted rich text with pixel sizes keeps every word and its sizes.
    void pastedPixelSizes()
    {
        LayoutField field;
        field.id = 1;
        TextEditorKelmarith editor(style, &field.texts, &field.images, &field.defaultFlags, defaults(0, 1), 1, nullptr);
        editor.listBox->setCurrentIndex(2);
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<p><span style=\"font-size:14px\">Pasted from the web</span> and "
                                     "<span style=\"font-size:9pt\">aptly sized</span></p>"));
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(mime);
        editor.m_pTextEdit->selectAll();
        editor.m_pTextEdit->paste();
        const QString stored = editor.workingTexts().at(2).at(0).second;
        // The markers are removed from a copy, so that only the pasted words are compared. As in
        // the conversion table, "aptly" holds a "pt" that must not be taken for a unit.
        QCOMPARE(plain(QString(stored).remove(TextEditorInterface::marker)), QStringLiteral("Pasted from the web and aptly sized"));
        QVERIFY2(stored.contains(QStringLiteral("font-size:14px")), qPrintable(stored));
        QVERIFY(ReadingMarkup::htmlBody(editor.workingTexts().at(2).at(0).second).contains("Pasted from the web"));

        editor.m_pOk->click();
        // This editor gets no default texts, so the words it shows can only come from the field.
        TextEditorKelmarith reopened(style, &field.texts, &field.images, &field.defaultFlags, {}, 1, nullptr);
        reopened.listBox->setCurrentIndex(2);
        QCOMPARE(plain(reopened.m_pTextEdit->toHtml()), QStringLiteral("Pasted from the web and aptly sized"));
    }

    // An edited natal text takes the place of the database's in the next reading, and
    // "Default settings" brings the database's back, through the layout file and the engine.
    void editedTextInReading()
    {
        const QMap<QString, QString> texts = defaults(0, 1);
        const QString taurusKey = QStringLiteral("2;0###birthdate;sun@taurus");
        const QString databaseWords = sample(texts.value(taurusKey));
        // With an empty sample the checks for the database's words would hold or fail whatever the
        // reading says.
        QVERIFY(!databaseWords.isEmpty());
        LayoutSetting layout;
        layout.name = QStringLiteral("Edited");
        LayoutCatalogue::makeDefaultLayout(layout);
        LayoutField *field = fieldOf(layout.natalFields, 1);
        field->useDefault = false;
        {
            TextEditorKelmarith editor(style, &field->texts, &field->images, &field->defaultFlags, texts, 1, nullptr);
            editor.listBox->setCurrentIndex(2);
            QVERIFY(plain(editor.m_pTextEdit->toHtml()).contains(databaseWords));
            typeText(editor, QStringLiteral("Steady as an ox, says the user"));
            editor.m_pOk->click();
        }
        QCOMPARE(LayoutFiles::writeLayoutFiles({layout}), QStringList());
        // The controller reads the layout files when it starts, so the reading reflects what was
        // written just above.
        QString reading = natalReading(layout.name);
        QVERIFY(plain(reading).contains(QStringLiteral("Steady as an ox, says the user")));
        QVERIFY(!plain(reading).contains(databaseWords));
        // The edited section reads at the size of the database's sections around it.
        QString introKey;
        // The loop ends at the first key beginning with "0;0", the field's heading. Its text was
        // not edited and serves as the measure for the size of the edited one.
        for (auto text = texts.cbegin(); text != texts.cend() && introKey.isEmpty(); ++text)
            if (text.key().startsWith(QLatin1String("0;0")))
                introKey = text.key();
        const QString introWords = sample(texts.value(introKey));
        QVERIFY(!introWords.isEmpty());
        QCOMPARE(pointSizeOf(reading, QStringLiteral("Steady as an ox")), pointSizeOf(reading, introWords));

        {
            TextEditorKelmarith editor(style, &field->texts, &field->images, &field->defaultFlags, texts, 1, nullptr);
            editor.listBox->setCurrentIndex(2);
            QCOMPARE(plain(editor.m_pTextEdit->toHtml()), QStringLiteral("Steady as an ox, says the user"));
            // The user's text stays in the field and is written to the file with it. Only the flag
            // differs, so the next reading shows that the flag decides which text is used.
            editor.defCheck->setChecked(true);
            editor.m_pOk->click();
        }
        QCOMPARE(LayoutFiles::writeLayoutFiles({layout}), QStringList());
        reading = natalReading(layout.name);
        QVERIFY(!plain(reading).contains(QStringLiteral("Steady as an ox")));
        QVERIFY(plain(reading).contains(databaseWords));
    }
};

// QTEST_MAIN sets up the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTextEditors)
#include "tst_texteditors.moc"
