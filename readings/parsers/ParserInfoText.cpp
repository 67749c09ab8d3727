/*
 * Decodes the reading databases and makes the readings from them, one parser on its own thread per
 * run. Decoded lines arrive in setLines(), generate() stores the data and starts runs, and
 * startParser() brings each result back to this object as a screen text or a part of the print
 * text. Much of the state is kept in arrays indexed by kind. Generation numbers from one counter
 * mark the newest run, so that the result of an overtaken one is dropped on arrival.
 */
#include "ParserInfoText.h"

#include "DecryptControl.h"
#include "NeededSections.h"
#include "ParserKelmarith.h"
#include "ParserSynastry.h"
#include "ParserTransits.h"
#include "Paths.h"
#include "ReadingMarkup.h"
#include "ReadingScale.h"

#include <QFileInfo>
#include <QThread>

ParserInfoText::ParserInfoText(QObject *parent, const QString &databaseFolder) : QObject(parent)
{
    const QString folder = databaseFolder.isEmpty() ? resourceDir() : databaseFolder + QLatin1Char('/');
    struct Group {
        QString first;
        QString second;
        int kind;
    };
    const Group groups[] = {
        {QStringLiteral("KelmarithReadings.aen"), QString(), Natal},
        {QStringLiteral("KelmarithTransits.aen"), QStringLiteral("AspectsHarmAdv.aen"), Forecast},
        {QStringLiteral("Synastry.aen"), QString(), Synastry},
    };
    for (const Group &group : groups) {
        // Copied so that the callbacks can hold it by value; group and the array are gone when the
        // decoder answers.
        const int kind = group.kind;
        auto *decoder = new DecryptControl(folder + group.first, group.second.isEmpty() ? QString() : folder + group.second,
                                           [kind](const QStringList &lines) { return NeededSections::missing(kind, lines); });
        connect(decoder, &DecryptControl::handleResults, this, [this, kind](const QStringList &data, const QStringList &unreadable,
                                                                             const QStringList &missing) {
            // The missing keys and unreadable names are stored before setLines(), which may start
            // a run at once that copies both.
            missingKeys[kind] = missing;
            noteUnreadable(kind, unreadable);
            setLines(kind, data);
        });
        decoder->start();
    }
}

void ParserInfoText::noteUnreadable(int kind, const QStringList &files)
{
    for (const QString &file : files)
        unreadableFiles[kind] << QFileInfo(file).fileName();
    // The message waits until the count reaches zero, so that one message can name the files of
    // several databases.
    if (--decodingGroups > 0)
        return;
    QStringList all;
    for (const QStringList &names : unreadableFiles)
        all += names;
    if (all.isEmpty())
        return;
    unreadableMessage = tr("The reading texts of %1 could not be read (the file is missing or damaged): the "
                           "sections of those texts are missing from the readings.")
                            .arg(QStringLiteral("\"") + all.join(QStringLiteral("\", \"")) + QStringLiteral("\""));
    emit databasesUnreadable(unreadableMessage);
}

QString ParserInfoText::withMissingNote(int kind, const QString &html) const
{
    if (html.isEmpty() || unreadableFiles[kind].isEmpty())
        return html;
    const QString note = tr("Sections of this reading are missing: the reading texts of %1 could not be read.")
                             .arg(QStringLiteral("\"") + unreadableFiles[kind].join(QStringLiteral("\", \"")) + QStringLiteral("\""));
    QString marked = html;
    // The note goes behind a leading block separator, so that the reading still begins with it.
    const int at = marked.startsWith(ReadingMarkup::blockSeparator) ? ReadingMarkup::blockSeparator.size() : 0;
    marked.insert(at, ReadingMarkup::defaultStyledBlock(QStringLiteral("<i>%1</i>").arg(note.toHtmlEscaped()), false));
    return marked;
}

ParserInfoText::~ParserInfoText()
{
    // A parser still running works only on its own copies; it is let finish so that no thread
    // outlives the program.
    for (const QPointer<QThread> &thread : qAsConst(threads)) {
        if (thread) {
            // Asked for directly, because the quit() connected to the parser's finished() is
            // queued to the thread that wait() blocks here.
            thread->quit();
            thread->wait();
        }
    }
}

