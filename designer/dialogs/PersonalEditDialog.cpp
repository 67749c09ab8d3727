#include "PersonalEditDialog.h"

#include "CStyleManager.h"
#include "DialogDefaultButton.h"
#include "RoomForChoices.h"
#include "StyleKind.h"
#include "UtcWidget.h"
#include "WheelToParent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

// One place's coordinate fields: the degrees as typed and north/south, west/east.
struct CoordinateFields
{
    QLineEdit *&latitude;
    QComboBox *&latitudeSide;
    QLineEdit *&longitude;
    QComboBox *&longitudeSide;

    void show(const PersonalData &record) const
    {
        latitude->setText(record.latitudeData);
        longitude->setText(record.longitudeData);
        latitudeSide->setCurrentIndex(record.latitudeSide != 0 ? 1 : 0);
        longitudeSide->setCurrentIndex(record.longitudeSide != 0 ? 1 : 0);
    }

    void take(PersonalData &record) const
    {
        record.latitudeData = latitude->text();
        record.longitudeData = longitude->text();
        record.latitudeSide = latitudeSide->currentIndex();
        record.longitudeSide = longitudeSide->currentIndex();
    }
};

namespace {

// The time for what the box shows (whole seconds): the record's own, with its fraction of a
// second, when the box still shows it, else the typed time without any hidden fraction.
QTime typedTime(const QTime &typed, const QTime &shown)
{
    const QTime whole(typed.hour(), typed.minute(), typed.second());
    if (shown.isValid() && QTime(shown.hour(), shown.minute(), shown.second()) == whole)
        return shown;
    return whole;
}

// The form has no place names: once other coordinates are typed, the names of the place shown
// before name another place, and the record keeps none (the page then prints the coordinates).
void forgetPlaceNamesOfOtherCoordinates(PersonalData &target, const PersonalData &shown)
{
    if (target.latitudeData == shown.latitudeData && target.longitudeData == shown.longitudeData
        && target.latitudeSide == shown.latitudeSide && target.longitudeSide == shown.longitudeSide)
        return;
    target.country.clear();
    target.region.clear();
    target.city.clear();
    target.indexCountry = 0;
    target.indexRegion = 0;
    target.indexCity = 0;
}

// Whether the record's offset comes from its zone: then every date takes its own offset.
bool followsZone(const PersonalData &record)
{
    return !record.useUtc && record.autoDst && !record.timeZone.isEmpty();
}

// The offset stored for what the boxes show: the record's own when the user left the boxes as
// they were shown, else the boxes' one, which is then the record's typed offset. A record that
// follows a zone and whose boxes were left alone keeps the zone, so that its (perhaps changed)
// date is read at that date's offset, never at the one shown for another date.
void takeOffset(PersonalData &target, const PersonalData &shown, float boxesShown, const UtcWidget *boxes)
{
    const bool edited = boxes->value() != boxesShown;
    if (!edited && followsZone(shown)) {
        target.timeZone = shown.timeZone;
        target.autoDst = true;
        target.useUtc = false;
        target.utc = shown.utc;
        return;
    }
    const float offset = edited ? boxes->value() : shown.utcOffset();
    target.utc = offset;
    if (edited || target.utcOffset() != offset)
        target.useUtc = true;
}
} // namespace

PersonalEditDialog::PersonalEditDialog(CStyleManager *style, const PersonalData &appPerson,
                                       const PersonalData &ownPerson, const PersonalData &appLocation,
                                       const PersonalData &ownLocation, bool useBirthLocation, QWidget *parent)
    : QDialog(parent), style(style), firstRecord(appPerson), editedRecord(ownPerson), firstLocation(appLocation),
      editedLocation(ownLocation), partnerMode(false), useBirthLocation(useBirthLocation)
{
    setupUi(this);
    setWindowTitle(tr("Personal Settings"));
    names << firstRecord.name << tr("New data");
    initialise();
}

