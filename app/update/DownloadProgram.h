#pragma once

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QSettings;

// The daily check for a newer version and the download of what the update server offers.
//
// The server's base address comes from the settings store ("settings/updateAddress"); without
// one nothing is ever asked, as on a system whose package manager brings the updates. The check
// asks "/quento-win.php" at most once a day; its reply is "version[,size,sha256]". A download
// is kept only when its size and SHA-256 match what the check announced: it goes into a folder
// of the user's own, and that folder is opened for the user. The program never starts a file it
// downloaded. GUI thread only; the requests run asynchronously through the network manager,
// which is a child of this object, made with the first request (making one loads the network
// plug-ins, a tenth of a second that the start need not spend).
class DownloadProgram : public QObject
{
    Q_OBJECT
public:
    explicit DownloadProgram(QObject *parent = nullptr);
    ~DownloadProgram() override;

    // Starts the version check when an address is set and the last check was before today.
    void checkUpdate();
    // Starts the download of the offered installer.
    void startDownload();

    // Whether an update server is set at all.
    bool hasServer() const { return !address.isEmpty(); }
    // The page at path on the update server; invalid while no server is set.
    QUrl pageUrl(const QString &path) const;

    // Where downloads are kept: a folder only the user can read.
    static QString downloadFolder();

signals:
    void messageUpdate(QString msg);
    void message(QString title, QString msg);
    // The download's total size in bytes plus one: 0 while the server has not said.
    void updateSize(int size);
    void loadedBytes(int bytes);
    void downloadFinished();
    void requestClose();

private slots:
    void replyFinished(QNetworkReply *reply);
    void replyDownloadFinished(QNetworkReply *reply);
    void setValueUpdateRpogress(qlonglong bytes, qlonglong bytesTotal);

private:
    void reportUpdateError(const QString &why);
    // Writes the body into the first free "kelmarith_update<n>.exe"; the path, or empty.
    QString keepDownload(const QByteArray &body) const;
    // The network manager, its replies going to `handler` only.
    QNetworkAccessManager *networkFor(void (DownloadProgram::*handler)(QNetworkReply *));

    QNetworkAccessManager *network = nullptr;
    QSettings *store;
    QString address;
    QDate lastCheck;
    qint64 offeredSize = -1;
    QByteArray offeredSha256;
};
