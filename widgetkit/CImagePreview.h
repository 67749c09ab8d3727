#pragma once

#include <QDialog>
#include <QImage>

class CStyleManager;
class QLabel;
class QPushButton;

// A small tool window in which the user replaces a picture: a thumbnail of the working copy (or
// "Default" when there is none), Open, Default, and Ok, which alone writes the working copy back
// into the caller's picture. Created on the heap by its opener, run with exec(), deleted by the
// opener. GUI thread; the style object and the caller's picture are borrowed.
class CImagePreview : public QDialog
{
    Q_OBJECT
public:
    CImagePreview(CStyleManager *style, QImage *image, QWidget *parent);

    // Opens a picture file as the Open button does with the chosen file. A file that cannot be
    // read keeps the current working copy and says so.
    void loadPicture(const QString &path);

    QLabel *label;
    QPushButton *m_pOpen;
    QPushButton *m_pCancel;
    QPushButton *m_pOk;
    QPushButton *m_pDef;

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void OnOk();
    void OnCancel();
    void OnImage();
    void OnDefImage();

private:
    void setupForm();
    void refreshThumbnail();

    QImage *target;
    QImage image;
    CStyleManager *style;
};
