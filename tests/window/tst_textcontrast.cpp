#include "ApplicationLook.h"
#include "AstroSettingDialog.h"
#include "CColorDialog.h"
#include "CImagePreview.h"
#include "CLayoutManagerDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CReportCreatorWin.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "CWCLItem.h"
#include "ChartInputs.h"
#include "ContrastRatio.h"
#include "CrashMessage.h"
#include "EventWait.h"
#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "MainWindowFixture.h"
#include "MessageBoxes.h"
#include "PersonalEditDialog.h"
#include "PlaceChooser.h"
#include "PrintView.h"
#include "PromptBox.h"
#include "ReportChartData.h"
#include "ReturnPlanetDialog.h"
#include "TestEnvironment.h"
#include "TextEditorKelmarith.h"
#include "TextEditorSynastry.h"
#include "TextEditorTransit.h"
#include "WidgetsSettled.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

double contrastRatio(const QColor &one, const QColor &other) { return ContrastRatio::between(one, other); }

constexpr double leastRatio = ContrastRatio::leastForText;
// Symbols and the parts of controls that show their state, as WCAG asks of graphics.
constexpr double leastForSymbols = 3.0;

// The colour a brush paints with: a gradient is taken at its first stop.
QColor brushColour(const QBrush &brush)
{
    if (const QGradient *gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().first().second;
    return brush.color();
}

// The text that `widget` itself shows, empty when it shows none (its children are looked at on
// their own).
QString shownText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->pixmap(Qt::ReturnByValue).isNull() ? label->text() : QString();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString();
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->isEditable() ? QString() : combo->currentText();
    if (auto *field = qobject_cast<CWCLItem *>(widget))
        return field->field.title;
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    if (auto *tabs = qobject_cast<QTabBar *>(widget))
        return tabs->count() > 0 ? tabs->tabText(0) : QString();
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        if (!view->model() || view->model()->rowCount(view->rootIndex()) == 0)
            return QString();
        return view->model()->index(0, 0, view->rootIndex()).data().toString();
    }
    return QString();
}

// Text and background roles as the widget's style paints them.
QPair<QPalette::ColorRole, QPalette::ColorRole> textRoles(QWidget *widget)
{
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget)
        || qobject_cast<QPlainTextEdit *>(widget)
        || (qobject_cast<QAbstractItemView *>(widget) && !widget->inherits("QHeaderView")))
        return {QPalette::Text, QPalette::Base};
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
        || widget->inherits("QHeaderView"))
        return {QPalette::ButtonText, QPalette::Button};
    return {widget->foregroundRole(), widget->backgroundRole()};
}

// The background behind the widget by palette: its own, or where that is see-through, the
// nearest enclosing widget's.
QColor paletteBackground(QWidget *widget, QPalette::ColorRole role)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        const QColor colour = brushColour(at->palette().brush(role));
        if (colour.alpha() == 255)
            return colour;
        role = at->parentWidget() ? at->parentWidget()->backgroundRole() : role;
    }
    return QColor(Qt::black);
}

// The part of the window where the widget's text is painted: the viewport of a scroll area,
// else the widget, as far as it is not hidden by a scroll area around it.
QRect shownRect(QWidget *widget, QWidget *window)
{
    QWidget *surface = widget;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        surface = area->viewport();
    const QRect visible = surface->visibleRegion().boundingRect();
    return QRect(surface->mapTo(window, visible.topLeft()), visible.size());
}

// By pixels: the commonest colour of the area is its background, and the text is the colour
// that differs most from it among those painted often enough to be letters (a text cursor or a
// frame line alone does not count as text); their ratio.
double pixelContrast(const QImage &image, int inkPixels, QColor *background, QColor *text)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    *background = QColor::fromRgb(commonest);
    // Colours by their contrast to the background, the strongest first; the text's colour is
    // the weakest of those that together make up the letters' pixels.
    QList<QPair<double, QRgb>> byContrast;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != commonest)
            byContrast.append({contrastRatio(*background, QColor::fromRgb(it.key())), it.key()});
    std::sort(byContrast.begin(), byContrast.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    int painted = 0;
    *text = *background;
    for (const auto &colour : qAsConst(byContrast)) {
        painted += counts.value(colour.second);
        *text = QColor::fromRgb(colour.second);
        if (painted >= inkPixels)
            return colour.first;
    }
    return 1.0;
}