PersonalEditDialog::PersonalEditDialog(CStyleManager *style, const QList<PersonalData> &appPartners,
                                       const PersonalData &ownPartner, QWidget *parent)
    : QDialog(parent), style(style), partners(appPartners), editedRecord(ownPartner), partnerMode(true)
{
    setupUi(this);
    setWindowTitle(tr("Partner Settings"));
    if (!partners.isEmpty())
        firstRecord = partners.first();
    for (const PersonalData &partner : qAsConst(partners))
        names << partner.name;
    names << tr("New data");
    initialise();
}

CoordinateFields PersonalEditDialog::birthPlace()
{
    return {pLEditLatitude, pCBoxLatitude, pLEditLongitude, pCBoxLongitude};
}

CoordinateFields PersonalEditDialog::currentPlace()
{
    return {pLEditLatitudeLocation, pCBoxLatitudeLocation, pLEditLongitudeLocation, pCBoxLongitudeLocation};
}

void PersonalEditDialog::initialise()
{
    // The hour boxes of the two offset editors are named as the form's other fields.
    utc->pCBoxUtcMain->setObjectName(QStringLiteral("pCBoxUtc"));
    utcLocation->pCBoxUtcMain->setObjectName(QStringLiteral("pCBoxUtcLocation"));
    utcLocation->pCBoxUtcExtra->setObjectName(QStringLiteral("pCBoxUtcExtraLocation"));
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    pCBoxPersData->addItems(names);
    pDateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    pTimeEdit->setDisplayFormat(QStringLiteral("hh:mm:ss"));

    style->applyStyleSheet(this, StyleDialog);
    for (const char *name : {"pLPersData", "pLName", "pLDate", "pLTime", "pLDateTrafaret", "pLTimeTrafaret",
                             "pLLatitude", "pLLongitude", "pLLatitude_2", "pLLongitude_2"})
        style->applyStyleSheet(findChild<QLabel *>(QLatin1String(name)), StyleLabel);
    for (QWidget *edit : std::initializer_list<QWidget *>{pLEditName, pDateEdit, pTimeEdit, pLEditLatitude,
                                                          pLEditLongitude, pLEditLatitudeLocation,
                                                          pLEditLongitudeLocation})
        style->applyStyleSheet(edit, StyleEdit);
    for (QComboBox *box : {pCBoxPersData, utc->pCBoxUtcMain, utcLocation->pCBoxUtcMain, pCBoxLatitude,
                           pCBoxLongitude, pCBoxLatitudeLocation, pCBoxLongitudeLocation})
        style->applyStyleSheet(box, StyleComboBox);
    for (QComboBox *side : {pCBoxLatitude, pCBoxLongitude, pCBoxLatitudeLocation, pCBoxLongitudeLocation})
        keepRoomForChoices(side);
    for (QPushButton *button : {pBtnOk, pBtnCancel})
        style->applyStyleSheet(button, StyleButton);
    style->applyStyleSheet(pChBoxUseLocation, StyleCheckBox);

    pFrameLocationData->setVisible(!partnerMode);
    connect(pCBoxPersData, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PersonalEditDialog::changedPersData);
    connect(pBtnOk, &QPushButton::clicked, this, &PersonalEditDialog::clickBtnOk);
    connect(pDateEdit, &QDateEdit::dateChanged, this, &PersonalEditDialog::followZone);
    connect(pTimeEdit, &QTimeEdit::timeChanged, this, &PersonalEditDialog::followZone);
    connect(pBtnCancel, &QPushButton::clicked, this, &QDialog::close);
    setDefaultButton(pBtnOk);
    WheelToParent::guardBoxes(this);
    connect(pChBoxUseLocation, &QCheckBox::clicked, this, &PersonalEditDialog::useLocation);

    pChBoxUseLocation->setChecked(useBirthLocation);
    useLocation();
    changedPersData(0);
}

void PersonalEditDialog::setCurrentIndex(int index)
{
    if (index < 0 || index >= names.size())
        index = 0;
    pCBoxPersData->setCurrentIndex(index);
}

int PersonalEditDialog::currentIndex() const
{
    return pCBoxPersData->currentIndex();
}

PersonalData PersonalEditDialog::localData() const
{
    return pChBoxUseLocation->isChecked() ? editedRecord : editedLocation;
}

