#pragma once

#include "PersonalData.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class RecentData;

// The user's data: the current person, the local data (the present place; the Mediator sets
// its moment), the partners (at least three; the active one is the last enabled) and whether the
// present place is the birth place. Kept in "userData.ast" in the data folder, saved on every
// commit and on destruction; every saved state is recorded in the recent data.
// QML context property "cPersData". GUI thread only.
class ControlPersonalData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString date READ date NOTIFY dateChanged)
    Q_PROPERTY(QString dateDisplay READ dateDisplay NOTIFY dateDisplayChanged)
    Q_PROPERTY(int activePartner READ activePartner)
    Q_PROPERTY(bool usePersonalData READ usePersonalData WRITE setUsePersonalData NOTIFY usePersonalDataChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    static constexpr int minimumPartners = 3;

    explicit ControlPersonalData(QObject *parent = nullptr);
    ~ControlPersonalData() override;

    QString name() const { return personal.name; }
    // The birth date in the numeric format of the user's date order.
    QString date() const;
    // The birth date with the month's short name ("29 Feb 1984", "Feb 29, 1984").
    QString dateDisplay() const;
    // Index of the last enabled partner, -1 when none is enabled.
    int activePartner() const;
    bool usePersonalData() const { return usePersonal; }
    // Switching it off brings back the local data kept in the file.
    void setUsePersonalData(bool value);
    // What the user should be told about the files: a damaged file kept aside, a refused
    // import, a failed save. Empty when there is nothing to say; the window shows it once and
    // calls clearNotice().
    QString notice() const { return noticeText; }

    // Copies for the Mediator.
    PersonalData personalData() const { return personal; }
    PersonalData localDataRecord() const { return local; }
    // The active partner, or a default record when none is enabled.
    PersonalData activePartnerData() const;
    QList<PersonalData> partners() const { return partnerList; }

    // importData() after the file dialog. A file that is not a readable person file is refused
    // (a notice says so) and nothing changes. Returns whether the file was taken over.
    bool importFrom(const QString &path);
    // exportData() after its save and the file dialog: writes the person and the partners as a
    // person file, replacing any file of that name; ".ast" is appended when the name lacks it.
    bool exportTo(const QString &path) const;

    Q_INVOKABLE QVariantMap persData() const { return personal.toVariantMap(); }
    // The setters take a form's map of a record handed out by the getters: only the fields that
    // differ from it are read (PersonalData::editedFrom), so a record nobody edited stays as it is.
    Q_INVOKABLE void setPersData(QVariant v);
    // The local data as the file keeps them, not the ones being edited.
    Q_INVOKABLE QVariantMap localData() const { return storedLocal.toVariantMap(); }
    Q_INVOKABLE void setLocalData(QVariant v);
    Q_INVOKABLE QVariantList partnersData() const;
    // Ids outside the partner list are ignored.
    Q_INVOKABLE void setPartnersData(QVariant v, int id);
    // Replaces the whole partner list (kept at three or more partners).
    Q_INVOKABLE void setPartnerList(QVariantList list);
    // Commits an edit: saves, then announces the change.
    Q_INVOKABLE void updateData();
    Q_INVOKABLE void importData();
    // False when the chosen file could not be written; true when written or cancelled.
    Q_INVOKABLE bool exportData();
    Q_INVOKABLE QVariantList recentDatas() const;
    // Recent entry id for a data page to show: "persData" (the person), "localData" and
    // "partnersData" (a list), in the forms of persData(), localData() and partnersData(). Nothing
    // of it is taken over until the page commits it; empty for an id outside the list.
    Q_INVOKABLE QVariantMap recentEntry(int id) const;
    Q_INVOKABLE void clearRecentDatas();
    Q_INVOKABLE void clearNotice();

signals:
    void nameChanged();
    void dateChanged();
    // The data changed; the Mediator re-reads everything.
    void changedCurrentData();
    void dateDisplayChanged();
    void usePersonalDataChanged();
    void noticeChanged();

private:
    void loadData();
    bool saveData();
    bool writeUserData() const;
    // Whether the data are as they were last loaded or saved, offsets included, the present
    // place's moment left aside.
    bool unchangedSinceSaved() const;
    void keepAsSaved();
    void takePersonAsLocal();
    void announce();
    void addNotice(const QString &text);

    QString userDataPath;
    std::unique_ptr<RecentData> recent;
    PersonalData personal;
    PersonalData local;
    // The local record of the file: written on every save, also while the birth place is used,
    // so that switching that off brings back the place the user had.
    PersonalData storedLocal;
    bool usePersonal = false;
    QList<PersonalData> partnerList;
    // False when a damaged user-data file could not be moved aside: it is then never overwritten.
    bool userFileWritable = true;
    QString noticeText;
    // The data as last loaded or saved: an Ok that leaves them so writes nothing.
    struct SavedState
    {
        PersonalData personal;
        PersonalData local;
        QList<PersonalData> partners;
        bool usePersonal = false;
    };
    SavedState saved;
};
