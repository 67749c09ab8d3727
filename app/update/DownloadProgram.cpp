#include "DownloadProgram.h"

#include "AppSettings.h"
#include "GlobalOptions.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {
const QString checkPath = QStringLiteral("/quento-win.php");
const QString installerPath = QStringLiteral("/files/SetupQUENTO.exe");
constexpr int installerNames = 100;
// An installer larger than this is no installer; its body is never held in memory.
constexpr qint64 largestDownload = qint64(1) << 31;
} // namespace

DownloadProgram::DownloadProgram(QObject *parent)
    : QObject(parent),
      store(AppSettings::instance())
{
    address = AppSettings::updateAddress(*store).trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    lastCheck = AppSettings::lastUpdate(*store);
}

DownloadProgram::~DownloadProgram()
{
    AppSettings::release();
}

QNetworkAccessManager *DownloadProgram::networkFor(void (DownloadProgram::*handler)(QNetworkReply *))
{
    if (!network)
        network = new QNetworkAccessManager(this);
    disconnect(network, &QNetworkAccessManager::finished, this, nullptr);
    connect(network, &QNetworkAccessManager::finished, this, handler);
    return network;
}

QUrl DownloadProgram::pageUrl(const QString &path) const
{
    return address.isEmpty() ? QUrl() : QUrl(address + path);
}

void DownloadProgram::checkUpdate()
{
    if (address.isEmpty() || lastCheck >= QDate::currentDate())
        return;
    QNetworkRequest request(QUrl(address + checkPath));
    request.setRawHeader("User-Agent", "Check for updates");
    networkFor(&DownloadProgram::replyFinished)->get(request);
}

void DownloadProgram::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return;
    const QList<QByteArray> fields = reply->read(4096).split(',');
    lastCheck = QDate::currentDate();
    AppSettings::setLastUpdate(*store, lastCheck);
    bool isNumber = false;
    const int latest = fields.value(0).trimmed().toInt(&isNumber);
    if (!isNumber || latest <= GlobalOptions::versionNumber())
        return;
    bool sizeGiven = false;
    offeredSize = fields.value(1).trimmed().toLongLong(&sizeGiven);
    if (!sizeGiven)
        offeredSize = -1;
    offeredSha256 = QByteArray::fromHex(fields.value(2).trimmed());
    emit messageUpdate(QStringLiteral("<blockquote><blockquote><blockquote><blockquote>")
                       + QStringLiteral("<p align=\"left\"><font size=\"4\">") + tr("Current version") + QStringLiteral(": ")
                       + GlobalOptions::versionProgram() + QStringLiteral("<br>") + tr("Latest version")
                       + QStringLiteral(": ") + GlobalOptions::versionText(latest) + QStringLiteral("<br>")
                       + tr("Upgrade") + QStringLiteral(": ")
                       + QStringLiteral("</font></p></blockquote></blockquote></blockquote></blockquote>"));
}

void DownloadProgram::startDownload()
{
    QNetworkReply *reply = address.isEmpty()
        ? nullptr
        : networkFor(&DownloadProgram::replyDownloadFinished)->get(QNetworkRequest(QUrl(address + installerPath)));
    if (!reply) {
        emit message(tr("Error"), tr("Update error"));
        return;
    }
    connect(reply, &QNetworkReply::downloadProgress, this, &DownloadProgram::setValueUpdateRpogress);
    connect(this, &DownloadProgram::requestClose, reply, &QNetworkReply::abort);
}

void DownloadProgram::setValueUpdateRpogress(qlonglong bytes, qlonglong bytesTotal)
{
    if (bytesTotal > largestDownload || bytes > largestDownload) {
        emit requestClose();
        return;
    }
    emit updateSize(bytesTotal < 0 ? 0 : int(bytesTotal) + 1);
    emit loadedBytes(int(bytes));
}

void DownloadProgram::replyDownloadFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    emit downloadFinished();
    if (reply->error() != QNetworkReply::NoError || !reply->isFinished()) {
        reportUpdateError(tr("The download did not finish."));
        return;
    }
    const QByteArray body = reply->readAll();
    if (offeredSize < 0 || offeredSha256.size() != 32 || body.size() != offeredSize
        || QCryptographicHash::hash(body, QCryptographicHash::Sha256) != offeredSha256) {
        reportUpdateError(tr("The download does not match the size and checksum the update server announced; it was not kept."));
        return;
    }
    const QString path = keepDownload(body);
    if (path.isEmpty()) {
        reportUpdateError(tr("The download could not be written to %1.").arg(QDir::toNativeSeparators(downloadFolder())));
        return;
    }
    QCoreApplication::processEvents();
    QDesktopServices::openUrl(QUrl::fromLocalFile(downloadFolder()));
}

void DownloadProgram::reportUpdateError(const QString &why)
{
    emit message(tr("Error"), tr("Update error") + QStringLiteral("\n") + why);
}

QString DownloadProgram::downloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/update");
}

QString DownloadProgram::keepDownload(const QByteArray &body) const
{
    const QString folder = downloadFolder();
    if (!QDir().mkpath(folder))
        return QString();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int n = 0; n < installerNames; ++n) {
        const QString path = folder + QStringLiteral("/kelmarith_update%1.exe").arg(n);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        if (file.write(body) == body.size() && file.commit())
            return path;
    }
    return QString();
}
