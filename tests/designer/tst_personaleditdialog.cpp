/*
 * Drives a PersonalEditDialog the way a user would: a test picks an entry, fills in fields,
 * presses Ok or Cancel, and then reads result, personalData() and localData(). Two builders make
 * the two forms of the dialog, one for a person with a current location and one for a list of
 * partners; tests that need a special record construct the dialog directly. The starting records
 * are constant members, so what a test finds in the dialog can be compared with them afterwards.
 * The style manager is shared too: it is made before the first test and must outlive the dialogs,
 * which get a raw pointer to it. Table-driven tests take their rows from the slot with the same
 * name plus _data, and QTEST compares a value with the named column of the current row.
 */
#include "CStyleManager.h"
#include "GlobalOptions.h"
#include "PersonalEditDialog.h"
#include "TestEnvironment.h"
#include "UtcWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimeEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Only the name, latitude and offset vary between callers, so these are the values by which a test
// can tell which record reached a field or the stored data. The date, time, longitude and sides
// are the same for everyone made here.
PersonalData person(const QString &name, const QString &latitude, float utc)
{
    PersonalData record;
    record.name = name;
    record.date = QDate(1970, 5, 17);
    record.time = QTime(8, 30, 15);
    record.latitudeData = latitude;
    record.longitudeData = QStringLiteral("30.5");
    record.latitudeSide = 1;
    record.longitudeSide = 1;
    record.utc = utc;
    return record;
}

