#include "InfoControl.h"

#include "AppSettings.h"
#include "AstroSettings.h"
#include "CLayoutManagerDlg.h"
#include "CStyleManager.h"
#include "CalculateAspectPeriodTable.h"
#include "CalculateInfo.h"
#include "CivilTime.h"
#include "ClosedTextDocument.h"
#include "DamagedLayoutNotice.h"
#include "LayoutFiles.h"
#include "LayoutListReader.h"
#include "Mediator.h"
#include "MessageBoxes.h"
#include "ParserInfoText.h"
#include "Paths.h"
#include "ReadingExport.h"
#include "ThreadCreate.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>

namespace {

InfoControl *sharedControl = nullptr;
int sharedUses = 0;

// The charts of the readings: the ten bodies with the major aspects.
AstroSettings readingSettings()
{
    AstroSettings settings;
    settings.majorAspects = true;
    return settings;
}

} // namespace

InfoControl *InfoControl::instance()
{
    if (!sharedControl)
        sharedControl = new InfoControl;
    ++sharedUses;
    return sharedControl;
}

void InfoControl::release()
{
    if (--sharedUses > 0)
        return;
    sharedUses = 0;
    delete sharedControl;
    sharedControl = nullptr;
}

int InfoControl::useCount()
{
    return sharedUses;
}

InfoControl::InfoControl()
    : QObject(nullptr), mediator(Mediator::instance()), layoutReader(new LayoutListReader(this)),
      settings(AppSettings::instance())
{
    generator = new ParserInfoText(this);
    qRegisterMetaType<InfoUsers>("InfoUsers");
    connect(mediator, &Mediator::dataUpdate, this, &InfoControl::updateData);
    connect(generator, &ParserInfoText::infoKelmarithChanged, this, &InfoControl::infoKelmarithChanged);
    connect(generator, &ParserInfoText::infoForecastChanged, this, &InfoControl::infoForecastChanged);
    connect(generator, &ParserInfoText::infoSynastryChanged, this, &InfoControl::infoSynastryChanged);
    connect(generator, &ParserInfoText::allThreadFinished, this, &InfoControl::parserFinished);
    connect(generator, &ParserInfoText::infoPrintChanged, this, &InfoControl::saveInfoPrint);
    // Told once: the databases are decoded once, when the controller is made.
    connect(generator, &ParserInfoText::databasesUnreadable, this, [](const QString &message) {
        CStyleManager style(QString{});
        showMessage(&style, tr("Error"), message, nullptr);
    }, Qt::QueuedConnection);

    connect(layoutReader, &LayoutListReader::layoutsRead, this, &InfoControl::takeLayouts);
    layoutReader->read();
    buildAstrologerList();
    m_indexTypeReport = AppSettings::indexTypeReport(*settings);
    if (m_indexTypeReport < 0 || m_indexTypeReport >= listTypeReport().size())
        m_indexTypeReport = 0;
    emit listAstrologerChanged();
    emit indexAstrologerChanged();
}

InfoControl::~InfoControl()
{
    delete generator;
    generator = nullptr;
    AppSettings::release();
    Mediator::release();
}

QString InfoControl::infoKelmarith() const { return generator->infoKelmarith(); }
QString InfoControl::infoForecast() const { return generator->infoForecast(); }
QString InfoControl::infoSynastry() const { return generator->infoSynastry(); }

QStringList InfoControl::listTypeReport() const
{
    return {tr("All"), tr("Kelmarith"), tr("Forecast"), tr("Synastry")};
}

QStringList InfoControl::listForecastPeriod() const
{
    return {tr("Now"), tr("Daily"), tr("Weekly"), tr("Monthly")};
}

void InfoControl::buildAstrologerList()
{
    QStringList names{tr("Default")};
    for (const LayoutSetting &layout : qAsConst(layouts))
        names << layout.name;
    m_listAstrologer = names;
}

