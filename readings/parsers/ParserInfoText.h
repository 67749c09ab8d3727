#pragma once

#include "Aspect.h"
#include "InfoUsers.h"
#include "LayoutPictureCache.h"
#include "LayoutSetting.h"
#include "Planet.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ParserInfoData;
class QThread;

// Makes the reading texts. It decodes the reading databases on threads of their own when it is
// created, and on request runs the natal, forecast and synastry parsers, each on a new thread,
// for the screen or for an export. A screen reading asked for before its database is decoded
// is made when the lines come, so the screen is never given a reading without its texts. Every run carries a generation number: a result of a run
// that a later run of the same kind superseded is dropped, so a slow reading never replaces a
// newer one. It counts the running parser threads and reports when all have ended. Owned by the
// readings controller; GUI thread only (the parsers work on copies).
class ParserInfoText : public QObject
{
    Q_OBJECT
public:
    enum Kind { Natal = 0, Forecast = 1, Synastry = 2 };

    // Decodes the databases of the given folder (the resource folder when empty).
    explicit ParserInfoText(QObject *parent = nullptr, const QString &databaseFolder = QString());
    ~ParserInfoText() override;

    // Stores the data and makes a screen run of the natal and synastry readings, and of the
    // forecast when withForecast (the periods belong to the data); else the forecast is cleared.
    void generate(const QList<LayoutSetting> &layouts, const InfoUsers &infoUsers, int layoutIndex,
                  bool withForecast = true);
    // New periods, of the span given, for the stored data: a screen run of the forecast alone.
    void rerunForecast(const QList<AspectPeriod> &periods, const ForecastSpan &span);
    // Empties the forecast and drops any forecast still being made, until new periods come.
    void clearForecast();
    // An export run (format 1 PDF, 2 HTML) of the report type (0 all, 1 natal, 2 forecast,
    // 3 synastry); the joined text comes with infoPrintChanged(). Format 0 is a screen run.
    void requestPrint(int format, int reportType);

    QString infoKelmarith() const { return screenTexts[Natal]; }
    QString infoForecast() const { return screenTexts[Forecast]; }
    QString infoSynastry() const { return screenTexts[Synastry]; }
    QString infoPrint() const { return printText; }
    int runningThreads() const { return pendingThreads; }
    // Which reading databases could not be read, once all were decoded; empty when all were.
    QString unreadableDatabases() const { return unreadableMessage; }
    // The layouts' pictures as the runs show them, each made once.
    const LayoutPictureCache &layoutPictures() const { return *pictures; }

    // Texts answered on the caller's thread. reportType 0 natal, 1 transits, 2 synastry.
    QMap<QString, QString> defaultFieldTexts(int reportType, int fieldId) const;
    QString transitAspectText(const Aspect &aspect, bool personal) const;
    QString synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const;

signals:
    void infoKelmarithChanged();
    void infoForecastChanged();
    void infoSynastryChanged();
    void infoPrintChanged();
    void allThreadFinished();
    // Sent once, when the decoding of every database is done and some could not be read.
    void databasesUnreadable(const QString &message);

public slots:
    void setListDataKelmarith(const QStringList &data);
    void setListDataTransits(const QStringList &data);
    void setListDataSynastry(const QStringList &data);

private:
    // Lines of a kind arrived: a kind already shown is made again with them.
    void setLines(int kind, const QStringList &data);
    void noteUnreadable(int kind, const QStringList &files);
    // A reading whose databases could not all be read says so at its top.
    QString withMissingNote(int kind, const QString &html) const;
    void startScreenRun(int kind);
    void startExportRun(int kind, int format);
    void startParser(int kind, int format, const std::function<void(const QString &)> &deliver);
    ParserInfoData *makeParser(int kind) const;
    void setScreenText(int kind, const QString &text);
    void addPrintPart(int kind, const QString &text);
    void finishOneThread();

    QStringList lines[3];
    QStringList unreadableFiles[3];
    QStringList missingKeys[3];
    QString unreadableMessage;
    int decodingGroups = 3;
    InfoUsers infoUsers;
    QList<LayoutSetting> layouts;
    int layoutIndex = 0;
    bool generated = false;
    bool forecastWanted = false;
    // The lines of a kind were given (decoded or set), and a screen run of it waits for them.
    bool linesIn[3] = {false, false, false};
    bool waitingForLines[3] = {false, false, false};
    std::shared_ptr<LayoutPictureCache> pictures = std::make_shared<LayoutPictureCache>();

    QString screenTexts[3];
    quint64 screenGeneration[3] = {0, 0, 0};

    QString printParts[3];
    QString printText;
    int printPartsLeft = 0;
    int printReportType = 0;
    quint64 printGeneration = 0;

    quint64 nextGeneration = 0;
    int pendingThreads = 0;
    QList<QPointer<QThread>> threads;
};
