#include "PersonalEditDialog.h"

#include "CStyleManager.h"
#include "StyleKind.h"
#include "UtcWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
QLabel *label(const QString &text, const char *name, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

template<typename Widget>
Widget *named(const char *name, QWidget *parent)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QComboBox *sideBox(const char *name, const QString &first, const QString &second, QWidget *parent)
{
    auto *box = named<QComboBox>(name, parent);
    box->addItems({first, second});
    return box;
}

} // namespace

// One place's coordinate fields: the degrees as typed and north/south, west/east.
struct CoordinateFields
{
    QLineEdit *&latitude;
    QComboBox *&latitudeSide;
    QLineEdit *&longitude;
    QComboBox *&longitudeSide;

    // Two rows (caption, field, side box) from row 0 of the grid; the widgets get the object
    // names the style sheet and the tests look them up by.
    void build(QGridLayout *grid, QWidget *parent, const char *fieldSuffix, const char *captionSuffix)
    {
        const auto field = [fieldSuffix](const char *base) { return QByteArray(base).append(fieldSuffix); };
        const auto caption = [captionSuffix](const char *base) { return QByteArray(base).append(captionSuffix); };
        grid->addWidget(label(PersonalEditDialog::tr("Latitude:"), caption("pLLatitude").constData(), parent), 0, 0);
        latitude = named<QLineEdit>(field("pLEditLatitude").constData(), parent);
        grid->addWidget(latitude, 0, 1);
        latitudeSide = sideBox(field("pCBoxLatitude").constData(), PersonalEditDialog::tr("North"),
                               PersonalEditDialog::tr("South"), parent);
        grid->addWidget(latitudeSide, 0, 2);
        grid->addWidget(label(PersonalEditDialog::tr("Longitude:"), caption("pLLongitude").constData(), parent), 1, 0);
        longitude = named<QLineEdit>(field("pLEditLongitude").constData(), parent);
        grid->addWidget(longitude, 1, 1);
        longitudeSide = sideBox(field("pCBoxLongitude").constData(), PersonalEditDialog::tr("West"),
                                PersonalEditDialog::tr("East"), parent);
        grid->addWidget(longitudeSide, 1, 2);
    }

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

// The offset stored for what the boxes show: the record's own when the user left the boxes as
// they were shown, else the boxes' one, which is then the record's typed offset.
void takeOffset(PersonalData &target, const PersonalData &shown, float boxesShown, const UtcWidget *boxes)
{
    const bool edited = boxes->value() != boxesShown;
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
    setupForm();
    setWindowTitle(tr("Personal Settings"));
    names << firstRecord.name << tr("New data");
    initialise();
}

PersonalEditDialog::PersonalEditDialog(CStyleManager *style, const QList<PersonalData> &appPartners,
                                       const PersonalData &ownPartner, QWidget *parent)
    : QDialog(parent), style(style), partners(appPartners), editedRecord(ownPartner), partnerMode(true)
{
    setupForm();
    setWindowTitle(tr("Partner Settings"));
    if (!partners.isEmpty())
        firstRecord = partners.first();
    for (const PersonalData &partner : qAsConst(partners))
        names << partner.name;
    names << tr("New data");
    initialise();
}

void PersonalEditDialog::setupForm()
{
    setObjectName(QStringLiteral("Dialog"));
    resize(556, 632);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_6"));

    grid->addWidget(label(tr("Personal data:"), "pLPersData", this), 0, 0);
    pCBoxPersData = named<QComboBox>("pCBoxPersData", this);
    grid->addWidget(pCBoxPersData, 0, 1, 1, 2);
    for (int row : {1, 3, 5})
        grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed), row, 2);

    grid->addWidget(label(tr("Name:"), "pLName", this), 2, 0);
    pLEditName = named<QLineEdit>("pLEditName", this);
    grid->addWidget(pLEditName, 2, 1, 1, 2);

    auto *moment = new QGridLayout;
    moment->setObjectName(QStringLiteral("gridLayout"));
    moment->addWidget(label(tr("Date:"), "pLDate", this), 0, 0);
    pDateEdit = named<QDateEdit>("pDateEdit", this);
    moment->addWidget(pDateEdit, 0, 1);
    moment->addWidget(label(tr("dd.mm.yyyy"), "pLDateTrafaret", this), 0, 2);
    moment->addWidget(label(tr("Time:"), "pLTime", this), 1, 0);
    pTimeEdit = named<QTimeEdit>("pTimeEdit", this);
    moment->addWidget(pTimeEdit, 1, 1);
    moment->addWidget(label(tr("hh:mm[:ss]"), "pLTimeTrafaret", this), 1, 2);
    grid->addLayout(moment, 4, 0, 1, 3);

    auto *place = new QGridLayout;
    place->setObjectName(QStringLiteral("gridLayout_2"));
    birthPlace().build(place, this, "", "");
    grid->addLayout(place, 6, 0, 1, 3);

    grid->addWidget(label(tr("UTC:"), "label", this), 7, 0);
    utc = named<UtcWidget>("utc", this);
    utc->pCBoxUtcMain->setObjectName(QStringLiteral("pCBoxUtc"));
    grid->addWidget(utc, 7, 1, 1, 2);

    auto *line = named<QFrame>("line", this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 8, 0, 1, 3);

    pFrameLocationData = named<QFrame>("pFrameLocationData", this);
    pFrameLocationData->setFrameShape(QFrame::StyledPanel);
    pFrameLocationData->setFrameShadow(QFrame::Raised);
    auto *locationColumn = new QVBoxLayout(pFrameLocationData);
    auto *titleRow = new QHBoxLayout;
    titleRow->addStretch();
    titleRow->addWidget(label(tr("Current Location"), "label_2", pFrameLocationData));
    titleRow->addStretch();
    locationColumn->addLayout(titleRow);
    pChBoxUseLocation = named<QCheckBox>("pChBoxUseLocation", pFrameLocationData);
    pChBoxUseLocation->setText(tr("Use my birth location as current"));
    locationColumn->addWidget(pChBoxUseLocation);
    pFrameData = named<QFrame>("pFrameData", pFrameLocationData);
    pFrameData->setFrameShape(QFrame::StyledPanel);
    pFrameData->setFrameShadow(QFrame::Raised);
    auto *locationGrid = new QGridLayout(pFrameData);
    currentPlace().build(locationGrid, pFrameData, "Location", "_2");
    locationGrid->addWidget(label(tr("UTC:"), "label_4", pFrameData), 2, 0);
    utcLocation = named<UtcWidget>("utcLocation", pFrameData);
    utcLocation->pCBoxUtcMain->setObjectName(QStringLiteral("pCBoxUtcLocation"));
    utcLocation->pCBoxUtcExtra->setObjectName(QStringLiteral("pCBoxUtcExtraLocation"));
    locationGrid->addWidget(utcLocation, 2, 1, 1, 2);
    locationColumn->addWidget(pFrameData);
    grid->addWidget(pFrameLocationData, 9, 0, 1, 3);

    pLError = named<QLabel>("pLError", this);
    pLError->setWordWrap(true);
    pLError->hide();
    grid->addWidget(pLError, 10, 0, 1, 3);
    grid->addItem(new QSpacerItem(20, 174, QSizePolicy::Minimum, QSizePolicy::Expanding), 11, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("pHLayoutBtn"));
    buttons->setSpacing(6);
    buttons->addStretch();
    pBtnOk = named<QPushButton>("pBtnOk", this);
    pBtnOk->setText(tr("Ok"));
    pBtnCancel = named<QPushButton>("pBtnCancel", this);
    pBtnCancel->setText(tr("Cancel"));
    for (QPushButton *button : {pBtnOk, pBtnCancel}) {
        button->setMinimumHeight(25);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 12, 0, 1, 3);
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
    for (QPushButton *button : {pBtnOk, pBtnCancel})
        style->applyStyleSheet(button, StyleButton);
    style->applyStyleSheet(pChBoxUseLocation, StyleCheckBox);

    pFrameLocationData->setVisible(!partnerMode);
    connect(pCBoxPersData, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PersonalEditDialog::changedPersData);
    connect(pBtnOk, &QPushButton::clicked, this, &PersonalEditDialog::clickBtnOk);
    connect(pBtnCancel, &QPushButton::clicked, this, &QDialog::close);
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
    editedRecord.name = pLEditName->text();
    editedRecord.date = pDateEdit->date();
    editedRecord.time = typedTime(pTimeEdit->time(), shownRecord.time);
    birthPlace().take(editedRecord);
    takeOffset(editedRecord, shownRecord, boxesOffset, utc);
    if (!partnerMode) {
        currentPlace().take(editedLocation);
        takeOffset(editedLocation, shownLocation, boxesLocationOffset, utcLocation);
    }
    result = 0;
    close();
}