int InfoControl::storedLayoutChoice()
{
    // The layouts are listed by file name: a file added outside the program since the last run
    // moves the others, so the choice is kept by the file's name. A chosen layout whose file is
    // gone falls back to the built-in one, and the stored name stays for when the file returns.
    if (AppSettings::hasReadingLayoutFile(*settings)) {
        const QString file = AppSettings::readingLayoutFile(*settings);
        for (int index = 1; index < m_listAstrologer.size(); ++index)
            if (layoutFileAt(index) == file)
                return index;
        return 0;
    }
    int index = AppSettings::indexInfoPlanet(*settings);
    if (index < 0 || index >= m_listAstrologer.size())
        index = 0;
    AppSettings::setReadingLayoutFile(*settings, layoutFileAt(index));
    return index;
}

QString InfoControl::layoutFileAt(int index) const
{
    if (index <= 0 || index > layouts.size())
        return {};
    return layouts.at(index - 1).name + LayoutFiles::suffix();
}

void InfoControl::storeLayoutChoice(int index)
{
    AppSettings::setReadingLayoutFile(*settings, layoutFileAt(index));
    // The position too, for an older version of the program reading the same store.
    AppSettings::setIndexInfoPlanet(*settings, index);
}

void InfoControl::setIndexAstrologer(int value)
{
    if (value == m_indexAstrologer || value < 0 || value >= m_listAstrologer.size())
        return;
    m_indexAstrologer = value;
    storeLayoutChoice(value);
    setInfo();
    emit indexAstrologerChanged();
}

void InfoControl::setIndexTypeReport(int value)
{
    if (value == m_indexTypeReport || value < 0 || value >= listTypeReport().size())
        return;
    m_indexTypeReport = value;
    AppSettings::setIndexTypeReport(*settings, value);
    emit indexTypeReportChanged();
}

void InfoControl::setIndexForecastPeriod(int value)
{
    if (value == m_indexForecastPeriod || value < 0 || value >= listForecastPeriod().size())
        return;
    m_indexForecastPeriod = value;
    startCalculatePeriod();
    emit indexForecastPeriodChanged();
}

void InfoControl::forecastRange(const PersonalData &local, int period, const QDateTime &now, QDateTime *begin,
                                QDateTime *end)
{
    if (period <= 0) {
        *begin = CivilTime::localTime(local, now.toUTC());
        *end = *begin;
        return;
    }
    // Each edge is its own day's start at the present place, at the offset of that moment: a
    // range across a change of summer time ends on midnight, not an hour beside it.
    const QDate first = local.date;
    *begin = CivilTime::dayStart(local, first);
    const QDate last = period == 1 ? first.addDays(1) : period == 2 ? first.addDays(7) : first.addMonths(1);
    *end = CivilTime::dayStart(local, last);
}

void InfoControl::updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type)
{
    if (type != UpdateAll && type != UpdateInfo)
        return;
    personal = pers;
    this->local = local;
    this->partner = partner;
}

void InfoControl::startCalculate()
{
    emit parserStart();
    auto *worker = new CalculateInfo;
    auto *runner = new ThreadCreate(worker);
    runner->deliver(&CalculateInfo::result, this, &InfoControl::result);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setAstroSettings(readingSettings());
    latestInfoRequest = runner->start();
    infoCurrent = false;
    startCalculatePeriod();
}

void InfoControl::startCalculatePeriod()
{
    periodsCurrent = false;
    generator->clearForecast();
    QDateTime begin;
    QDateTime end;
    forecastRange(local, m_indexForecastPeriod, mediator->presentMoment(), &begin, &end);
    // "Now" is the place at the present moment, whatever moment the chart shows.
    PersonalData place = local;
    if (m_indexForecastPeriod <= 0)
        place.setDateTime(begin);
    auto *worker = new CalculateAspectPeriodTable;
    auto *runner = new ThreadCreate(worker);
    runner->deliver(&CalculateAspectPeriodTable::result, this, &InfoControl::resultPeriod);
    worker->setPersonalData(personal);
    worker->setLocalData(place);
    worker->setPartnerData(partner);
    worker->setAstroSettings(readingSettings());
    worker->setParameters(begin, end, 1, 1, 0);
    periodsPlace = place;
    periodsSpan = {begin, end, m_indexForecastPeriod > 0};
    latestPeriodRequest = runner->start();
}

