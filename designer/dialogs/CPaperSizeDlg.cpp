/*
 * Lets the user pick or type a page size and hands it back in inches. The fields hold text in the
 * current unit, and that text is the working state: choosing a paper, turning the page or changing
 * the unit rewrites it, and only Ok turns it into numbers. The handlers share `unit`, which must
 * name the unit the texts are written in. Code that sets several boxes at once blocks their
 * signals, so that no handler runs on a half-changed form.
 */
#include "CPaperSizeDlg.h"

#include "CStyleManager.h"
#include "ReportFolder.h"
#include "StyleKind.h"
#include "WheelToParent.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>
#include <cmath>

namespace {
constexpr double millimetresPerInch = 25.4;
// A page within this many inches of a listed paper is that paper (a page size stored in the
// layout's units rounds a millimetre size).
constexpr double listedPaperTolerance = 0.01;
// Ok brings each side of the page into this range, in inches.
constexpr double smallestInches = 0.1;
constexpr double largestInches = 50.0;

// Empty text or text that is no number counts as 0. The number is read with a decimal point
// whatever the system's language, so "8,5" gives 0 too.
double numberIn(const QLineEdit *field)
{
    bool ok = false;
    const double value = field->text().toDouble(&ok);
    return ok ? value : 0.0;
}

// The report name's colour on the field's dark ground (#202020): a free name in a quiet grey, a
// taken or unusable one in red, both readable at 4.5:1 and more.
const QString freeNameSheet = QStringLiteral("color: #A0A0A0");
const QString refusedNameSheet = QStringLiteral("color: #FF5C5C");

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}
} // namespace

CPaperSizeDlg::CPaperSizeDlg(CStyleManager *style, QWidget *parent) : QWidget(parent), style(style)
{
    setupUi(this);
    WheelToParent::guardBoxes(this);
    connect(m_pOk, &QPushButton::clicked, this, &CPaperSizeDlg::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CPaperSizeDlg::OnCancel);
    connect(m_pSetBackground, &QPushButton::clicked, this, &CPaperSizeDlg::backgroundChanged);
    connect(m_pReportName, &QLineEdit::textChanged, this, &CPaperSizeDlg::validationName);

    // The boxes are filled before their change signals are connected: the first addItem() already
    // changes the current index and would run the handlers too early. A row's number in the box is
    // its index in paperSizes, blank rows included.
    fillPaperSizes();
    for (const PaperSizeEntry &entry : qAsConst(paperSizes))
        m_pPaperSizes->addItem(entry.name);
    m_pPaperSizes->setCurrentIndex(0);
    m_pOrientation->addItem(tr("Vertical"));
    m_pOrientation->addItem(tr("Horizontal"));
    m_pOrientation->setCurrentIndex(0);
    m_pUnits->addItem(tr("inches"));
    m_pUnits->addItem(tr("mm"));
    m_pUnits->setCurrentIndex(0);
    unit = 0;
    title = QStringLiteral("Properties");

    // Every editor works from the start: a new report turned to "Horizontal" at once is landscape.
    connect(m_pPaperSizes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CPaperSizeDlg::OnPSCombo);
    connect(m_pUnits, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CPaperSizeDlg::OnUnitsCombo);
    connect(m_pOrientation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPaperSizeDlg::OnOrientationCombo);
    connect(m_pWidth, &QLineEdit::editingFinished, this, &CPaperSizeDlg::OnTextChanged);
    connect(m_pHeight, &QLineEdit::editingFinished, this, &CPaperSizeDlg::OnTextChanged);

    style->applyStyleSheet(this, StyleDialog);
    for (QPushButton *button : {m_pOk, m_pCancel, m_pSetBackground})
        style->applyStyleSheet(button, StyleButton);
    for (QLineEdit *edit : {m_pReportName, m_pWidth, m_pHeight})
        style->applyStyleSheet(edit, StyleEdit);
    // The host builds this form in its own constructor, so it is not on screen yet; new flags
    // would hide a window already shown.
    if (QWidget *host = parentWidget()) {
        host->setWindowTitle(title);
        host->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    }
    placeDialog();
}

