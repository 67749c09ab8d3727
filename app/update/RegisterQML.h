#pragma once

#include <QObject>

class DownloadProgram;

// The update check as QML sees it (QML type Register 1.0): built by the main window, it starts
// the daily check at once, forwards the check's and the download's signals, and carries out the
// user's choice in the update message. Owns its DownloadProgram. GUI thread only.
class RegisterQML : public QObject
{
    Q_OBJECT
    // False when no update server is set: updates then come from the package manager.
    Q_PROPERTY(bool checksForUpdates READ checksForUpdates CONSTANT)
public:
    explicit RegisterQML(QObject *parent = nullptr);

    // 0 opens the manual-download page, 1 starts the download, 2 opens the what's-new page; the
    // pages are on the update server, and nothing opens while none is set.
    Q_INVOKABLE void updateProgram(int res);
    Q_INVOKABLE void downloadCancel();
    bool checksForUpdates() const;

    static void registerQmlType();

signals:
    void messageUpdate(QString msg);
    void message(QString title, QString msg);
    void updateSize(qint64 size);
    void loadedBytes(qint64 bytes);
    void downloadFinished();

private:
    void openPage(const QString &path) const;

    DownloadProgram *download;
};
