#pragma once

#include "ui_CImagePreview.h"

#include <QDialog>
#include <QImage>

class CStyleManager;

// A small tool window in which the user replaces a picture: a thumbnail of the working copy (or
// "Default" when there is none), Open, Default, and Ok, which alone writes the working copy back
// into the caller's picture. Created on the heap by its opener, run with exec(), deleted by the
// opener. GUI thread; the style object and the caller's picture are borrowed.
class CImagePreview : public QDialog, public Ui::ImagePreview
{
    Q_OBJECT
public:
    CImagePreview(CStyleManager *style, QImage *image, QWidget *parent);

    // Opens a picture file as the Open button does with the chosen file, on a thread of its
    // own (BoundedPictureReader); pictureRead() tells when it is done. A file that cannot be
    // read or is too large keeps the current working copy and says why.
    void loadPicture(const QString &path);

signals:
    void pictureRead();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnOk();
    void OnCancel();
    void OnImage();
    void OnDefImage();

private:
    void refreshThumbnail();
    // Ok, Open and Default wait while a picture is being read.
    void setReading(bool reading);

    QImage *target;
    QImage image;
    CStyleManager *style;
};
