#include "ApplicationLook.h"
#include "AstroSettingDialog.h"
#include "CColorDialog.h"
#include "CImagePreview.h"
#include "CLayoutManagerDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CReportCreatorWin.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "ChartInputs.h"
#include "ContrastRatio.h"
#include "CrashMessage.h"
#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "MessageBoxes.h"
#include "PersonalEditDialog.h"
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

QString describe(QWidget *widget, const QString &text)
{
    const QString name = widget->objectName().isEmpty() ? QStringLiteral("unnamed") : widget->objectName();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(widget->metaObject()->className()), name,
                                               text.simplified().left(30));
}

// Every enabled, shown widget of the window that shows text, with what falls short: the
// window's text on light ground must be dark and on dark ground light. Disabled controls are
// left out, as WCAG leaves out inactive ones: their text is dimmed on purpose.
QStringList contrastFaults(QWidget *window, int *examined)
{
    QStringList faults;
    *examined = 0;
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window->devicePixelRatioF();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window)
            continue;
        const QString text = shownText(widget);
        if (text.trimmed().isEmpty())
            continue;
        const QRect area = shownRect(widget, window);
        if (area.width() < 4 || area.height() < 4)
            continue;
        ++*examined;
        const auto roles = textRoles(widget);
        const QColor paletteText = brushColour(widget->palette().brush(roles.first));
        const QColor paletteGround = paletteBackground(widget, roles.second);
        const double byPalette = contrastRatio(paletteText, paletteGround);
        if (byPalette < leastRatio)
            faults << QStringLiteral("%1: palette %2 on %3 is %4:1")
                          .arg(describe(widget, text), paletteText.name(), paletteGround.name())
                          .arg(byPalette, 0, 'f', 2);
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        QColor ground;
        QColor ink;
        // Letters of ten points paint a few pixels each in their full colour.
        const int letters = int(text.simplified().remove(QLatin1Char(' ')).size());
        const double byPixels = pixelContrast(shot.copy(pixels), std::min(40, 2 * letters), &ground, &ink);
        if (byPixels < leastRatio)
            faults << QStringLiteral("%1: pixels %2 on %3 is %4:1")
                          .arg(describe(widget, text), ink.name(), ground.name())
                          .arg(byPixels, 0, 'f', 2);
    }
    return faults;
}

using WindowMaker = std::function<QWidget *(CStyleManager *)>;

// The open modal box of the kit, looked at and closed by a timer while the call that opened it waits.
QStringList faultsOfNextModalBox(const std::function<void()> &open, int *examined)
{
    QStringList faults;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            faults << QStringLiteral("no box opened");
            return;
        }
        if (!QTest::qWaitForWindowExposed(box))
            faults << QStringLiteral("the box was not shown");
        else
            faults = contrastFaults(box, examined);
        box->close();
    });
    open();
    return faults;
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

using PageAction = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(PageAction)

// Every widget window and dialog of the program under the application's look: each text it
// shows stands out from its background by the WCAG AA ratio of 4.5:1, both by the colours its
// palette names and by the pixels it paints.
class TestTextContrast : public QObject
{
    Q_OBJECT

    CStyleManager *style = nullptr;
    ReportChartData chartData;

    static void verifyNoFaults(const QStringList &faults, int examined)
    {
        QVERIFY2(examined > 0, "no text was looked at");
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2 texts:\n").arg(faults.size()).arg(examined)
                                              + faults.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        style = new CStyleManager(QString());
        // Two layouts, so that the manager lists several and its fields hold texts.
        QDir(LayoutFiles::folder()).removeRecursively();
        LayoutSetting classic;
        classic.name = QStringLiteral("Classic");
        LayoutCatalogue::makeDefaultLayout(classic);
        LayoutSetting shortOne = classic;
        shortOne.name = QStringLiteral("Short and sweet");
        shortOne.natalFields = shortOne.natalFields.mid(0, 5);
        QVERIFY(LayoutFiles::writeLayoutFiles({classic, shortOne}).isEmpty());
        chartData.setAppPersonalData(ChartInputs::record(QStringLiteral("Ada Example"), {1985, 3, 7}, {10, 30}, 1.0f,
                                                         45.76, 4.84));
        chartData.setAppDateTime(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::OffsetFromUTC, 3600));
    }

    void cleanupTestCase()
    {
        QDir(LayoutFiles::folder()).removeRecursively();
        delete style;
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
        std::unique_ptr<QWidget> window(make(style));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Layouts that slide or load settle first.
        QVERIFY(widgetsSettled(window.get()));
        int examined = 0;
        const QStringList faults = contrastFaults(window.get(), &examined);
        verifyNoFaults(faults, examined);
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
        QStringList faults;
        int examined = 0;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                faults << QStringLiteral("no file dialog opened");
                return;
            }
            if (!dialog->testOption(QFileDialog::DontUseNativeDialog)
                && !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
                faults << QStringLiteral("the dialog is handed to the desktop's where it has one");
            if (!QTest::qWaitForWindowExposed(dialog)) {
                faults << QStringLiteral("the dialog was not shown");
            } else {
                if (!widgetsSettled(dialog)) // the folder's files are listed
                    faults << QStringLiteral("the dialog never settled");
                faults << contrastFaults(dialog, &examined);
                if (const int lightness = meanLightness(dialog); lightness >= 90)
                    faults << QStringLiteral("the dialog is light: %1 of 255").arg(lightness);
            }
            dialog->reject();
        });
        save();
        verifyNoFaults(faults, examined);
    }

    // The kit's modal boxes, each looked at while it waits for its answer.
    void boxTextsStandOut()
    {
        int examined = 0;
        QStringList faults = faultsOfNextModalBox(
            [this] { askQuestion(style, QStringLiteral("Delete"), QStringLiteral("Delete the layout?"), nullptr); },
            &examined);
        verifyNoFaults(faults, examined);
        faults = faultsOfNextModalBox(
            [this] {
                askSaveChanges(style, QStringLiteral("Report"), QStringLiteral("Save the changes?"), nullptr);
            },
            &examined);
        verifyNoFaults(faults, examined);
        faults = faultsOfNextModalBox(
            [this] { showMessage(style, QStringLiteral("Report"), QStringLiteral("The file was saved."), nullptr); },
            &examined);
        verifyNoFaults(faults, examined);
        faults = faultsOfNextModalBox(
            [this] {
                QString name = QStringLiteral("Classic copy");
                askText(style, QStringLiteral("New layout"), QStringLiteral("Name of the layout:"), name, nullptr);
            },
            &examined);
        verifyNoFaults(faults, examined);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplicationLook::apply(app);
    TestTextContrast test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_textcontrast.moc"
