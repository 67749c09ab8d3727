#pragma once

#include "Background.h"
#include "ui_CColorDialog.h"

#include <QDialog>
#include <QImage>
#include <QList>

class CModLabel;
class QGridLayout;

// The program's colour chooser. As "Select Color" (colourOnly 1) it picks one colour; as
// "Background" (colourOnly 0) it picks a colour or a picture shown at its own size or fitted.
// Basic colours, the hue-and-saturation field with its value strip and the HSV and RGB boxes
// stay in step. The result is `ground`: its mode stays -1 unless Ok confirms (any other way of
// closing gives -1). Created on the heap by its opener, loaded with slotSetColor or
// slotSetGround, run with exec(), read and deleted. GUI thread; draws itself without the style
// object.
class CColorDialog : public QDialog, public Ui::CColorDialog
{
    Q_OBJECT
public:
    CColorDialog(signed char colourOnly, QWidget *parent = nullptr);

    // Loads a picture as the Open Image button does with the chosen file: a picture larger than
    // 1024 or smaller than 8 pixels is scaled to fit; one that cannot be read clears the picture
    // and says so.
    void loadPicture(const QString &path);
    // The size rule of loadPicture on its own.
    static QImage fittedPicture(const QImage &picture);

    background ground;

public slots:
    void alotSetHue(int val);
    void slotSetSat(int val);
    void slotSetVal(int value);
    void slotSetColor(QColor color);
    void slotSetGround(background &gro);
    void slotUpdate();

private slots:
    void slotClickSpector(QPoint pos);
    void slotClickSpectorLine(QPoint pos);
    void slotSelBasicColor(QColor &color);
    void slotStRGB();
    void slotStHSV();
    void slotAddImage(bool isChecked);
    void slotLoadImage();
    void slotDeleteImage();
    void slotSetImage();
    void slotOk();
    void slotCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int code) override;

private:
    void createCells();
    void drawMarkers();
    void fillSpectrum();
    void redrawPickers();
    void takeHsv(const QColor &color);
    QColor currentColor() const;
    void setPictureControlsEnabled(bool enabled);

    signed char colourOnly;
    QList<CModLabel *> cells;
    QGridLayout *cellGrid;
    QImage spectrum;
    QImage lineMarker;
    QImage crossMarker;
    int hue = 179;
    int saturation = 127;
    int value = 127;
    double ppp;
    double hueStep;
    double levelStep;
    // Set only by an Ok that closes the dialog; every other close cancels.
    bool confirmed = false;
};
