/*
 * Lets the user choose a colour and, for backgrounds, a picture. The colour is held as hue,
 * saturation and value: clicks, basic cells and setters change these fields and call slotUpdate,
 * which refills the number boxes and repaints the field, strip and preview through redrawPickers.
 * An edit in a number box instead rewrites only the boxes of the other colour model before
 * repainting. The picture and the outcome are kept in ground, whose mode slotOk settles and done()
 * turns into -1 when nothing was confirmed. Markers and spectrum must exist before the first
 * repaint, which fixes the order in the constructor.
 */
#include "CColorDialog.h"

#include "CModLabel.h"
#include "DialogDefaultButton.h"
#include "GlobalOptions.h"
#include "Paths.h"
#include "PictureFileFilter.h"
#include "WheelToParent.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// The basic colours as the grid shows them: 6 rows of 8 columns.
const QRgb basicColors[6][8] = {
    {0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF},
    {0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF},
    {0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080},
    {0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF},
    {0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080},
    {0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF},
};

const char *const thinBlackBorder = "border-width: 1px; border-style: solid; border-color: #000000;";

QString translated(const char *text)
{
    return QCoreApplication::translate("CColorDialog", text);
}

} // namespace

// A colourOnly of 0 gives the background dialog with its picture controls, and 1 hides them and
// changes the title. Sizes are multiplied by ppp, so it has to be read before anything is laid
// out.
CColorDialog::CColorDialog(signed char colourOnly, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), colourOnly(colourOnly)
{
    ppp = GlobalOptions::ppp();
    setupUi(this);

    const QSize size(static_cast<int>(ppp * 495), static_cast<int>(ppp * 420));
    resize(size);
    setMinimumSize(size);
    setMaximumSize(size);
    setWindowTitle(colourOnly != 0 ? translated("Select Color") : translated("Background"));
    setWindowFlags(Qt::Tool);

    createCells();

    // Equal minimum and maximum pin a widget's size. fillSpectrum and redrawPickers later read
    // maximumSize() as the size of their images, so these calls must come before them.
    const auto fix = [](QWidget *widget, int width, int height) {
        widget->setMinimumSize(width, height);
        widget->setMaximumSize(width, height);
    };
    fix(colorSpector, static_cast<int>(ppp * 190), static_cast<int>(ppp * 187));
    fix(colorSpectorLine, static_cast<int>(ppp * 22), static_cast<int>(ppp * 187));
    fix(outColor, static_cast<int>(ppp * 28), static_cast<int>(ppp * 83));
    const int imageHeight = static_cast<int>(outColor->maximumHeight() * 1.9);
    wImage->setMinimumHeight(imageHeight);
    wImage->setMaximumHeight(imageHeight);
    outColor->setStyleSheet(QLatin1String(thinBlackBorder));

    connect(buttonOk, &QPushButton::clicked, this, &CColorDialog::slotOk);
    connect(buttonCancel, &QPushButton::clicked, this, &CColorDialog::slotCancel);
    setDefaultButton(buttonOk);
    WheelToParent::guardBoxes(this);

    drawMarkers();
    // Hue degrees per pixel across and levels per pixel down, shared by painting and clicking so
    // that both agree. At ppp 1 they are about 1.89 and 1.37: the last column, 189, stands for hue
    // 358 and the last row, 186, for level 254.
    hueStep = 360.0 / (ppp * 190);
    levelStep = 256.0 / (ppp * 187);
    fillSpectrum();

    imagePreview->setStyleSheet(QLatin1String(thinBlackBorder));
    // clicked is sent for the user's clicks but not by setChecked, which is why slotSetGround
    // enables the picture controls itself.
    connect(isImage, &QCheckBox::clicked, this, &CColorDialog::slotAddImage);
    connect(openImage, &QPushButton::clicked, this, &CColorDialog::slotLoadImage);
    connect(deleteImage, &QPushButton::clicked, this, &CColorDialog::slotDeleteImage);
    // One size choice is preset, so slotOk finds a choice checked even if the user never touches
    // them.
    fitSize->setChecked(true);
    if (colourOnly == 1) {
        for (QWidget *control : std::initializer_list<QWidget *>{isImage, imagePreview, openImage, oneInOne, fitSize,
                                                                 deleteImage})
            control->hide();
    }
    connect(oneInOne, &QRadioButton::clicked, this, &CColorDialog::slotSetImage);
    connect(fitSize, &QRadioButton::clicked, this, &CColorDialog::slotSetImage);
    setPictureControlsEnabled(false);

    connect(colorSpector, QOverload<QPoint>::of(&CModLabel::signalClick), this, &CColorDialog::slotClickSpector);
    connect(colorSpectorLine, QOverload<QPoint>::of(&CModLabel::signalClick), this,
            &CColorDialog::slotClickSpectorLine);
    // valueChanged is also sent when code calls setValue, so every slot here that writes to the
    // boxes blocks their signals first.
    for (QSpinBox *box : {spinHue, spinSat, spinVal})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &CColorDialog::slotStHSV);
    for (QSpinBox *box : {spinRed, spinGreen, spinBlue})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &CColorDialog::slotStRGB);

    slotUpdate();
}

