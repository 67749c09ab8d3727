#pragma once

#include "ui_CTextDlg.h"

#include <QColor>
#include <QDialog>
#include <QFont>

class CStyleManager;
class QAction;
class QPushButton;

// The kit's "Style" dialog: family, size, bold, italic and underline of a font, tried out on a
// read-only sample text. Sizes mean pixels when the caller's mode is 0, points otherwise.
// Created on the heap by its opener, loaded with setTextFont and setText, run with exec(), read
// with textFont() when `result` is 0, deleted by the opener. GUI thread; the style is borrowed.
class CTextDlg : public QDialog, public Ui::TextDlg
{
    Q_OBJECT
public:
    CTextDlg(CStyleManager *style, int *mode, QWidget *parent, bool hideBold);

    void setTextFont(QFont f);
    void setText(const QString &text);
    QFont textFont() const { return font; }

    // -1 until Ok.
    int result = -1;

public slots:
    void OnTextFamily(const QString &Family);
    void OnTextSize(const QString &SizeStr);
    void OnTextItalic();
    void OnTextBold();
    void OnTextUnderline();
    void OnTextAlign(QAction *a);
    void OnTextColor();
    void OnOk();
    void OnCancel();

private:
    void setupToggle(QPushButton *toggle, const QString &toolTip, const char *iconFile, int iconSize);

    int mode;
    QString imageFolder;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignCenter;
    QColor colour;
};
