/*
 * Drives AstroSettingDialog through its check boxes and buttons and compares what it shows and
 * returns with the AstroSettings record it was given. One style manager is made before the first
 * test and lent as a raw pointer to each dialog; the dialogs are locals of their tests, so the
 * style outlives them. The tests rely on the box at position i of checkBoxes standing for flag i,
 * and on result being 0 after Ok and -1 after Cancel or closing.
 */
#include "AstroSettingDialog.h"
#include "CStyleManager.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestAstroSettingDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<CStyleManager> style;

private slots:
    void initTestCase() { style = std::make_unique<CStyleManager>(QString()); }
    void cleanupTestCase() { style.reset(); }

    void theDefaultRecordShowsTheTenBodies()
    {
        AstroSettingDialog dialog(style.get(), AstroSettings());
        QStringList checked;
        for (QCheckBox *box : qAsConst(dialog.checkBoxes)) {
            if (box->isChecked())
                checked << box->text();
        }
        // The comparison covers order as well as content, and a checked box outside these ten,
        // such as Lilith, fails it too.
        QCOMPARE(checked, QStringList({"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus",
                                       "Neptune", "Pluto"}));
    }

    // The window manager's title bar shows "Kelmarith settings" whole.
    void theTitleIsNotCut()
    {
        AstroSettingDialog dialog(style.get(), AstroSettings());
        dialog.show();
        QFont font = dialog.font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        const QFontMetrics metrics(font);
        // The caption is measured in bold at 1.2 times the dialog's own size (10 pt becomes 12
        // pt), with five line heights added as spare room.
        const int needed = metrics.horizontalAdvance(dialog.windowTitle()) + 5 * metrics.height();
        QVERIFY2(dialog.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(dialog.width()).arg(needed)));
    }

    void eachBoxStandsForItsFlag_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("caption");
        const char *captions[] = {"Retrograde", "Major aspects", "Minor aspects", "Sun", "Moon", "Mercury",
                                  "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto",
                                  "Ascendant", "Meridian", "Ascending node", "Descending node", "Lilith"};
        // Captions are looked up by flag number, so the array must keep the flags' order and hold
        // at least flagCount entries.
        for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
            QTest::newRow(AstroSettings::flagName(flag)) << flag << QString::fromLatin1(captions[flag]);
    }
    void eachBoxStandsForItsFlag()
    {
        QFETCH(int, flag);
        AstroSettings only;
        // Every flag is written, not just the wanted one, because a default record already has the
        // ten bodies switched on.
        for (int other = 0; other < AstroSettings::flagCount; ++other)
            only.setFlag(other, other == flag);
        AstroSettingDialog dialog(style.get(), only);
        dialog.show();
        QCheckBox *box = dialog.checkBoxes.at(flag);
        QTEST(box->text(), "caption");
        for (int other = 0; other < AstroSettings::flagCount; ++other)
            QCOMPARE(dialog.checkBoxes.at(other)->isChecked(), other == flag);

        // Turning that box off by hand and pressing Ok gives a record with no flag at all.
        box->click();
        QTest::mouseClick(dialog.pBtnOk, Qt::LeftButton);
        QCOMPARE(dialog.result, 0);
        for (int other = 0; other < AstroSettings::flagCount; ++other)
            QVERIFY(!dialog.settings().flag(other));
    }

    void cancelAndClosingGiveTheRecordBack_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("window closed") << false;
    }
    void cancelAndClosingGiveTheRecordBack()
    {
        QFETCH(bool, byCancel);
        AstroSettings passed;
        // One flag is turned on and one off against the defaults, so a dialog that handed back a
        // default record would fail.
        passed.lilith = true;
        passed.sun = false;
        AstroSettingDialog dialog(style.get(), passed);
        dialog.show();
        for (QCheckBox *box : qAsConst(dialog.checkBoxes))
            box->toggle();
        if (byCancel)
            QTest::mouseClick(dialog.pBtnCancel, Qt::LeftButton);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result, -1);
        QVERIFY(dialog.settings() == passed);
    }
};

QTEST_MAIN(TestAstroSettingDialog)
#include "tst_astrosettingdialog.moc"
