/*
 * Checks an offset editor made of two boxes, signed whole hours and a quarter-hour fraction, by
 * setting a value and reading back the boxes, the value and the change signal. The sign belongs to
 * the hours box and applies to the fraction too. Offsets that fall between quarters get an extra
 * label, while those outside the offered hours leave the editor as it was.
 */
#include "UtcWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

class TestUtcWidget : public QObject
{
    Q_OBJECT
private slots:
    void aNewEditorShowsTheFirstEntries()
    {
        UtcWidget editor;
        QCOMPARE(editor.pCBoxUtcMain->currentText(), QStringLiteral("UTC -12"));
        QCOMPARE(editor.pCBoxUtcExtra->currentText(), QStringLiteral("0"));
        QCOMPARE(editor.value(), -12.0f);
        // 13 entries from -12 to -0 and 15 from +0 to +14 make 28; zero appears twice, once for
        // each sign.
        QCOMPARE(editor.pCBoxUtcMain->count(), 28);
        QCOMPARE(editor.pCBoxUtcExtra->count(), 4);
    }

    void showsAndReadsOffsets_data()
    {
        QTest::addColumn<float>("offset");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<float>("read");
        QTest::newRow("zero") << 0.0f << "UTC +0" << "0" << 0.0f;
        QTest::newRow("east with a fraction") << 5.75f << "UTC +5" << "0.75" << 5.75f;
        // The fraction extends the hours away from zero: -3 with 0.5 reads as -3.5, not -2.5.
        QTest::newRow("west with a fraction") << -3.5f << "UTC -3" << "0.5" << -3.5f;
        // Shown as no fraction rather than a rounded one; read back, the boxes give what they show.
        QTest::newRow("a fraction not offered") << 5.3f << "UTC +5" << "" << 5.0f;
        // The whole hours are 0 here, which has no sign as an integer; without a separate "UTC -0"
        // entry this would read back as +0.5.
        QTest::newRow("half an hour west keeps its sign") << -0.5f << "UTC -0" << "0.5" << -0.5f;
        QTest::newRow("a quarter hour west") << -0.25f << "UTC -0" << "0.25" << -0.25f;
        QTest::newRow("half an hour east") << 0.5f << "UTC +0" << "0.5" << 0.5f;
        QTest::newRow("+12.5") << 12.5f << "UTC +12" << "0.5" << 12.5f;
        QTest::newRow("Chatham in summer") << 13.75f << "UTC +13" << "0.75" << 13.75f;
        QTest::newRow("Kiritimati") << 14.0f << "UTC +14" << "0" << 14.0f;
        QTest::newRow("-12") << -12.0f << "UTC -12" << "0" << -12.0f;
    }
    void showsAndReadsOffsets()
    {
        QFETCH(float, offset);
        UtcWidget editor;
        editor.setValue(offset);
        QTEST(editor.pCBoxUtcMain->currentText(), "hours");
        QTEST(editor.pCBoxUtcExtra->currentText(), "fraction");
        QTEST(editor.value(), "read");
    }

    // An offset between the quarters is shown whole beside the boxes, never as a bare "UTC -0";
    // one the boxes show, or a box the user changes, leaves no such note.
    void anOffsetBetweenTheQuartersIsShownWhole_data()
    {
        QTest::addColumn<float>("offset");
        QTest::addColumn<QString>("whole"); // empty: no note
        // 2670 seconds are about -0.74167 hours, which a float holds only approximately, yet the
        // label must give the exact seconds.
        QTest::newRow("Monrovia before 1972") << float(-(44 * 60 + 30) / 3600.0) << "-0:44:30";
        QTest::newRow("Kyiv's local mean time") << float((2 * 3600 + 2 * 60 + 4) / 3600.0) << "+2:02:04";
        QTest::newRow("a quarter") << 5.75f << "";
        QTest::newRow("whole hours") << -3.0f << "";
    }
    void anOffsetBetweenTheQuartersIsShownWhole()
    {
        QFETCH(float, offset);
        QFETCH(QString, whole);
        UtcWidget editor;
        editor.setValue(offset);
        // The editor is never shown, so isVisible() would be false in every row; isHidden() tells
        // whether the label itself was hidden.
        QCOMPARE(!editor.pLExactOffset->isHidden(), !whole.isEmpty());
        if (!whole.isEmpty())
            QCOMPARE(editor.pLExactOffset->text(), whole);
        // No row starts on entry 2, so this is a real change of the box, which must clear the
        // note.
        editor.pCBoxUtcExtra->setCurrentIndex(2);
        QVERIFY(editor.pLExactOffset->isHidden());
    }

    void offsetsNoEntryShowsLeaveTheBoxes_data()
    {
        QTest::addColumn<float>("offset");
        QTest::newRow("-13") << -13.0f;
        QTest::newRow("beyond 14 hours") << 14.5f;
        QTest::newRow("100 hours") << 100.0f;
        // NaN compares false with every number, so a check that only rejects values too low or too
        // high would let it through.
        QTest::newRow("no number") << std::numeric_limits<float>::quiet_NaN();
    }
    void offsetsNoEntryShowsLeaveTheBoxes()
    {
        QFETCH(float, offset);
        UtcWidget editor;
        // Starts from a value other than the initial -12, so keeping the old value can be told
        // from falling back to the default.
        editor.setValue(5.5f);
        editor.setValue(offset);
        QCOMPARE(editor.value(), 5.5f);
    }

    void fractionsPastFourteenHoursAreNotRead()
    {
        // A layout holds no offset beyond 14 hours, so the editor never gives one.
        UtcWidget editor;
        editor.setValue(14.0f);
        // Entry 3 is 0.75, which would make 14.75; the value stays at 14 although the box shows a
        // fraction.
        editor.pCBoxUtcExtra->setCurrentIndex(3);
        QCOMPARE(editor.value(), 14.0f);
    }

    void eachChangeIsTold()
    {
        UtcWidget editor;
        editor.setValue(2.0f);
        // The spy is attached after the first setValue, so that change is not counted.
        QSignalSpy changed(&editor, &UtcWidget::utcChanget);
        editor.pCBoxUtcExtra->setCurrentIndex(2);
        QCOMPARE(changed.count(), 1);
        editor.setValue(2.5f); // already shown
        QCOMPARE(changed.count(), 1);
        editor.setValue(-4.25f); // both boxes move
        // From 2.5 to -4.25 the hours go from +2 to -4 and the fraction from 0.5 to 0.25. Each box
        // signals for itself, so one setValue adds two: 1 + 2 = 3.
        QCOMPARE(changed.count(), 3);
    }
};

QTEST_MAIN(TestUtcWidget)
#include "tst_utcwidget.moc"