// Sends a real click, so the button's own handling runs instead of a slot called directly. It
// works on a dialog that was not shown as well, which the offset tests rely on.
void press(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

class TestPersonalEditDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<CStyleManager> style;
    // The four records differ in name, latitude and offset: a location latitude of 40 can only
    // come from appPlace, and 10 only from ownPlace. They are const because the tests share them
    // and the cancel test compares the dialog's data with own and ownPlace.
    const PersonalData app = person(QStringLiteral("Application"), QStringLiteral("50.45"), 2.0f);
    const PersonalData own = person(QStringLiteral("Report"), QStringLiteral("12.5"), -3.5f);
    const PersonalData appPlace = person(QStringLiteral("Here"), QStringLiteral("40"), 1.0f);
    const PersonalData ownPlace = person(QStringLiteral("There"), QStringLiteral("10"), 9.5f);

    // Entry 0 of this form is the application's person with appPlace, entry 1 the report's own
    // with ownPlace. The dialog is shown because isVisible() on a child widget is true only while
    // its window is shown. No entry is chosen here, so a test calls setCurrentIndex() itself.
    std::unique_ptr<PersonalEditDialog> personForm()
    {
        auto dialog = std::make_unique<PersonalEditDialog>(style.get(), app, own, appPlace, ownPlace, false);
        dialog->show();
        return dialog;
    }
    // The list holds the partners in their order and then one entry for the report's own record,
    // so n partners give n + 1 entries and own sits at index n.
    std::unique_ptr<PersonalEditDialog> partnerForm(const QList<PersonalData> &partners)
    {
        auto dialog = std::make_unique<PersonalEditDialog>(style.get(), partners, own);
        dialog->show();
        return dialog;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        style = std::make_unique<CStyleManager>(QString());
    }
    // The dialogs are local to their tests, so none of them still holds the raw pointer when the
    // manager goes.
    void cleanupTestCase() { style.reset(); }

    // Every choice of the sides' boxes of both forms fits the box's text field, as the kit's style
    // sheet lays it out in the program's font, with the pixel the label is drawn in from each
    // side ("South" showed as "S…h").
    void everySideFitsItsBox()
    {
        const QFont before = QApplication::font();
        // The font has to be in place before the forms are built, so that they are laid out with
        // the same metrics the labels are measured with below.
        QApplication::setFont(GlobalOptions::baseFont());
        // QVERIFY returns from the function when it fails, so a plain restore at the end would be
        // skipped and the later tests would run in the wrong font.
        const auto fontBack = qScopeGuard([before] { QApplication::setFont(before); });
        std::vector<std::unique_ptr<PersonalEditDialog>> forms;
        forms.push_back(personForm());
        forms.push_back(partnerForm({app}));
        for (const auto &form : forms) {
            // Widths are read only once the window is exposed, when the style sheet and the layout
            // have been applied.
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            for (const char *name :
                 {"pCBoxLatitude", "pCBoxLongitude", "pCBoxLatitudeLocation", "pCBoxLongitudeLocation"}) {
                auto *box = form->findChild<QComboBox *>(QLatin1String(name));
                QVERIFY(box);
                // The partner form hides its location frame; a box that is not on screen has no
                // laid-out width worth measuring.
                if (!box->isVisible())
                    continue;
                QStyleOptionComboBox option;
                // Copies the box's rectangle, font metrics and state into the option, from which
                // the style computes the field. The box is also passed to subControlRect() itself,
                // because style sheet rules are looked up by widget.
                option.initFrom(box);
                const QRect field =
                    box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
                for (int i = 0; i < box->count(); ++i) {
                    // A label 40 pixels wide therefore needs a field of at least 42.
                    const int needed = box->fontMetrics().horizontalAdvance(box->itemText(i)) + 2;
                    QVERIFY2(needed <= field.width(), qPrintable(QStringLiteral("%1 \"%2\": %3 px in %4")
                                                                     .arg(QLatin1String(name), box->itemText(i))
                                                                     .arg(needed)
                                                                     .arg(field.width())));
                }
            }
        }
    }

    void thePersonFormOpensOnTheChosenEntry_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("placeLatitude");
        QTest::addColumn<bool>("editable");
        // The list has two entries, so the valid indices are 0 and 1. Both -1 here and 5 in the
        // last row lie outside and must open entry 0, with the application's name and the
        // application's place together.
        QTest::newRow("never chosen") << -1 << 0 << "Application" << "40" << false;
        QTest::newRow("application") << 0 << 0 << "Application" << "40" << false;
        QTest::newRow("the report's own") << 1 << 1 << "Report" << "10" << true;
        QTest::newRow("past the list") << 5 << 0 << "Application" << "40" << false;
    }
    void thePersonFormOpensOnTheChosenEntry()
    {
        QFETCH(int, index);
        auto dialog = personForm();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Personal Settings"));
        QCOMPARE(dialog->pCBoxPersData->count(), 2);
        dialog->setCurrentIndex(index);
        QTEST(dialog->currentIndex(), "entry");
        QTEST(dialog->pLEditName->text(), "name");
        QTEST(dialog->pLEditLatitudeLocation->text(), "placeLatitude");
        QTEST(dialog->pLEditName->isEnabled(), "editable");
        QTEST(dialog->utc->pCBoxUtcMain->isEnabled(), "editable");
        // Unlike the hours box, the fraction box stays enabled on the read-only entry too;
        // theFractionOfAReadOnlyEntryIsTaken() checks that its value is then stored.
        QVERIFY(dialog->utc->pCBoxUtcExtra->isEnabled());
        QVERIFY(dialog->pFrameLocationData->isVisible());
    }

    void thePartnerFormListsThePartners_data()
    {
        QTest::addColumn<int>("partnerCount");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("editable");
        QTest::newRow("first partner") << 3 << 0 << "Partner 0" << false;
        QTest::newRow("third partner") << 3 << 2 << "Partner 2" << false;
        // Three partners take indices 0 to 2, so 3 is the report's own record and the only
        // editable entry. Index 4 is past the end and falls back to the first partner.
        QTest::newRow("New data") << 3 << 3 << "Report" << true;
        QTest::newRow("past the list") << 3 << 4 << "Partner 0" << false;
        // Without partners the own record moves up to index 0, so the same index that is read-only
        // in the first row is editable here.
        QTest::newRow("no partner: the report's own") << 0 << 0 << "Report" << true;
    }
    void thePartnerFormListsThePartners()
    {
        QFETCH(int, partnerCount);
        QFETCH(int, index);
        QList<PersonalData> partners;
        // Partner i gets latitude i and offset i, so "Partner 2" has latitude 2 and UTC +2 and
        // cannot be confused with its neighbours.
        for (int i = 0; i < partnerCount; ++i)
            partners << person(QStringLiteral("Partner %1").arg(i), QString::number(i), float(i));
        auto dialog = partnerForm(partners);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Partner Settings"));
        QCOMPARE(dialog->pCBoxPersData->count(), partnerCount + 1);
        QVERIFY(!dialog->pFrameLocationData->isVisible());
        dialog->setCurrentIndex(index);
        QTEST(dialog->pLEditName->text(), "name");
        QTEST(dialog->pLEditLatitude->isEnabled(), "editable");

        // Whatever is shown, Ok makes it the report's partner.
        dialog->pLEditLatitude->setText(QStringLiteral("1.25"));
        // The latitude field is disabled for a listed partner, but setText() changes it all the
        // same. The stored latitude must then be 1.25, which shows that Ok reads the fields and
        // not the list entry behind them.
        press(dialog->pBtnOk);
        QCOMPARE(dialog->result, 0);
        QTEST(dialog->personalData().name, "name");
        QCOMPARE(dialog->personalData().latitudeData, QStringLiteral("1.25"));
    }

    // Nothing is typed, so what is stored must equal the application's record field by field. The
    // location follows the same choice: localData() becomes appPlace, not the ownPlace the dialog
    // was given for the report.
    void okOnTheApplicationsEntryCopiesIt()
    {
        auto dialog = personForm();
        dialog->setCurrentIndex(0);
        press(dialog->pBtnOk);
        // Ok sets result to 0; a dialog that was cancelled, closed or refused its input reads -1.
        QCOMPARE(dialog->result, 0);
        const PersonalData stored = dialog->personalData();
        QCOMPARE(stored.name, app.name);
        QCOMPARE(stored.date, app.date);
        QCOMPARE(stored.time, app.time);
        QCOMPARE(stored.latitudeData, app.latitudeData);
        QCOMPARE(stored.utcOffset(), 2.0f);
        QCOMPARE(dialog->localData().latitudeData, appPlace.latitudeData);
        QCOMPARE(dialog->localData().utcOffset(), 1.0f);
    }

    void cancelAndClosingStoreNothing_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("window closed") << false;
    }
    void cancelAndClosingStoreNothing()
    {
        QFETCH(bool, byCancel);
        auto dialog = personForm();
        dialog->setCurrentIndex(1);
        dialog->pLEditName->setText(QStringLiteral("Changed"));
        dialog->pLEditLatitudeLocation->setText(QStringLiteral("33"));
        // Leaving the edited entry before closing checks one more path: the edits must not slip
        // into the stored records when the shown entry changes.
        dialog->setCurrentIndex(0);
        if (byCancel)
            press(dialog->pBtnCancel);
        else
            dialog->close();
        // Both ways out must hide the dialog and leave the same state, with the two records equal
        // to those passed to the constructor.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result, -1);
        QVERIFY(dialog->personalData() == own);
        QVERIFY(dialog->localData() == ownPlace);
    }

    void theBirthPlaceCanBeTheCurrentLocation()
    {
        auto dialog = personForm();
        dialog->setCurrentIndex(1);
        QVERIFY(dialog->pFrameData->isEnabled());
        // Checking the box makes the birth place serve as the current location, and the location
        // fields are disabled since they no longer count.
        QTest::mouseClick(dialog->pChBoxUseLocation, Qt::LeftButton);
        QVERIFY(!dialog->pFrameData->isEnabled());
        // With the box unchecked such a text would be refused, as coordinatesAreCheckedBeforeOk()
        // shows. Here Ok must go through.
        dialog->pLEditLatitudeLocation->setText(QStringLiteral("not checked while unused"));
        press(dialog->pBtnOk);
        QCOMPARE(dialog->result, 0);
        // The whole birth record replaces the location, its name included: "Report" is expected,
        // not "There".
        QCOMPARE(dialog->localData().name, own.name);
        QCOMPARE(dialog->localData().latitudeData, own.latitudeData);

        // The counterpart with the box left unchecked needs a new dialog. Now the typed latitude
        // and side are stored while the name stays that of ownPlace. Side 0 is picked because the
        // record starts with 1, so an ignored choice would show.
        auto unchecked = personForm();
        unchecked->setCurrentIndex(1);
        unchecked->pLEditLatitudeLocation->setText(QStringLiteral("22.5"));
        unchecked->pCBoxLatitudeLocation->setCurrentIndex(0);
        press(unchecked->pBtnOk);
        QCOMPARE(unchecked->localData().latitudeData, QStringLiteral("22.5"));
        QCOMPARE(unchecked->localData().latitudeSide, 0);
        QCOMPARE(unchecked->localData().name, ownPlace.name);
    }

    void offsetsOfTheReportsOwnRecord_data()
    {
        QTest::addColumn<float>("offset");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("fraction");
        QTest::newRow("-3.5") << -3.5f << "UTC -3" << "0.5";
        // The fraction box shows no sign, so the hours box must carry it even when the whole part
        // is zero. Shown as a plain 0 with 0.5, this offset would come back as +0.5.
        QTest::newRow("-0.5 keeps its sign") << -0.5f << "UTC -0" << "0.5";
        QTest::newRow("+13.75") << 13.75f << "UTC +13" << "0.75";
        QTest::newRow("+14") << 14.0f << "UTC +14" << "0";
    }
    // A round trip: the offset is split into hours and an unsigned fraction for the two boxes, and
    // Ok has to put the same number together again. For -3.5 the boxes show -3 and 0.5, and the
    // fraction counts away from zero.
    void offsetsOfTheReportsOwnRecord()
    {
        QFETCH(float, offset);
        PersonalData record = own;
        record.utc = offset;
        PersonalEditDialog dialog(style.get(), app, record, appPlace, ownPlace, false);
        dialog.setCurrentIndex(1);
        QTEST(dialog.utc->pCBoxUtcMain->currentText(), "hours");
        QTEST(dialog.utc->pCBoxUtcExtra->currentText(), "fraction");
        press(dialog.pBtnOk);
        QCOMPARE(dialog.personalData().utcOffset(), offset);
    }

    void anEditedOffsetIsTheRecordsOwn()
    {
        // The report's person follows a zone; an offset chosen by hand then counts instead.
        PersonalData zoned = own;
        zoned.timeZone = QStringLiteral("Europe/Kyiv");
        zoned.autoDst = true;
        zoned.date = QDate(1920, 1, 1); // local mean time, +2:02:04
        PersonalEditDialog untouched(style.get(), app, zoned, appPlace, ownPlace, false);
        untouched.setCurrentIndex(1);
        press(untouched.pBtnOk);
        QVERIFY(!untouched.personalData().useUtc);
        // That is 7324 seconds, about 2.034 hours, which an hours box with a coarse fraction box
        // cannot express. The record must thus keep following its zone; an offset read back from
        // the boxes would lose the 2 minutes and 4 seconds.
        QCOMPARE(untouched.personalData().utcOffsetSeconds(), std::optional<int>(2 * 3600 + 2 * 60 + 4));

        PersonalEditDialog edited(style.get(), app, zoned, appPlace, ownPlace, false);
        edited.setCurrentIndex(1);
        // Setting the value counts as choosing by hand: Ok then stores useUtc, and 5.5 wins over
        // the zone. The zone's name still stays in the record.
        edited.utc->setValue(5.5f);
        press(edited.pBtnOk);
        QVERIFY(edited.personalData().useUtc);
        QCOMPARE(edited.personalData().utcOffset(), 5.5f);
        QCOMPARE(edited.personalData().timeZone, zoned.timeZone);
    }

    // The form has no place names: the record keeps those of the entry shown while its
    // coordinates stay, none once other coordinates are typed, and never those of another entry.
    void placeNamesFollowTheShownCoordinates_data()
    {
        QTest::addColumn<int>("entry"); // 0 the application's person, 1 the report's own
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("city");
        // A new name leaves the coordinates alone, so the place names survive; typing either
        // coordinate in the next two rows drops them.
        QTest::newRow("own, coordinates kept") << 1 << "pLEditName" << "Renamed" << "Own City";
        QTest::newRow("own, latitude typed") << 1 << "pLEditLatitude" << "13.5" << "";
        QTest::newRow("own, longitude typed") << 1 << "pLEditLongitude" << "31" << "";
        // An empty field name means that nothing is typed and the entry is only chosen.
        QTest::newRow("application's person chosen") << 0 << "" << "" << "App City";
    }
    void placeNamesFollowTheShownCoordinates()
    {
        QFETCH(int, entry);
        QFETCH(QString, field);
        QFETCH(QString, text);
        // The shared records carry no place names, so both sides get their own here; a name taken
        // from the wrong entry is then recognisable by its prefix.
        PersonalData application = app;
        application.city = QStringLiteral("App City");
        application.country = QStringLiteral("App Country");
        PersonalData report = own;
        report.city = QStringLiteral("Own City");
        report.region = QStringLiteral("Own Region");
        report.country = QStringLiteral("Own Country");
        PersonalEditDialog dialog(style.get(), application, report, appPlace, ownPlace, false);
        dialog.show();
        dialog.setCurrentIndex(entry);
        if (!field.isEmpty())
            dialog.findChild<QLineEdit *>(field)->setText(text);
        press(dialog.pBtnOk);
        QCOMPARE(dialog.result, 0);
        QTEST(dialog.personalData().city, "city");
        const PersonalData &source = entry == 0 ? application : report;
        // The city has just been compared with the table, so it can decide for the other two:
        // country and region must be kept or dropped together with it.
        const bool kept = !dialog.personalData().city.isEmpty();
        QCOMPARE(dialog.personalData().country, kept ? source.country : QString());
        // The application's record has no region, so for entry 0 this expects an empty one and
        // would catch "Own Region" left over from the other entry.
        QCOMPARE(dialog.personalData().region, kept ? source.region : QString());
    }

    // A person with a zone keeps it: a typed date shows and takes that date's offset, until an
    // offset is chosen by hand.
    void aZonePersonsDateTakesItsOwnOffset()
    {
        PersonalData zoned = own;
        zoned.timeZone = QStringLiteral("America/New_York");
        zoned.autoDst = true;
        zoned.date = QDate(2030, 1, 15);
        zoned.time = QTime(9, 0);
        PersonalEditDialog dialog(style.get(), app, zoned, appPlace, ownPlace, false);
        dialog.show();
        dialog.setCurrentIndex(1);
        // New York is five hours behind UTC in January and four in July, so the same record has to
        // show two different offsets as its date changes.
        QCOMPARE(dialog.utc->pCBoxUtcMain->currentText(), QStringLiteral("UTC -5"));
        dialog.pDateEdit->setDate(QDate(2030, 7, 15));
        QCOMPARE(dialog.utc->pCBoxUtcMain->currentText(), QStringLiteral("UTC -4"));
        press(dialog.pBtnOk);
        const PersonalData stored = dialog.personalData();
        QVERIFY(!stored.useUtc);
        QCOMPARE(stored.timeZone, zoned.timeZone);
        // 9:00 at four hours behind UTC is 13:00 UTC; with January's offset it would be 14:00.
        QCOMPARE(stored.utcDateTime(), QDateTime(QDate(2030, 7, 15), QTime(13, 0), Qt::UTC));

        PersonalEditDialog chosen(style.get(), app, zoned, appPlace, ownPlace, false);
        chosen.show();
        chosen.setCurrentIndex(1);
        // The order matters: the offset is chosen first, and the date change after it is what
        // could bring the zone's -4 back. The box must go on showing -3.
        chosen.utc->setValue(-3.0f);
        chosen.pDateEdit->setDate(QDate(2030, 7, 15));
        QCOMPARE(chosen.utc->pCBoxUtcMain->currentText(), QStringLiteral("UTC -3"));
        press(chosen.pBtnOk);
        QVERIFY(chosen.personalData().useUtc);
        QCOMPARE(chosen.personalData().utcOffset(), -3.0f);
    }

    void theTimeIsWhatTheBoxShows_data()
    {
        QTest::addColumn<int>("hoursStepped");
        QTest::addColumn<QTime>("stored");
        // The expected times have to match to the millisecond. Untouched, the record keeps its 437
        // ms although the box does not show them; after one step the time is exactly 9:30:15.
        QTest::newRow("left as shown: the record's own time") << 0 << QTime(8, 30, 15, 437);
        QTest::newRow("changed: no hidden fraction") << 1 << QTime(9, 30, 15);
    }
    void theTimeIsWhatTheBoxShows()
    {
        QFETCH(int, hoursStepped);
        PersonalData withFraction = own;
        withFraction.time = QTime(8, 30, 15, 437);
        PersonalEditDialog dialog(style.get(), app, withFraction, appPlace, ownPlace, false);
        dialog.show();
        dialog.setCurrentIndex(1);
        // stepBy() acts on the current section, so without this line the step might change
        // something other than the hour. A step of 0 leaves the editor as it was.
        dialog.pTimeEdit->setCurrentSection(QDateTimeEdit::HourSection);
        dialog.pTimeEdit->stepBy(hoursStepped);
        press(dialog.pBtnOk);
        QTEST(dialog.personalData().time, "stored");
    }

    void theFractionOfAReadOnlyEntryIsTaken()
    {
        auto dialog = personForm();
        dialog->setCurrentIndex(0);
        // Index 1 of the fraction box is 0.25, added to the 2 hours of the application's person
        // although that entry is otherwise read-only.
        dialog->utc->pCBoxUtcExtra->setCurrentIndex(1);
        press(dialog->pBtnOk);
        QCOMPARE(dialog->personalData().utcOffset(), 2.25f);
    }

    void coordinatesAreCheckedBeforeOk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // The limits themselves are valid, 90 for latitude and 180 for longitude, and an empty
        // field is accepted too.
        QTest::newRow("latitude 90") << "pLEditLatitude" << "90" << true;
        QTest::newRow("latitude cleared") << "pLEditLatitude" << "" << true;
        QTest::newRow("latitude 90.5") << "pLEditLatitude" << "90.5" << false;
        QTest::newRow("latitude no number") << "pLEditLatitude" << "north" << false;
        // The direction is held by the side box, so the number is a magnitude and a minus sign is
        // refused.
        QTest::newRow("latitude below 0") << "pLEditLatitude" << "-5" << false;
        QTest::newRow("longitude 180") << "pLEditLongitude" << "180" << true;
        QTest::newRow("longitude 181") << "pLEditLongitude" << "181" << false;
        QTest::newRow("longitude nan") << "pLEditLongitude" << "nan" << false;
        QTest::newRow("location latitude 91") << "pLEditLatitudeLocation" << "91" << false;
        QTest::newRow("location longitude text") << "pLEditLongitudeLocation" << "12,5" << false;
    }
    void coordinatesAreCheckedBeforeOk()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        auto dialog = personForm();
        dialog->setCurrentIndex(1);
        dialog->findChild<QLineEdit *>(field)->setText(text);
        press(dialog->pBtnOk);
        // A refusal keeps the dialog open with its error label showing, so the user can correct
        // the field and press Ok again.
        QCOMPARE(dialog->result, accepted ? 0 : -1);
        QCOMPARE(dialog->isVisible(), !accepted);
        QCOMPARE(dialog->pLError->isVisible(), !accepted);
        // One bad field blocks everything: neither the person nor the location may be stored in
        // part.
        if (!accepted) {
            QVERIFY(dialog->personalData() == own);
            QVERIFY(dialog->localData() == ownPlace);
        }
    }
};

QTEST_MAIN(TestPersonalEditDialog)
#include "tst_personaleditdialog.moc"
