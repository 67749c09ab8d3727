// The update download on any replies: the version check's reply and the installer's reply, each
// handed to the download handler through a network manager that answers from the input, piece by
// piece, as the network does (no socket, no event loop: every signal is sent at once).
//
// The input: a flag byte, a piece-size byte, then parts split at record separators (0x1e): the
// check reply, the installer's body, a Content-Length text and a redirect target. Flags:
//   bit 0  the check announces the body's true SHA-256 (else its own third field stands)
//   bit 1  the check announces the body's true size (else its own second field stands)
//   bit 2  the installer's reply carries a Content-Length
//   bit 3  ... of the body's true size (else the number in the third part)
//   bit 4  the installer's reply is a redirect (302 to the fourth part), body and all
//   bit 5  the transfer breaks off after the body (the server hung up)
//   bit 6  the check reply's Content-Length is the number in the third part (else its true size)
// What must hold: the download ends once; an installer is kept exactly when the transfer ended
// well, no length announced beyond the offered size, and its bytes have the offered size and
// SHA-256; a kept file holds those bytes and its folder is opened; anything else is reported once
// and leaves nothing in the download folder.
#include "AppSettings.h"
#include "DownloadProgram.h"
#include "FuzzHome.h"
#include "GlobalOptions.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

// What the server sends for one request.
struct ScriptedAnswer
{
    QByteArray body;
    QByteArray contentLength; // empty: none announced
    QByteArray redirectTo;    // empty: no redirect
    bool breaksOff = false;
    int pieceSize = 1;
};

// A reply that hands out its answer when told to: headers first, then the body in pieces with
// readyRead and downloadProgress after each, then the end (an error first where the transfer
// breaks off). An abort ends it at once, as the network's replies do.
class ScriptedReply : public QNetworkReply
{
public:
    ScriptedReply(const QNetworkRequest &request, const ScriptedAnswer &answer, QObject *parent)
        : QNetworkReply(parent), answer(answer)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    void deliver()
    {
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, answer.redirectTo.isEmpty() ? 200 : 302);
        if (!answer.redirectTo.isEmpty()) {
            setRawHeader("Location", answer.redirectTo);
            setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(answer.redirectTo));
        }
        if (!answer.contentLength.isEmpty())
            setRawHeader("Content-Length", answer.contentLength);
        const QVariant length = header(QNetworkRequest::ContentLengthHeader);
        const qint64 total = length.isValid() ? length.toLongLong() : -1;
        emit metaDataChanged();
        while (!isFinished() && arrived < answer.body.size()) {
            arrived = qMin<qint64>(arrived + answer.pieceSize, answer.body.size());
            emit readyRead();
            if (!isFinished())
                emit downloadProgress(arrived, total);
        }
        if (isFinished())
            return;
        if (answer.breaksOff) {
            setError(RemoteHostClosedError, QStringLiteral("closed"));
            emit errorOccurred(RemoteHostClosedError);
        }
        setFinished(true);
        emit finished();
    }

    void abort() override
    {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("canceled"));
        emit errorOccurred(OperationCanceledError);
        setFinished(true);
        emit finished();
    }

    qint64 bytesAvailable() const override { return arrived - taken + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, arrived - taken);
        if (count <= 0)
            return 0; // a read of nothing may come with no buffer at all
        memcpy(data, answer.body.constData() + taken, size_t(count));
        taken += count;
        return count;
    }

private:
    ScriptedAnswer answer;
    // The body's bytes that have arrived and those read so far; the ones between are pending.
    qint64 arrived = 0;
    qint64 taken = 0;
};

// Answers every request from the script set for its path; the reply it made last is delivered by
// the caller.
class ScriptedNetwork : public QNetworkAccessManager
{
public:
    QHash<QString, ScriptedAnswer> answers;
    ScriptedReply *lastReply = nullptr;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        lastReply = new ScriptedReply(request, answers.value(request.url().path()), this);
        return lastReply;
    }
};

// Catches what the program asks the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

ScriptedNetwork *network = nullptr;
OpenedUrls *opened = nullptr;
const QString serverAddress = QStringLiteral("http://updates.invalid");

// A Content-Length text as the reply's header gives it to the handler; -1 for none.
qint64 lengthHeaderValue(const QByteArray &text)
{
    QNetworkRequest headers;
    headers.setRawHeader("Content-Length", text);
    const QVariant value = headers.header(QNetworkRequest::ContentLengthHeader);
    return value.isValid() ? value.toLongLong() : -1;
}

