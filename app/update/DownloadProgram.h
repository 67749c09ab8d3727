#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class MarkedSaveFile;
class QNetworkReply;
class QSettings;

// The daily check for a newer version and the download of what the update server offers.
//
// The server's base address comes from the settings store ("settings/updateAddress"); without
// one nothing is ever asked, as on a system whose package manager brings the updates. The check
// asks "/quento-win.php" at most once a day; its reply is "version[,size,sha256]", a few bytes: a
// reply longer than checkReplyLimit is no answer and is cut off. A download is written to its file
// as it arrives and cut off as soon as it grows past the size the check announced (largestDownload
// without one); it is kept only when its size and SHA-256 match what the check announced: it goes
// into a folder of the user's own, and that folder is opened for the user. Nothing is asked for
// compressed, so no reply inflates beyond what came over the wire. The program never starts a file
// it downloaded. GUI thread only; the requests run asynchronously through the network manager,
// which is a child of this object, made with the first request (making one loads the network
// plug-ins, a tenth of a second that the start need not spend), or the one given at construction
// (not owned; it must outlive this object), through which the fuzz target hands in its replies.
class DownloadProgram : public QObject
{
    Q_OBJECT
public:
    // The longest check reply read; the longest download kept when the check announced no size.
    static constexpr qint64 checkReplyLimit = 4096;
    static constexpr qint64 largestDownload = qint64(1) << 31;

    explicit DownloadProgram(QObject *parent = nullptr, QNetworkAccessManager *givenNetwork = nullptr);
    ~DownloadProgram() override;

    // Starts the version check when an address is set and the last check was before today.
    void checkUpdate();
    // Starts the download of the offered installer.
    void startDownload();

    // What a check reply offers: "version[,size,sha256]". The version is 0 when the reply holds
    // none; the size -1 when it announces none.
    struct Offer
    {
        int version = 0;
        qint64 size = -1;
        QByteArray sha256;
    };
    static Offer offerIn(const QByteArray &reply);

    // Whether an update server is set at all.
    bool hasServer() const { return !address.isEmpty(); }
    // The page at path on the update server; invalid while no server is set.
    QUrl pageUrl(const QString &path) const;

    // Where downloads are kept: a folder only the user can read.
    static QString downloadFolder();

signals:
    void messageUpdate(QString msg);
    void message(QString title, QString msg);
    // The download's total size in bytes plus one: 0 while the server has not said. In 64 bits:
    // a download may take up to largestDownload bytes, one more than an int holds.
    void updateSize(qint64 size);
    void loadedBytes(qint64 bytes);
    void downloadFinished();
    void requestClose();

private slots:
    void setValueUpdateRpogress(qlonglong bytes, qlonglong bytesTotal);

private:
    void readCheckReply(QNetworkReply *reply);
    void checkFinished(QNetworkReply *reply);
    void readDownload(QNetworkReply *reply);
    void downloadEnded(QNetworkReply *reply);
    void reportUpdateError(const QString &why);
    // The most bytes a download may have: the announced size, else largestDownload.
    qint64 downloadLimit() const;
    // Opens the first free "kelmarith_update<n>.exe" for writing; false when none can be.
    bool openDownloadFile();
    // A GET of path on the server, asking for the body as it is stored (no compression).
    QNetworkReply *get(const QString &path, const QByteArray &agent = QByteArray());

    QNetworkAccessManager *network = nullptr;
    QSettings *store;
    QString address;
    QDate lastCheck;
    qint64 offeredSize = -1;
    QByteArray offeredSha256;
    QByteArray checkReply;
    bool checkTooLong = false;
    // The download under way: its file, its hash and length so far, and why it was cut off.
    std::unique_ptr<MarkedSaveFile> downloadFile;
    // The piece read last; held for the next, so that its room is taken once.
    QByteArray downloadPiece;
    QCryptographicHash downloadHash{QCryptographicHash::Sha256};
    qint64 downloadedBytes = 0;
    QString downloadProblem;
};
