/*
 * Runs the bundled QML and JavaScript files against one live main window and fails when they
 * cannot be created or when the run leaves messages behind. The window is built once, and its root
 * object supplies the context in which the other objects find the ids they expect. Messages gather
 * in one shared list that is emptied before each test and checked at the end of those that load
 * files, styles, types or codes. Two tests go a different way: one searches the QML text for bare
 * page numbers, the other builds QML from the C++ enums and compares the values.
 */
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "MessageCollector.h"
#include "QuickView.h"
#include "TestEnvironment.h"
#include "WindowCodes.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using MessageCollector::collected;

namespace {

// Cuts the leading colon, so ":/qml/main.qml" is returned as "/qml/main.qml". Callers put "qrc:"
// in front for a URL or ":" for QFile. QDirIterator promises no order, so the sort keeps the test
// rows the same from run to run.
QStringList bundleFiles()
{
    QStringList files;
    QDirIterator it(":/qml", QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(".qml") || path.endsWith(".js"))
            files << path.mid(1);
    }
    files.sort();
    return files;
}

// Every control style of the window, on the control it is made for.
const char styleHarness[] = R"(
import QtQuick 2.5
import QtQuick.Controls 1.4
Column {
    Button { style: btnStl; text: "Ok" }
    Button { style: btnStl; text: "Off"; enabled: false }
    Button { style: btnStlColor; text: "#ff0000" }
    Button { style: btnStlAwesome; text: "\uf013" }
    ComboBox { style: comboStl; model: ["one", "two"] }
    ComboBox { style: comboStlCenter; model: ["\uf105"]; enabled: false }
    SpinBox { style: spinBoxStl; maximumValue: 12 }
}
)";

// One object of every type the main view registers, each through its own import line.
const char typeHarness[] = R"(
import QtQuick 2.5
import AstroCustom 1.0
import AspectDesc 1.0
import AspectGrid 1.0
import AspectPeriodTable 1.0
import ChooseCity 1.0
import ControlWidgetAspect 1.0
import ControlWidgetWheel 1.0
import EphemerisChart 1.0
import EphemerisTable 1.0
import GlobalEnums 1.0
import HorisontalTitleInTablePeriod 1.0
import ManageFormatDateTime 1.0
import NatalChart 1.0
import Planets 1.0
import PrintView 1.0
import ProjectionOnMap 1.0
import ReturnDatePlanets 1.0
import TabFence 1.0
import TablePlanetInfo 1.0
import TimeZone 1.0
import VerticalTitleInTablePeriod 1.0
QtObject {
    property QtObject custom: AstroCustom {}
    property QtObject aspects: AspectDesc {}
    property QtObject cities: ChooseCity {}
    property QtObject wheelPage: ControlWidgetWheel { indexTypeNatal: GlobalEnums.Personal }
    property QtObject planets: Planets {}
    property QtObject printView: PrintView { indexLayout: 0 }
    property QtObject returns: ReturnDatePlanets {}
    property QtObject zone: TimeZone {}
    property QtObject ephemerisTable: EphemerisTable { month: 2 }
    property QtObject ephemerisChart: EphemerisChart { typeStep: 2 }
    property QtObject planetTable: TablePlanetInfo { typePlanetPosition: GlobalEnums.PersonalTransit; color: "#ffffff" }
    property QtObject wheel: NatalChart { typeNatal: GlobalEnums.Personal; indexAlignNatal: 1 }
    property QtObject aspectGrid: AspectGrid { typePlanetPosition: GlobalEnums.PartnerTransit; isCustom: true }
    property QtObject map: ProjectionOnMap { indexStyle: 2 }
    property QtObject periodTable: AspectPeriodTable { typeTable: 1; step: 60; isCustom: true }
    property QtObject dayCaptions: HorisontalTitle { numColumn: 31 }
    property QtObject pointGlyphs: VerticalTitle { heightItem: 12 }
    property QtObject aspectsPage: ControlWidgetAspect { stepIndex: 7 }
    property QtObject tabFence: TabFence { area: null }
    property int mapGroup: GlobalEnums.Map
    property string dateFormat: FormatDateTime.formatDate
}
)";

// Places where QML names a page or a data panel to the Mediator or to the pages; each takes a
// code of WindowCodes, never a bare number (a number written twice drifts from its page).
const char *const codePlaces[] = {
    R"(\b(showPage|setCurrentWindow|windowChanged|pageX)\(\s*\d)",
    R"(\bsetOpenDialog\(\s*(\d|[^,()]+,\s*\d))",
    R"(\b(currentPage|win)\s*[!=]==?\s*\d)",
    R"(\d\s*[!=]==?\s*[\w.]*\b(currentPage|win)\b)",
};

// The codes a page or a panel goes by in the window's windowChanged signal.
const char *const shownCodeEnums[] = {"TypeWindow", "TypeShownPanel"};

} // namespace