// Cells are created column by column; cell k sits at row k mod 6, column k div 6.
void CColorDialog::createCells()
{
    cellGrid = new QGridLayout();
    for (int k = 0; k < 48; ++k) {
        // For example, k = 13 gives row 1, column 2, and so the colour basicColors[1][2].
        const int row = k % 6;
        const int column = k / 6;
        auto *cell = new CModLabel(wColorItems);
        // The table holds red, green and blue only; the top byte makes the colour opaque.
        cell->color = 0xff000000u | basicColors[row][column];
        cellGrid->addWidget(cell, row, column);
        cell->resize(19, 16);
        const QColor shown(cell->color);
        cell->setStyleSheet(QStringLiteral("background-color : rgb(%1, %2, %3); border-width: 1px; "
                                           "border-style: solid; border-color: #000000;")
                                .arg(shown.red())
                                .arg(shown.green())
                                .arg(shown.blue()));
        connect(cell, QOverload<QColor &>::of(&CModLabel::signalClick), this, &CColorDialog::slotSelBasicColor);
        cells.append(cell);
    }
    wColorItems->setLayout(cellGrid);
}

// The value strip's triangle points left from the middle of its right-hand part; the cross on
// the field leaves its centre open so the marked colour stays visible.
void CColorDialog::drawMarkers()
{
    const int w = static_cast<int>(ppp * 10);
    const int h = static_cast<int>(ppp * 20);
    lineMarker = QImage(w, h, QImage::Format_ARGB32);
    lineMarker.fill(Qt::transparent);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // Each column is two pixels taller than the one to its left, starting from an empty
            // column 0. With h = 20, column 3 is filled from y = 8 to 12.
            if (h / 2 - x < y && y < h - h / 2 + x)
                lineMarker.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
    }

    const int n = static_cast<int>(ppp * 19);
    crossMarker = QImage(n, n, QImage::Format_ARGB32);
    crossMarker.fill(Qt::transparent);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            // With n = 19 the bands cover pixels 8 to 10, three wide, and the open centre covers 5
            // to 13 in both directions, so the arms are drawn only outside that square.
            const bool inBand = (n / 2 - 2 < y && y < n - n / 2 + 1) || (n / 2 - 2 < x && x < n - n / 2 + 1);
            const bool outsideCentre = y <= n / 2 - 5 || y >= n - n / 2 + 4 || x <= n / 2 - 5 || x >= n - n / 2 + 4;
            if (inBand && outsideCentre)
                crossMarker.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
    }
}