void CPaperSizeDlg::fillPaperSizes()
{
    auto entry = [](const QString &name, double w, double h, int unit) {
        return PaperSizeEntry{name, w, h, unit, false};
    };
    // Row 0 must stay "Custom", since the other methods select index 0 for it. The blank rows are
    // marked custom as well, so they are never matched as a paper.
    paperSizes = {
        PaperSizeEntry{tr("Custom"), 0, 0, 0, true},
        PaperSizeEntry{QString(), 0, 0, 0, true},
        entry(tr("Letter (8.5\" x 11\")"), 8.5, 11, 0),
        entry(tr("Legal (8.5\" x 14\")"), 8.5, 14, 0),
        entry(tr("Junior Legal (8\" x 5\")"), 8, 5, 0),
        entry(tr("Ledger (17\" x 11\")"), 17, 11, 0),
        entry(tr("Tabloid (11\" x 17\")"), 11, 17, 0),
        PaperSizeEntry{QString(), 0, 0, 0, true},
        entry(tr("A3 (297mm x 420mm)"), 297, 420, 1),
        entry(tr("A4 (210mm x 297mm)"), 210, 297, 1),
        entry(tr("A5 (148.5mm x 210mm)"), 148.5, 210, 1),
        entry(tr("A6 (105mm x 148.5mm)"), 105, 148.5, 1),
    };
}

void CPaperSizeDlg::placeDialog()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    // Centred over the designer window when opened from it, else over the whole desktop.
    QWidget *opener = host->parentWidget() ? host->parentWidget()->window() : nullptr;
    const QRect area = opener ? opener->geometry() : QApplication::desktop()->geometry();
    // The fields width and height hide QWidget's functions of the same names, hence the qualified
    // calls. An opener at x 100 and 1000 wide puts a form 400 wide at 100 + 300 = 400; a negative
    // corner becomes 0.
    host->move(qMax(0, area.x() + (area.width() - QWidget::width()) / 2), qMax(0, area.y() + (area.height() - QWidget::height()) / 2));
}

void CPaperSizeDlg::setPageSize(double widthInches, double heightInches)
{
    // A page of a listed paper, either way round, shows as that paper in its own unit.
    int listed = -1;
    for (int i = 0; i < paperSizes.size() && listed < 0; ++i) {
        const PaperSizeEntry &entry = paperSizes.at(i);
        if (entry.custom)
            continue;
        // Papers are compared in inches: A4 is 8.268 x 11.693, so a stored 8.27 x 11.69 still
        // matches it.
        const double factor = entry.unit == 1 ? millimetresPerInch : 1.0;
        const double w = entry.width / factor;
        const double h = entry.height / factor;
        const auto near = [](double a, double b) { return std::fabs(a - b) < listedPaperTolerance; };
        // The first match wins. Ledger and Tabloid are one paper turned, so 11 x 17 selects
        // Ledger, listed first, with the orientation "Vertical".
        if ((near(w, widthInches) && near(h, heightInches)) || (near(h, widthInches) && near(w, heightInches)))
            listed = i;
    }
    const double factor = listed >= 0 && paperSizes.at(listed).unit == 1 ? millimetresPerInch : 1.0;
    {
        // Unblocked, these changes would run OnPSCombo and OnUnitsCombo, which rewrite the size
        // fields and the other boxes.
        const QSignalBlocker blockSizes(m_pPaperSizes);
        const QSignalBlocker blockUnits(m_pUnits);
        const QSignalBlocker blockTurn(m_pOrientation);
        unit = listed >= 0 ? paperSizes.at(listed).unit : 0;
        m_pUnits->setCurrentIndex(unit);
        m_pPaperSizes->setCurrentIndex(qMax(listed, 0));
        if (listed >= 0)
            m_pOrientation->setCurrentIndex(widthInches > heightInches ? 1 : 0);
        setEditorsEnabled(listed < 0);
    }
    m_pWidth->setText(twoDecimals(widthInches * factor));
    m_pHeight->setText(twoDecimals(heightInches * factor));
    // Two decimals lose part of the size: 8.123 shows as 8.12, and this pair lets Ok return 8.123.
    exactSizes = {{m_pWidth->text(), widthInches}, {m_pHeight->text(), heightInches}};
}

double CPaperSizeDlg::fieldInches(const QLineEdit *field) const
{
    // The text is compared whichever field it came from, because turning the page swaps the two
    // texts.
    for (const ExactSize &exact : exactSizes) {
        if (exact.text == field->text())
            return exact.inches;
    }
    const double value = numberIn(field);
    return unit == 1 ? value / millimetresPerInch : value;
}

void CPaperSizeDlg::setEditorsEnabled(bool enabled)
{
    m_pWidth->setEnabled(enabled);
    m_pHeight->setEnabled(enabled);
    m_pUnits->setEnabled(enabled);
}

