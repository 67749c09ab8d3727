/*
 * Shows a copy of the given record as check boxes and reads every box back into that copy on Ok. A
 * box is tied to its flag only by its position in the list.
 */
#include "AstroSettingDialog.h"

#include "CStyleManager.h"
#include "DialogDefaultButton.h"
#include "RoomForTitle.h"
#include "StyleKind.h"

#include <QCheckBox>
#include <QPushButton>

AstroSettingDialog::AstroSettingDialog(CStyleManager *style, AstroSettings settings, QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    // Box and flag share one number below, so a box moved in this list would show and store
    // another flag.
    checkBoxes = {pChBoxRetrograde, pChBoxMajor, pChBoxMinor, pChBoxSun, pChBoxMoon, pChBoxMercury,
                  pChBoxVenus, pChBoxMars, pChBoxJupiter, pChBoxSaturn, pChBoxUranus, pChBoxNeptune,
                  pChBoxPluto, pChBoxAscendant, pChBoxMeridian, pChBoxAscending, pChBoxDescending, pChBoxLilith};
    setWindowTitle(tr("Kelmarith settings"));
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    resize(200, 300);
    keepRoomForTitle(this);

    style->applyStyleSheet(this, StyleDialog);
    for (QPushButton *button : {pBtnOk, pBtnCancel})
        style->applyStyleSheet(button, StyleButton);
    for (QCheckBox *box : qAsConst(checkBoxes))
        style->applyStyleSheet(box, StyleCheckBox);

    connect(pBtnOk, &QPushButton::clicked, this, &AstroSettingDialog::clickBtnOk);
    connect(pBtnCancel, &QPushButton::clicked, this, &QDialog::close);
    setDefaultButton(pBtnOk);

    edited = settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        checkBoxes.at(flag)->setChecked(edited.flag(flag));
}

void AstroSettingDialog::clickBtnOk()
{
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        edited.setFlag(flag, checkBoxes.at(flag)->isChecked());
    // close() ends exec() as rejected even after Ok, so the opener must read this field, which
    // hides QDialog::result().
    result = 0;
    close();
}
