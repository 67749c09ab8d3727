/*
 * Runs the update check and the installer download of DownloadProgram against small web servers on
 * the loopback address. A test stores the server's address and the date of the last check in the
 * settings, builds a DownloadProgram, attaches signal spies and calls checkUpdate(); a download
 * starts only after the check has announced a version. The outcome is read from the signals, the
 * requests the server saw, the stored date, the files left in the download folder and the URLs
 * passed to the desktop. LocalServer gives small fixed replies, while StreamingServer makes bodies
 * of up to gigabytes piece by piece, so that the memory of the process can be measured. Servers
 * and program share one thread, so a test has to wait through the event loop for either to make
 * progress.
 */
#include "AppSettings.h"
#include "DownloadProgram.h"
#include "ProcessResources.h"
#include "RegisterQML.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <limits>
#include <memory>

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

    // No port is given, so the system picks a free one; address() is useful only after this has
    // run.
    LocalServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, &LocalServer::accept);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    // Keyed by the path as requested. A path that is not in here still gets status 200, with the
    // body "not here".
    QHash<QString, Answer> answers;
    QStringList paths;
    QStringList agents;

private:
    // One newConnection signal may stand for several waiting connections, so the loop takes them
    // until none is left. The socket is the context of the lambda, which ends the connection
    // together with the socket.
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket)
    {
        // A request can arrive in several pieces, so the bytes are gathered per socket until the
        // blank line that ends the header. The reference points into the hash and must not be used
        // once the entry is removed below.
        QByteArray &request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = request.split('\n');
        // The first line reads like "GET /quento-win.php HTTP/1.1", so the second word is the
        // path. value(1) gives an empty path for a malformed line where an index would assert.
        const QString path = QString::fromLatin1(lines.first().split(' ').value(1));
        paths.append(path);
        // Header names may come in any case, hence toLower() for the comparison only. The 11
        // characters cut off are "user-agent:"; trimmed() drops the space after it and the
        // carriage return left by splitting at the newline.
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
        // Closes only after the waiting bytes are written, so the reply is not cut short. For an
        // answer without a length this close is what tells the client that the body is complete.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> pending;
};

// A web server on the loopback address that answers every request with a header and then a
// body of a given length, made as the client takes it (so the server holds only a piece at a
// time), starting with a given text. Counts what it sent before the client hung up.
class StreamingServer : public QObject
{
    Q_OBJECT
public:
    // The head is sent exactly as given, so the caller has to make its Content-Length agree with
    // bodySize, or leave it out.
    StreamingServer(const QByteArray &head, qint64 bodySize, const QByteArray &bodyStart)
        : head(head), bodySize(bodySize), bodyStart(bodyStart)
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, &StreamingServer::accept);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    // Paths answered with a short, whole reply instead.
    QHash<QByteArray, QByteArray> shortReplies;
    // Counts body bytes handed to the socket, without the head and without short replies. The
    // client may have received fewer. The count belongs to the server, not to a connection, so one
    // server object can stream one body only.
    qint64 sentBytes = 0;
    // Set when a streamed connection closes before the whole body was handed over. It stays false
    // if the body was already queued in full, even if the client did not read it.
    bool hungUp = false;

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // Both values are shared by the lambdas of this socket and are freed with its
            // connections. They keep a short reply and a streamed one on different sockets apart.
            auto request = std::make_shared<QByteArray>();
            auto streaming = std::make_shared<bool>(false);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request, streaming] {
                // Once the header is complete, later input is ignored; otherwise the reply would
                // be started a second time.
                if (request->contains("\r\n\r\n"))
                    return;
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n"))
                    return;
                const QByteArray path = request->split(' ').value(1);
                // Lets one server answer the check briefly and then stream the download that
                // follows it.
                if (shortReplies.contains(path)) {
                    socket->write(httpHeadFor(shortReplies.value(path)) + shortReplies.value(path));
                    socket->disconnectFromHost();
                    return;
                }
                *streaming = true;
                socket->write(head);
                feed(socket);
            });
            // Drives the stream: each time the socket has passed bytes on, feed() tops it up. The
            // signal also comes for short replies, which the flag keeps from being followed by the
            // large body.
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, streaming] {
                if (*streaming)
                    feed(socket);
            });
            // Without the flag, the normal close after a short reply would count as a hang-up,
            // since sentBytes is then still 0 and below bodySize.
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket, streaming] {
                if (*streaming)
                    hungUp = sentBytes < bodySize;
                socket->deleteLater();
            });
        }
    }

    static QByteArray httpHeadFor(const QByteArray &body)
    {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    }

    // Queues pieces of 64 KiB while less than 256 KiB waits in the socket, then returns;
    // bytesWritten calls it again. A slow client thus slows the production instead of filling
    // memory, which would spoil the measured growth.
    void feed(QTcpSocket *socket)
    {
        const qint64 piece = 64 * 1024;
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * piece
               && sentBytes < bodySize) {
            // The last piece is only as long as what remains: a body of 100000 bytes goes out as
            // 65536 and 34464.
            QByteArray bytes(int(qMin(piece, bodySize - sentBytes)), '0');
            // Lays the start text over the zeros. With "20700," six zeros are replaced and the
            // piece keeps its length. A start longer than a piece is inserted whole, so the piece
            // grows, which is why sentBytes adds bytes.size() and not the piece length.
            if (sentBytes < bodyStart.size())
                bytes.replace(0, int(qMin<qint64>(bodyStart.size() - sentBytes, bytes.size())), bodyStart.mid(int(sentBytes)));
            socket->write(bytes);
            sentBytes += bytes.size();
        }
        // Reached on the call that follows the last written bytes. Closing here ends a body whose
        // length was not announced.
        if (sentBytes >= bodySize && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    }

    QTcpServer server;
    QByteArray head;
    qint64 bodySize;
    QByteArray bodyStart;
};

