#pragma once

#include "PersonalData.h"
#include "ui_PersonalEditDialog.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class CStyleManager;
struct CoordinateFields;

// The report's own person (with its current location) or partner. The person list offers the
// application's person, or its partners, and "New data", the report's own record, which alone
// is editable; with no partner at all "New data" is the only entry. Works on copies: "Ok" checks
// the coordinates, copies the shown fields into the report's records and sets `result` to 0;
// "Cancel" or closing leaves `result` at -1, and the caller then stores nothing, the chosen
// entry included. Made for one modal run by the global property grid, without a parent; the
// style object is borrowed. GUI thread only.
class PersonalEditDialog : public QDialog, public Ui::Dialog
{
    Q_OBJECT
public:
    // The person form, "Personal Settings".
    PersonalEditDialog(CStyleManager *style, const PersonalData &appPerson, const PersonalData &ownPerson,
                       const PersonalData &appLocation, const PersonalData &ownLocation, bool useBirthLocation,
                       QWidget *parent = nullptr);
    // The partner form, "Partner Settings".
    PersonalEditDialog(CStyleManager *style, const QList<PersonalData> &appPartners, const PersonalData &ownPartner,
                       QWidget *parent = nullptr);

    // An entry outside the list selects entry 0.
    void setCurrentIndex(int index);
    int currentIndex() const;
    PersonalData personalData() const { return editedRecord; }
    PersonalData localData() const;

    int result = -1;

public slots:
    void clickBtnOk();
    void changedPersData(int);
    void useLocation();
    // The offset boxes of a record that follows a zone show the zone's offset at the typed date
    // and time, until the user picks an offset of their own.
    void followZone();

private:
    // The fields of the birth place and of the current place.
    CoordinateFields birthPlace();
    CoordinateFields currentPlace();
    void initialise();
    void showRecord(const PersonalData &record);
    void showLocation(const PersonalData &record);
    void setEditable(bool editable);
    // The entry that stands for the report's own record.
    int ownEntry() const { return names.size() - 1; }
    // False, with the reason shown, when a coordinate text is no place on Earth.
    bool coordinatesAreValid();

    CStyleManager *style;
    PersonalData firstRecord;
    QList<PersonalData> partners;
    PersonalData editedRecord;
    PersonalData firstLocation;
    PersonalData editedLocation;
    QStringList names;
    bool partnerMode;
    bool useBirthLocation = false;
    // What is shown, and the offset its boxes showed before the user touched them: an offset
    // left alone is taken exactly as the record has it, not rounded to a quarter hour.
    PersonalData shownRecord;
    PersonalData shownLocation;
    float boxesOffset = 0.0f;
    float boxesLocationOffset = 0.0f;
};
