/*
 * Asks the update server once a day for a newer version and fetches its installer on request.
 * checkUpdate() sends the check, readCheckReply() gathers the answer, and checkFinished() keeps
 * the announced size and hash, against which a later download is measured. startDownload() opens
 * the file before it sends the request; readDownload() counts, hashes and writes each piece, and
 * downloadEnded() decides whether the file is kept. A non-null downloadFile means that a download
 * is running, a non-empty downloadProblem that it was cut off. Both kinds of request end in the
 * reply's finished signal, after an abort too.
 */
#include "DownloadProgram.h"

#include "AppSettings.h"
#include "GlobalOptions.h"
#include "MarkedSaveFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QUrl>

#include <limits>

namespace {
const QString checkPath = QStringLiteral("/quento-win.php");
const QString installerPath = QStringLiteral("/files/SetupQUENTO.exe");
constexpr int installerNames = 100;
// What a reply may hold in memory before the next read drains it.
constexpr qint64 replyBuffer = 64 * 1024;
} // namespace

DownloadProgram::DownloadProgram(QObject *parent, QNetworkAccessManager *givenNetwork)
    : QObject(parent),
      network(givenNetwork),
      store(AppSettings::instance())
{
    // The paths appended later begin with a slash, so the address is kept without outer blanks and
    // trailing slashes. A setting of nothing but slashes ends up empty and counts as no server.
    address = AppSettings::updateAddress(*store).trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    lastCheck = AppSettings::lastUpdate(*store);
}

DownloadProgram::~DownloadProgram()
{
    AppSettings::release();
}

// Both requests are made here, so they share the buffer limit and the uncompressed body. The
// caller connects the reply's signals and disposes of it with deleteLater() once it has finished.
QNetworkReply *DownloadProgram::get(const QString &path, const QByteArray &agent)
{
    if (!network)
        network = new QNetworkAccessManager(this);
    QNetworkRequest request(QUrl(address + path));
    if (!agent.isEmpty())
        request.setRawHeader("User-Agent", agent);
    // Asked for by name, no compression is undone on the way in: a small reply cannot inflate
    // to gigabytes, and the limits below count what would be held.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = network->get(request);
    reply->setReadBufferSize(replyBuffer);
    return reply;
}

QUrl DownloadProgram::pageUrl(const QString &path) const
{
    return address.isEmpty() ? QUrl() : QUrl(address + path);
}

void DownloadProgram::checkUpdate()
{
    // A stored date in the future holds the check back as well, until that day is over.
    if (address.isEmpty() || lastCheck >= QDate::currentDate())
        return;
    checkReply.clear();
    checkTooLong = false;
    QNetworkReply *reply = get(checkPath, "Check for updates");
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readCheckReply(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { checkFinished(reply); });
}

void DownloadProgram::readCheckReply(QNetworkReply *reply)
{
    if (checkTooLong)
        return;
    // What has arrived, up to one byte past the limit: a read of the whole room would take a
    // buffer of that size for every piece, however small. Read straight onto the end of the reply
    // kept so far, which grows by doubling, rather than into a new array for each piece.
    const int had = checkReply.size();
    // With 4000 bytes kept and 500 waiting, 97 are read: the 4097th byte is enough to show that
    // the reply is too long.
    const qint64 wanted = qMin(reply->bytesAvailable(), checkReplyLimit + 1 - had);
    if (wanted > 0) {
        checkReply.resize(had + int(wanted));
        // The array was grown for the bytes hoped for and is cut back to those read; a failed read
        // returns -1 and adds nothing.
        checkReply.resize(had + int(qMax<qint64>(0, reply->read(checkReply.data() + had, wanted))));
    }
    // A reply that announces too great a length is dropped before its body has come. Without the
    // header the value is 0, and only the bytes received count.
    if (checkReply.size() > checkReplyLimit || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > checkReplyLimit) {
        // Set before abort(), which makes the reply emit finished(): checkFinished() must find the
        // flag already there.
        checkTooLong = true;
        reply->abort();
    }
}