// How much more than now this process holds at its peak while run() runs, in MB.
template <typename Run>
qint64 peakGrowthMb(Run run)
{
    // A higher peak from earlier in the process, such as the 256 MiB built for a data row, would
    // otherwise be counted as growth. If the reset fails, the result can only come out too high.
    if (!ProcessResources::resetPeakResident())
        qWarning("the peak of resident memory cannot be reset here");
    const qint64 before = ProcessResources::residentKb();
    run();
    // The division drops the remainder: 65535 KB gives 63 and stays below a limit of 64, 65536 KB
    // gives 64 and does not. The test servers run in this process, so their buffers are part of
    // the figure.
    return (ProcessResources::peakResidentKb() - before) / 1024;
}

// A negative length leaves Content-Length out, so the body ends with the connection. Lines in
// extra must each end with a carriage return and newline, as they are put in unchanged.
QByteArray httpHead(qint64 length, const QByteArray &extra = QByteArray())
{
    QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n" + extra;
    if (length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

constexpr qint64 gibibyte = qint64(1) << 30;
// Far below what the replies below would take if they were held whole.
constexpr qint64 memoryLimitMb = 64;

// Catches what the program asks the desktop to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must stay a slot taking one QUrl, because QDesktopServices calls it by the name given to
    // setUrlHandler().
    void open(const QUrl &url) { urls.append(url); }
};

// The settings object is gone when this returns, and its destructor writes the values out. The
// tests call it before they build the program under test.
void storeChecks(const QString &address, const QDate &lastCheck)
{
    const std::unique_ptr<QSettings> settings = constructAppSettings();
    AppSettings::setUpdateAddress(*settings, address);
    AppSettings::setLastUpdate(*settings, lastCheck);
}

// Opens the settings anew on each call, so a test can poll it until the program has stored its
// date.
QDate storedLastCheck()
{
    const std::unique_ptr<QSettings> settings = constructAppSettings();
    return AppSettings::lastUpdate(*settings);
}

// A last check on this day leaves a new one due, while today's date keeps checkUpdate() from
// asking the server.
const QDate yesterday = QDate::currentDate().addDays(-1);

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Stands first because init() clears the settings and deletes the whole download folder
        // before each test.
        TestEnvironment::requireIsolatedHome();
        // From here on, openUrl() for these schemes ends up in opened and starts no file manager
        // or browser. Pages of the test server are http, the download folder is file.
        QDesktopServices::setUrlHandler("file", &opened, "open");
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
    }
    // Runs before each data row too. Without it the installer kept by the "matching" row would
    // still lie in the folder when the "wrong checksum" row expects it empty.
    void init()
    {
        TestEnvironment::clearSettings();
        opened.urls.clear();
        QDir(DownloadProgram::downloadFolder()).removeRecursively();
    }

    void newerVersionIsAnnounced()
    {
        LocalServer server;
        // Versions are coded with two digits each for the second and third part: 20700 is 2.7.0,
        // and the running 2.6.14 is 20614. The "x" is no usable size, yet the version is still
        // announced.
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
        // The date moving to today shows that the reply was taken as a completed check. Without
        // this wait the count of 0 would hold merely because no reply had come yet.
        QTRY_COMPARE_WITH_TIMEOUT(storedLastCheck(), QDate::currentDate(), 10000);
        QCOMPARE(announced.count(), 0);
    }

    void failedCheckStoresNothing()
    {
        QString address;
        {
            // The server lives only in this block. It leaves behind an address whose port was free
            // a moment ago and where nobody listens any more, so the connection is refused.
            LocalServer closed;
            address = closed.address();
        }
        storeChecks(address, yesterday);
        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        program.checkUpdate();
        // No signal marks a failed check, so the test gives it a fixed second. The date must then
        // still be yesterday, which leaves the check due.
        QTest::qWait(1000);
        QCOMPARE(announced.count(), 0);
        QCOMPARE(storedLastCheck(), yesterday);
    }

    void checkedTodayOrNoServerAsksNothing_data()
    {
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<QDate>("lastCheck");
        // Each row has one reason to stay quiet: here a server with a newer version is set and
        // only the date holds the check back; in the next row the date is old and only the server
        // is missing.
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
        // The wrong checksum is that of other data, while the size in the reply is right, so the
        // checksum alone decides between the rows.
        const QByteArray checksum =
            QCryptographicHash::hash(matching ? installer : QByteArray("other"), QCryptographicHash::Sha256).toHex();
        LocalServer server;
        // The full form of a check reply is version, size in bytes and SHA-256 in hex, here
        // "20700,4194304," and 64 digits.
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
        // The signal may have come before this line, and wait() only looks for a further one, so
        // the count is tested first.
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QVERIFY(!sizes.isEmpty());
        // While the server has not said the total, the bar is told 0 (no total); once it is known,
        // the total plus one. Never the -1 + 1 of an unknown total taken as a size.
        for (const QList<QVariant> &size : sizes)
            QVERIFY(size.first().toInt() == 0 || size.first().toInt() == installer.size() + 1);
        // With a length announced, the very first report already carries the total, 4194305 for
        // the 4 MiB installer, and not 0.
        if (announceLength)
            QCOMPARE(sizes.first().first().toInt(), installer.size() + 1);

        const QString kept = DownloadProgram::downloadFolder() + "/kelmarith_update0.exe";
        if (matching) {
            QCOMPARE(failures.count(), 0);
            QFile file(kept);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), installer);
            // The installer is kept without the right to execute it, and the folder is opened
            // rather than the file, so starting it is left to the user.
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
        // Nothing has to listen here, as the URLs are only caught. The address is stored with a
        // slash at its end and expected without a doubled one, and its own path "/updates" must be
        // kept in front of the page.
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

    // A check reply is a few bytes: a longer one is cut off unread and counts as no answer,
    // whether it announces its length or not. Nothing comes compressed, so a small reply cannot
    // inflate to a large one.
    void oversizedCheckReplyIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("bodySize");
        QTest::addColumn<QByteArray>("bodyStart");
        // The body starts like a reply with a newer version, so a program that used the part it
        // had received would announce 2.7.0 and fail the test.
        QTest::newRow("1 GiB announced") << httpHead(gibibyte) << gibibyte << QByteArray("20700,");
        QTest::newRow("1 GiB not announced") << httpHead(-1) << gibibyte << QByteArray("20700,");
        // 256 MiB of the digit 0 after a newer version, deflated to a quarter of a megabyte.
        QByteArray inflated(256 << 20, '0');
        inflated.replace(0, 6, "20700,");
        // qCompress() puts four bytes with the unpacked length before the zlib stream. HTTP's
        // "deflate" means the bare zlib stream, so they are cut off.
        const QByteArray deflated = qCompress(inflated, 9).mid(4);
        inflated.clear();
        inflated.squeeze();
        QTest::newRow("256 MiB deflated") << httpHead(deflated.size(), "Content-Encoding: deflate\r\n")
                                          << qint64(deflated.size()) << deflated;
    }
    void oversizedCheckReplyIsCutOff()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, bodySize);
        QFETCH(QByteArray, bodyStart);
        StreamingServer server(head, bodySize, bodyStart);
        storeChecks(server.address(), yesterday);
        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        // A failing check inside the lambda leaves the lambda only. It is still recorded, and the
        // lines after the measurement run all the same.
        const qint64 growth = peakGrowthMb([&] {
            program.checkUpdate();
            QTRY_VERIFY_WITH_TIMEOUT(server.hungUp || server.sentBytes >= bodySize, 60000);
            // Still inside the measurement, so that memory the client takes while handling the
            // last bytes counts as well.
            QTest::qWait(1000);
        });
        qInfo("peak memory growth %lld MB, %lld bytes sent", growth, server.sentBytes);
        QVERIFY2(growth < memoryLimitMb, qPrintable(QString::number(growth)));
        QCOMPARE(announced.count(), 0);
        QCOMPARE(storedLastCheck(), yesterday);
        // The deflated body is handed to the socket in one write, so sentBytes has reached
        // bodySize and hungUp stays false. Only the 1 GiB rows can show the hang-up.
        if (bodySize >= gibibyte)
            QTRY_VERIFY(server.hungUp);
    }

    // A download goes to its file as it arrives and stops as soon as it grows past the size the
    // check announced, whether the server announces a larger one or none.
    void oversizedDownloadIsCutOff_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::newRow("1 GiB announced") << true;
        QTest::newRow("1 GiB not announced") << false;
    }
    void oversizedDownloadIsCutOff()
    {
        QFETCH(bool, announceLength);
        // The stream consists of the same zeros, so its first 23552 bytes match the offered
        // checksum. A program that merely stopped reading at the offered size would keep the file;
        // only noticing the excess turns it down.
        const QByteArray offered(23 * 1024, '0');
        const QByteArray checksum = QCryptographicHash::hash(offered, QCryptographicHash::Sha256).toHex();
        StreamingServer server(httpHead(announceLength ? gibibyte : -1), gibibyte, QByteArray());
        server.shortReplies["/quento-win.php"] = "20700," + QByteArray::number(offered.size()) + "," + checksum;
        storeChecks(server.address(), yesterday);

        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        QSignalSpy finished(&program, &DownloadProgram::downloadFinished);
        QSignalSpy failures(&program, &DownloadProgram::message);
        program.checkUpdate();
        QVERIFY(announced.wait(10000));
        const qint64 growth = peakGrowthMb([&] {
            program.startDownload();
            QVERIFY(finished.wait(120000));
        });
        qInfo("peak memory growth %lld MB, %lld bytes sent", growth, server.sentBytes);
        QVERIFY2(growth < memoryLimitMb, qPrintable(QString::number(growth)));
        // The close reaches the server in a later turn of the event loop than the client's
        // finished signal, so it is waited for.
        QTRY_VERIFY(server.hungUp);
        QCOMPARE(failures.count(), 1);
        QVERIFY2(failures.first().at(1).toString().contains("larger"), qPrintable(failures.first().at(1).toString()));
        // Hidden files are listed too, so a partial download left under a hidden name would be
        // found.
        QCOMPARE(QDir(DownloadProgram::downloadFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(opened.urls.isEmpty());
    }

    // The bar is told the total plus one and the bytes so far, whatever a download may take: up
    // to largestDownload, one byte more than an int holds.
    void progressOfTheLargestDownloadsIsToldWhole_data()
    {
        QTest::addColumn<QByteArray>("offer");
        QTest::addColumn<qint64>("length");
        // 2147483647, so the total plus one is 2147483648, which an int cannot hold. The totals
        // are therefore read with toLongLong() below.
        const qint64 intMaximum = std::numeric_limits<int>::max();
        // The 64 letters only have the shape of a SHA-256 in hex. The download is stopped long
        // before a checksum could be compared.
        QTest::newRow("offered size the largest int") << "20700," + QByteArray::number(intMaximum) + "," + QByteArray(64, 'a')
                                                      << intMaximum;
        QTest::newRow("no size offered, the largest download")
            << QByteArray("20700") << qint64(DownloadProgram::largestDownload);
    }
    void progressOfTheLargestDownloadsIsToldWhole()
    {
        QFETCH(QByteArray, offer);
        QFETCH(qint64, length);
        StreamingServer server(httpHead(length), length, QByteArray());
        server.shortReplies["/quento-win.php"] = offer;
        storeChecks(server.address(), yesterday);

        DownloadProgram program;
        QSignalSpy announced(&program, &DownloadProgram::messageUpdate);
        QSignalSpy sizes(&program, &DownloadProgram::updateSize);
        QSignalSpy loaded(&program, &DownloadProgram::loadedBytes);
        QSignalSpy finished(&program, &DownloadProgram::downloadFinished);
        program.checkUpdate();
        QVERIFY(announced.wait(10000));
        program.startDownload();
        // Waits for a report other than 0, the value that stands for a total not yet known. The
        // download is then closed early, so the 2 GiB are never transferred.
        QTRY_VERIFY_WITH_TIMEOUT(!sizes.isEmpty() && sizes.last().first().toLongLong() != 0, 10000);
        emit program.requestClose();
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        for (const QList<QVariant> &size : sizes)
            QVERIFY2(size.first().toLongLong() == 0 || size.first().toLongLong() == length + 1,
                     qPrintable(size.first().toString()));
        // A count that had wrapped around would show up as negative or above the length.
        for (const QList<QVariant> &bytes : loaded)
            QVERIFY2(bytes.first().toLongLong() >= 0 && bytes.first().toLongLong() <= length, qPrintable(bytes.first().toString()));
    }

private:
    // The URL handlers keep a pointer to this object, so it is a member that lives through all the
    // tests; init() empties it between them.
    OpenedUrls opened;
};

// Gives the tests an event loop for sockets and timers without needing a display. The moc file has
// to be included because classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
