#include "CImagePreview.h"

#include "CStyleManager.h"
#include "MessageBoxes.h"
#include "PictureFileFilter.h"
#include "StyleKind.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ImagePreview", text);
}

} // namespace

CImagePreview::CImagePreview(CStyleManager *style, QImage *image, QWidget *parent)
    : QDialog(parent), target(image), image(*image), style(style)
{
    setupForm();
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
}

void CImagePreview::setupForm()
{
    setObjectName(QStringLiteral("ImagePreview"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->addItem(new QSpacerItem(20, 118, QSizePolicy::Minimum, QSizePolicy::Expanding));

    const auto expandingSpacer = [] { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
    auto *horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->addItem(expandingSpacer());
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    horizontalLayout_2->addWidget(label);
    horizontalLayout_2->addItem(expandingSpacer());
    verticalLayout->addLayout(horizontalLayout_2);

    verticalLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->addItem(expandingSpacer());
    m_pOpen = new QPushButton(this);
    m_pOpen->setObjectName(QStringLiteral("m_pOpen"));
    m_pOpen->setMinimumWidth(100);
    horizontalLayout_3->addWidget(m_pOpen);
    horizontalLayout_3->addItem(expandingSpacer());
    verticalLayout->addLayout(horizontalLayout_3);

    verticalLayout->addItem(new QSpacerItem(20, 118, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(expandingSpacer());
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("m_pCancel"));
    m_pOk = new QPushButton(this);
    m_pOk->setObjectName(QStringLiteral("m_pOk"));
    m_pDef = new QPushButton(this);
    m_pDef->setObjectName(QStringLiteral("m_pDef"));
    horizontalLayout->addWidget(m_pCancel);
    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(m_pOk);
    horizontalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout->addWidget(m_pDef);
    horizontalLayout->addItem(expandingSpacer());
    for (QPushButton *button : {m_pCancel, m_pOk, m_pDef})
        button->setMinimumWidth(100);
    verticalLayout->addLayout(horizontalLayout);

    setWindowTitle(translated("Dialog"));
    label->setText(translated("Default"));
    m_pOpen->setText(translated("Open"));
    m_pCancel->setText(translated("Cancel"));
    m_pOk->setText(translated("Ok"));
    m_pDef->setText(translated("Default"));
}

void CImagePreview::refreshThumbnail()
{
    if (image.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(translated("Default"));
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
    const QString file = QFileDialog::getOpenFileName(nullptr, translated("Open File"), QString(),
                                                      pictureFileFilter("ImagePreview"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty())
        loadPicture(file);
}

void CImagePreview::loadPicture(const QString &path)
{
    QImage picture;
    if (!picture.load(path)) {
        showMessage(style, translated("Warning"), translated("The picture \"%1\" could not be read.").arg(path), this);
        return;
    }
    // A reading shows a picture beside its text: 1024 pixels on the longer side are plenty, and
    // every layout holding it can still be read back.
    constexpr int longestSide = 1024;
    if (picture.width() > longestSide || picture.height() > longestSide)
        picture = picture.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = picture;
    refreshThumbnail();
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
