#include "CPWItem.h"
#include "CPropertiesWidget.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CStyleManager.h"
#include "ChartInputs.h"
#include "DefaultLayouts.h"
#include "LayoutRenderer.h"
#include "PersonalEditDialog.h"
#include "PrintFiles.h"
#include "PrintedAngles.h"
#include "ReportChartData.h"
#include "ReportPdf.h"
#include "SwetestReference.h"
#include "TextCapture.h"
#include "TestEnvironment.h"
#include "UtcWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// The report's own data as a user gives it in the designer's forms, saved, read back and printed:
// a moment typed across a change of offset, a zone person's date moved to a year with another
// offset, and a partner typed in over the record the form started from. Printed moments and
// positions are checked against swetest at instants worked out here from the zones' known
// offsets, not through the program's zone code.
class TestDesignedData : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<CStyleManager> style;

    // The main window's data as the print page hands it to the designer and the renderer.
    struct Shown
    {
        PersonalData person;
        PersonalData partner;
        PersonalData local;
    };

    static void fill(ReportChartData &data, const Shown &shown)
    {
        data.setAppPersonalData(shown.person);
        data.setAppLocalData(shown.local);
        data.setAppPartners({shown.partner}, 0);
        data.setAppAstroSettings(ChartInputs::everyPoint());
        data.setAppDateTime(shown.local.dateTime());
    }

    static CPWItem *globalRow(CReportCreatorWin &designer, const QString &caption)
    {
        for (CPWItem *row : designer.creator()->globalPropList->currentRows()) {
            if (row->caption == caption)
                return row;
        }
        return nullptr;
    }

    // Walks one section of a date editor with the arrow keys, as a user does.
    static void stepSection(QDateTimeEdit *edit, QDateTimeEdit::Section section, int steps)
    {
        edit->setFocus();
        edit->setCurrentSection(section);
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    // Runs action on the modal dialog that the next exec() opens.
    static void onNextDialog(const std::function<void(QWidget *)> &action)
    {
        QTimer::singleShot(0, [action] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            action(dialog);
        });
    }

    // Opens a copy of the shipped layout in the designer, ticks "Other", lets edit change the
    // report's own data through the designer's forms and saves. The saved file, or empty.
    QString designed(const QString &layoutName, const Shown &shown, const std::function<void(CReportCreatorWin &)> &edit)
    {
        const QString copy = dir.filePath(layoutName + QStringLiteral(".qkl"));
        QFile::remove(copy);
        if (!QFile::copy(DefaultLayouts::folder() + QLatin1Char('/') + layoutName + QStringLiteral(".qkl"), copy))
            return QString();
        ReportChartData data;
        fill(data, shown);
        CReportCreatorWin designer(&data, style.get(), 1);
        QString reason;
        if (!designer.creator()->openFile(copy, &reason)) {
            qWarning() << reason;
            return QString();
        }
        designer.show();
        if (!QTest::qWaitForWindowExposed(&designer))
            return QString();
        globalRow(designer, QStringLiteral("Other"))->checkBox->click();
        edit(designer);
        if (!designer.creator()->OnOk())
            return QString();
        return designer.creator()->file();
    }

    // The printed text of a layout with the main window's data, blanks made single and a blank
    // at either end, so that a text is looked for as whole words.
    QString printed(const QString &layout, const Shown &shown)
    {
        ReportChartData data;
        fill(data, shown);
        const QString folder = dir.filePath(QFileInfo(layout).baseName());
        QDir().mkpath(folder);
        const LayoutRenderer::Result rendered = LayoutRenderer::render(layout, &data, folder + QStringLiteral("/cache/"));
        if (!rendered.complete) {
            qWarning() << "incomplete render of" << layout << rendered.error;
            return QString();
        }
        const QString pdf = folder + QStringLiteral("/page.pdf");
        QString error;
        if (!ReportPdf::write(pdf, rendered.pages, &error)) {
            qWarning() << error;
            return QString();
        }
        return QLatin1Char(' ') + PrintFiles::pdfText(pdf).replace(QLatin1Char(','), QLatin1Char(' ')).simplified()
            + QLatin1Char(' ');
    }

    // Whether any of the angle's printed forms stands in the text, after prefix.
    static bool printsAngle(const QString &text, const QString &prefix, double degrees)
    {
        const QStringList drawn = PrintedAngles::full(degrees);
        return std::any_of(drawn.cbegin(), drawn.cend(), [&](const QString &angle) {
            return text.contains(QLatin1Char(' ') + prefix + PrintedAngles::asRead(angle) + QLatin1Char(' '));
        });
    }

    static QString words(const QString &text)
    {
        return QLatin1Char(' ') + text + QLatin1Char(' ');
    }

    // Sydney: summer time (+11) until the first Sunday of April, standard time (+10) in July.
    static Shown sydney()
    {
        Shown shown;
        shown.person = ChartInputs::inCity(
            ChartInputs::inZone(QDateTime(QDate(1988, 1, 26), QTime(7, 45)), QStringLiteral("Australia/Sydney"), 0.0f, -33.8688, 151.2093),
            QStringLiteral("Sydney"), QStringLiteral("New South Wales"), QStringLiteral("Australia"));
        shown.person.name = QStringLiteral("Mia Chen");
        shown.partner = ChartInputs::partnerInKathmandu();
        shown.local = ChartInputs::inCity(
            ChartInputs::inZone(QDateTime(QDate(2031, 3, 20), QTime(12, 0)), QStringLiteral("Australia/Sydney"), 0.0f, -33.8688, 151.2093),
            QStringLiteral("Sydney"), QStringLiteral("New South Wales"), QStringLiteral("Australia"));
        return shown;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // A computer zone unlike every place below.
        TestEnvironment::setComputerZone("America/Sao_Paulo");
        QVERIFY(dir.isValid());
        QVERIFY(QFontDatabase::addApplicationFont(TestEnvironment::sourceDir() + "/fonts/KelmarithFont.ttf") >= 0);
        style = std::make_unique<CStyleManager>(QString());
    }

    // The report's own date moved by the arrow keys from March (summer time, +11) to July
    // (standard time, +10) is the moment typed at July's offset: printed as typed, with the Moon
    // of that instant, and read back as typed when the layout is opened again.
    void theOwnDateIsTheMomentTyped()
    {
        const Shown shown = sydney();
        const QString layout = designed(QStringLiteral("Transits"), shown, [](CReportCreatorWin &designer) {
            QDateTimeEdit *date = globalRow(designer, QStringLiteral("Current Date"))->dateTimeEdit;
            QVERIFY(date->isEnabled());
            stepSection(date, QDateTimeEdit::DaySection, -5);
            stepSection(date, QDateTimeEdit::MonthSection, 4);
            QCOMPARE(date->date(), QDate(2031, 7, 15));
            QCOMPARE(date->time(), QTime(12, 0));
        });
        QVERIFY(!layout.isEmpty());

        // Reopened, the field reads what was typed.
        {
            ReportChartData data;
            fill(data, shown);
            CReportCreatorWin designer(&data, style.get(), 1);
            QString reason;
            QVERIFY2(designer.creator()->openFile(layout, &reason), qPrintable(reason));
            const QDateTimeEdit *date = globalRow(designer, QStringLiteral("Current Date"))->dateTimeEdit;
            QCOMPARE(date->date(), QDate(2031, 7, 15));
            QCOMPARE(date->time(), QTime(12, 0));
        }

        // 12:00 at +10 is 02:00 UTC.
        const QDateTime instant(QDate(2031, 7, 15), QTime(2, 0), Qt::UTC);
        const QString text = printed(layout, shown);
        QVERIFY2(text.contains(words(QStringLiteral("15 Jul 2031 12:00 UTC +10:00"))), qPrintable(text));
        const double moon = SwetestReference::at(instant, shown.local.latitude(), shown.local.longitude()).point(1).x();
        QVERIFY2(printsAngle(text, QStringLiteral("A.Position: "), moon), qPrintable(text));
    }

    // Monrovia kept -0:44:30 until 1972 and UTC since. The report's own person, born there in
    // 1965, has only the year moved to 1975 in the person form: the form shows the offset whole
    // and follows the zone to 1975's, and the page prints the birth at +0:00 with the positions
    // of 10:00 UTC.
    void aZonePersonsNewDateTakesItsOwnOffset()
    {
        Shown shown = sydney();
        shown.person = ChartInputs::inCity(
            ChartInputs::inZone(QDateTime(QDate(1965, 3, 5), QTime(10, 0)), QStringLiteral("Africa/Monrovia"), 0.0f, 6.3005, -10.7969),
            QStringLiteral("Monrovia"), QStringLiteral("Montserrado"), QStringLiteral("Liberia"));
        shown.person.name = QStringLiteral("Ama Doe");
        bool formRan = false;
        const QString layout = designed(QStringLiteral("Natal"), shown, [&formRan](CReportCreatorWin &designer) {
            onNextDialog([&formRan](QWidget *dialog) {
                auto *form = qobject_cast<PersonalEditDialog *>(dialog);
                // A failed check leaves the form: it is closed, so that its loop returns.
                const auto closeForm = qScopeGuard([dialog] { dialog->close(); });
                QVERIFY(form);
                form->setCurrentIndex(form->pCBoxPersData->count() - 1); // "New data"
                QCOMPARE(form->utc->pCBoxUtcMain->currentText(), QStringLiteral("UTC -0"));
                QVERIFY(!form->utc->pLExactOffset->isHidden());
                QCOMPARE(form->utc->pLExactOffset->text(), QStringLiteral("-0:44:30"));
                stepSection(form->pDateEdit, QDateTimeEdit::YearSection, 10);
                QCOMPARE(form->pDateEdit->date(), QDate(1975, 3, 5));
                QCOMPARE(form->utc->pCBoxUtcMain->currentText(), QStringLiteral("UTC +0"));
                QCOMPARE(form->utc->pCBoxUtcExtra->currentText(), QStringLiteral("0"));
                QVERIFY(form->utc->pLExactOffset->isHidden());
                formRan = true;
                QTest::mouseClick(form->pBtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(globalRow(designer, QStringLiteral("Personal Settings"))->button, Qt::LeftButton);
        });
        QVERIFY(formRan);
        QVERIFY(!layout.isEmpty());

        const QString text = printed(layout, shown);
        // The birth field may wrap before its offset.
        for (const QString &expected : {QStringLiteral("Ama Doe"), QStringLiteral("Monrovia"),
                                        QStringLiteral("05 Mar 1975 10:00"), QStringLiteral("UTC +0:00")})
            QVERIFY2(text.contains(words(expected)), qPrintable(expected + " not in: " + text));
        const QDateTime instant(QDate(1975, 3, 5), QTime(10, 0), Qt::UTC);
        const SwetestReference::Moment birth = SwetestReference::at(instant, shown.person.latitude(), shown.person.longitude());
        for (int id = 0; id <= 9; ++id)
            QVERIFY2(printsAngle(text, QString(), birth.point(id).x()), qPrintable(QString::number(id) + " not in: " + text));
    }

    // A partner typed in as "New data" over the main window's partner has the name, birth and
    // coordinates typed, and none of the place names of the record the form started from.
    void aTypedPartnerPrintsNoOtherPlace()
    {
        const Shown shown = sydney();
        bool formRan = false;
        const QString layout = designed(QStringLiteral("Synastry"), shown, [&formRan](CReportCreatorWin &designer) {
            onNextDialog([&formRan](QWidget *dialog) {
                auto *form = qobject_cast<PersonalEditDialog *>(dialog);
                // A failed check leaves the form: it is closed, so that its loop returns.
                const auto closeForm = qScopeGuard([dialog] { dialog->close(); });
                QVERIFY(form);
                form->setCurrentIndex(form->pCBoxPersData->count() - 1); // "New data"
                form->pLEditName->setText(QStringLiteral("Ana Silva"));
                form->pDateEdit->setDate(QDate(1979, 11, 2));
                form->pTimeEdit->setTime(QTime(16, 40));
                form->pLEditLatitude->setText(QStringLiteral("38.7223"));
                form->pCBoxLatitude->setCurrentIndex(0);
                form->pLEditLongitude->setText(QStringLiteral("9.1393"));
                form->pCBoxLongitude->setCurrentIndex(0);
                form->utc->setValue(0.0f);
                formRan = true;
                QTest::mouseClick(form->pBtnOk, Qt::LeftButton);
            });
            QTest::mouseClick(globalRow(designer, QStringLiteral("Partner Settings"))->button, Qt::LeftButton);
        });
        QVERIFY(formRan);
        QVERIFY(!layout.isEmpty());

        const QString text = printed(layout, shown);
        QVERIFY2(text.contains(words(QStringLiteral("Ana Silva"))), qPrintable(text));
        QVERIFY2(text.contains(words(QStringLiteral("02 Nov 1979 16:40"))), qPrintable(text));
        for (const QString &name : {shown.partner.name, shown.partner.city, shown.partner.region, shown.partner.country})
            QVERIFY2(!text.contains(words(name)), qPrintable(name + " in: " + text));
    }

    // A name in a right-to-left script with digits between its words is printed with its blanks:
    // the recorded page, as the preview and the PDF play it, shows each word apart from the next.
    void aRightToLeftNameKeepsItsBlanks()
    {
        Shown shown = sydney();
        shown.person.name = QStringLiteral("דוד 1984 לוי");
        ReportChartData data;
        fill(data, shown);
        const LayoutRenderer::Result recorded = LayoutRenderer::record(DefaultLayouts::folder() + QStringLiteral("/Natal.qkl"), &data);
        QVERIFY(!recorded.pages.isEmpty());
        const LayoutRenderer::Page &page = recorded.pages.first();
        TextCapture capture(page.size);
        {
            QPainter painter(&capture);
            LayoutRenderer::play(page.picture, &painter);
        }
        // The texts on the digits' baseline, left to right, blanks left out.
        const QList<TextCapture::Text> texts = capture.texts();
        const auto digits = std::find_if(texts.cbegin(), texts.cend(), [](const TextCapture::Text &t) {
            return t.text.trimmed() == QLatin1String("1984") || t.text.contains(QLatin1String("1984"));
        });
        QVERIFY(digits != texts.cend());
        QList<TextCapture::Text> line;
        for (const TextCapture::Text &t : texts) {
            const bool ofTheName = std::any_of(t.text.cbegin(), t.text.cend(), [](QChar c) {
                return c.isDigit() || c.direction() == QChar::DirR;
            });
            if (std::abs(t.at.y() - digits->at.y()) < 0.5 && ofTheName)
                line << t;
        }
        std::sort(line.begin(), line.end(), [](const TextCapture::Text &a, const TextCapture::Text &b) { return a.at.x() < b.at.x(); });
        QStringList words;
        for (const TextCapture::Text &t : qAsConst(line))
            words << t.text;
        QVERIFY2(line.size() == 3, qPrintable(words.join(QLatin1Char('|'))));
        // A blank's width at the least between each word's box and the next's.
        for (int i = 1; i < line.size(); ++i) {
            const double leftEnd = line.at(i - 1).centre.x() * 2 - line.at(i - 1).at.x();
            QVERIFY2(line.at(i).at.x() - leftEnd > 1.0, qPrintable(words.join(QLatin1Char('|'))));
        }
    }
};

QTEST_MAIN(TestDesignedData)
#include "tst_designeddata.moc"