// Full saturation at the top, grey (value 127) at the bottom; hue from left to right. Every
// pixel shows the colour a click on it picks, so the field has no gaps at large scales.
void CColorDialog::fillSpectrum()
{
    spectrum = QImage(colorSpector->maximumSize(), QImage::Format_RGB32);
    for (int x = 0; x < spectrum.width(); ++x) {
        const int h = std::min(static_cast<int>(x * hueStep), 359);
        for (int y = 0; y < spectrum.height(); ++y) {
            const int l = std::min(static_cast<int>(y * levelStep), 255);
            // Value falls half as fast as saturation: level 100 paints saturation 155 with value
            // 205, and level 255 would paint saturation 0 with value 127.
            spectrum.setPixel(x, y, QColor::fromHsv(h, 255 - l, static_cast<int>(255 - 0.5 * l)).rgb());
        }
    }
}

QColor CColorDialog::currentColor() const
{
    return QColor::fromHsv(hue, saturation, value, 255);
}

// Black, white and greys have no hue, so hue becomes -1 for them. That is passed on to fromHsv,
// which accepts -1 as "no hue"; code that uses hue as a number has to allow for it.
void CColorDialog::takeHsv(const QColor &color)
{
    hue = color.hsvHue();
    saturation = color.hsvSaturation();
    value = color.value();
}

// The markers are centred on the current hue, saturation and value at every scale.
void CColorDialog::redrawPickers()
{
    // Needs no fill, because the spectrum has the same size and covers it completely. The block
    // below ends the painter before the pixmap is handed to its label.
    QPixmap field(colorSpector->maximumSize());
    {
        QPainter painter(&field);
        painter.drawImage(0, 0, spectrum);
        const double half = crossMarker.width() / 2;
        // The reverse of the click formula, less half the marker. At ppp 1, hue 180 and saturation
        // 255 lie at (95, 0), so the 19-pixel cross is drawn from about (86, -9) and is cut off at
        // the edge.
        painter.drawImage(QPointF(hue / hueStep - half, (255 - saturation) / levelStep - half), crossMarker);
    }

    const QSize stripSize = colorSpectorLine->maximumSize();
    QImage strip(stripSize, QImage::Format_ARGB32);
    // The part to the right of the colour lines stays transparent, so only the triangle shows
    // there.
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        painter.drawImage(stripSize.width() - lineMarker.width(),
                          static_cast<int>((255 - value) / levelStep - lineMarker.height() / 2), lineMarker);
        // One line per pixel row, from value 255 at the top to 0 at the bottom.
        const int lineEnd = stripSize.width() - lineMarker.width() - 2;
        // At ppp 1 the strip is 22 pixels wide and the triangle 10, so the lines run from x = 0 to
        // 10 and stop short of the triangle's image, which begins at 12.
        for (int y = 0; y < stripSize.height(); ++y) {
            painter.setPen(QColor::fromHsv(hue, saturation, std::max(0, 255 - static_cast<int>(y * levelStep))));
            painter.drawLine(0, y, lineEnd, y);
        }
    }

    QPixmap preview(outColor->maximumSize());
    preview.fill(currentColor());

    colorSpector->setPixmap(field);
    colorSpectorLine->setPixmap(QPixmap::fromImage(strip));
    outColor->setPixmap(preview);
}

// Takes hue from x and saturation from y, and leaves value as it was. At ppp 1 a click at (100,
// 50) gives hue 189 and saturation 186. The clamps keep a position outside the field within the
// ranges fromHsv accepts.
void CColorDialog::slotClickSpector(QPoint pos)
{
    hue = std::clamp(static_cast<int>(pos.x() * hueStep), 0, 359);
    slotUpdate();
    saturation = std::clamp(static_cast<int>(255 - pos.y() * levelStep), 0, 255);
    slotUpdate();
}

void CColorDialog::slotClickSpectorLine(QPoint pos)
{
    // The top of the strip is full value; at ppp 1 a click at y = 100 gives 255 - 136.9, cut to
    // 118.
    value = std::clamp(static_cast<int>(255 - pos.y() * levelStep), 0, 255);
    slotUpdate();
}

void CColorDialog::slotSelBasicColor(QColor &color)
{
    takeHsv(color);
    slotUpdate();
}

