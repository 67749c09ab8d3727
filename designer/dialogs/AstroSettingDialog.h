#pragma once

#include "AstroSettings.h"
#include "ui_AstroSettingDialog.h"

#include <QDialog>
#include <QVector>

class CStyleManager;
class QCheckBox;

// The report's own chart settings: one check box per flag of an AstroSettings record, in the
// record's order. Edits a copy: `settings()` changes only on "Ok", which also sets `result` to 0
// (-1 until then), so "Cancel" or closing the window gives back the record as it was passed.
// Made for one modal run by the global property grid, without a parent; the style object is
// borrowed. GUI thread only.
class AstroSettingDialog : public QDialog, public Ui::AstroSettingDialog
{
    Q_OBJECT
public:
    AstroSettingDialog(CStyleManager *style, AstroSettings settings, QWidget *parent = nullptr);

    AstroSettings settings() const { return edited; }
    int result = -1;

    // In the record's flag order.
    QVector<QCheckBox *> checkBoxes;

public slots:
    void clickBtnOk();

private:
    AstroSettings edited;
};
