// The reading-layout manager driven offscreen: layouts created, copied, renamed and deleted with
// exactly the expected files on disk after each "Ok"; writes that fail keep the old files and say
// so; fields dragged with synthesized pointer events through the real drag code; and the
// readings controller reloading its layouts only when the manager wrote them.
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CLayoutManagerDlg.h"
#include "CStyleManager.h"
#include "CWCLContainerWidget.h"
#include "CWCLItem.h"
#include "EventWait.h"
#include "HostileMarkup.h"
#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFieldTexts.h"
#include "LayoutFiles.h"
#include "LayoutNames.h"
#include "ProcessResources.h"
#include "ReadingControl.h"
#include "TestEnvironment.h"
#include "TextEditorInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// Answers the kit's boxes as they come up, in turn. A prompt takes the next answer as its text
// and is confirmed ("<cancel>" cancels it, as does a prompt with no answers left); a question
// takes "yes" or "no"; a message is confirmed and takes no answer. Records "title: text".
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QStringList answers = {}) : answers(std::move(answers))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen << box->windowTitle() + QStringLiteral(": ") + box->body()->winText->text().remove(QChar(0x200B));
            auto *edit = box->findChild<QLineEdit *>(QStringLiteral("promptEdit"));
            const bool message = !edit && !box->body()->m_pCancel->isVisible();
            const QString answer = message || this->answers.isEmpty() ? QString() : this->answers.takeFirst();
            if (edit)
                edit->setText(answer);
            const bool confirm = message || (edit ? !answer.isNull() && answer != "<cancel>" : answer == "yes");
            (confirm ? box->body()->m_pOk : box->body()->m_pCancel)->click();
        });
        timer.start(5);
    }
    QStringList seen;

private:
    QStringList answers;
    QTimer timer;
};

class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// A window of some other part of the desktop that takes any field dropped on it.
class ForeignTarget : public QWidget
{
public:
    ForeignTarget() { setAcceptDrops(true); }
    int drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        ++drops;
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
};

QStringList filesOnDisk()
{
    return QDir(LayoutFiles::folder()).entryList(QDir::Files, QDir::Name);
}