// The edits write each other's boxes with their signals blocked, so no write comes back as an edit.
void CColorDialog::slotStRGB()
{
    // The red, green and blue boxes are not written back: the colour is kept as whole HSV numbers,
    // and converting it back could change a digit the user has just typed.
    takeHsv(QColor(spinRed->value(), spinGreen->value(), spinBlue->value()));
    const QColor color = currentColor();
    const QSignalBlocker blockHue(spinHue), blockSat(spinSat), blockVal(spinVal);
    spinHue->setValue(color.hsvHue());
    spinSat->setValue(color.hsvSaturation());
    spinVal->setValue(color.value());
    redrawPickers();
}

void CColorDialog::slotStHSV()
{
    // A colour made by fromHsv keeps its hue even at saturation 0, so lowering saturation to 0 and
    // raising it again returns to the same hue. Taking the colour from the RGB boxes would lose
    // it.
    takeHsv(QColor::fromHsv(spinHue->value(), spinSat->value(), spinVal->value()));
    const QColor color = currentColor();
    const QSignalBlocker blockRed(spinRed), blockGreen(spinGreen), blockBlue(spinBlue);
    spinRed->setValue(color.red());
    spinGreen->setValue(color.green());
    spinBlue->setValue(color.blue());
    redrawPickers();
}

void CColorDialog::slotUpdate()
{
    const QColor color = currentColor();
    {
        // Without the blocks, writing the red box would run slotStRGB while green and blue still
        // held their old numbers, and the mixed colour would replace hue, saturation and value
        // halfway through. The inner scope lifts the blocks before repainting.
        const QSignalBlocker blockers[] = {QSignalBlocker(spinRed), QSignalBlocker(spinGreen),
                                           QSignalBlocker(spinBlue), QSignalBlocker(spinHue),
                                           QSignalBlocker(spinSat), QSignalBlocker(spinVal)};
        spinRed->setValue(color.red());
        spinGreen->setValue(color.green());
        spinBlue->setValue(color.blue());
        // A grey has hue -1, which the box shows as 0.
        spinHue->setValue(color.hsvHue());
        spinSat->setValue(color.hsvSaturation());
        spinVal->setValue(color.value());
    }
    redrawPickers();
}

// Limits instead of wrapping round: 400 becomes 359, not 40. A negative number becomes 0, so this
// setter cannot select the "no hue" state.
void CColorDialog::alotSetHue(int val)
{
    hue = std::clamp(val, 0, 359);
    slotUpdate();
}

void CColorDialog::slotSetSat(int val)
{
    saturation = std::clamp(val, 0, 255);
    slotUpdate();
}

void CColorDialog::slotSetVal(int value)
{
    // The parameter hides the field of the same name, so this-> is needed to reach the field.
    this->value = std::clamp(value, 0, 255);
    slotUpdate();
}

// The number boxes follow too: Enter in one of them reads the colour back from them.
void CColorDialog::slotSetColor(QColor color)
{
    takeHsv(color);
    slotUpdate();
}

// Turning the picture controls off leaves "Delete Image" usable while a picture is still held.
void CColorDialog::setPictureControlsEnabled(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{imagePreview, openImage, oneInOne, fitSize})
        control->setEnabled(enabled);
    if (enabled)
        deleteImage->setEnabled(true);
    else if (ground.image.isNull())
        deleteImage->setEnabled(false);
}

// Unchecking only disables the controls; the picture stays in ground, and slotOk then records mode
// 3 or 4 to keep the size choice.
void CColorDialog::slotAddImage(bool isChecked)
{
    setPictureControlsEnabled(isChecked);
}

