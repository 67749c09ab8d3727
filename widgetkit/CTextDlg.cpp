/*
 * Edits the family, size, bold, italic and underline of one font and shows them on a read-only
 * sample. setTextFont and setText each bring the sample to the current font, so either may be
 * called first. The handlers for family, bold, italic and underline change the sample and font
 * together, while the size reaches font only in OnOk. Since font is changed as the user clicks,
 * its value counts only when result is 0; Cancel sets -1 and does not undo the changes.
 */
#include "CTextDlg.h"

#include "CStyleManager.h"
#include "DialogDefaultButton.h"
#include "GlobalOptions.h"
#include "Paths.h"
#include "WheelToParent.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

// mode is read through its pointer at once, so the pointer must not be null. OnOk uses the value
// to choose between points and pixels.
CTextDlg::CTextDlg(CStyleManager *style, int *mode, QWidget *parent, bool hideBold)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), mode(*mode)
{
    setupUi(this);
    // Must be set before the setupToggle calls, which build their icon paths from it.
    imageFolder = resourceDir() + QStringLiteral("/images/");

    connect(m_pOk, &QPushButton::clicked, this, &CTextDlg::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CTextDlg::OnCancel);
    setDefaultButton(m_pOk);
    WheelToParent::guardBoxes(this);

    m_pFontCombo->setFontFilters(QFontComboBox::ScalableFonts);
    m_pFontCombo->setCurrentFont(QFont(GlobalOptions::fontName()));
    // textActivated fires only on the user's own choice, as clicked does for the toggles, so
    // setTextFont can set the controls without running the handlers.
    connect(m_pFontCombo, &QComboBox::textActivated, this, &CTextDlg::OnTextFamily);

    m_pSizeCombo->setEditable(true);
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        m_pSizeCombo->addItem(QString::number(size));
    connect(m_pSizeCombo, &QComboBox::textActivated, this, &CTextDlg::OnTextSize);
    // A point size of 10 gives a box at least 35 pixels wide.
    m_pSizeCombo->setMinimumWidth(static_cast<int>(GlobalOptions::pointSize() * 3.5));

    QFont sampleFont = m_pTextEdit->font();
    sampleFont.setPointSize(10);
    m_pTextEdit->setFont(sampleFont);
    m_pTextEdit->setReadOnly(true);

    // The bold icon is drawn smaller than the other two on purpose.
    const double unit = GlobalOptions::ppp();
    setupToggle(actionTextBold, QCoreApplication::translate("TextDlg", "Bold"), "text-bold.png",
                static_cast<int>(unit * 15));
    connect(actionTextBold, &QPushButton::clicked, this, &CTextDlg::OnTextBold);
    // Hides the button only: a bold font passed to setTextFont stays bold.
    actionTextBold->setVisible(!hideBold);
    setupToggle(actionTextItalic, QCoreApplication::translate("TextDlg", "Italic"), "text-italic.png",
                static_cast<int>(unit * 24));
    connect(actionTextItalic, &QPushButton::clicked, this, &CTextDlg::OnTextItalic);
    setupToggle(actionTextUnderline, QCoreApplication::translate("TextDlg", "Underline"), "text-under.png",
                static_cast<int>(unit * 24));
    connect(actionTextUnderline, &QPushButton::clicked, this, &CTextDlg::OnTextUnderline);

    m_pTextEdit->setFocus(Qt::OtherFocusReason);

    style->applyStyleSheet(this, StyleDialog);
    style->applyStyleSheet(m_pOk, StyleButton);
    style->applyStyleSheet(m_pCancel, StyleButton);
    style->applyStyleSheet(m_pTextEdit, StyleEdit);
    style->applyStyleSheet(m_pSizeCombo, StyleComboBox);
    style->applyStyleSheet(m_pFontCombo, StyleComboBox);
    // The button sheet has no look for a pressed-in toggle; without one bold, italic and
    // underline could not be told on from off.
    for (QPushButton *toggle : {actionTextBold, actionTextItalic, actionTextUnderline}) {
        style->applyStyleSheet(toggle, StyleButton);
        // Appended after applyStyleSheet, which replaces the whole sheet; styling a toggle again
        // would drop this rule.
        toggle->setStyleSheet(toggle->styleSheet() +
                              QStringLiteral(" QPushButton:checked { background: #202020; border: 1px solid #1775F5; }"));
    }

    setWindowTitle(QCoreApplication::translate("TextDlg", "Style"));
    // Replaces the flags given to the QDialog constructor.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
}

void CTextDlg::setupToggle(QPushButton *toggle, const QString &toolTip, const char *iconFile, int iconSize)
{
    toggle->setToolTip(toolTip);
    toggle->setIcon(QIcon(imageFolder + QLatin1String(iconFile)));
    toggle->setIconSize(QSize(iconSize, iconSize));
    toggle->setCheckable(true);
}

