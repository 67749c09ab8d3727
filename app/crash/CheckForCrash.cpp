#include "CheckForCrash.h"

#include "AppSettings.h"
#include "Paths.h"

#include <QFile>

CheckForCrash::CheckForCrash(Question ask, int markerLifetime, QObject *parent)
    : QObject(parent)
    , m_ask(std::move(ask))
    , m_markerLifetime(markerLifetime)
    , m_marker(documentsLocation() + QStringLiteral("/checkCrash"))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CheckForCrash::endOfWork);
}

CheckForCrash::~CheckForCrash()
{
    m_marker.removeIfOwn();
}

void CheckForCrash::run()
{
    if (m_marker.isLeftByCrash() && userWantsToErase())
        eraseSettingsAndUserData();
    // A marker that cannot be written only costs the detection of a failed start; the program runs on.
    m_marker.create();
    // The lifetime counts from here, after the questions, not from process start.
    m_timer.start(m_markerLifetime);
}

void CheckForCrash::endOfWork()
{
    m_timer.stop();
    m_marker.removeIfOwn();
    emit workFinish();
}

bool CheckForCrash::userWantsToErase() const
{
    if (!m_ask)
        return false;
    return m_ask(tr("Application failed to start during previous attempt"), tr("Erase all settings and USER DATA"),
                 tr("Continue execution"))
        && m_ask(tr("Erase all settings and USER DATA?"), tr("Erase"), tr("No"));
}

// Only the settings and the user-data file: recent data, own cities and layouts stay.
void CheckForCrash::eraseSettingsAndUserData()
{
    QFile::remove(dataLocation() + QStringLiteral("/userData.ast"));
    AppSettings *settings = AppSettings::instance();
    settings->clear();
    // Written now, not when the last holder lets go, so the erase holds even if the store stays in use.
    settings->sync();
    AppSettings::release();
}
