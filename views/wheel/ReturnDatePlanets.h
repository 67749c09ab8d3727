#pragma once

#include "PersonalData.h"
#include "TypeUpdate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

class CalculateReturnDatePlanets;
class Mediator;
class ThreadCreate;

// The planetary-return navigator of the wheel page (QML type "ReturnDatePlanets" 1.0): the
// previous, current and next return of the chosen body to its birth position, stepped through
// with moveToPrevDate/moveToNextDate followed by calculate(). The report designer's return
// dialog asks it for the returns around a date (setData, setCalculateDate, calculate).
// Its worker keeps one thread, started at the first search, for the life of this object. GUI
// thread only.
class ReturnDatePlanets : public QObject
{
    Q_OBJECT
    // Read anew on every explicit read, with the colour set in use then.
    Q_PROPERTY(QVariantList modelReturnPlanets READ modelReturnPlanets CONSTANT)
    Q_PROPERTY(QString prevReturnDate READ prevReturnDate NOTIFY returnDatesChanged)
    Q_PROPERTY(QString currentReturnDate READ currentReturnDate NOTIFY returnDatesChanged)
    Q_PROPERTY(QString nextReturnDate READ nextReturnDate NOTIFY returnDatesChanged)
    Q_PROPERTY(int indexReturnPlanet READ indexReturnPlanet WRITE setIndexReturnPlanet)

public:
    explicit ReturnDatePlanets(QObject *parent = nullptr);
    // Waits for a search in progress; its result reaches nobody.
    ~ReturnDatePlanets() override;

    static void registerQmlType();

    // The bodies whose returns can be searched, in display order: Sun to Pluto (ids 0-9).
    static QList<int> returnPlanets();

    // One map per return planet: "letter" its glyph, "color" its colour as "#rrggbb".
    QVariantList modelReturnPlanets() const;
    // Empty when there is no such return.
    QString prevReturnDate() const;
    QString currentReturnDate() const;
    QString nextReturnDate() const;
    // The moments of the last result, at the present place's offset of their own date; invalid
    // where there is none.
    QDateTime prevReturnDateTime() const { return prevReturn; }
    QDateTime currentReturnDateTime() const { return currentReturn; }
    QDateTime nextReturnDateTime() const { return nextReturn; }

    // An index into returnPlanets(); a value outside it is taken as the nearest end. Starts at
    // the wheel page's stored choice.
    int indexReturnPlanet() const { return m_indexReturnPlanet; }
    void setIndexReturnPlanet(int index);

    // For a report: the records to search with, and the moment whose return comes next. From
    // then on the main window's data updates are ignored.
    void setData(const PersonalData &personal, const PersonalData &local, const PersonalData &partner,
                 const QDateTime &date);
    // The calculations until the next result find the returns around date, the current one being
    // the first after it.
    void setCalculateDate(const QDateTime &date);

    // The current return becomes the previous or the next one of the last result; nothing
    // moves when there is none.
    Q_INVOKABLE void moveToPrevDate();
    Q_INVOKABLE void moveToNextDate();
    // Searches for the returns at the target with the inputs given so far.
    Q_INVOKABLE void calculate();

signals:
    void returnDatesChanged();
    void startCalculate();
    void stopCalculate();

public slots:
    // The person's and the local data of the wheel page; the target is kept.
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);
    void result(QDateTime prevDate, QDateTime currentDate, QDateTime nextDate, quint64 request);

private:
    void keepRecords(const PersonalData &personal, const PersonalData &local, const PersonalData &partner);

    Mediator *mediator;
    // Made at the first search, then kept.
    ThreadCreate *thread = nullptr;
    CalculateReturnDatePlanets *worker = nullptr;
    QDateTime prevReturn;
    QDateTime currentReturn;
    QDateTime nextReturn;
    QDateTime target;
    int m_indexReturnPlanet = 0;
    int planetId = 0;
    // Handed to the worker with every request until a result comes.
    QDateTime explicitDate;
    // The records of the next search, handed to the worker with it: the live clock broadcasts
    // every second, and a record handed at each broadcast would wake the worker's thread for a
    // search that mostly never comes.
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    // The newest request; the results of earlier ones are dropped.
    quint64 pendingRequest = 0;
};
