#pragma once

#include "ui_CInfoDlg.h"

#include <QWidget>

class CStyleManager;

// Body of the kit's message box: a centred text, room for a caller's widget under it and two
// buttons. It lives inside a CInfoDlgWin (its parent), styles that dialog, places it over the
// window it was opened from, and records which button ended it in `result`. GUI thread only;
// the style object is borrowed.
class CInfoDlg : public QWidget, public Ui::IconList
{
    Q_OBJECT
public:
    // The scale and width are taken for the callers' sake; the box sizes itself by its layout.
    CInfoDlg(CStyleManager *style, double scale, int width, QWidget *dialog);

    // Centres the hosting dialog over the window it was opened from and keeps it on the
    // screen; the dialog calls it once the body is in its layout. Without an opener it stays
    // where the platform puts it.
    void placeDialog();
    // Puts a caller's widget (a prompt's line edit) under the text.
    void addWidget(QWidget *widget);

    // -1 until a button ends the box: 0 Ok/Yes, -1 Cancel/No, 1 for the two spare slots.
    int result = -1;

public slots:
    void OnOk();
    void OnCancel();
    void OnMidle();
    void OnDownload();
};
