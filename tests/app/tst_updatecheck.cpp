#include "AppSettings.h"
#include "DownloadProgram.h"
#include "RegisterQML.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A web server on the loopback address that answers each path with a fixed body and records
// what was asked. Without a length the body ends with the connection, as servers do that do
// not announce a size.
class LocalServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        QByteArray body;
        bool announceLength = true;
    };

    LocalServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, &LocalServer::accept);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QHash<QString, Answer> answers;
    QStringList paths;
    QStringList agents;

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket)
    {
        QByteArray &request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = request.split('\n');
        const QString path = QString::fromLatin1(lines.first().split(' ').value(1));
        paths.append(path);
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("user-agent:"))
                agents.append(QString::fromLatin1(line.mid(11).trimmed()));
        pending.remove(socket);
        const Answer answer = answers.value(path, Answer{"not here", true});
        QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n";
        if (answer.announceLength)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n" + answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> pending;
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

void storeChecks(const QString &address, const QDate &lastCheck)
{
    const std::unique_ptr<QSettings> settings = constructAppSettings();
    AppSettings::setUpdateAddress(*settings, address);
    AppSettings::setLastUpdate(*settings, lastCheck);
}

QDate storedLastCheck()
{
    const std::unique_ptr<QSettings> settings = constructAppSettings();
    return AppSettings::lastUpdate(*settings);
}

const QDate yesterday = QDate::currentDate().addDays(-1);

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QDesktopServices::setUrlHandler("file", &opened, "open");
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
    }
    void init()
    {
        TestEnvironment::clearSettings();
        opened.urls.clear();
        QDir(DownloadProgram::downloadFolder()).removeRecursively();
    }

    void newerVersionIsAnnounced()
    {
        LocalServer server;
        server.answers["/quento-win.php"] = {"20700,x"};
        storeChecks(server.address(), yesterday);
        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        program.checkUpdate();
        QVERIFY(announced.wait(10000));
        const QString text = announced.first().first().toString();
        QVERIFY2(text.contains("Current version: 2.6.14") && text.contains("Latest version: 2.7.0"), qPrintable(text));
        QCOMPARE(server.paths, QStringList({"/quento-win.php"}));
        QCOMPARE(server.agents, QStringList({"Check for updates"}));
        QCOMPARE(storedLastCheck(), QDate::currentDate());
    }

    void noNewerVersionIsQuiet_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("same version") << QByteArray("20614");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not a number") << QByteArray("<html>oops</html>");
    }
    void noNewerVersionIsQuiet()
    {
        QFETCH(QByteArray, reply);
        LocalServer server;
        server.answers["/quento-win.php"] = {reply};
        storeChecks(server.address(), yesterday);
        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        program.checkUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(storedLastCheck(), QDate::currentDate(), 10000);
        QCOMPARE(announced.count(), 0);
    }

    void failedCheckStoresNothing()
    {
        QString address;
        {
            LocalServer closed;
            address = closed.address();
        }
        storeChecks(address, yesterday);
        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        program.checkUpdate();
        QTest::qWait(1000);
        QCOMPARE(announced.count(), 0);
        QCOMPARE(storedLastCheck(), yesterday);
    }

    void checkedTodayOrNoServerAsksNothing_data()
    {
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<QDate>("lastCheck");
        QTest::newRow("checked today") << true << QDate::currentDate();
        QTest::newRow("no server set") << false << yesterday;
    }
    void checkedTodayOrNoServerAsksNothing()
    {
        QFETCH(bool, withServer);
        QFETCH(QDate, lastCheck);
        LocalServer server;
        server.answers["/quento-win.php"] = {"20700"};
        storeChecks(withServer ? server.address() : QString(), lastCheck);
        DownloadProgram program;
        QCOMPARE(program.hasServer(), withServer);
        program.checkUpdate();
        QTest::qWait(500);
        QVERIFY(server.paths.isEmpty());
    }

    void downloadIsKeptOnlyWhenItMatches_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::addColumn<bool>("matching");
        QTest::newRow("matching") << true << true;
        QTest::newRow("matching, size not announced") << false << true;
        QTest::newRow("wrong checksum") << true << false;
    }
    void downloadIsKeptOnlyWhenItMatches()
    {
        QFETCH(bool, announceLength);
        QFETCH(bool, matching);
        const QByteArray installer(4 << 20, 'k');
        const QByteArray checksum =
            QCryptographicHash::hash(matching ? installer : QByteArray("other"), QCryptographicHash::Sha256).toHex();
        LocalServer server;
        server.answers["/quento-win.php"] = {"20700," + QByteArray::number(installer.size()) + "," + checksum};
        server.answers["/files/SetupQUENTO.exe"] = {installer, announceLength};
        storeChecks(server.address(), yesterday);

        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        QSignalSpy sizes(&program, &DownloadProgram::updateSize);
        QSignalSpy finished(&program, &DownloadProgram::downloadFinished);
        QSignalSpy failures(&program, &DownloadProgram::message);
        program.checkUpdate();
        QVERIFY(announced.wait(10000));
        program.startDownload();
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QVERIFY(!sizes.isEmpty());
        // While the server has not said the total, the bar is told 0 (no total); once it is known,
        // the total plus one. Never the -1 + 1 of an unknown total taken as a size.
        for (const QList<QVariant> &size : sizes)
            QVERIFY(size.first().toInt() == 0 || size.first().toInt() == installer.size() + 1);
        if (announceLength)
            QCOMPARE(sizes.first().first().toInt(), installer.size() + 1);

        const QString kept = DownloadProgram::downloadFolder() + "/kelmarith_update0.exe";
        if (matching) {
            QCOMPARE(failures.count(), 0);
            QFile file(kept);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), installer);
            QCOMPARE(file.permissions() & QFile::ExeOwner, QFile::Permissions());
            QCOMPARE(opened.urls, QList<QUrl>({QUrl::fromLocalFile(DownloadProgram::downloadFolder())}));
        } else {
            QCOMPARE(failures.count(), 1);
            QVERIFY(failures.first().at(1).toString().contains("checksum"));
            QVERIFY(QDir(DownloadProgram::downloadFolder()).entryList(QDir::Files).isEmpty());
            QVERIFY(opened.urls.isEmpty());
        }
    }

    // The manual download and the news are pages of the server the check asks, not of a fixed
    // site; without a server nothing is opened.
    void messageChoicesOpenPagesOfTheUpdateServer_data()
    {
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("path");
        QTest::newRow("manual download") << true << 0 << "/products/spiritual/kelmarithpro.html";
        QTest::newRow("what's new") << true << 2 << "/products/spiritual/kelmarith/new.html";
        QTest::newRow("manual download, no server") << false << 0 << QString();
        QTest::newRow("what's new, no server") << false << 2 << QString();
    }
    void messageChoicesOpenPagesOfTheUpdateServer()
    {
        QFETCH(bool, withServer);
        QFETCH(int, choice);
        QFETCH(QString, path);
        const QString address = "http://127.0.0.1:9/updates";
        storeChecks(withServer ? address + "/" : QString(), QDate::currentDate());
        RegisterQML update;
        QCOMPARE(update.checksForUpdates(), withServer);
        update.updateProgram(choice);
        if (withServer)
            QCOMPARE(opened.urls, QList<QUrl>({QUrl(address + path)}));
        else
            QVERIFY(opened.urls.isEmpty());
    }

private:
    OpenedUrls opened;
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
