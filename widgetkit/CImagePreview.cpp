#include "CImagePreview.h"

#include "BoundedPictureReader.h"
#include "CStyleManager.h"
#include "DialogDefaultButton.h"
#include "MessageBoxes.h"
#include "PictureFileFilter.h"
#include "StyleKind.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QThread>

#include <memory>

namespace {

QString previewText(const char *text)
{
    return QCoreApplication::translate("ImagePreview", text);
}

} // namespace

CImagePreview::CImagePreview(CStyleManager *style, QImage *image, QWidget *parent)
    : QDialog(parent), target(image), image(*image), style(style)
{
    setupUi(this);
    connect(m_pOk, &QPushButton::clicked, this, &CImagePreview::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CImagePreview::OnCancel);
    connect(m_pOpen, &QPushButton::clicked, this, &CImagePreview::OnImage);
    connect(m_pDef, &QPushButton::clicked, this, &CImagePreview::OnDefImage);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("border: 1px solid white; font-size: 12px;"));
    for (QPushButton *button : {m_pOk, m_pCancel, m_pDef, m_pOpen})
        style->applyStyleSheet(button, StyleButton);
    setFixedSize(400, 320);
    refreshThumbnail();
    setWindowFlags(Qt::Tool);
    // Only buttons take the focus here: it starts on Ok, so that Enter confirms as in every box.
    setDefaultButton(m_pOk);
    m_pOk->setFocus(Qt::OtherFocusReason);
}

void CImagePreview::refreshThumbnail()
{
    if (image.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(previewText("Default"));
        return;
    }
    label->setPixmap(QPixmap::fromImage(image.scaled(126, 126, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void CImagePreview::OnOk()
{
    *target = image;
    close();
}

void CImagePreview::OnCancel()
{
    close();
}

void CImagePreview::OnImage()
{
    const QString file = QFileDialog::getOpenFileName(nullptr, previewText("Open File"), QString(),
                                                      pictureFileFilter("ImagePreview"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        loadPicture(file);
}

void CImagePreview::loadPicture(const QString &path)
{
    // A reading shows a picture beside its text: 1024 pixels on the longer side are plenty, and
    // every layout holding it can still be read back.
    constexpr int longestSide = 1024;
    // A large file takes seconds to decode even at the smaller size: the window goes on
    // answering meanwhile, with the buttons that would use the picture held until it is there.
    auto result = std::make_shared<BoundedPictureReader::Result>();
    QThread *reading = QThread::create([result, path] { *result = BoundedPictureReader::read(path, longestSide); });
    setReading(true);
    // Should the window close first, the connection goes with it and the thread ends alone.
    connect(reading, &QThread::finished, this, [this, result] {
        setReading(false);
        if (!result->image.isNull())
            image = result->image;
        refreshThumbnail();
        if (result->image.isNull())
            showMessage(style, previewText("Warning"), result->reason, this);
        emit pictureRead();
    });
    connect(reading, &QThread::finished, reading, &QObject::deleteLater);
    reading->start();
}

void CImagePreview::setReading(bool reading)
{
    for (QPushButton *button : {m_pOk, m_pOpen, m_pDef})
        button->setEnabled(!reading);
    if (reading)
        label->setText(previewText("Reading the picture…"));
}

void CImagePreview::OnDefImage()
{
    image = QImage();
    refreshThumbnail();
}

// Keeps the thumbnail centred, 30 pixels above the middle.
void CImagePreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    label->move((event->size().width() - label->width()) / 2, (event->size().height() - label->height()) / 2 - 30);
}