QString describe(QObject *shown, const QString &text)
{
    const QString name = shown->objectName().isEmpty() ? QStringLiteral("unnamed") : shown->objectName();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(shown->metaObject()->className()), name,
                                               text.simplified().left(30));
}

// What a walk over one window or page found: each text below the least ratio, how many texts it
// looked at, and the lowest ratio of them all with the text it belongs to.
struct TextContrast
{
    QStringList faults;
    int examined = 0;
    double lowest = 21.0;
    QString lowestText;

    void add(const QString &what, const QColor &ink, const QColor &ground, const QString &how)
    {
        add(what, ink, ground, how, contrastRatio(ink, ground));
    }
    void add(const QString &what, const QColor &ink, const QColor &ground, const QString &how, double ratio,
             double least = leastRatio)
    {
        if (ratio < lowest) {
            lowest = ratio;
            lowestText = what;
        }
        if (ratio < least)
            faults << QStringLiteral("%1: %2 %3 on %4 is %5:1 (least %6:1)")
                          .arg(what, how, ink.name(), ground.name())
                          .arg(ratio, 0, 'f', 2)
                          .arg(least);
    }
    void add(const TextContrast &other)
    {
        faults << other.faults;
        examined += other.examined;
        if (other.lowest < lowest) {
            lowest = other.lowest;
            lowestText = other.lowestText;
        }
    }
};

// Widgets that paint their text themselves, in colours of their own: only their pixels tell.
bool paintsOwnText(QWidget *widget) { return qobject_cast<CWCLItem *>(widget) != nullptr; }

// Each row of a list, table or tree that names colours of its own, against the view's ground:
// the palette's colours hold for the other rows, which the widget's own check covers.
void checkRowColours(QAbstractItemView *view, TextContrast *found)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QColor ink = brushColour(view->palette().brush(QPalette::Text));
    const QColor ground = brushColour(view->palette().brush(QPalette::Base));
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QVariant foreground = index.data(Qt::ForegroundRole);
            const QVariant background = index.data(Qt::BackgroundRole);
            if (!foreground.isValid() && !background.isValid())
                continue;
            const QString text = index.data().toString();
            if (text.trimmed().isEmpty())
                continue;
            const QColor rowInk = foreground.isValid() ? brushColour(foreground.value<QBrush>()) : ink;
            const QColor rowGround = background.isValid() ? brushColour(background.value<QBrush>()) : ground;
            ++found->examined;
            found->add(describe(view, text), rowInk, rowGround, QStringLiteral("row"));
        }
}

// Every enabled, shown widget of the window that shows text, with what falls short: the
// window's text on light ground must be dark and on dark ground light. Disabled controls are
// left out, as WCAG leaves out inactive ones: their text is dimmed on purpose.
TextContrast widgetContrast(QWidget *window)
{
    TextContrast found;
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window->devicePixelRatioF();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window)
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            checkRowColours(view, &found);
        const QString text = shownText(widget);
        if (text.trimmed().isEmpty())
            continue;
        const QRect area = shownRect(widget, window);
        if (area.width() < 4 || area.height() < 4)
            continue;
        ++found.examined;
        if (!paintsOwnText(widget)) {
            const auto roles = textRoles(widget);
            found.add(describe(widget, text), brushColour(widget->palette().brush(roles.first)),
                      paletteBackground(widget, roles.second), QStringLiteral("palette"));
        }
        // Letters of ten points paint a few pixels each in their full colour; dots and dashes
        // alone ("...") may paint none.
        if (!text.contains(QRegularExpression(QStringLiteral("[[:alnum:]]"))))
            continue;
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        QColor ground;
        QColor ink;
        const int letters = int(text.simplified().remove(QLatin1Char(' ')).size());
        const double byPixels = pixelContrast(shot.copy(pixels), std::min(40, 2 * letters), &ground, &ink);
        found.add(describe(widget, text), ink, ground, QStringLiteral("pixels"), byPixels);
    }
    return found;
}