void DownloadProgram::checkFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError || checkTooLong)
        return;
    // Takes what arrived after the last readyRead; this read can still pass the limit, so the flag
    // is tested again.
    readCheckReply(reply);
    if (checkTooLong)
        return;
    // The day is noted only after a complete reply, so a failed check can be repeated the same
    // day. A reply without a usable version still counts as a check.
    lastCheck = QDate::currentDate();
    AppSettings::setLastUpdate(*store, lastCheck);
    const Offer offer = offerIn(checkReply);
    const int latest = offer.version;
    if (latest <= GlobalOptions::versionNumber())
        return;
    offeredSize = offer.size;
    offeredSha256 = offer.sha256;
    emit messageUpdate(QStringLiteral("<blockquote><blockquote><blockquote><blockquote>")
                       + QStringLiteral("<p align=\"left\"><font size=\"4\">") + tr("Current version") + QStringLiteral(": ")
                       + GlobalOptions::versionProgram() + QStringLiteral("<br>") + tr("Latest version")
                       + QStringLiteral(": ") + GlobalOptions::versionText(latest) + QStringLiteral("<br>")
                       + tr("Upgrade") + QStringLiteral(": ")
                       + QStringLiteral("</font></p></blockquote></blockquote></blockquote></blockquote>"));
}

// Missing fields read as empty and fall back one by one. "230,1048576" gives version 230, size
// 1048576 and an empty hash; "abc" gives version 0, size -1 and an empty hash, and version 0 is
// never newer than the running program's positive number.
DownloadProgram::Offer DownloadProgram::offerIn(const QByteArray &reply)
{
    const QList<QByteArray> fields = reply.split(',');
    Offer offer;
    bool isNumber = false;
    offer.version = fields.value(0).trimmed().toInt(&isNumber);
    if (!isNumber || offer.version < 0)
        offer.version = 0;
    bool sizeGiven = false;
    offer.size = fields.value(1).trimmed().toLongLong(&sizeGiven);
    if (!sizeGiven || offer.size < 0)
        offer.size = -1;
    // fromHex() skips characters that are not hex digits, so the length of the result is tested in
    // downloadEnded(), not here.
    offer.sha256 = QByteArray::fromHex(fields.value(2).trimmed());
    return offer;
}

// An announced 5000 gives 5000; -1 for no size, or a size above the ceiling, gives 2147483648.
qint64 DownloadProgram::downloadLimit() const
{
    return offeredSize >= 0 && offeredSize < largestDownload ? offeredSize : largestDownload;
}

void DownloadProgram::startDownload()
{
    // One download at a time: the file, hash, counter and problem text are single members that a
    // second reply would mix up.
    if (address.isEmpty() || downloadFile) {
        emit message(tr("Error"), tr("Update error"));
        return;
    }
    if (!openDownloadFile()) {
        reportUpdateError(tr("The download could not be written to %1.").arg(QDir::toNativeSeparators(downloadFolder())));
        return;
    }
    downloadHash.reset();
    downloadedBytes = 0;
    downloadProblem.clear();
    QNetworkReply *reply = get(installerPath);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readDownload(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloadEnded(reply); });
    connect(reply, &QNetworkReply::downloadProgress, this, &DownloadProgram::setValueUpdateRpogress);
    // Lets the user's cancel and the progress check stop the transfer by one signal; the
    // connection goes away with the reply.
    connect(this, &DownloadProgram::requestClose, reply, &QNetworkReply::abort);
}