void CPaperSizeDlg::OnPSCombo(int)
{
    {
        const QSignalBlocker blockSizes(m_pPaperSizes);
        const QSignalBlocker blockUnits(m_pUnits);
        const QSignalBlocker blockTurn(m_pOrientation);
        const int i = m_pPaperSizes->currentIndex();
        // A blank row acts as "Custom": the box jumps to row 0 and the sizes become editable,
        // starting from the texts already there.
        if (i >= 0 && i < paperSizes.size() && paperSizes.at(i).custom) {
            m_pPaperSizes->setCurrentIndex(0);
            setEditorsEnabled(true);
        } else if (i >= 0 && i < paperSizes.size()) {
            const PaperSizeEntry &entry = paperSizes.at(i);
            unit = entry.unit;
            m_pUnits->setCurrentIndex(unit);
            m_pWidth->setText(twoDecimals(entry.width));
            m_pHeight->setText(twoDecimals(entry.height));
            m_pOrientation->setCurrentIndex(entry.width > entry.height ? 1 : 0);
            setEditorsEnabled(false); // a chosen paper can be turned, not edited
        } else {
            setEditorsEnabled(false);
        }
    }
    // A listed paper has just set its own orientation and stays as it is; sizes kept for "Custom"
    // are turned to fit the orientation box.
    OnOrientationCombo(0);
}

void CPaperSizeDlg::OnOrientationCombo(int)
{
    const double w = numberIn(m_pWidth);
    const double h = numberIn(m_pHeight);
    // isHidden() is true only for a box hidden on purpose, so this also works before the form is
    // on screen.
    if (m_pOrientation->isHidden())
        return;
    const bool vertical = m_pOrientation->currentIndex() == 0;
    // The shorter side goes across when vertical: 11.00 x 8.50 becomes 8.50 x 11.00. A square page
    // is left alone. The texts are swapped, not the numbers, so they still match exactSizes.
    if ((vertical && w > h) || (!vertical && h > w)) {
        const QString widthText = m_pWidth->text();
        m_pWidth->setText(m_pHeight->text());
        m_pHeight->setText(widthText);
    }
}

void CPaperSizeDlg::OnTextChanged()
{
    // A typed size obeys the orientation box too: 12 x 10 under "Vertical" becomes 10 x 12.
    OnOrientationCombo(0);
}

void CPaperSizeDlg::OnUnitsCombo(int)
{
    const int chosen = m_pUnits->currentIndex();
    // `unit` still names the unit of the texts here; without this check a repeated choice would
    // convert them twice.
    if (chosen == unit)
        return;
    unit = chosen;
    double w = numberIn(m_pWidth);
    double h = numberIn(m_pHeight);
    if (unit == 1) {
        w *= millimetresPerInch;
        h *= millimetresPerInch;
    } else {
        w /= millimetresPerInch;
        h /= millimetresPerInch;
    }
    // The rounded text is what the next step reads: 8.50 inches becomes 215.90 mm, and 8.50 again
    // on the way back.
    m_pWidth->setText(twoDecimals(w));
    m_pHeight->setText(twoDecimals(h));
}

void CPaperSizeDlg::OnOk()
{
    // Field text without a number gives 0 and so 0.1 inches; 2000 mm is 78.74 inches and is cut to
    // 50.
    width = qBound(smallestInches, fieldInches(m_pWidth), largestInches);
    height = qBound(smallestInches, fieldInches(m_pHeight), largestInches);
    result = 0;
    if (QWidget *host = parentWidget())
        host->close();
}

void CPaperSizeDlg::OnCancel()
{
    if (QWidget *host = parentWidget())
        host->close();
}

void CPaperSizeDlg::OnExit()
{
    OnCancel();
}

void CPaperSizeDlg::validationName(const QString &text)
{
    // A name that cannot become a file name in the report folder is always marked.
    if (!ReportFolder::isSafeName(text)) {
        m_pReportName->setStyleSheet(refusedNameSheet);
        return;
    }
    if (!nameCheck)
        return;
    // The folder is read once and the list kept. An empty folder leaves the list empty, so it is
    // read again at the next change.
    if (existingNames.isEmpty()) {
        existingNames = ReportFolder::listReportFiles();
        // The first name checked is given the first free number: with "Page.qkl" and "Page1.qkl"
        // present, "Page" becomes "Page2". If every number is taken, the text stays and is marked
        // below.
        for (int number = 0; number <= ReportFolder::highestNumber; ++number) {
            const QString candidate = number == 0 ? text : text + QString::number(number);
            if (!existingNames.contains(candidate + QStringLiteral(".qkl"))) {
                // A different text emits textChanged and runs this method again at once, which
                // finds the list filled and sets the colour. The same text emits nothing, so its
                // colour is set here.
                m_pReportName->setText(candidate);
                if (candidate == text)
                    m_pReportName->setStyleSheet(freeNameSheet);
                return;
            }
        }
    }
    const bool taken = existingNames.contains(text + QStringLiteral(".qkl"));
    m_pReportName->setStyleSheet(taken ? refusedNameSheet : freeNameSheet);
}