// A reading is made only of the answers to the newest requests: the forecast waits until the
// person's record and the periods of the same request are both in, so no other person's periods
// ever stand under a name.
void InfoControl::result(InfoUsers iUsers, quint64 request)
{
    if (request != latestInfoRequest)
        return;
    infoUsers = iUsers;
    infoCurrent = true;
    setInfo();
}

void InfoControl::resultPeriod(QList<AspectPeriod> asp, QMap<int, int> maxLinePosition, quint64 request)
{
    Q_UNUSED(maxLinePosition)
    // Only the newest period request counts: a slow month never replaces a later "now".
    if (request != latestPeriodRequest)
        return;
    // The worker's moments share the range start's offset; the reading tells each date as the
    // present place's clock read it then.
    CivilTime::ownOffsets(asp, periodsPlace);
    periods = asp;
    periodsCurrent = true;
    if (!infoCurrent || !layoutsKnown)
        return;
    infoUsers.periods = asp;
    infoUsers.forecastSpan = periodsSpan;
    generator->rerunForecast(asp, periodsSpan);
}

void InfoControl::setInfo()
{
    if (!infoCurrent || !layoutsKnown)
        return;
    infoUsers.periods = periodsCurrent ? periods : QList<AspectPeriod>();
    infoUsers.forecastSpan = periodsSpan;
    generator->generate(layouts, infoUsers, m_indexAstrologer, periodsCurrent);
}

QString InfoControl::shownText(const QString &reading) const
{
    return ClosedTextDocument::closedHtml(reading);
}

void InfoControl::updateInfo()
{
    buildAstrologerList();
    setInfo();
    startCalculatePeriod();
    emit listAstrologerChanged();
}

void InfoControl::openReportManager()
{
    const QString currentName = m_indexAstrologer > 0 ? m_listAstrologer.value(m_indexAstrologer) : QString();
    auto *style = new CStyleManager(QString());
    auto *dialog = new CLayoutManagerDlg(style, currentName, nullptr);
    dialog->exec();
    // Files written by "Folder" stay written when the dialog is cancelled: the page follows them.
    const bool written = dialog->layoutsWritten();
    delete dialog;
    delete style;
    if (!written)
        return;
    emit parserStart();
    infoPlanetsChanged();
}

void InfoControl::infoPlanetsChanged()
{
    layoutReader->read();
}

void InfoControl::takeLayouts(const QList<LayoutSetting> &read, const QStringList &problems, const QStringList &damaged)
{
    for (const QString &problem : problems)
        qDebug() << "layout:" << problem;
    const QStringList oldNames = m_listAstrologer;
    const QString chosen = oldNames.value(m_indexAstrologer);
    layouts = read;
    buildAstrologerList();

    // The first list takes up the stored choice, which stays stored as it is.
    const bool first = !layoutsKnown;
    layoutsKnown = true;
    int index = 0;
    if (first) {
        index = storedLayoutChoice();
    } else if (m_listAstrologer.size() > oldNames.size()) {
        // A layout just created is shown; otherwise the chosen layout stays chosen by its name,
        // wherever the other layouts moved it. A chosen layout that is gone gives way to the
        // default one, not to whichever layout took its place in the list.
        for (int i = 0; i < m_listAstrologer.size(); ++i)
            if (!oldNames.contains(m_listAstrologer.at(i))) {
                index = i;
                break;
            }
    } else if (m_indexAstrologer > 0 && m_listAstrologer.contains(chosen)) {
        index = m_listAstrologer.indexOf(chosen);
    }
    if (index < 0 || index >= m_listAstrologer.size())
        index = 0;
    const bool moved = index != m_indexAstrologer;
    m_indexAstrologer = index;
    if (moved && !first)
        storeLayoutChoice(index);
    setInfo();
    emit listAstrologerChanged();
    emit indexAstrologerChanged();
    if (!damaged.isEmpty()) {
        CStyleManager style(QString{});
        DamagedLayoutNotice::tell(&style, damaged, nullptr);
    }
}