// A shown text of the window by the nearest named items around it, its words (the code points
// of a glyph font's symbols) and where it stands.
QString describeQuick(QQuickItem *item, const QString &text, const QRectF &area)
{
    QStringList names;
    for (QQuickItem *at = item->parentItem(); at && names.size() < 2; at = at->parentItem())
        if (!at->objectName().isEmpty())
            names.prepend(at->objectName());
    QString words;
    for (const QChar c : text.left(30))
        words += c.isPrint() && c.category() != QChar::Other_PrivateUse
            ? QString(c)
            : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return QStringLiteral("%1 \"%2\" at (%3, %4, %5 x %6)")
        .arg(names.join(QLatin1Char('/')), words.simplified())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// The text items of Qt Quick: plain texts, input fields and editors.
bool isQuickText(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// The opacity an item is painted with: its own times that of every item around it.
qreal paintedOpacity(const QQuickItem *item)
{
    qreal opacity = 1.0;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

// The part of the scene where an item shows: its box, cut by every clipping item around it.
QRectF shownSceneRect(const QQuickItem *item)
{
    QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip())
            shown &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    return shown;
}

// Every shown, enabled text item under `within`, its colour (as painted, through its opacity)
// against the ground that most of its box shows in the window's picture.
TextContrast quickContrast(QQuickItem *within, const QImage &shot)
{
    TextContrast found;
    QList<QQuickItem *> items = within->childItems();
    const QRectF windowRect(QPointF(0, 0), QSizeF(shot.size()));
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        // The grip marks on a scroll bar's handle are decoration: the handle shows the state.
        if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0.0
            || item->objectName() == QLatin1String("scrollGrip"))
            continue;
        items << item->childItems();
        if (!isQuickText(item))
            continue;
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty() || item->property("echoMode").toInt() == 2) // a password
            continue;
        const QRect area = (shownSceneRect(item) & windowRect).toRect();
        if (area.width() < 4 || area.height() < 4)
            continue;
        QColor ink = item->property("color").value<QColor>();
        // The ground is the commonest colour of the box apart from the text's own: a large
        // symbol covers most of its box.
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = shot.pixel(x, y) | 0xFF000000u;
                if (contrastRatio(QColor::fromRgb(pixel), ink) >= 1.2)
                    ++counts[pixel];
            }
        const QColor ground = counts.isEmpty()
            ? ink
            : QColor::fromRgb(std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto one, auto other) {
                  return one.second < other.second;
              })->first);
        const qreal alpha = ink.alphaF() * paintedOpacity(item);
        ink = QColor::fromRgbF(ink.redF() * alpha + ground.redF() * (1 - alpha),
                               ink.greenF() * alpha + ground.greenF() * (1 - alpha),
                               ink.blueF() * alpha + ground.blueF() * (1 - alpha));
        ++found.examined;
        // A symbol of the glyph font (an arrow, a page's icon) is a graphic, which WCAG asks 3:1 of.
        const bool symbol = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.category() == QChar::Other_PrivateUse || c.isSpace();
        });
        found.add(describeQuick(item, text, area), ink, ground, QStringLiteral("colour"),
                  contrastRatio(ink, ground), symbol ? leastForSymbols : leastRatio);
    }
    return found;
}

using WindowMaker = std::function<QWidget *(CStyleManager *)>;
using PageAction = std::function<void()>;

// The modal window the call opens, looked at once it has settled and closed by a timer while the
// call waits for it.
TextContrast contrastOfNextModalWindow(const PageAction &open)
{
    TextContrast found;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            found.faults << QStringLiteral("no window opened");
            return;
        }
        if (!QTest::qWaitForWindowExposed(box))
            found.faults << QStringLiteral("the window was not shown");
        else if (!widgetsSettled(box))
            found.faults << QStringLiteral("the window never settled");
        else
            found = widgetContrast(box);
        box->close();
    });
    open();
    return found;
}

// The mean lightness (0-255) of a window as it paints itself.
int meanLightness(QWidget *window)
{
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    return int(sum / std::max(1, image.width() * image.height()));
}

// A page of the main window: what opens it and gives the item whose texts are looked at, and
// what closes it again.
struct QuickPage
{
    std::function<QQuickItem *()> open;
    PageAction close;
};

} // namespace

Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(PageAction)
Q_DECLARE_METATYPE(QuickPage)