// Completes the font before showing it: one without a family gets the program's font at 10 points.
// A font set to 16 pixels reports a point size of -1 and becomes 16 points.
void CTextDlg::setTextFont(QFont f)
{
    if (f.family().isEmpty()) {
        f.setFamily(GlobalOptions::fontName());
        f.setPointSize(10);
    }
    // A pixel size is carried over as the same number of points; the dialog edits one number.
    if (f.pointSize() <= 0)
        f.setPointSize(f.pixelSize() > 0 ? f.pixelSize() : 12);

    font = f;
    m_pTextEdit->selectAll();
    m_pTextEdit->setCurrentFont(f);

    // The family the font really resolves to ("Arial" comes out as its metric twin here).
    m_pFontCombo->setCurrentIndex(
        m_pFontCombo->findText(QFontInfo(f).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));

    const QString sizeText = QString::number(f.pointSize());
    const int sizeIndex = m_pSizeCombo->findText(sizeText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (sizeIndex >= 0)
        m_pSizeCombo->setCurrentIndex(sizeIndex);
    // Puts the size in the box even when the list has no such entry.
    m_pSizeCombo->setEditText(sizeText);

    // Only the exact Bold weight checks the toggle; a DemiBold font leaves it off and keeps its
    // weight until the toggle is clicked. Oblique counts as italic.
    actionTextBold->setChecked(f.weight() == QFont::Bold);
    actionTextItalic->setChecked(f.style() != QFont::StyleNormal);
    actionTextUnderline->setChecked(f.underline());

    OnTextSize(QString::number(font.pointSize()));
}

// The new text is shown in the font being edited, so the sample tries that font out.
void CTextDlg::setText(const QString &sample)
{
    text = sample;
    m_pTextEdit->setText(sample);
    // The format calls act on the selection; without it they would leave the text already there
    // unchanged.
    m_pTextEdit->selectAll();
    m_pTextEdit->setCurrentFont(font);
    OnTextSize(QString::number(font.pointSize()));
}

void CTextDlg::OnTextFamily(const QString &Family)
{
    m_pTextEdit->selectAll();
    m_pTextEdit->setFontFamily(Family);
    font.setFamily(Family);
    m_pTextEdit->setFocus(Qt::OtherFocusReason);
}

// Shows a size on the sample only; the font takes the size typed in the box when Ok is pressed.
void CTextDlg::OnTextSize(const QString &SizeStr)
{
    m_pTextEdit->selectAll();
    const double size = SizeStr.toDouble();
    // Text that is not a number converts to 0 and leaves the sample as it is.
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    QTextCursor cursor = m_pTextEdit->textCursor();
    // An empty sample has nothing to select.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // textCursor() returned a copy, so the edit's own cursor is given the size as well.
    m_pTextEdit->mergeCurrentCharFormat(format);
}

void CTextDlg::OnTextItalic()
{
    m_pTextEdit->selectAll();
    const bool italic = actionTextItalic->isChecked();
    m_pTextEdit->setFontItalic(italic);
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
}

void CTextDlg::OnTextBold()
{
    m_pTextEdit->selectAll();
    const int weight = actionTextBold->isChecked() ? QFont::Bold : QFont::Normal;
    m_pTextEdit->setFontWeight(weight);
    font.setWeight(weight);
}

void CTextDlg::OnTextUnderline()
{
    m_pTextEdit->selectAll();
    const bool underline = actionTextUnderline->isChecked();
    m_pTextEdit->setFontUnderline(underline);
    font.setUnderline(underline);
}

void CTextDlg::OnTextAlign(QAction *)
{
    m_pTextEdit->selectAll();
    m_pTextEdit->setAlignment(Qt::AlignLeft);
    alignment = Qt::AlignLeft;
}

void CTextDlg::OnTextColor()
{
    const QColor chosen = QColorDialog::getColor(m_pTextEdit->textColor(), this, QString());
    // A cancelled colour dialog returns an invalid colour, and nothing changes. The chosen colour
    // is kept beside font, since a QFont carries none.
    if (!chosen.isValid())
        return;
    m_pTextEdit->selectAll();
    m_pTextEdit->setTextColor(chosen);
    colour = chosen;
}

void CTextDlg::OnOk()
{
    bool isNumber = false;
    // An empty box or text that is no whole number leaves the font's size as it was.
    const int size = m_pSizeCombo->currentText().toInt(&isNumber, 10);
    if (isNumber && size > 0) {
        // With 14 in the box, mode 0 gives a font 14 pixels high and any other mode one of 14
        // points.
        if (mode != 0)
            font.setPointSize(size);
        else
            font.setPixelSize(size);
    }
    // Set before close(), which ends exec() as rejected even after Ok; result, not the return
    // value of exec(), tells the two apart.
    result = 0;
    close();
}

void CTextDlg::OnCancel()
{
    result = -1;
    close();
}
