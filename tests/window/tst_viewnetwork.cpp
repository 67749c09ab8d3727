#include "InstanceLock.h"
#include "QuickView.h"
#include "TestEnvironment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTcpServer>
#include <QTest>

#include <memory>

// The main window shows texts from outside (readings, layouts someone sent) as rich text: a
// picture they name on a server is never fetched, nor anything else its pages would load from
// an address. The server here only counts who connects.
class TestViewNetwork : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuickView> view;
    QTcpServer server;
    int connections = 0;

    QString remote(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(path);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                socket->close();
                socket->deleteLater();
            }
        });
        view = std::make_unique<QuickView>(InstanceLock::secondName);
        QCOMPARE(view->status(), QQuickView::Ready);
    }

    void cleanupTestCase() { view.reset(); }

    void nothingIsFetchedFromServers_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::newRow("picture in rich text")
            << "TextEdit { textFormat: TextEdit.RichText; text: '<p>a<img src=\"" + remote("x.png") + "\">b</p>' }";
        QTest::newRow("picture in a text label")
            << "Text { textFormat: Text.RichText; text: '<img src=\"" + remote("y.png") + "\">' }";
        QTest::newRow("image item") << "Image { source: '" + remote("z.png") + "' }";
    }
    void nothingIsFetchedFromServers()
    {
        QFETCH(QString, qml);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick 2.5\n" + qml.toUtf8(), QUrl());
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(item.get())->setParentItem(view->rootObject());
        // A fetch that must not happen has no sign to wait for: a request to the local server
        // would connect well within this wait.
        QTest::qWait(1500);
        QCOMPARE(connections, 0);
    }
};

QTEST_MAIN(TestViewNetwork)
#include "tst_viewnetwork.moc"
