#pragma once

#include "PaperSizeEntry.h"
#include "ui_CPaperSizeDlg.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class CStyleManager;
class QLineEdit;

// The page properties form: the report's name (compared with the reports in the report folder
// while the name check is on), a paper size from twelve rows or a custom size, the orientation,
// inches or millimetres, and a button that asks the designer for the page background. It
// changes nothing outside itself: after the dialog closes the designer reads `result` (0 after
// Ok, else -1), the accepted `width` and `height` in inches and the name field.
// Lives in a CPaperSizeDlgWin (its parent); the style object is borrowed. GUI thread only.
class CPaperSizeDlg : public QWidget, public Ui::PaperSizeDlg
{
    Q_OBJECT
public:
    CPaperSizeDlg(CStyleManager *style, QWidget *parent);

    void setNameCheck(bool on) { nameCheck = on; }
    // Writes a page size (inches) into the size fields: a size of a listed paper, either way
    // round, selects that paper and shows it in its unit and orientation, any other is
    // "Custom" in inches. An Ok that leaves a field's text as written gives this exact value
    // back, not the two decimals shown.
    void setPageSize(double widthInches, double heightInches);

    QString title;
    int result = -1;
    int unit = 0; // 0 inches, 1 millimetres
    QVector<PaperSizeEntry> paperSizes;
    double width = 0.0; // inches, set by OnOk
    double height = 0.0;
    QStringList existingNames;

signals:
    void backgroundChanged();

public slots:
    void OnOk();
    void OnCancel();
    void OnExit();
    void validationName(const QString &text);
    void OnPSCombo(int);
    void OnOrientationCombo(int);
    void OnUnitsCombo(int);
    void OnTextChanged();

private:
    void fillPaperSizes();
    void placeDialog();
    // Size in inches read from a field: the exact size written by setPageSize while the text
    // is unchanged, else the number in the text (0 when it is none) in the current unit.
    double fieldInches(const QLineEdit *field) const;
    void setEditorsEnabled(bool enabled);

    CStyleManager *style;
    bool nameCheck = true;
    struct ExactSize
    {
        QString text;
        double inches;
    };
    QVector<ExactSize> exactSizes;
};