void CColorDialog::slotLoadImage()
{
    const QString file = QFileDialog::getOpenFileName(nullptr, translated("Open File"), lastPath(0),
                                                      pictureFileFilter("CColorDialog"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // An empty name means the file dialog was cancelled; the picture already held and the last
    // path stay as they are.
    if (file.isEmpty())
        return;
    setLastPath(file, 0);
    loadPicture(file);
}

// Limits what the dialog holds to 1024 pixels a side and enlarges tiny pictures: 2048 x 512
// becomes 1024 x 256, and 4 x 4 becomes 8 x 8. A 4000 x 2 strip would come to 1024 x 0 and is
// raised to 1024 x 1. Pictures between these bounds are returned unscaled.
QImage CColorDialog::fittedPicture(const QImage &picture)
{
    QSize bound;
    if (picture.width() > 1024 || picture.height() > 1024)
        bound = QSize(1024, 1024);
    else if (picture.width() < 8 || picture.height() < 8)
        bound = QSize(8, 8);
    else
        return picture;
    // A thin strip keeps at least one pixel across instead of vanishing.
    const QSize target = picture.size().scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // The target already carries the proportions, with the one-pixel minimum applied, so it is
    // used exactly as computed.
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A file that cannot be read also drops the picture held before, so ground and the preview stay in
// agreement; while the picture box is checked, slotOk then refuses until another is loaded.
void CColorDialog::loadPicture(const QString &path)
{
    QImage picture;
    if (!picture.load(path)) {
        ground.image = QImage();
        imagePreview->setPixmap(QPixmap());
        QMessageBox::warning(this, translated("Warning"), translated("The picture \"%1\" could not be read.").arg(path));
        return;
    }
    ground.image = fittedPicture(picture);
    slotSetImage();
}

void CColorDialog::slotDeleteImage()
{
    ground.image = QImage();
    imagePreview->setPixmap(QPixmap());
    // Left checked, the box would make slotOk ask for a picture instead of accepting the colour
    // alone.
    isImage->setChecked(false);
}

// Redraws only the preview: at own size the picture is shown pixel for pixel, fitted it is
// stretched to the preview without keeping its proportions. ground.image itself is not scaled, so
// switching between the two loses no detail.
void CColorDialog::slotSetImage()
{
    if (ground.image.isNull())
        return;
    if (oneInOne->isChecked()) {
        imagePreview->setPixmap(QPixmap::fromImage(ground.image));
    } else if (fitSize->isChecked()) {
        imagePreview->setPixmap(QPixmap::fromImage(
            ground.image.scaled(imagePreview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
}

// Loads an existing background for editing. The size choice is restored for modes 1 to 4, but the
// picture box is checked only for 1 and 2, where the picture is in use. Without a picture the mode
// is ignored and only the colour is taken over.
void CColorDialog::slotSetGround(background &gro)
{
    ground = gro;
    takeHsv(gro.color);
    redrawPickers();
    if (!ground.image.isNull()) {
        const int mode = ground.mode;
        if (mode == 1 || mode == 2) {
            isImage->setChecked(true);
            setPictureControlsEnabled(true);
        }
        if (mode == 1 || mode == 3)
            oneInOne->setChecked(true);
        if (mode == 2 || mode == 4)
            fitSize->setChecked(true);
        slotSetImage();
    }
    slotUpdate();
}

void CColorDialog::slotOk()
{
    // Stays 0 if the Ok is refused below, when the picture box is checked but no picture is held;
    // the dialog then remains open.
    ground.mode = 0;
    ground.color = currentColor();
    if (isImage->isChecked() && ground.image.isNull()) {
        QMessageBox::information(this, translated("Warning"), translated("Image no selected"), QMessageBox::Ok);
        return;
    }
    const bool ownSize = oneInOne->isChecked();
    const bool fitted = fitSize->isChecked();
    if (isImage->isChecked())
        ground.mode = ownSize ? 1 : fitted ? 2 : 0;
    else
        ground.mode = ownSize ? 3 : fitted ? 4 : 0;
    // Must be set before close(), which leads to done(), where an unconfirmed dialog has its mode
    // replaced by -1.
    confirmed = true;
    close();
}

void CColorDialog::slotCancel()
{
    ground.mode = -1;
    close();
}

// A fitted picture loaded before the dialog was laid out is fitted again to the preview's
// real size.
void CColorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    slotSetImage();
}

// Escape and the window's close button end here too, through reject(), so leaving by them reports
// -1 just as Cancel does.
void CColorDialog::done(int code)
{
    if (!confirmed)
        ground.mode = -1;
    QDialog::done(code);
}