// Every page, panel and message of the main window and every widget window and dialog the
// program opens, under the application's look and after the program's own start: each text it
// shows stands out from its background by the WCAG AA ratio of 4.5:1, by the colours its
// palette or item names and by the pixels it paints. Each window's lowest ratio is logged.
class TestTextContrast : public QObject
{
    Q_OBJECT

    MainWindowFixture window;
    CStyleManager *style = nullptr;
    ReportChartData chartData;
    // Open while a row's place chooser is shown.
    std::unique_ptr<QObject> placeForm;

    static void verifyStandsOut(const TextContrast &found)
    {
        qInfo("%s: %d texts, lowest %.2f:1 (%s)", QTest::currentDataTag() ? QTest::currentDataTag() : "",
              found.examined, found.lowest, qPrintable(found.lowestText));
        QVERIFY2(found.examined > 0, qPrintable(found.faults.isEmpty() ? QStringLiteral("no text was looked at")
                                                                         : found.faults.join(QLatin1Char('\n'))));
        QVERIFY2(found.faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2 texts:\n")
                                                        .arg(found.faults.size())
                                                        .arg(found.examined)
                                                    + found.faults.join(QLatin1Char('\n'))));
    }

    QQuickItem *item(const char *name, QObject *within = nullptr) const { return window.item(name, within); }

    // A page of the window's menu, shown and slid into place.
    QQuickItem *mainPage(const char *button, const char *page) const
    {
        if (!window.click(item(button)))
            return nullptr;
        QQuickItem *shown = item(page);
        if (!shown || !EventWait::until([shown] { return shown->property("current").toBool(); },
                                        MainWindowFixture::patienceMs))
            return nullptr;
        // The whole window: the menu and the person's panel beside the page.
        return window.root();
    }

    // A data page of the window, made and shown by its own function.
    QQuickItem *dataPage(const char *maker) const
    {
        QVariant made;
        QMetaObject::invokeMethod(window.root(), maker, Q_RETURN_ARG(QVariant, made));
        auto *page = made.value<QQuickItem *>();
        if (page)
            QMetaObject::invokeMethod(page, "show");
        return page;
    }

    // A page shown by a click on a button of a data page; a button below the window's edge (the
    // page scrolls to it) is pressed by its signal.
    QQuickItem *pageOfButton(QQuickItem *within, const char *button, const char *page) const
    {
        QQuickItem *pressed = within ? item(button, within) : nullptr;
        if (!pressed)
            return nullptr;
        const QPointF centre = pressed->mapToScene(QPointF(pressed->width() / 2, pressed->height() / 2));
        if (QRectF(QPointF(), window.root()->size()).contains(centre)) {
            if (!window.click(pressed))
                return nullptr;
        } else {
            QMetaObject::invokeMethod(pressed, "clicked");
        }
        QQuickItem *shown = item(page, within);
        return shown && QTest::qWaitFor([shown] { return shown->isVisible(); }, MainWindowFixture::patienceMs)
            ? shown
            : nullptr;
    }

    // A message box of the window with the words it says.
    QQuickItem *messageBox(const char *name, const QString &words) const
    {
        QQuickItem *box = item(name);
        if (!box)
            return nullptr;
        if (!words.isEmpty())
            box->setProperty("textInfo", words);
        QMetaObject::invokeMethod(box, "show");
        return box;
    }

    PageAction cancelPage(const char *name) const
    {
        return [this, name] { QMetaObject::invokeMethod(item(name), "cancel"); };
    }
    PageAction hidePage(const char *name) const
    {
        return [this, name] { QMetaObject::invokeMethod(item(name), "hide"); };
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // Two layouts, so that the manager lists several and its fields hold texts.
        QDir(LayoutFiles::folder()).removeRecursively();
        LayoutSetting classic;
        classic.name = QStringLiteral("Classic");
        LayoutCatalogue::makeDefaultLayout(classic);
        LayoutSetting shortOne = classic;
        shortOne.name = QStringLiteral("Short and sweet");
        shortOne.natalFields = shortOne.natalFields.mid(0, 5);
        QVERIFY(LayoutFiles::writeLayoutFiles({classic, shortOne}).isEmpty());
        // The window as the program starts it; every dialog below opens beside it.
        QVERIFY(window.open(QSize(1280, 800)));
        window.hideStartMessages();
        style = new CStyleManager(QString());
        chartData.setAppPersonalData(ChartInputs::record(QStringLiteral("Ada Example"), {1985, 3, 7}, {10, 30}, 1.0f,
                                                         45.76, 4.84));
        chartData.setAppDateTime(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::OffsetFromUTC, 3600));
    }

    void cleanupTestCase()
    {
        window.close();
        QDir(LayoutFiles::folder()).removeRecursively();
        delete style;
    }

    void pageTextsStandOut_data()
    {
        QTest::addColumn<QuickPage>("page");
        const PageAction nothing = [] {};
        const struct
        {
            const char *name;
            const char *button;
            const char *page;
        } mainPages[] = {
            {"wheel page", "buttonWheel", "pageWheel"},
            {"readings page", "buttonForecast", "pageInfo"},
            {"aspects page", "buttonAspects", "pageAspects"},
            {"ephemeris table page", "buttonEphemerisTable", "pageEphemerisTable"},
            {"ephemeris graph page", "buttonEphemerisGraph", "pageEphemerisChart"},
            {"map page", "buttonMap", "pageMap"},
            {"print page", "buttonChart", "pagePrint"},
        };
        for (const auto &main : mainPages)
            QTest::newRow(main.name) << QuickPage{[this, main] { return mainPage(main.button, main.page); }, nothing};
        QTest::newRow("person page") << QuickPage{[this] { return dataPage("personalPage"); },
                                                  cancelPage("personalPage")};
        QTest::newRow("recent people page") << QuickPage{
            [this] { return pageOfButton(dataPage("personalPage"), "recentButton", "recentPage"); },
            [this] {
                QMetaObject::invokeMethod(item("recentPage", item("personalPage")), "hide");
                QMetaObject::invokeMethod(item("personalPage"), "cancel");
            }};
        QTest::newRow("partners page") << QuickPage{[this] { return dataPage("partnersPage"); },
                                                    cancelPage("partnersPage")};
        QTest::newRow("chart settings page") << QuickPage{[this] { return dataPage("astroSettingPage"); },
                                                          cancelPage("astroSettingPage")};
        QTest::newRow("colours page") << QuickPage{
            [this] { return pageOfButton(dataPage("astroSettingPage"), "colorsButton", "colorsPage"); },
            cancelPage("astroSettingPage")};
        QTest::newRow("orbs page") << QuickPage{
            [this] { return pageOfButton(dataPage("astroSettingPage"), "aspectPageButton", "aspectPage"); },
            cancelPage("astroSettingPage")};
        const auto chooser = [this]() -> QQuickItem * {
            QQuickItem *opened = nullptr;
            placeForm = openPlaceChooser(window, &opened);
            return opened;
        };
        const PageAction closeChooser = [this] { placeForm.reset(); };
        QTest::newRow("city chooser") << QuickPage{chooser, closeChooser};
        QTest::newRow("own-city page") << QuickPage{
            [this, chooser] { return pageOfButton(chooser(), "ownCitiesButton", "ownCityPage"); }, closeChooser};
        QTest::newRow("own-city form") << QuickPage{
            [this, chooser] {
                return pageOfButton(pageOfButton(chooser(), "ownCitiesButton", "ownCityPage"), "addOwnCity",
                                    "editCityForm");
            },
            closeChooser};
        QTest::newRow("quick start question") << QuickPage{[this] { return messageBox("mesInfoInNow", {}); },
                                                           hidePage("mesInfoInNow")};
        QTest::newRow("location warning") << QuickPage{
            [this] { return messageBox("mesInfoCorrectData", QStringLiteral("Provide your birth location")); },
            hidePage("mesInfoCorrectData")};
        QTest::newRow("partner warning") << QuickPage{[this] { return messageBox("mesInfoChoosePartner", {}); },
                                                      hidePage("mesInfoChoosePartner")};
        QTest::newRow("notice") << QuickPage{
            [this] { return messageBox("mesNotice", QStringLiteral("The file could not be read.")); },
            hidePage("mesNotice")};
        QTest::newRow("update message") << QuickPage{[this] { return messageBox("downloadMessage", {}); },
                                                     [this] { item("downloadMessage")->setVisible(false); }};
    }
    void pageTextsStandOut()
    {
        QFETCH(QuickPage, page);
        QQuickItem *shown = page.open();
        QVERIFY2(shown, "the page did not open");
        QTRY_VERIFY(shown->isVisible());
        QVERIFY(window.settled());
        const QSharedPointer<QQuickItemGrabResult> grab = window.root()->grabToImage();
        QVERIFY(grab);
        QVERIFY(EventWait::until([&] { return !grab->image().isNull(); }));
        const TextContrast found = quickContrast(shown, grab->image().convertToFormat(QImage::Format_RGB32));
        page.close();
        verifyStandsOut(found);
    }

    void windowTextsStandOut_data()
    {
        QTest::addColumn<WindowMaker>("make");
        ReportChartData *data = &chartData;
        QTest::newRow("file dialog") << WindowMaker([](CStyleManager *) {
            auto *dialog = new QFileDialog(nullptr, QStringLiteral("Save Report"), QDir::homePath());
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            return dialog;
        });
        QTest::newRow("colour dialog") << WindowMaker([](CStyleManager *) {
            auto *dialog = new QColorDialog(Qt::yellow);
            dialog->setOption(QColorDialog::DontUseNativeDialog);
            return dialog;
        });
        QTest::newRow("crash question") << WindowMaker([](CStyleManager *) {
            auto *dialog = new CrashMessage;
            dialog->setMessage(QStringLiteral("The program did not end properly."));
            return dialog;
        });
        QTest::newRow("kit colour dialog") << WindowMaker([](CStyleManager *) { return new CColorDialog(1); });
        QTest::newRow("background dialog") << WindowMaker([](CStyleManager *) { return new CColorDialog(0); });
        QTest::newRow("picture preview") << WindowMaker([](CStyleManager *kit) {
            static QImage picture;
            return new CImagePreview(kit, &picture, nullptr);
        });
        QTest::newRow("font dialog") << WindowMaker([](CStyleManager *kit) {
            static int pointMode = 1;
            auto *dialog = new CTextDlg(kit, &pointMode, nullptr, false);
            dialog->setTextFont(QFont(QStringLiteral("Arial"), 12));
            dialog->setText(QStringLiteral("Example Text"));
            return dialog;
        });
        QTest::newRow("layout manager") << WindowMaker([](CStyleManager *kit) {
            return new CLayoutManagerDlg(kit, QStringLiteral("Classic"), nullptr);
        });
        // Each text editor with words typed into its page, as a user writes a reading's text.
        const auto typed = [](TextEditorInterface *editor) {
            editor->m_pTextEdit->selectAll();
            QTest::keyClicks(editor->m_pTextEdit, QStringLiteral("The Sun in the tenth house"));
            return editor;
        };
        static LayoutField field;
        QTest::newRow("natal text editor") << WindowMaker([typed](CStyleManager *kit) {
            return typed(new TextEditorKelmarith(kit, &field.texts, &field.images, &field.defaultFlags, {}, 1, nullptr));
        });
        QTest::newRow("transit text editor") << WindowMaker([typed](CStyleManager *kit) {
            return typed(new TextEditorTransit(kit, &field.texts, &field.images, &field.defaultFlags, {}, 1, nullptr));
        });
        QTest::newRow("synastry text editor") << WindowMaker([typed](CStyleManager *kit) {
            return typed(new TextEditorSynastry(kit, &field.texts, &field.images, &field.defaultFlags, {}, 1, nullptr));
        });
        QTest::newRow("report designer") << WindowMaker([data](CStyleManager *kit) {
            return new CReportCreatorWin(data, kit, 1);
        });
        QTest::newRow("report chart settings") << WindowMaker([](CStyleManager *kit) {
            return new AstroSettingDialog(kit, AstroSettings());
        });
        QTest::newRow("paper size") << WindowMaker([](CStyleManager *kit) { return new CPaperSizeDlgWin(kit, nullptr); });
        QTest::newRow("planetary returns") << WindowMaker([data](CStyleManager *kit) {
            return new ReturnPlanetDialog(data, kit);
        });
        QTest::newRow("personal settings") << WindowMaker([](CStyleManager *kit) {
            const PersonalData person = ChartInputs::record(QStringLiteral("Ada Example"), {1985, 3, 7}, {10, 30}, 1.0f,
                                                            45.76, 4.84);
            return new PersonalEditDialog(kit, person, person, person, person, true);
        });
        QTest::newRow("partner settings") << WindowMaker([](CStyleManager *kit) {
            const PersonalData partner = ChartInputs::record(QStringLiteral("Bea Example"), {1983, 6, 1}, {8, 0}, 2.0f,
                                                             52.52, 13.4);
            return new PersonalEditDialog(kit, QList<PersonalData>{partner}, partner);
        });
    }
    void windowTextsStandOut()
    {
        QFETCH(WindowMaker, make);
        std::unique_ptr<QWidget> shown(make(style));
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // Layouts that slide or load settle first.
        QVERIFY(widgetsSettled(shown.get()));
        verifyStandsOut(widgetContrast(shown.get()));
    }

    // The dialogs the pages open themselves, as a user opens them: the report manager of the
    // readings page and the designer's New dialog of the print page with the title it proposes.
    void openedDialogTextsStandOut_data()
    {
        QTest::addColumn<PageAction>("open");
        QTest::newRow("report manager") << PageAction([] {
            InfoControl::instance()->openReportManager();
            InfoControl::release();
        });
        QTest::newRow("new report") << PageAction([] {
            PrintView page;
            page.newLayout();
        });
    }
    void openedDialogTextsStandOut()
    {
        QFETCH(PageAction, open);
        verifyStandsOut(contrastOfNextModalWindow(open));
    }

    // The "Save Report" dialog of the readings page and of the print page, as each page opens it:
    // Qt's own file dialog, never handed to a desktop's dialog (which paints in the desktop's
    // colours, light beside the dark window, where the desktop offers one), dark like the window,
    // its texts standing out.
    void saveReportDialogsFollowTheLook_data()
    {
        QTest::addColumn<PageAction>("save");
        QTest::newRow("readings page") << PageAction([] {
            InfoControl::instance()->saveReport();
            InfoControl::release();
        });
        QTest::newRow("print page") << PageAction([] {
            PrintView page;
            page.saveReport();
        });
    }
    void saveReportDialogsFollowTheLook()
    {
        QFETCH(PageAction, save);
        TextContrast found;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                found.faults << QStringLiteral("no file dialog opened");
                return;
            }
            if (!dialog->testOption(QFileDialog::DontUseNativeDialog)
                && !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
                found.faults << QStringLiteral("the dialog is handed to the desktop's where it has one");
            if (!QTest::qWaitForWindowExposed(dialog)) {
                found.faults << QStringLiteral("the dialog was not shown");
            } else {
                if (!widgetsSettled(dialog)) // the folder's files are listed
                    found.faults << QStringLiteral("the dialog never settled");
                found.add(widgetContrast(dialog));
                if (const int lightness = meanLightness(dialog); lightness >= 90)
                    found.faults << QStringLiteral("the dialog is light: %1 of 255").arg(lightness);
            }
            dialog->reject();
        });
        save();
        verifyStandsOut(found);
    }

    // The kit's modal boxes, each looked at while it waits for its answer.
    void boxTextsStandOut_data()
    {
        QTest::addColumn<PageAction>("open");
        CStyleManager **kit = &style;
        QTest::newRow("question") << PageAction([kit] {
            askQuestion(*kit, QStringLiteral("Delete"), QStringLiteral("Delete the layout?"), nullptr);
        });
        QTest::newRow("save question") << PageAction([kit] {
            askSaveChanges(*kit, QStringLiteral("Report"), QStringLiteral("Save the changes?"), nullptr);
        });
        QTest::newRow("message") << PageAction([kit] {
            showMessage(*kit, QStringLiteral("Report"), QStringLiteral("The file was saved."), nullptr);
        });
        QTest::newRow("name prompt") << PageAction([kit] {
            QString name = QStringLiteral("Classic copy");
            askText(*kit, QStringLiteral("New layout"), QStringLiteral("Name of the layout:"), name, nullptr);
        });
    }
    void boxTextsStandOut()
    {
        QFETCH(PageAction, open);
        verifyStandsOut(contrastOfNextModalWindow(open));
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    ApplicationLook::apply(app);
    TestTextContrast test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_textcontrast.moc"