// Removes the folder, which only an empty one allows; true when it is gone (or was never made).
// Cheaper than a listing, which takes a buffer of 32 KB for each folder it reads; the program
// makes the folder anew for the next download.
bool removeEmptyFolder(const QString &folder)
{
    return ::rmdir(QFile::encodeName(folder).constData()) == 0 || errno == ENOENT;
}

void requireThat(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    // One settings object for the whole run (each program object would otherwise read the store
    // anew), one network manager (making one loads the network plug-ins).
    AppSettings::setUpdateAddress(*AppSettings::instance(), serverAddress);
    network = new ScriptedNetwork;
    opened = new OpenedUrls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), opened, "open");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int flags = data[0];
    const int pieceSize = data[1] + 1;
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data + 2), int(size - 2)).split('\x1e');
    const QByteArray body = parts.value(1);
    const QByteArray lengthText = parts.value(2);
    const QByteArray bodySha256 = QCryptographicHash::hash(body, QCryptographicHash::Sha256);

    QList<QByteArray> checkFields = parts.value(0).split(',');
    while ((flags & 3) && checkFields.size() < 3)
        checkFields.append(QByteArray());
    if (flags & 1)
        checkFields[2] = bodySha256.toHex();
    if (flags & 2)
        checkFields[1] = QByteArray::number(body.size());
    const QByteArray checkReply = checkFields.join(',');

    network->answers.clear();
    network->answers[QStringLiteral("/quento-win.php")] = {checkReply, flags & 64 ? lengthText : QByteArray::number(checkReply.size()),
                                                           QByteArray(), false, pieceSize};
    QByteArray announcedLength;
    if (flags & 4)
        announcedLength = flags & 8 ? QByteArray::number(body.size()) : lengthText;
    network->answers[QStringLiteral("/files/SetupQUENTO.exe")] = {body, announcedLength, flags & 16 ? parts.value(3) : QByteArray(),
                                                                  (flags & 32) != 0, pieceSize};
    // The download folder is gone here: each input removes it at its end, which proves it empty.
    const QString folder = DownloadProgram::downloadFolder();
    AppSettings::setLastUpdate(*AppSettings::instance(), QDate::currentDate().addDays(-1));

    DownloadProgram program(nullptr, network);
    int offers = 0;
    int finishes = 0;
    QStringList problems;
    QObject::connect(&program, &DownloadProgram::messageUpdate, [&offers] { ++offers; });
    QObject::connect(&program, &DownloadProgram::downloadFinished, [&finishes] { ++finishes; });
    QObject::connect(&program, &DownloadProgram::message, [&problems](const QString &, const QString &text) { problems.append(text); });
    program.checkUpdate();
    network->lastReply->deliver();
    const DownloadProgram::Offer offer = DownloadProgram::offerIn(checkReply);

    program.startDownload();
    network->lastReply->deliver();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    requireThat(finishes == 1);
    // The check offers only what a reply within its limit holds; the download keeps what matches it.
    const qint64 checkLength = lengthHeaderValue(network->answers.value(QStringLiteral("/quento-win.php")).contentLength);
    const bool shouldOffer = checkReply.size() <= DownloadProgram::checkReplyLimit && checkLength <= DownloadProgram::checkReplyLimit
                             && offer.version > GlobalOptions::versionNumber();
    requireThat(offers == (shouldOffer ? 1 : 0));
    const bool shouldKeep = shouldOffer && !(flags & 32) && offer.size == body.size() && offer.sha256 == bodySha256
                            && lengthHeaderValue(announcedLength) <= offer.size;
    if (shouldKeep) {
        requireThat(problems.isEmpty());
        QFile kept(folder + QStringLiteral("/kelmarith_update0.exe"));
        requireThat(kept.open(QIODevice::ReadOnly) && kept.readAll() == body);
        requireThat(opened->urls == QList<QUrl>{QUrl::fromLocalFile(folder)});
        requireThat(kept.remove());
    } else {
        requireThat(problems.size() == 1);
        requireThat(opened->urls.isEmpty());
    }
    // Nothing else is left in the folder (no other file, no temporary one).
    requireThat(removeEmptyFolder(folder));
    // Nothing an input made outlives it: libFuzzer runs an input again to look for a leak whenever
    // it allocated more than it released, and these held the last input's replies until the next.
    network->answers.clear();
    opened->urls.clear();
    return 0;
}

#include "fuzz_updatedownload.moc"