QByteArray fileBytes(const QString &name)
{
    QFile file(LayoutFiles::folder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<int> ids(const QList<LayoutField> &fields)
{
    QList<int> out;
    for (const LayoutField &field : fields)
        out << field.id;
    return out;
}

CWCLItem *itemTitled(const CWCLContainerWidget *list, const QString &title)
{
    for (CWCLItem *item : list->items)
        if (item && item->field.title == title)
            return item;
    return nullptr;
}

void writeLayouts(const QStringList &names)
{
    QList<LayoutSetting> layouts;
    for (const QString &name : names) {
        LayoutSetting layout;
        layout.name = name;
        LayoutCatalogue::makeDefaultLayout(layout);
        layouts << layout;
    }
    QVERIFY(LayoutFiles::writeLayoutFiles(layouts).isEmpty());
}

QList<LayoutSetting> readBack()
{
    QList<LayoutSetting> layouts;
    LayoutFiles::readLayoutFiles(layouts);
    return layouts;
}

} // namespace

class TestLayoutManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<CStyleManager> style;
    OpenedFiles opened;

    std::unique_ptr<CLayoutManagerDlg> openManager(const QString &current = {})
    {
        auto dialog = std::make_unique<CLayoutManagerDlg>(style.get(), current, nullptr);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()) || !EventWait::until([&] { return dialog->hasReadLayouts(); })
            || !settled(dialog.get()))
            return nullptr;
        return dialog;
    }

    // Waits until every field has slid to its row, as it has before a user can aim at it.
    static bool settled(CLayoutManagerDlg *dialog)
    {
        return EventWait::until([dialog] {
            for (const CWCLContainerWidget *list : {dialog->activeFields(), dialog->availableFields()})
                for (const CWCLItem *item : list->items)
                    if (item->pos() != item->target)
                        return false;
            return true;
        }, 5000);
    }

    // Presses on item and moves past the drag distance, as a user starts a drag; the drag then
    // travels to the point at in target and is dropped there, or with no target is given up
    // (Escape).
    void dragItem(CWCLItem *item, QWidget *target, const QPoint &at)
    {
        pendingTarget = target;
        pendingPoint = at;
        QWidget *list = item->parentWidget();
        auto *area = qobject_cast<QScrollArea *>(list->parentWidget()->parentWidget());
        area->ensureWidgetVisible(item);
        const QPoint start = item->rect().center();
        QTest::mousePress(item, Qt::LeftButton, {}, start);
        // The pointer moves with the button held (QTest's moves carry no buttons).
        const QPoint further = start + QPoint(0, QApplication::startDragDistance() + 2);
        QMouseEvent move(QEvent::MouseMove, further, item->mapToGlobal(further), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(item, &move);
        // The button comes up where the drag ended; a moved item is gone by then.
        QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(1, 1));
    }

    // The drag loop of the platform as seen by the target: enter, move and drop at one point.
    static Qt::DropAction syntheticDrag(QDrag *drag)
    {
        QWidget *target = pendingTarget;
        if (!target)
            return Qt::IgnoreAction;
        const QMimeData *data = drag->mimeData();
        QDragEnterEvent enter(pendingPoint, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(pendingPoint, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(target, &leave);
            return Qt::IgnoreAction;
        }
        QDropEvent drop(pendingPoint, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    static QPointer<QWidget> pendingTarget;
    static QPoint pendingPoint;

    // Where a drop lands in row r of a list.
    static QPoint rowPoint(const CWCLContainerWidget *list, int row)
    {
        return QPoint(list->itemWidth / 2, row * list->rowPitch + list->rowPitch / 2);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDesktopServices::setUrlHandler("file", &opened, "open");
        style = std::make_unique<CStyleManager>(QString());
        CWCLContainerWidget::runDrag = syntheticDrag;
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void init()
    {
        QFile::setPermissions(LayoutFiles::folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(LayoutFiles::folder()).removeRecursively();
        opened.urls.clear();
    }

    void namesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString forbidden = "The characters \"/, ?, |, >, <, \", :, \\, *\" and \"default\" are forbidden!";
        QTest::newRow("empty") << "" << "Wrong name!";
        QTest::newRow("default in another case") << "My Default" << forbidden;
        QTest::newRow("slash") << "a/b" << forbidden;
        QTest::newRow("backslash") << "a\\b" << forbidden;
        QTest::newRow("colon") << "a:b" << forbidden;
        QTest::newRow("taken in another case") << "ABC" << "Name \"ABC\" is already in use.";
        QTest::newRow("free") << "Abcd" << "";
        QTest::newRow("dot inside") << "A.B" << "";
        const QString hidden = "A name may not start with \".\": the layout's file would be hidden.";
        QTest::newRow("leading dot") << ".x" << hidden;
        QTest::newRow("dot") << "." << hidden;
        QTest::newRow("two dots") << ".." << hidden;
        QTest::newRow("parent folder") << "../x" << hidden;
        // The file name holds the name and ".quenrod", at most 255 bytes.
        const QString tooLong = "The name is too long: a layout's name may have at most 247 letters, fewer where letters "
                                "outside plain Latin take several bytes in a file name.";
        QTest::newRow("300 letters") << QString(300, 'a') << tooLong;
        QTest::newRow("248 letters") << QString(248, 'a') << tooLong;
        QTest::newRow("247 letters") << QString(247, 'a') << "";
        QTest::newRow("124 two-byte letters") << QString(124, QChar(0xE9)) << tooLong;
        QTest::newRow("123 two-byte letters") << QString(123, QChar(0xE9)) << "";
    }

    void namesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QCOMPARE(LayoutNames::refusal(name, {"abc", "xyz"}), refusal);
    }

    // Each step as a user does it: open the manager, change, "Ok"; the folder then holds
    // exactly the files of the layouts listed.
    void createCopyRenameDelete()
    {
        {
            auto dialog = openManager();
            QVERIFY(dialog);
            // No layouts: nothing to arrange, and "Copy" starts from the defaults.
            QCOMPARE(dialog->settingList->count(), 0);
            QVERIFY(!dialog->activeFields()->isEnabled() && !dialog->repNameCB->isEnabled());
            BoxAnswerer answers({"abc"});
            dialog->pCopySetting->click();
            QCOMPARE(dialog->settingList->currentItem()->text(), QString("abc"));
            QVERIFY(dialog->activeFields()->isEnabled());
            QCOMPARE(dialog->activeFields()->items.size(), 21);
            dialog->okBut->click();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }
        QCOMPARE(filesOnDisk(), QStringList{"abc.quenrod"});

        {
            // The copy takes the current layout's arrangement, here one without its header.
            QList<LayoutSetting> stored = readBack();
            stored[0].natalFields.removeFirst();
            QVERIFY(LayoutFiles::writeLayoutFiles(stored).isEmpty());
            auto dialog = openManager("abc");
            QVERIFY(dialog);
            BoxAnswerer answers({"xyz"});
            dialog->pCopySetting->click();
            QCOMPARE(dialog->activeFields()->items.size(), 20);
            dialog->okBut->click();
        }
        QCOMPARE(filesOnDisk(), (QStringList{"abc.quenrod", "xyz.quenrod"}));
        QList<LayoutSetting> layouts = readBack();
        QCOMPARE(layouts.at(0).natalFields.size(), 20);
        QCOMPARE(layouts.at(1).natalFields, layouts.at(0).natalFields);

        {
            auto dialog = openManager("xyz");
            QVERIFY(dialog);
            QCOMPARE(dialog->settingList->currentRow(), 1);
            // A name in use (in another case) and the layout's own name are refused, then a
            // new one is taken.
            BoxAnswerer answers({"ABC", "xyz", "Mine"});
            dialog->pRenameSetting->click();
            QCOMPARE(answers.seen, (QStringList{"Rename setting: Enter new setting name",
                                                 "Error: Name \"ABC\" is already in use.",
                                                 "Rename setting: Enter new setting name",
                                                 "Error: Name \"xyz\" is already in use.",
                                                 "Rename setting: Enter new setting name"}));
            QCOMPARE(dialog->settingList->item(1)->text(), QString("Mine"));
            dialog->okBut->click();
        }
        QCOMPARE(filesOnDisk(), (QStringList{"Mine.quenrod", "abc.quenrod"}));

        {
            auto dialog = openManager();
            QVERIFY(dialog);
            QCOMPARE(dialog->settingList->currentRow(), 0); // "abc", which has 21 natal fields
            {
                BoxAnswerer answers({"no"});
                dialog->pDelSetting->click();
                QCOMPARE(answers.seen, QStringList{"Question: Do you want remove \"abc\"?"});
                QCOMPARE(dialog->settingList->count(), 2);
            }
            BoxAnswerer answers({"yes"});
            dialog->pDelSetting->click();
            // Row 1 moved up and is shown.
            QCOMPARE(dialog->settingList->count(), 1);
            QCOMPARE(dialog->settingList->currentItem()->text(), QString("Mine"));
            QCOMPARE(dialog->activeFields()->items.size(), 20);
            dialog->okBut->click();
        }
        QCOMPARE(filesOnDisk(), QStringList{"Mine.quenrod"});

        {
            // "New" starts from the defaults; "Cancel" writes nothing; deleting the only layout
            // empties and disables the lists.
            auto dialog = openManager();
            QVERIFY(dialog);
            const QByteArray before = fileBytes("Mine.quenrod");
            BoxAnswerer answers({"<cancel>", "Fresh", "yes", "yes"});
            dialog->pNewSetting->click();
            QCOMPARE(dialog->settingList->count(), 1);
            dialog->pNewSetting->click();
            QCOMPARE(dialog->settingList->currentItem()->text(), QString("Fresh"));
            dialog->pDelSetting->click();
            dialog->pDelSetting->click();
            QCOMPARE(dialog->settingList->count(), 0);
            QVERIFY(dialog->activeFields()->items.isEmpty());
            QVERIFY(!dialog->activeFields()->isEnabled() && !dialog->availableFields()->isEnabled());
            dialog->cancelBut->click();
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QVERIFY(!dialog->layoutsWritten());
            QCOMPARE(fileBytes("Mine.quenrod"), before);
        }
        QCOMPARE(filesOnDisk(), QStringList{"Mine.quenrod"});
    }

    void folderWritesAndStaysOpen()
    {
        writeLayouts({"abc", "old"});
        auto dialog = openManager("old");
        QVERIFY(dialog);
        BoxAnswerer answers({"yes"});
        dialog->pDelSetting->click();
        dialog->pFolderSetting->click();
        QCOMPARE(filesOnDisk(), QStringList{"abc.quenrod"});
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(LayoutFiles::folder())});
        QVERIFY(dialog->isVisible());
        dialog->cancelBut->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(dialog->layoutsWritten());
        QCOMPARE(filesOnDisk(), QStringList{"abc.quenrod"});
    }

    // No program that opens folders: "Folder" says so, after writing as always.
    void folderThatCannotBeOpened()
    {
        writeLayouts({"abc"});
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        QDesktopServices::unsetUrlHandler("file");
        BoxAnswerer answers;
        dialog->pFolderSetting->click();
        QDesktopServices::setUrlHandler("file", &opened, "open");
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY2(answers.seen.first().contains(QDir::toNativeSeparators(LayoutFiles::folder()))
                     && answers.seen.first().contains("could not be opened"),
                 qPrintable(answers.seen.first()));
        QVERIFY(dialog->isVisible() && dialog->layoutsWritten());
        dialog->cancelBut->click();
    }

    // A name too long for a file is refused as it is typed, with the reason, and asked again;
    // nothing is renamed.
    void longNameRefusedWhenTyped()
    {
        writeLayouts({"abc"});
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        BoxAnswerer rename({QString(300, QLatin1Char('n')), "<cancel>"});
        dialog->pRenameSetting->click();
        QCOMPARE(rename.seen.size(), 3);
        QVERIFY2(rename.seen.at(1).contains("The name is too long"), qPrintable(rename.seen.at(1)));
        QCOMPARE(dialog->workingLayouts().first().name, QString("abc"));
        dialog->cancelBut->click();
    }

    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
    }

    void failedWriteKeepsOldFile()
    {
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        writeLayouts({"abc"});
        const QByteArray before = fileBytes("abc.quenrod");
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        if (readOnlyFolder) {
            dialog->OnItemSelected(dialog->activeFields()->items.first());
            dialog->defCB->click(); // a change to write
            QVERIFY(QFile::setPermissions(LayoutFiles::folder(), QFile::ReadOwner | QFile::ExeOwner));
        } else {
            BoxAnswerer rename({QString(300, QLatin1Char('n'))});
            dialog->pRenameSetting->click();
        }
        BoxAnswerer answers;
        dialog->okBut->click();
        QCOMPARE(answers.seen.size(), 1);
        QVERIFY2(answers.seen.first().startsWith("Error: The layout \"") && answers.seen.first().contains("could not be saved"),
                 qPrintable(answers.seen.first()));
        // The dialog stays open with the change; the file on disk is the old one.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(QFile::setPermissions(LayoutFiles::folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(filesOnDisk(), QStringList{"abc.quenrod"});
        QCOMPARE(fileBytes("abc.quenrod"), before);
    }

    // A layout file of a newer program stays as it is, and its name is not given to another.
    void newerFileIsKept()
    {
        writeLayouts({"abc"});
        QFile newer(LayoutFiles::folder() + "Newer.quenrod");
        QVERIFY(newer.open(QIODevice::WriteOnly));
        newer.write(QByteArray::fromHex("564E52500000000400000000"));
        newer.close();
        auto dialog = openManager();
        QVERIFY(dialog);
        QCOMPARE(dialog->settingList->count(), 1);
        BoxAnswerer answers({"NEWER", "<cancel>"});
        dialog->pNewSetting->click();
        QCOMPARE(answers.seen.value(1), QString("Error: Name \"NEWER\" is already in use."));
        dialog->okBut->click();
        QCOMPARE(filesOnDisk(), (QStringList{"Newer.quenrod", "abc.quenrod"}));
        QCOMPARE(QFileInfo(newer).size(), 12);
    }

    // A layout with a picture of many megabytes of its own: the window's thread reads none of
    // its file as the dialog opens, and until the layouts are in nothing can be written, so that
    // the folder is never made to hold the empty list the dialog starts with.
    void largeLayoutReadOffTheWindowThread()
    {
        QList<LayoutSetting> layouts{LayoutSetting(), LayoutSetting()};
        layouts[0].name = QStringLiteral("abc");
        layouts[1].name = QStringLiteral("large");
        for (LayoutSetting &layout : layouts)
            LayoutCatalogue::makeDefaultLayout(layout);
        for (LayoutField &field : layouts[1].natalFields)
            if (field.id == 1)
                field.images[0] = HostileMarkup::noisePicture(2000);
        QVERIFY(LayoutFiles::writeLayoutFiles(layouts).isEmpty());
        const qint64 layoutBytes = QFileInfo(LayoutFiles::folder() + "large" + LayoutFiles::suffix()).size();
        QVERIFY2(layoutBytes > 10'000'000, qPrintable(QString::number(layoutBytes)));

        const qint64 readBefore = ProcessResources::bytesReadByThisThread();
        QVERIFY(readBefore >= 0);
        CLayoutManagerDlg dialog(style.get(), "large", nullptr);
        for (QPushButton *button : {dialog.okBut, dialog.pFolderSetting, dialog.pNewSetting, dialog.pCopySetting,
                                    dialog.pDelSetting, dialog.pRenameSetting})
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
        QVERIFY(dialog.cancelBut->isEnabled());
        dialog.show();
        QVERIFY(EventWait::until([&] { return dialog.hasReadLayouts(); }));
        const qint64 read = ProcessResources::bytesReadByThisThread() - readBefore;
        QVERIFY2(read < layoutBytes / 2, qPrintable(QStringLiteral("the window's thread read %1 bytes, the layout has %2")
                                                        .arg(read).arg(layoutBytes)));
        QCOMPARE(dialog.settingList->count(), 2);
        QCOMPARE(dialog.settingList->currentItem()->text(), QString("large"));
        QVERIFY(dialog.okBut->isEnabled() && dialog.pFolderSetting->isEnabled());
        QCOMPARE(dialog.workingLayouts().at(0), layouts.at(0));
        for (const LayoutField &field : dialog.workingLayouts().at(1).natalFields)
            if (field.id == 1)
                QCOMPARE(field.images.value(0).convertToFormat(QImage::Format_RGB32), HostileMarkup::noisePicture(2000));
    }

    void controlsFollowTheSelection()
    {
        writeLayouts({"abc"});
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        const QList<QPushButton *> fieldButtons{dialog->headerNameBut, dialog->headerFontBut, dialog->headerColorBut,
                                                dialog->contentFontBut, dialog->contentColorBut};
        auto enabled = [&] {
            QString out;
            for (QPushButton *button : fieldButtons)
                out += button->isEnabled() ? '1' : '0';
            return out + (dialog->contentEditBut->isEnabled() ? "e" : "-") + (dialog->defCB->isEnabled() ? "d" : "-")
                + (dialog->defCB->isChecked() ? "x" : "o");
        };
        QCOMPARE(enabled(), QString("00000--x"));
        CWCLContainerWidget *order = dialog->activeFields();
        QTest::mouseClick(order->items.at(0), Qt::LeftButton); // "Header"
        QCOMPARE(dialog->selected(), order->items.at(0));
        QCOMPARE(enabled(), QString("00000-dx"));
        dialog->defCB->click();
        QCOMPARE(enabled(), QString("11111-do")); // the header has no texts to edit
        QTest::mouseClick(order->items.at(1), Qt::LeftButton); // "Sun in zodiac"
        QCOMPARE(enabled(), QString("00000-dx"));
        dialog->defCB->click();
        QCOMPARE(enabled(), QString("11111edo"));
        BoxAnswerer answers({"Our Sun"});
        dialog->headerNameBut->click();
        QVERIFY(!dialog->workingLayouts().at(0).natalFields.at(0).useDefault);
        QCOMPARE(dialog->workingLayouts().at(0).natalFields.at(1).caption, QString("Our Sun"));
        // Another report type keeps this one's changes; coming back shows them.
        dialog->repNameCB->setCurrentIndex(LayoutSetting::Transits);
        QCOMPARE(order->items.size(), 28);
        QCOMPARE(order->rowPitch, order->itemHeight);
        QVERIFY(order->items.at(0)->isTall());
        dialog->repNameCB->setCurrentIndex(LayoutSetting::Natal);
        QCOMPARE(order->items.at(1)->field.caption, QString("Our Sun"));
        QCOMPARE(enabled(), QString("00000--x"));
    }

    void fillUntouched_data()
    {
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("entry");
        QTest::newRow("transit heading two on") << 1 << "3;2" << 3 << 4;
        QTest::newRow("transit heading, third number") << 1 << "3;2;1" << 3 << 3;
        QTest::newRow("transit aspect group") << 1 << "16;2" << 16 << 2;
        QTest::newRow("natal with a section key") << 0 << "5;0###birthdate;sun;aries" << 5 << 0;
        QTest::newRow("synastry") << 2 << "2;7###synastry;sun;moon" << 2 << 7;
        QTest::newRow("one part") << 0 << "5###birthdate;sun" << -1 << -1;
        QTest::newRow("no number") << 0 << "x;1" << -1 << -1;
        QTest::newRow("group past the tables") << 0 << "50;0" << -1 << -1;
        QTest::newRow("entry past the group") << 1 << "3;9" << -1 << -1;
        QTest::newRow("negative entry") << 0 << "3;-1" << -1 << -1;
    }

    void fillUntouched()
    {
        QFETCH(int, reportType);
        QFETCH(QString, key);
        QFETCH(int, group);
        QFETCH(int, entry);
        LayoutField field;
        field.reportType = reportType;
        field.texts[20][1] = {"20;1", "the user's own"};
        const LayoutField before = field;
        LayoutFieldTexts::fillUntouched(field, {{key, "database text"}, {"20;1", "not over the user's"}});
        if (group >= 0) {
            QCOMPARE(field.texts[group][entry], (QPair<QString, QString>(key, "database text")));
            field.texts[group][entry] = {};
        }
        QCOMPARE(field.texts, before.texts);
    }

    // "Edit" runs the editor of the field's reading kind; entries left untouched then hold the
    // database texts with their keys.
    void editFillsUntouchedEntries()
    {
        InfoControl *control = ReadingControl::withLayouts();
        QMap<QString, QString> defaults;
        QVERIFY(EventWait::until([&] {
            defaults = control->defaultFieldTexts(LayoutSetting::Natal, 1);
            return std::any_of(defaults.cbegin(), defaults.cend(), [](const QString &text) { return !text.isEmpty(); });
        }));
        writeLayouts({"abc"});
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        QTest::mouseClick(itemTitled(dialog->activeFields(), "Sun in zodiac"), Qt::LeftButton);
        dialog->defCB->click();
        QVERIFY(dialog->contentEditBut->isEnabled());
        QString editorKind;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *editor = qobject_cast<TextEditorInterface *>(QApplication::activeModalWidget())) {
                editorKind = editor->metaObject()->className();
                editor->m_pCancel->click();
            }
        });
        poll.start(5);
        dialog->contentEditBut->click();
        poll.stop();
        InfoControl::release();
        QCOMPARE(editorKind, QString("TextEditorKelmarith"));
        LayoutField expected;
        expected.reportType = LayoutSetting::Natal;
        LayoutFieldTexts::fillUntouched(expected, defaults);
        QVERIFY(expected.texts != LayoutField().texts);
        QCOMPARE(dialog->workingLayouts().at(0).natalFields.at(1).texts, expected.texts);
        dialog->okBut->click();
        QCOMPARE(readBack().at(0).natalFields.at(1).texts, expected.texts);
    }

    void dragFields_data()
    {
        QTest::addColumn<bool>("fromPalette");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("toPalette");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QList<int>>("order");
        const QList<int> standard{0, 1, 16, 2, 17, 3, 18, 4, 19, 5, 20, 6, 21, 7, 22, 8, 23, 9, 24, 10, 25};
        QList<int> lilithThird = standard;
        lilithThird.insert(2, 13);
        QList<int> lilithLast = standard;
        lilithLast << 13;
        QList<int> sunMoved = standard;
        sunMoved.move(1, 5); // the row it is dropped on, counted without it
        QList<int> sunGone = standard;
        sunGone.removeAt(1);
        QTest::newRow("available to row 2") << true << "Lilith in zodiac" << false << 2 << false << lilithThird;
        QTest::newRow("available below the last row") << true << "Lilith in zodiac" << false << -1 << false << lilithLast;
        QTest::newRow("a field twice") << true << "Sun in zodiac" << false << 0 << false
                                       << (QList<int>{1} + standard);
        QTest::newRow("within the field order") << false << "Sun in zodiac" << false << 5 << false << sunMoved;
        QTest::newRow("field order to available") << false << "Sun in zodiac" << true << 3 << false << sunGone;
        QTest::newRow("available to available") << true << "Sun in zodiac" << true << 5 << false << standard;
        QTest::newRow("escape") << false << "Sun in zodiac" << false << 5 << true << standard;
    }

    // The field order after a drag, in the dialog and in the file after "Ok".
    void dragFields()
    {
        QFETCH(bool, fromPalette);
        QFETCH(QString, title);
        QFETCH(bool, toPalette);
        QFETCH(int, row);
        QFETCH(bool, escape);
        QFETCH(QList<int>, order);
        writeLayouts({"abc"});
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        CWCLContainerWidget *source = fromPalette ? dialog->availableFields() : dialog->activeFields();
        CWCLContainerWidget *target = toPalette ? dialog->availableFields() : dialog->activeFields();
        const int paletteSize = dialog->availableFields()->items.size();
        CWCLItem *item = itemTitled(source, title);
        QVERIFY(item);
        // Let the items reach their rows first.
        // Row -1: below the last row, in the part of the list the viewport still shows.
        const QPoint at = row >= 0 ? rowPoint(target, row) : QPoint(target->itemWidth / 2, target->height() - 2);
        dragItem(item, escape ? nullptr : target, at);

        QCOMPARE(ids(dialog->workingLayouts().at(0).natalFields), order);
        QCOMPARE(dialog->activeFields()->items.size(), order.size());
        QVERIFY(!dialog->activeFields()->items.contains(nullptr));
        QCOMPARE(dialog->availableFields()->items.size(), paletteSize);
        if (escape)
            QVERIFY(item->isVisible());
        dialog->okBut->click();
        QCOMPARE(ids(readBack().at(0).natalFields), order);
    }

    // A field dragged out of the field order while it is the selected one, and taken by another
    // program's window: it leaves the order and the selection, and nothing points at it.
    void selectedFieldTakenElsewhere()
    {
        writeLayouts({"abc"});
        auto dialog = openManager("abc");
        QVERIFY(dialog);
        ForeignTarget foreign;
        CWCLItem *sun = itemTitled(dialog->activeFields(), "Sun in zodiac");
        QTest::mouseClick(sun, Qt::LeftButton);
        QCOMPARE(dialog->selected(), sun);
        dragItem(sun, &foreign, QPoint(100, 100));
        QCOMPARE(foreign.drops, 1);
        QCOMPARE(dialog->selected(), nullptr);
        QVERIFY(!dialog->headerNameBut->isEnabled() && !dialog->defCB->isEnabled());
        QVERIFY(!itemTitled(dialog->activeFields(), "Sun in zodiac"));
        QCOMPARE(dialog->workingLayouts().at(0).natalFields.size(), 20);
        dialog->defCB->click(); // must not reach the deleted item
        dialog->okBut->click();
        QCOMPARE(readBack().at(0).natalFields.size(), 20);
    }

    // The readings page reads the layouts again exactly when the manager wrote them, and keeps
    // the layout it shows by name.
    void controllerReloadsWhatWasWritten()
    {
        writeLayouts({"abc", "kept"});
        InfoControl *control = ReadingControl::withLayouts();
        control->setIndexAstrologer(2);
        QCOMPARE(control->listAstrologer().value(control->indexAstrologer()), QString("kept"));
        QSignalSpy lists(control, &InfoControl::listAstrologerChanged);

        auto whenManagerOpens = [this](std::function<void(CLayoutManagerDlg *)> action) {
            auto *poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [poll, action] {
                auto *dialog = qobject_cast<CLayoutManagerDlg *>(QApplication::activeModalWidget());
                if (!dialog || !dialog->hasReadLayouts())
                    return;
                poll->deleteLater();
                poll->stop();
                action(dialog);
            });
            poll->start(5);
        };

        // Cancel after a change: nothing written, nothing read.
        whenManagerOpens([](CLayoutManagerDlg *dialog) {
            QCOMPARE(dialog->settingList->currentItem()->text(), QString("kept"));
            BoxAnswerer answers({"yes"});
            dialog->pDelSetting->click();
            dialog->cancelBut->click();
        });
        control->openReportManager();
        QTest::qWait(100);
        QCOMPARE(lists.count(), 0);

        // "Folder", then Cancel: what was written is read.
        whenManagerOpens([](CLayoutManagerDlg *dialog) {
            dialog->settingList->setCurrentRow(0);
            BoxAnswerer answers({"yes"});
            dialog->pDelSetting->click(); // "abc", before the chosen layout
            dialog->pFolderSetting->click();
            dialog->cancelBut->click();
        });
        control->openReportManager();
        QTRY_COMPARE(lists.count(), 1);
        QCOMPARE(control->listAstrologer(), (QStringList{"Default", "kept"}));
        QCOMPARE(control->indexAstrologer(), 1);

        // A layout just made is shown.
        whenManagerOpens([](CLayoutManagerDlg *dialog) {
            BoxAnswerer answers({"Another"});
            dialog->pNewSetting->click();
            dialog->okBut->click();
        });
        control->openReportManager();
        QTRY_COMPARE(lists.count(), 2);
        QCOMPARE(control->listAstrologer(), (QStringList{"Default", "Another", "kept"}));
        QCOMPARE(control->indexAstrologer(), 1);

        // The chosen layout deleted: the default one is chosen, not the one now in its place.
        whenManagerOpens([](CLayoutManagerDlg *dialog) {
            QCOMPARE(dialog->settingList->currentItem()->text(), QString("Another"));
            BoxAnswerer answers({"yes"});
            dialog->pDelSetting->click();
            dialog->okBut->click();
        });
        control->openReportManager();
        QTRY_COMPARE(lists.count(), 3);
        QCOMPARE(control->listAstrologer(), (QStringList{"Default", "kept"}));
        QCOMPARE(control->indexAstrologer(), 0);
        InfoControl::release();
    }

    // A damaged layout file is told about in a box that names it and where it was kept, once:
    // the readings page and the manager read the folder again without a second box. A file that
    // cannot be moved aside (its kept name would be too long) is found at every read and is
    // told about once as well.
    void damagedFilesToldOnce()
    {
        QCOMPARE(InfoControl::useCount(), 0);
        writeLayouts({"abc"});
        auto writeJunk = [](const QString &name) {
            QFile file(LayoutFiles::folder() + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no layout at all");
        };
        auto where = [](const QString &name) { return QDir::toNativeSeparators(LayoutFiles::folder() + name); };
        writeJunk("Broken.quenrod");
        BoxAnswerer answers;
        InfoControl *control = InfoControl::instance();
        QTRY_COMPARE(answers.seen.size(), 1);
        QVERIFY2(answers.seen.at(0).startsWith("Error: The layout file \"" + where("Broken.quenrod") + "\" cannot be used")
                     && answers.seen.at(0).endsWith("It was kept as \"" + where("Broken.quenrod.damaged") + "\"."),
                 qPrintable(answers.seen.at(0)));
        QCOMPARE(filesOnDisk(), (QStringList{"Broken.quenrod.damaged", "abc.quenrod"}));
        control->infoPlanetsChanged();
        QTest::qWait(100);
        QCOMPARE(answers.seen.size(), 1);

        const QString stuck = QString(255 - LayoutFiles::suffix().size(), QLatin1Char('s')) + LayoutFiles::suffix();
        writeJunk(stuck);
        control->infoPlanetsChanged();
        QTRY_COMPARE(answers.seen.size(), 2);
        QVERIFY2(answers.seen.at(1).contains(where(stuck)) && answers.seen.at(1).endsWith("It could not be moved aside and is left as it is."),
                 qPrintable(answers.seen.at(1)));
        control->infoPlanetsChanged();
        QTest::qWait(100);
        QCOMPARE(answers.seen.size(), 2);

        writeJunk("Other.quenrod");
        {
            auto dialog = openManager("abc");
            QVERIFY(dialog);
            QTRY_COMPARE(answers.seen.size(), 3);
            QVERIFY2(answers.seen.at(2).contains(where("Other.quenrod.damaged")) && !answers.seen.at(2).contains(stuck),
                     qPrintable(answers.seen.at(2)));
            dialog->cancelBut->click();
        }
        control->infoPlanetsChanged();
        QTest::qWait(100);
        QCOMPARE(answers.seen.size(), 3);
        InfoControl::release();
        QCOMPARE(filesOnDisk(), (QStringList{"Broken.quenrod.damaged", "Other.quenrod.damaged", "abc.quenrod", stuck}));
    }
};

QPointer<QWidget> TestLayoutManager::pendingTarget;
QPoint TestLayoutManager::pendingPoint;

QTEST_MAIN(TestLayoutManager)
#include "tst_layoutmanager.moc"