// QtTest runs the private slots as tests, apart from its reserved names and the _data functions.
// createInside stays outside that section so that it is not run as a test itself.
class TestQmlFiles : public QObject
{
    Q_OBJECT
private:
    // Shared by the tests, which take its engine and its root object's context; it exists from
    // initTestCase until cleanupTestCase.
    std::unique_ptr<QuickView> m_view;

    // Creates a component of the bundle where the main window's ids are known, as the pages do.
    void createInside(QQmlComponent &component)
    {
        // A failed check here returns from this helper only; the test is already marked as failed,
        // and the caller goes on to its own check.
        QVERIFY2(!component.isError(), qPrintable(component.errorString()));
        // Creation is split in two so that the parent can be set before Component.onCompleted
        // handlers run. An object that is not an item has no visual parent and skips that step.
        QObject *object = component.beginCreate(qmlContext(m_view->rootObject()));
        QVERIFY2(object, qPrintable(component.errorString()));
        if (auto *item = qobject_cast<QQuickItem *>(object))
            item->setParentItem(m_view->rootObject());
        // Every successful beginCreate needs this call; without it the object stays unfinished and
        // its completion handlers never run.
        component.completeCreate();
        // What the component starts once made (timers, loaders) has no end to wait for; a short
        // wait lets it run and say what it has to say.
        QTest::qWait(50);
        // The object is deleted before the caller looks at the messages, so complaints made during
        // destruction count too.
        delete object;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // Installed before the view is made, so that messages from loading the main view are
        // collected as well.
        MessageCollector::install();
        m_view = std::make_unique<QuickView>(InstanceLock::secondName);
        m_view->resize(1100, 600);
        // No source is set here, so the constructor alone has to bring the view to Ready.
        QCOMPARE(m_view->status(), QQuickView::Ready);
        // The window is never shown, so its styles do not come after a first frame: the files
        // ask for them first, as the pages and boxes do.
        QVERIFY(QMetaObject::invokeMethod(m_view->rootObject(), "needControlStyles"));
        // Keeps the event loop turning until the property holds an object, since the styles may
        // arrive after the call returns.
        QTRY_VERIFY(m_view->rootObject()->property("btnStl").value<QObject *>());
        // Start-up messages have to be checked here, because init empties the list before the
        // first test.
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    void cleanupTestCase()
    {
        // The view goes first, while messages are still collected, so a warning during its
        // teardown fails the run. Messages left by the last test are still in the list and count
        // here too.
        m_view.reset();
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
        MessageCollector::uninstall();
    }

    // QtTest calls this before each test and each data row, so one file's messages are not blamed
    // on the next.
    void init() { collected.clear(); }

    void everyFileLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("url");
        const QStringList files = bundleFiles();
        // An empty or wrong listing would yield too few rows without any error; requiring the main
        // file catches that.
        QVERIFY(files.contains("/qml/main.qml"));
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << "qrc:" + file;
    }
    void everyFileLoadsWithoutWarnings()
    {
        QFETCH(QString, url);
        QQmlComponent component(m_view->engine());
        // A script cannot be a component by itself, so a small document imports it and creates an
        // empty object. An import of a script needs a qualifier that starts with a capital letter.
        if (url.endsWith(".js")) {
            component.setData(QString("import QtQuick 2.5\nimport \"%1\" as Script\nQtObject {}\n").arg(url).toUtf8(),
                              QUrl("qrc:/qml/ScriptHarness.qml"));
        } else {
            component.loadUrl(QUrl(url));
        }
        createInside(component);
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    void controlStylesApplyWithoutWarnings()
    {
        QQmlComponent component(m_view->engine());
        component.setData(styleHarness, QUrl("qrc:/qml/StyleHarness.qml"));
        // The style names in the harness are bare, such as btnStl, and resolve only through the
        // root object's context that createInside passes.
        createInside(component);
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    void registeredTypesAreCreatable()
    {
        QQmlComponent component(m_view->engine());
        component.setData(typeHarness, QUrl("qrc:/qml/TypeHarness.qml"));
        // Created directly, as the object must outlive the call for its properties to be read. The
        // pointer is declared after the component and is therefore destroyed before it.
        std::unique_ptr<QObject> object(component.create(qmlContext(m_view->rootObject())));
        QVERIFY2(object, qPrintable(component.errorString()));
        // The harness sets enum names while these checks expect numbers: Map is 2, Personal 1,
        // PersonalTransit 3 and PartnerTransit 4. Renumbering the enum fails here.
        QCOMPARE(object->property("mapGroup").toInt(), 2);
        QObject *wheel = object->property("wheel").value<QObject *>();
        QCOMPARE(wheel->property("typeNatal").toInt(), 1);
        // The harness does not set this list, so the type has to fill it by itself; the same goes
        // for the six entries below.
        QCOMPARE(wheel->property("listStyle").toStringList().size(), 2);
        QCOMPARE(object->property("wheelPage").value<QObject *>()->property("listTypeNatal").toStringList().size(), 6);
        QCOMPARE(object->property("planetTable").value<QObject *>()->property("typePlanetPosition").toInt(), 3);
        QCOMPARE(object->property("periodTable").value<QObject *>()->property("step").toInt(), 60);
        QCOMPARE(object->property("dayCaptions").value<QObject *>()->property("numColumn").toInt(), 31);
        QCOMPARE(object->property("pointGlyphs").value<QObject *>()->property("heightItem").toFloat(), 12.0f);
        // The harness writes 7 and 4 must be read back, so this property does not simply store
        // what it is given.
        QCOMPARE(object->property("aspectsPage").value<QObject *>()->property("stepIndex").toInt(), 4);
        QCOMPARE(object->property("aspectGrid").value<QObject *>()->property("typePlanetPosition").toInt(), 4);
        // FormatDateTime is used without creating an object. Only the presence of a format is
        // checked, not its text.
        QVERIFY(!object->property("dateFormat").toString().isEmpty());
        QCOMPARE(object->property("ephemerisTable").value<QObject *>()->property("month").toInt(), 2);
        QCOMPARE(object->property("ephemerisChart").value<QObject *>()->property("typeStep").toInt(), 2);
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    void pagesAndPanelsAreNamedByTheirCodes()
    {
        QStringList bare;
        for (const QString &file : bundleFiles()) {
            if (!file.endsWith(".qml"))
                continue;
            QFile source(":" + file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(source.readAll()).split('\n');
            for (int i = 0; i < lines.size(); ++i) {
                for (const char *place : codePlaces) {
                    // Each pattern sees one raw line, comments included. For example, showPage(3)
                    // and currentPage === 3 are caught, while a call that passes a named code is
                    // not. Hits are gathered over all files, so one failure lists them together.
                    if (QRegularExpression(place).match(lines[i]).hasMatch())
                        bare << QString("%1:%2: %3").arg(file).arg(i + 1).arg(lines[i].trimmed());
                }
            }
        }
        QVERIFY2(bare.isEmpty(), qPrintable(bare.join('\n')));
    }

    // Every page and panel code names one thing in windowChanged, and QML reads the value C++ has.
    void windowCodesAreUniqueAndReachQml()
    {
        const QMetaObject &codes = WindowCodes::staticMetaObject;
        // One map serves both enums, so a value used in each of them collides just like a value
        // repeated within one.
        QMap<int, QString> named;
        // Holds one QML line per code: a key X with value 5 gives "property int code5:
        // WindowCodes.X". The name carries the C++ value and the binding the one QML sees.
        QStringList reads;
        for (const char *enumName : shownCodeEnums) {
            const int index = codes.indexOfEnumerator(enumName);
            // The enums are looked up by text, and a name the meta-object does not know gives -1.
            QVERIFY2(index >= 0, enumName);
            const QMetaEnum shown = codes.enumerator(index);
            for (int i = 0; i < shown.keyCount(); ++i) {
                const QString key = QLatin1String(shown.key(i));
                QVERIFY2(!named.contains(shown.value(i)),
                         qPrintable(QString("%1 and %2 share %3").arg(named.value(shown.value(i)), key).arg(shown.value(i))));
                named.insert(shown.value(i), key);
                // A property's name starts in lower case.
                reads << QString("property int code%1: WindowCodes.%2").arg(shown.value(i)).arg(key);
            }
        }
        // Counts the codes of both enums together, so adding or removing one means changing this
        // number.
        QCOMPARE(named.size(), 10);

        QQmlComponent component(m_view->engine());
        component.setData(QString("import QtQml 2.2\nimport WindowCodes 1.0\nQtObject {\n%1\n}\n").arg(reads.join('\n')).toUtf8(),
                          QUrl("qrc:/qml/CodeHarness.qml"));
        // Without a context argument the engine's root context is used, so the codes must come
        // from the import and not from the main window.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        for (auto code = named.cbegin(); code != named.cend(); ++code)
            QCOMPARE(object->property(qPrintable(QString("code%1").arg(code.key()))).toInt(), code.key());
        QVERIFY2(collected.isEmpty(), qPrintable(collected.join('\n')));
    }

    // The id fontKelmarith is found through the main window's context. Loading may end later, so
    // the family name is compared only once the status is Ready.
    void glyphFontLoadsFromTheBundle()
    {
        QQmlComponent component(m_view->engine());
        component.setData("import QtQuick 2.5\nQtObject {\n"
                          "    property bool ready: fontKelmarith.status === FontLoader.Ready\n"
                          "    property string family: fontKelmarith.name\n}\n",
                          QUrl("qrc:/qml/FontHarness.qml"));
        std::unique_ptr<QObject> object(component.create(qmlContext(m_view->rootObject())));
        QVERIFY2(object, qPrintable(component.errorString()));
        QTRY_VERIFY(object->property("ready").toBool());
        QCOMPARE(object->property("family").toString(), QString("KelmarithFont"));
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    // Controls 1 can draw with widget styles, which need QApplication. It is declared before the
    // test object and so outlives it.
    QApplication app(argc, argv);
    TestQmlFiles test;
    // The exit code is the number of failed tests, zero when all pass.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qmlfiles.moc"