bool DownloadProgram::openDownloadFile()
{
    const QString folder = downloadFolder();
    if (!QDir().mkpath(folder))
        return false;
    // mkpath() accepts a folder that already exists, whatever its permissions, so they are
    // narrowed to the owner each time.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int n = 0; n < installerNames; ++n) {
        const QString path = folder + QStringLiteral("/kelmarith_update%1.exe").arg(n);
        // Earlier downloads are left alone: with 0 and 1 present, the next file takes number 2.
        if (QFileInfo::exists(path))
            continue;
        downloadFile = std::make_unique<MarkedSaveFile>(path);
        if (downloadFile->open(QIODevice::WriteOnly))
            return true;
    }
    // The last failed attempt must not stay in the member, or startDownload() would take it for a
    // running download and refuse every later one.
    downloadFile.reset();
    return false;
}

// Each piece goes to the file as it arrives; past the limit the transfer stops at once.
void DownloadProgram::readDownload(QNetworkReply *reply)
{
    if (!downloadProblem.isEmpty() || !downloadFile)
        return;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > downloadLimit()) {
        // The reason is stored before abort(), because downloadEnded() reads it to choose its
        // message.
        downloadProblem = tr("The download is larger than the update server announced; it was not kept.");
        reply->abort();
        return;
    }
    // Exactly what has arrived: readAll would take a buffer of 16 KB for every piece first. Into
    // the one buffer of the whole download, which keeps its room from piece to piece.
    downloadPiece.resize(int(qMin<qint64>(reply->bytesAvailable(), std::numeric_limits<int>::max())));
    // Cut to the bytes really read, since the counter, the hash and the file all go by the size of
    // this array.
    downloadPiece.resize(int(qMax<qint64>(0, reply->read(downloadPiece.data(), downloadPiece.size()))));
    downloadedBytes += downloadPiece.size();
    if (downloadedBytes > downloadLimit()) {
        downloadProblem = tr("The download is larger than the update server announced; it was not kept.");
        reply->abort();
        return;
    }
    downloadHash.addData(downloadPiece.constData(), downloadPiece.size());
    // A short write counts as a failure, as on a full disk; going on would leave a gap in the
    // file.
    if (downloadFile->write(downloadPiece.constData(), downloadPiece.size()) != downloadPiece.size()) {
        downloadProblem = tr("The download could not be written to %1.").arg(QDir::toNativeSeparators(downloadFolder()));
        reply->abort();
    }
}

// A total of 1000 is passed on as 1001, and an unknown total, which Qt gives as -1, as 0.
void DownloadProgram::setValueUpdateRpogress(qlonglong bytes, qlonglong bytesTotal)
{
    if (bytesTotal > downloadLimit() || bytes > downloadLimit()) {
        if (downloadProblem.isEmpty())
            downloadProblem = tr("The download is larger than the update server announced; it was not kept.");
        emit requestClose();
        return;
    }
    emit updateSize(bytesTotal < 0 ? 0 : bytesTotal + 1);
    emit loadedBytes(bytes);
}

void DownloadProgram::downloadEnded(QNetworkReply *reply)
{
    reply->deleteLater();
    // The last bytes may still wait in the reply; this read can itself set downloadProblem, so the
    // problem is tested after it.
    if (downloadProblem.isEmpty() && reply->error() == QNetworkReply::NoError)
        readDownload(reply);
    // The file moves into a local variable, so each return before commit() destroys it uncommitted
    // and the member is free for another download.
    const std::unique_ptr<MarkedSaveFile> file = std::move(downloadFile);
    emit downloadFinished();
    if (!downloadProblem.isEmpty()) {
        reportUpdateError(downloadProblem);
        return;
    }
    if (reply->error() != QNetworkReply::NoError || !file) {
        reportUpdateError(tr("The download did not finish."));
        return;
    }
    // Without an announced size and a full 32-byte hash nothing is kept, even if the transfer went
    // well.
    if (offeredSize < 0 || offeredSha256.size() != 32 || downloadedBytes != offeredSize
        || downloadHash.result() != offeredSha256) {
        reportUpdateError(tr("The download does not match the size and checksum the update server announced; it was not kept."));
        return;
    }
    if (!file->commit()) {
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
