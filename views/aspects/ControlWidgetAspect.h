#pragma once

#include "PersonalData.h"
#include "TypeUpdate.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class Mediator;
class QSettings;

// The aspects page's choices (QML type "ControlWidgetAspect" 1.0): the period table's type, data
// source, search step and range, the moment the aspect grid shows and the indicator line over
// the table that marks that moment. It keeps them in the settings store and computes nothing.
//
// The indicator's position counts wall-clock days from the range's first midnight, so it and
// the grid's moment agree across a change of summer time; each of the two, when written, sets
// the other without being written back. A date text that does not read changes nothing: the
// property's signal is sent again so that the page shows the value that stays. GUI thread only.
class ControlWidgetAspect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int typeTable READ typeTable WRITE setTypeTable NOTIFY typeTableChanged)
    Q_PROPERTY(int typeData READ typeData WRITE setTypeData NOTIFY typeDataChanded)
    Q_PROPERTY(int stepIndex READ stepIndex WRITE setStepIndex NOTIFY stepIndexChanged)
    Q_PROPERTY(QStringList modelStep READ modelStep CONSTANT)
    Q_PROPERTY(int step READ step CONSTANT)
    Q_PROPERTY(QString dateStart READ dateStartText WRITE setDateStartText NOTIFY dateStartChanged)
    Q_PROPERTY(QString dateEnd READ dateEndText WRITE setDateEndText NOTIFY dateEndChanged)
    Q_PROPERTY(QString dateAspectGrid READ dateAspectGridText WRITE setDateAspectGridText NOTIFY dateAspectGridChanged)
    Q_PROPERTY(bool isInformationDisplay READ isInformationDisplay WRITE setIsInformationDisplay)
    Q_PROPERTY(float positionIndicatorDate READ positionIndicatorDate WRITE setPositionIndicatorDate NOTIFY positionIndicatorDateChanged)

public:
    // The longest range, in days from the first day to the last.
    static constexpr int longestRange = 31;

    explicit ControlWidgetAspect(QObject *parent = nullptr);
    ~ControlWidgetAspect() override;

    static void registerQmlType();

    int typeTable() const { return m_typeTable; }
    void setTypeTable(int value);
    int typeData() const { return m_typeData; }
    void setTypeData(int value);
    int stepIndex() const { return m_stepIndex; }
    // Clamped to the steps offered.
    void setStepIndex(int value);
    QStringList modelStep() const;
    // The search step in minutes.
    int step() const { return steps.at(m_stepIndex); }

    QString dateStartText() const;
    void setDateStartText(const QString &text);
    QString dateEndText() const;
    void setDateEndText(const QString &text);
    QDate dateStart() const { return m_dateStart; }
    QDate dateEnd() const { return m_dateEnd; }
    QString dateAspectGridText() const;
    void setDateAspectGridText(const QString &text);
    // The wall-clock moment the grid shows (its time spec carries no meaning).
    QDateTime dateAspectGrid() const { return m_dateAspectGrid; }

    // The range check: a range longer than longestRange days, or one that ends before it starts,
    // gets the end longestRange days after the start, and true is returned.
    bool isInformationDisplay();
    void setIsInformationDisplay(bool value);

    float positionIndicatorDate() const { return m_positionIndicatorDate; }
    void setPositionIndicatorDate(float value);

    // Whether a typed day (an end of the range) or moment (the grid's) reads in the date order
    // set: what does not is kept in its field, marked, and not used.
    Q_INVOKABLE bool isReadableDate(const QString &text) const;
    Q_INVOKABLE bool isReadableMoment(const QString &text) const;

    // The partner's data are chosen and no partner is enabled.
    Q_INVOKABLE bool isPartnerMissing() const { return m_typeData == 1 && !partnerEnabled; }

    // Days from the start day's midnight to the moment, by the clock.
    static float dayPosition(const QDate &start, const QDateTime &moment);
    // The moment of a day position: the start day plus whole days, at the time of day of the rest
    // rounded to the second.
    static QDateTime momentAt(const QDate &start, float position);

public slots:
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);

signals:
    void typeTableChanged();
    void typeDataChanded();
    void stepIndexChanged();
    void dateStartChanged();
    void dateEndChanged();
    void dateAspectGridChanged();
    void positionIndicatorDateChanged();
    void updateScene();

private:
    // Stores and saves a moment and moves the indicator to it.
    void applyDateAspectGrid(const QDateTime &moment);
    // Places the indicator at the grid's moment.
    void placeIndicator();
    void setDateEnd(const QDate &date);

    std::unique_ptr<QSettings> settings;
    Mediator *mediator;
    int m_typeTable = 1;
    int m_typeData = 0;
    int m_stepIndex = 2;
    QDate m_dateStart;
    QDate m_dateEnd;
    QDateTime m_dateAspectGrid;
    float m_positionIndicatorDate = 0;
    // Until the first broadcast says otherwise, a partner is assumed.
    bool partnerEnabled = true;
    const QList<int> steps{1, 5, 15, 30, 60};
};