void ParserInfoText::setListDataKelmarith(const QStringList &data) { setLines(Natal, data); }
void ParserInfoText::setListDataTransits(const QStringList &data) { setLines(Forecast, data); }
void ParserInfoText::setListDataSynastry(const QStringList &data) { setLines(Synastry, data); }

void ParserInfoText::setLines(int kind, const QStringList &data)
{
    const bool firstLines = !linesIn[kind];
    linesIn[kind] = true;
    // The first answer counts even when it is empty: a database that could not be read still
    // gets its reading, which says what is missing.
    if (!firstLines && lines[kind] == data)
        return;
    lines[kind] = data;
    waitingForLines[kind] = false;
    // Before the first generate() there is no data to read for, so the lines are only kept;
    // generate() then finds them in place.
    if (generated && (kind != Forecast || forecastWanted))
        startScreenRun(kind);
}

// Natal and synastry are made again on each call. Without a forecast the old one is blanked and
// its running result invalidated, so that it cannot stand beside the new data.
void ParserInfoText::generate(const QList<LayoutSetting> &layouts, const InfoUsers &infoUsers, int layoutIndex,
                              bool withForecast)
{
    if (!(this->layouts == layouts))
        this->layouts = layouts;
    this->infoUsers = infoUsers;
    this->layoutIndex = layoutIndex;
    generated = true;
    startScreenRun(Natal);
    if (withForecast) {
        forecastWanted = true;
        startScreenRun(Forecast);
    } else {
        clearForecast();
    }
    startScreenRun(Synastry);
}

void ParserInfoText::rerunForecast(const QList<AspectPeriod> &periods, const ForecastSpan &span)
{
    infoUsers.periods = periods;
    infoUsers.forecastSpan = span;
    forecastWanted = true;
    startScreenRun(Forecast);
}

void ParserInfoText::clearForecast()
{
    // A forecast still being made belongs to the data this replaces: its result is dropped.
    screenGeneration[Forecast] = ++nextGeneration;
    forecastWanted = false;
    waitingForLines[Forecast] = false;
    setScreenText(Forecast, QString());
}

// Format 0 makes the screen texts again; other formats collect a print text. Report type 0 takes
// the three readings, 1-3 a single one whose kind is one less, so type 3 runs kind 2. Another type
// starts nothing.
void ParserInfoText::requestPrint(int format, int reportType)
{
    if (format == 0) {
        startScreenRun(Natal);
        if (forecastWanted)
            startScreenRun(Forecast);
        startScreenRun(Synastry);
        return;
    }
    printReportType = reportType;
    switch (reportType) {
    case 0:
        printPartsLeft = 3;
        ++nextGeneration;
        // Taken after the counter moved on: parts of an earlier request no longer match and cannot
        // lower the new printPartsLeft.
        printGeneration = nextGeneration;
        startExportRun(Natal, format);
        startExportRun(Forecast, format);
        startExportRun(Synastry, format);
        break;
    case 1:
    case 2:
    case 3:
        printPartsLeft = 1;
        ++nextGeneration;
        printGeneration = nextGeneration;
        startExportRun(reportType - 1, format);
        break;
    default:
        break;
    }
}

void ParserInfoText::startScreenRun(int kind)
{
    // The number is taken even if the run must wait, so a result already on its way is outdated at
    // once: after runs 7 and 8 of a kind, the html of 7 finds 8 stored and is dropped.
    const quint64 generation = ++nextGeneration;
    screenGeneration[kind] = generation;
    // A reading made before its database is decoded would show its lines without their texts
    // and then be replaced: it is made once, when the lines come (setLines).
    if (!linesIn[kind]) {
        waitingForLines[kind] = true;
        return;
    }
    startParser(kind, 0, [this, kind, generation](const QString &html) {
        if (generation == screenGeneration[kind])
            setScreenText(kind, html);
    });
}

void ParserInfoText::startExportRun(int kind, int format)
{
    const quint64 generation = printGeneration;
    startParser(kind, format, [this, kind, generation](const QString &html) {
        if (generation == printGeneration)
            addPrintPart(kind, html);
    });
}

