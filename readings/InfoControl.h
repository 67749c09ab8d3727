#pragma once

#include "AspectPeriod.h"
#include "InfoUsers.h"
#include "LayoutSetting.h"
#include "PersonalData.h"
#include "Planet.h"
#include "TypeUpdate.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class AppSettings;
class LayoutListReader;
class Mediator;
class ParserInfoText;

// The controller of the readings page and the one entry point to the reading texts. It keeps
// the records the Mediator broadcasts, runs the info worker and the aspect-period worker when
// the page asks, has ParserInfoText make the three readings, publishes them, keeps the choices
// of report type, forecast period and layout, and saves a reading as PDF or HTML. Only the
// newest request of each worker counts: an older result that arrives late is dropped. The
// layouts are read off the GUI thread (LayoutListReader): until they are in, the list holds the
// built-in layout alone and no reading is made, so none is ever made with a layout other than
// the chosen one.
// One shared object (instance()/release()); the QML singleton "InfoControl" 1.0. GUI thread.
class InfoControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString infoKelmarith READ infoKelmarith NOTIFY infoKelmarithChanged)
    Q_PROPERTY(QString infoForecast READ infoForecast NOTIFY infoForecastChanged)
    Q_PROPERTY(QString infoSynastry READ infoSynastry NOTIFY infoSynastryChanged)
    Q_PROPERTY(QStringList listAstrologer READ listAstrologer NOTIFY listAstrologerChanged)
    Q_PROPERTY(int indexAstrologer READ indexAstrologer WRITE setIndexAstrologer NOTIFY indexAstrologerChanged)
    Q_PROPERTY(QStringList listTypeReport READ listTypeReport CONSTANT)
    Q_PROPERTY(int indexTypeReport READ indexTypeReport WRITE setIndexTypeReport NOTIFY indexTypeReportChanged)
    Q_PROPERTY(QStringList listForecastPeriod READ listForecastPeriod CONSTANT)
    Q_PROPERTY(int indexForecastPeriod READ indexForecastPeriod WRITE setIndexForecastPeriod NOTIFY indexForecastPeriodChanged)
    Q_PROPERTY(bool isSaveData READ isSaveData NOTIFY isSaveDataChanged)
    Q_PROPERTY(QString messageSave READ messageSave CONSTANT)
public:
    // The shared controller; every call adds a use that its holder gives back with release().
    static InfoControl *instance();
    static void release();
    static int useCount();

    ~InfoControl() override;

    QString infoKelmarith() const;
    QString infoForecast() const;
    QString infoSynastry() const;
    QStringList listAstrologer() const { return m_listAstrologer; }
    int indexAstrologer() const { return m_indexAstrologer; }
    void setIndexAstrologer(int value);
    QStringList listTypeReport() const;
    int indexTypeReport() const { return m_indexTypeReport; }
    void setIndexTypeReport(int value);
    QStringList listForecastPeriod() const;
    int indexForecastPeriod() const { return m_indexForecastPeriod; }
    void setIndexForecastPeriod(int value);
    bool isSaveData() const { return m_isSaveData; }
    // The layouts were read once since the controller was made: the list holds them.
    bool hasReadLayouts() const { return layoutsKnown; }
    QString messageSave() const { return m_messageSave; }

    // The range the period worker is asked for: for "now" the instant now as the local place's
    // clock reads it (the local record's moment is the chart's, which may be any), else from the
    // local day's start to the start of the day one day, seven days or one calendar month on,
    // each edge at its own offset of the local record's zone.
    static void forecastRange(const PersonalData &local, int period, const QDateTime &now, QDateTime *begin,
                              QDateTime *end);

    // Reading texts for other views, made on the caller's thread.
    QMap<QString, QString> defaultFieldTexts(int reportType, int fieldId) const;
    QString transitAspectText(const Aspect &aspect, bool personal) const;
    QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const;

    // Saves the reading of the chosen report type to path in format (1 PDF, 2 HTML).
    void saveReportTo(const QString &path, int format);
    ParserInfoText *textGenerator() const { return generator; }

    Q_INVOKABLE void saveReport();
    Q_INVOKABLE void updateInfo();
    // Runs the layout manager; when it wrote the layout files, they are read again.
    Q_INVOKABLE void openReportManager();
    Q_INVOKABLE void startCalculate();
    Q_INVOKABLE void startCalculatePeriod();
    // The reading as the page's text view takes it: the view resolves picture addresses on its
    // own, against folders on disk, so it gets none but the bundle's (as absolute bundle
    // addresses) and data: pictures.
    Q_INVOKABLE QString shownText(const QString &reading) const;

signals:
    void infoKelmarithChanged();
    void infoForecastChanged();
    void infoSynastryChanged();
    void listAstrologerChanged();
    void indexAstrologerChanged();
    void indexTypeReportChanged();
    void isSaveDataChanged();
    void indexForecastPeriodChanged();
    void parserStart();
    void parserFinished();

public slots:
    void setInfo();
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);
    void result(InfoUsers iUsers, quint64 request);
    void resultPeriod(QList<AspectPeriod> asp, QMap<int, int> maxLinePosition, quint64 request);
    void saveInfoPrint();
    // Re-reads the layout files after the layout manager wrote them; the list follows when
    // they are in.
    void infoPlanetsChanged();

private:
    InfoControl();
    // The layouts read: the first time the stored choice is taken up, after that the chosen
    // layout is kept by its name (or a layout just created chosen). Damaged ones are then told
    // about in a box.
    void takeLayouts(const QList<LayoutSetting> &read, const QStringList &problems, const QStringList &damaged);
    void buildAstrologerList();
    // The chosen layout at start: by its stored file name, or once by the position an older
    // version stored, whose file name is then stored in its place.
    int storedLayoutChoice();
    // The file name of the layout at a place of the list; empty for the built-in one.
    QString layoutFileAt(int index) const;
    void storeLayoutChoice(int index);
    void setSaving(bool on, int format);

    Mediator *mediator;
    LayoutListReader *layoutReader;
    QList<LayoutSetting> layouts;
    // The layouts were read once: until then the choice stored is not known to be listed.
    bool layoutsKnown = false;
    AppSettings *settings;
    ParserInfoText *generator;
    int exportFormat = 0;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    InfoUsers infoUsers;
    QStringList m_listAstrologer;
    QList<AspectPeriod> periods;
    // The present place of the newest period request, whose clock tells the periods' dates.
    PersonalData periodsPlace;
    // What the newest period request is of.
    ForecastSpan periodsSpan;
    int m_indexAstrologer = 0;
    int m_indexTypeReport = 0;
    int m_indexForecastPeriod = 0;
    bool m_isSaveData = false;
    QString m_messageSave;
    QString exportPath;
    quint64 latestInfoRequest = 0;
    quint64 latestPeriodRequest = 0;
    // The answer to the newest request of each worker is in.
    bool infoCurrent = false;
    bool periodsCurrent = false;
};

// Registers the shared controller as the QML singleton "InfoControl" 1.0.
void registerInfoControlSingleton();
