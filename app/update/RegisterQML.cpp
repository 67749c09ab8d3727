/*
 * Passes update signals from its DownloadProgram on to QML and turns the user's answer into an
 * opened page or a download. The check starts in the constructor, and its result arrives later as
 * a signal.
 */
#include "RegisterQML.h"

#include "DownloadProgram.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QUrl>

namespace {
const QString manualDownloadPage = QStringLiteral("/products/spiritual/kelmarithpro.html");
const QString whatsNewPage = QStringLiteral("/products/spiritual/kelmarith/new.html");
} // namespace

RegisterQML::RegisterQML(QObject *parent)
    : QObject(parent),
      download(new DownloadProgram(this))
{
    // Connected before checkUpdate() is called, so that no signal of the check can be missed.
    connect(download, &DownloadProgram::messageUpdate, this, &RegisterQML::messageUpdate);
    connect(download, &DownloadProgram::updateSize, this, &RegisterQML::updateSize);
    connect(download, &DownloadProgram::loadedBytes, this, &RegisterQML::loadedBytes);
    connect(download, &DownloadProgram::message, this, &RegisterQML::message);
    connect(download, &DownloadProgram::downloadFinished, this, &RegisterQML::downloadFinished);
    download->checkUpdate();
}

// Values other than 0, 1 and 2 do nothing.
void RegisterQML::updateProgram(int res)
{
    switch (res) {
    case 0:
        openPage(manualDownloadPage);
        break;
    case 1:
        download->startDownload();
        break;
    case 2:
        openPage(whatsNewPage);
        break;
    default:
        break;
    }
}

void RegisterQML::openPage(const QString &path) const
{
    // The pages belong to the server that announced the version; without one there is none.
    const QUrl page = download->pageUrl(path);
    if (page.isValid())
        QDesktopServices::openUrl(page);
}

bool RegisterQML::checksForUpdates() const { return download->hasServer(); }

// Aborts the running reply through the connection made in startDownload(); the download then ends
// by the ordinary path, with downloadFinished and an error message.
void RegisterQML::downloadCancel() { emit download->requestClose(); }

void RegisterQML::registerQmlType() { qmlRegisterType<RegisterQML>("Register", 1, 0, "Register"); }