QMap<QString, QString> InfoControl::defaultFieldTexts(int reportType, int fieldId) const
{
    return generator->defaultFieldTexts(reportType, fieldId);
}

QString InfoControl::transitAspectText(const Aspect &aspect, bool personal) const
{
    return generator->transitAspectText(aspect, personal);
}

QString InfoControl::synastryAspectText(const Planet &point, const Aspect &aspect, bool synastry) const
{
    return generator->synastryAspectText(point, aspect, synastry);
}

void InfoControl::saveReport()
{
    QString filter;
    const QString pdfFilter = tr("PDF files (*.pdf)");
    const QString htmlFilter = tr("HTML files (*.html)");
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("Save Report"), documentsLocation(),
                                                      pdfFilter + QStringLiteral(";;") + htmlFilter, &filter);
    if (path.isEmpty())
        return;
    // The typed suffix decides; without one the chosen filter does, and its suffix is added.
    int format = ReadingExport::formatOfPath(path);
    if (format == 0)
        format = filter == htmlFilter ? ReadingExport::Html : ReadingExport::Pdf;
    saveReportTo(ReadingExport::pathWithSuffix(path, format), format);
}

void InfoControl::saveReportTo(const QString &path, int format)
{
    if (m_isSaveData || (format != ReadingExport::Pdf && format != ReadingExport::Html))
        return;
    exportPath = path;
    exportFormat = format;
    setSaving(true, format);
    // The page shows its message before the work starts.
    QTimer::singleShot(300, this, [this] { generator->requestPrint(exportFormat, m_indexTypeReport); });
}

void InfoControl::setSaving(bool on, int format)
{
    m_messageSave = format == ReadingExport::Pdf ? tr("Generating PDF...")
                                                 : (format == ReadingExport::Html ? tr("Generating HTML...") : QString());
    m_isSaveData = on;
    emit isSaveDataChanged();
}

void InfoControl::saveInfoPrint()
{
    if (!m_isSaveData)
        return;
    const QString text = generator->infoPrint();
    if (ReadingExport::isEmptyReading(text)) {
        setSaving(false, 0);
        const QString reason = m_indexTypeReport == 3
            ? tr("The synastry reading needs a partner: choose one on the \"Partners\" page first.")
            : tr("The reading is still empty: wait until it is shown, then save it.");
        CStyleManager style(QString{});
        showMessage(&style, tr("Nothing to save"), tr("No file was written. %1").arg(reason), nullptr);
        return;
    }
    QString error;
    const bool written = exportFormat == ReadingExport::Pdf ? ReadingExport::writePdf(exportPath, text, &error)
                                                            : ReadingExport::writeHtml(exportPath, text, &error);
    setSaving(false, 0);
    if (!written) {
        CStyleManager style(QString{});
        showMessage(&style, tr("Error"), tr("The report could not be saved to \"%1\": %2").arg(exportPath, error), nullptr);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(exportPath));
}

void registerInfoControlSingleton()
{
    qmlRegisterSingletonType<InfoControl>("InfoControl", 1, 0, "InfoControl", [](QQmlEngine *engine, QJSEngine *) -> QObject * {
        InfoControl *control = InfoControl::instance();
        // The engine holds one use until it goes and never deletes the shared object itself.
        QQmlEngine::setObjectOwnership(control, QQmlEngine::CppOwnership);
        QObject::connect(engine, &QObject::destroyed, [] { InfoControl::release(); });
        return control;
    });
}