// The caller owns the parser. It has no parent, because moveToThread() refuses an object with one.
ParserInfoData *ParserInfoText::makeParser(int kind) const
{
    switch (kind) {
    case Natal:
        return new ParserKelmarith(lines[Natal]);
    case Forecast: {
        auto *parser = new ParserTransits(lines[Forecast]);
        parser->splitByMotion = true;
        return parser;
    }
    default:
        return new ParserSynastry(lines[Synastry]);
    }
}

void ParserInfoText::startParser(int kind, int format, const std::function<void(const QString &)> &deliver)
{
    // The input is handed over before moveToThread(), as from then on the parser belongs to the
    // other thread. setData() copies, so later changes here do not reach a run; the picture cache
    // is shared.
    ParserInfoData *parser = makeParser(kind);
    parser->setMissingSections(missingKeys[kind], unreadableFiles[kind]);
    parser->setData(layouts, infoUsers, layoutIndex, ReadingScale::current(format));
    parser->setLayoutPictures(pictures);
    auto *thread = new QThread;
    parser->moveToThread(thread);
    // With this object as context the callback is queued to its thread, so the members it changes
    // need no lock.
    connect(parser, &ParserInfoData::resultData, this,
            [this, kind, deliver](const QString &html) { deliver(withMissingNote(kind, html)); });
    connect(thread, &QThread::started, parser, &ParserInfoData::receiveData);
    connect(parser, &ParserInfoData::finished, thread, &QThread::quit);
    // Deletion is deferred to the parser's own thread; the thread object goes later, once its run
    // has ended.
    connect(parser, &ParserInfoData::finished, parser, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, &ParserInfoText::finishOneThread);
    // Counted per thread, so runs that overlap are all waited for.
    ++pendingThreads;
    threads.removeAll(QPointer<QThread>());
    threads.append(thread);
    thread->start(QThread::InheritPriority);
}

void ParserInfoText::setScreenText(int kind, const QString &text)
{
    if (screenTexts[kind] == text)
        return;
    screenTexts[kind] = text;
    switch (kind) {
    case Natal:
        emit infoKelmarithChanged();
        break;
    case Forecast:
        emit infoForecastChanged();
        break;
    default:
        emit infoSynastryChanged();
        break;
    }
}

// Parts may arrive in a different order than they were started; each goes to its kind's place and
// the text is joined when the last is in.
void ParserInfoText::addPrintPart(int kind, const QString &text)
{
    printParts[kind] = text;
    if (--printPartsLeft > 0)
        return;
    if (printReportType == 0)
        printText = printParts[Natal] + QStringLiteral("<br><br>") + printParts[Forecast] + QStringLiteral("<br><br>")
            + printParts[Synastry];
    else
        printText = printParts[printReportType - 1];
    emit infoPrintChanged();
}

void ParserInfoText::finishOneThread()
{
    // A reading that waits for its lines has no thread yet, so its flag also holds the signal
    // back.
    if (pendingThreads > 0 && --pendingThreads == 0 && !waitingForLines[Natal] && !waitingForLines[Forecast]
        && !waitingForLines[Synastry])
        emit allThreadFinished();
}

QMap<QString, QString> ParserInfoText::defaultFieldTexts(int reportType, int fieldId) const
{
    // Here 0 is the natal reading, while in requestPrint() 0 means the three together.
    switch (reportType) {
    case 0:
        return ParserKelmarith(lines[Natal]).defaultTexts(fieldId);
    case 1:
        return ParserTransits(lines[Forecast]).defaultTexts(fieldId);
    case 2:
        return ParserSynastry(lines[Synastry]).defaultTexts(fieldId);
    default:
        return {};
    }
}

QString ParserInfoText::transitAspectText(const Aspect &aspect, bool personal) const
{
    ParserTransits parser(lines[Forecast]);
    return personal ? parser.natalTransitAspectText(aspect) : parser.genericAspectText(aspect);
}

// The point matters only for the forecast text; the synastry text is found from the aspect alone.
QString ParserInfoText::synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const
{
    if (synastry)
        return ParserSynastry(lines[Synastry]).aspectText(aspect);
    return ParserTransits(lines[Forecast]).motionAspectText(point, aspect);
}
