#include "RegisterQML.h"

#include "DownloadProgram.h"

#include <QDesktopServices>
#include <QQmlEngine>
#include <QUrl>

namespace {
const QString makersSite = QStringLiteral("https://kelmarith.org");
} // namespace

RegisterQML::RegisterQML(QObject *parent)
    : QObject(parent),
      download(new DownloadProgram(this))
{
    connect(download, &DownloadProgram::messageUpdate, this, &RegisterQML::messageUpdate);
    connect(download, &DownloadProgram::updateSize, this, &RegisterQML::updateSize);
    connect(download, &DownloadProgram::loadedBytes, this, &RegisterQML::loadedBytes);
    connect(download, &DownloadProgram::message, this, &RegisterQML::message);
    connect(download, &DownloadProgram::downloadFinished, this, &RegisterQML::downloadFinished);
    download->checkUpdate();
}

void RegisterQML::updateProgram(int res)
{
    switch (res) {
    case 0:
        QDesktopServices::openUrl(QUrl(makersSite + QStringLiteral("/products/spiritual/kelmarithpro.html")));
        break;
    case 1:
        download->startDownload();
        break;
    case 2:
        QDesktopServices::openUrl(QUrl(makersSite + QStringLiteral("/products/spiritual/kelmarith/new.html")));
        break;
    default:
        break;
    }
}

bool RegisterQML::checksForUpdates() const { return download->hasServer(); }

void RegisterQML::downloadCancel() { emit download->requestClose(); }

void RegisterQML::registerQmlType() { qmlRegisterType<RegisterQML>("Register", 1, 0, "Register"); }