void PersonalEditDialog::showRecord(const PersonalData &record)
{
    shownRecord = record;
    pLEditName->setText(record.name);
    pDateEdit->setDate(record.date);
    pTimeEdit->setTime(record.time);
    utc->setValue(record.utcOffset());
    boxesOffset = utc->value();
    birthPlace().show(record);
}

void PersonalEditDialog::followZone()
{
    // An offset the user chose by hand stays as chosen.
    if (!followsZone(shownRecord) || utc->value() != boxesOffset)
        return;
    PersonalData typed = shownRecord;
    typed.date = pDateEdit->date();
    typed.time = pTimeEdit->time();
    utc->setValue(typed.utcOffset());
    boxesOffset = utc->value();
}

void PersonalEditDialog::showLocation(const PersonalData &record)
{
    shownLocation = record;
    utcLocation->setValue(record.utcOffset());
    boxesLocationOffset = utcLocation->value();
    currentPlace().show(record);
}

void PersonalEditDialog::setEditable(bool editable)
{
    // The fraction box stays usable on every entry.
    for (QWidget *widget : std::initializer_list<QWidget *>{pLEditName, pDateEdit, pTimeEdit, utc->pCBoxUtcMain,
                                                            pLEditLatitude, pLEditLongitude, pCBoxLatitude,
                                                            pCBoxLongitude})
        widget->setEnabled(editable);
}

void PersonalEditDialog::changedPersData(int)
{
    const int entry = pCBoxPersData->currentIndex();
    pLError->hide();
    if (entry == ownEntry()) {
        showRecord(editedRecord);
        if (!partnerMode)
            showLocation(editedLocation);
        setEditable(true);
    } else if (entry == 0) {
        showRecord(firstRecord);
        if (!partnerMode)
            showLocation(firstLocation);
        setEditable(false);
    } else {
        showRecord(partners.value(entry));
        setEditable(false);
    }
}

void PersonalEditDialog::useLocation()
{
    pFrameData->setEnabled(!pChBoxUseLocation->isChecked());
}

bool PersonalEditDialog::coordinatesAreValid()
{
    QString reason;
    // The side boxes say north or south, west or east: the degrees are never below 0.
    auto check = [&reason](const QLineEdit *field, bool latitude) {
        const QString text = field->text();
        if (!reason.isEmpty())
            return;
        if (latitude && (!PersonalData::isLatitudeText(text) || text.toDouble() < 0.0))
            reason = tr("The latitude must be a number of degrees from 0 to 90.");
        else if (!latitude && (!PersonalData::isLongitudeText(text) || text.toDouble() < 0.0))
            reason = tr("The longitude must be a number of degrees from 0 to 180.");
    };
    check(pLEditLatitude, true);
    check(pLEditLongitude, false);
    if (!partnerMode && !pChBoxUseLocation->isChecked()) {
        check(pLEditLatitudeLocation, true);
        check(pLEditLongitudeLocation, false);
    }
    pLError->setText(reason);
    pLError->setVisible(!reason.isEmpty());
    return reason.isEmpty();
}

void PersonalEditDialog::clickBtnOk()
{
    if (!coordinatesAreValid())
        return;
    // The record is the shown one as the fields now have it: a read-only entry's own place and
    // zone come with it, and nothing of the record shown before survives into another.
    editedRecord = shownRecord;
    editedRecord.name = pLEditName->text();
    editedRecord.date = pDateEdit->date();
    editedRecord.time = typedTime(pTimeEdit->time(), shownRecord.time);
    birthPlace().take(editedRecord);
    forgetPlaceNamesOfOtherCoordinates(editedRecord, shownRecord);
    takeOffset(editedRecord, shownRecord, boxesOffset, utc);
    if (!partnerMode) {
        editedLocation = shownLocation;
        currentPlace().take(editedLocation);
        forgetPlaceNamesOfOtherCoordinates(editedLocation, shownLocation);
        takeOffset(editedLocation, shownLocation, boxesLocationOffset, utcLocation);
    }
    result = 0;
    close();
}
