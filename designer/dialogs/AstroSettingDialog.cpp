#include "AstroSettingDialog.h"

#include "CStyleManager.h"
#include "StyleKind.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
struct FlagBox
{
    const char *objectName;
    const char *caption;
    bool lineAfter; // a sunken line parts the groups
};

// One entry per flag, in the record's order.
const FlagBox flagBoxes[AstroSettings::flagCount] = {
    {"pChBoxRetrograde", QT_TRANSLATE_NOOP("AstroSettingDialog", "Retrograde"), false},
    {"pChBoxMajor", QT_TRANSLATE_NOOP("AstroSettingDialog", "Major aspects"), false},
    {"pChBoxMinor", QT_TRANSLATE_NOOP("AstroSettingDialog", "Minor aspects"), true},
    {"pChBoxSun", QT_TRANSLATE_NOOP("AstroSettingDialog", "Sun"), false},
    {"pChBoxMoon", QT_TRANSLATE_NOOP("AstroSettingDialog", "Moon"), true},
    {"pChBoxMercury", QT_TRANSLATE_NOOP("AstroSettingDialog", "Mercury"), false},
    {"pChBoxVenus", QT_TRANSLATE_NOOP("AstroSettingDialog", "Venus"), true},
    {"pChBoxMars", QT_TRANSLATE_NOOP("AstroSettingDialog", "Mars"), false},
    {"pChBoxJupiter", QT_TRANSLATE_NOOP("AstroSettingDialog", "Jupiter"), false},
    {"pChBoxSaturn", QT_TRANSLATE_NOOP("AstroSettingDialog", "Saturn"), false},
    {"pChBoxUranus", QT_TRANSLATE_NOOP("AstroSettingDialog", "Uranus"), false},
    {"pChBoxNeptune", QT_TRANSLATE_NOOP("AstroSettingDialog", "Neptune"), false},
    {"pChBoxPluto", QT_TRANSLATE_NOOP("AstroSettingDialog", "Pluto"), true},
    {"pChBoxAscendant", QT_TRANSLATE_NOOP("AstroSettingDialog", "Ascendant"), false},
    {"pChBoxMeridian", QT_TRANSLATE_NOOP("AstroSettingDialog", "Meridian"), false},
    {"pChBoxAscending", QT_TRANSLATE_NOOP("AstroSettingDialog", "Ascending node"), false},
    {"pChBoxDescending", QT_TRANSLATE_NOOP("AstroSettingDialog", "Descending node"), false},
    {"pChBoxLilith", QT_TRANSLATE_NOOP("AstroSettingDialog", "Lilith"), false},
};
} // namespace

AstroSettingDialog::AstroSettingDialog(CStyleManager *style, AstroSettings settings, QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowTitle(tr("Kelmarith settings"));
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    resize(200, 300);

    style->applyStyleSheet(this, StyleDialog);
    for (QPushButton *button : {pBtnOk, pBtnCancel})
        style->applyStyleSheet(button, StyleButton);
    for (QCheckBox *box : qAsConst(checkBoxes))
        style->applyStyleSheet(box, StyleCheckBox);

    connect(pBtnOk, &QPushButton::clicked, this, &AstroSettingDialog::clickBtnOk);
    connect(pBtnCancel, &QPushButton::clicked, this, &QDialog::close);

    edited = settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        checkBoxes.at(flag)->setChecked(edited.flag(flag));
}

void AstroSettingDialog::setupForm()
{
    setObjectName(QStringLiteral("AstroSettingDialog"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *title = new QLabel(tr("Kelmarith settings"), this);
    title->setObjectName(QStringLiteral("label"));
    titleRow->addWidget(title);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(titleRow);

    auto *boxes = new QVBoxLayout;
    boxes->setObjectName(QStringLiteral("verticalLayout"));
    int lines = 0;
    for (const FlagBox &entry : flagBoxes) {
        auto *box = new QCheckBox(tr(entry.caption), this);
        box->setObjectName(QLatin1String(entry.objectName));
        boxes->addWidget(box);
        checkBoxes << box;
        if (entry.lineAfter) {
            auto *line = new QFrame(this);
            line->setObjectName(lines == 0 ? QStringLiteral("line") : QStringLiteral("line_%1").arg(lines + 1));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            boxes->addWidget(line);
            ++lines;
        }
    }
    outer->addLayout(boxes);
    outer->addItem(new QSpacerItem(20, 39, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    pBtnOk = new QPushButton(tr("Ok"), this);
    pBtnOk->setObjectName(QStringLiteral("pBtnOk"));
    pBtnCancel = new QPushButton(tr("Cancel"), this);
    pBtnCancel->setObjectName(QStringLiteral("pBtnCancel"));
    for (QPushButton *button : {pBtnOk, pBtnCancel}) {
        button->setMinimumHeight(25);
        buttonRow->addWidget(button);
    }
    outer->addLayout(buttonRow);
}

void AstroSettingDialog::clickBtnOk()
{
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        edited.setFlag(flag, checkBoxes.at(flag)->isChecked());
    result = 0;
    close();
}
