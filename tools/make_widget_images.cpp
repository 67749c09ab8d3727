// Draws the pictures of the dialog kit's style sheets, of the report designer's page and item
// frames and of its tool buttons into a folder: make_widget_images <folder> (normally res/images).
//
// One look for all of them: light grey strokes (#C8C8C8, #FEFEFE when hovered) on transparent
// ground for controls, the kit's dark field (#202020) with a #545454 rim for page edges. The
// text-style letters are set in Liberation Sans (fonts-liberation2).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

const QColor strokeColor(0xC8, 0xC8, 0xC8);
const QColor hoverColor(0xFE, 0xFE, 0xFE);
const QColor rimColor(0x54, 0x54, 0x54);
const QColor fieldColor(0x20, 0x20, 0x20);
const QColor panelColor(0x41, 0x41, 0x41);
const int edgeThickness = 10;

QString folder;
bool failed = false;

void save(const QImage &image, const char *name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        failed = true;
    }
}

void saveText(const QByteArray &text, const char *name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        failed = true;
    }
}

QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
}

// The page shadow: the rim next to the page, then a dark shade that fades into the field.
QColor shadeAt(double distance)
{
    if (distance < 1.0)
        return rimColor;
    const double t = qBound(0.0, (distance - 1.0) / (edgeThickness - 1), 1.0);
    const int grey = qRound(12 + (fieldColor.red() - 12) * std::pow(t, 0.8));
    return QColor(grey, grey, grey);
}

// dx and dy tell how each pixel's distance from the page grows: an edge uses one of them, a
// corner both (a rounded shade).
QImage edgeImage(int width, int height, int pageSideX, int pageSideY)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const double dx = pageSideX < 0 ? x : pageSideX > 0 ? width - 1 - x : 0;
            const double dy = pageSideY < 0 ? y : pageSideY > 0 ? height - 1 - y : 0;
            image.setPixel(x, y, shadeAt(std::hypot(dx, dy)).rgb());
        }
    }
    return image;
}

void drawPageEdges()
{
    const int e = edgeThickness;
    // The page lies right of the left edge, below the top edge, and so on.
    save(edgeImage(e, 16, 1, 0), "repage-left.png");
    save(edgeImage(e, 16, -1, 0), "repage-right.png");
    save(edgeImage(16, e, 0, 1), "repage-top.png");
    save(edgeImage(16, e, 0, -1), "repage-bot.png");
    save(edgeImage(e, e, 1, 1), "repage-lt.png");
    save(edgeImage(e, e, -1, 1), "repage-rt.png");
    save(edgeImage(e, e, 1, -1), "repage-lb.png");
    save(edgeImage(e, e, -1, -1), "repage-rb.png");
}

QPen strokePen(const QColor &color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawArrowHead(QPainter &painter, QPointF tip, double angleDegrees, double size)
{
    const double a = qDegreesToRadians(angleDegrees);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - QPointF(std::cos(a - 0.5) * size, std::sin(a - 0.5) * size));
    head.lineTo(tip - QPointF(std::cos(a + 0.5) * size, std::sin(a + 0.5) * size));
    head.closeSubpath();
    painter.fillPath(head, painter.pen().color());
}

void drawItemFrameImages()
{
    {
        // Rotate handle: three quarters of a circle ending in an arrow head.
        QImage image = transparentImage(16, 16);
        QPainter painter(&image);
        prepare(painter);
        painter.setPen(strokePen(strokeColor, 1.6));
        painter.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        drawArrowHead(painter, QPointF(13.2, 6.2), 60, 4.0);
        painter.end();
        save(image, "rotate-s.png");
    }
    {
        // Move handle: a cross with an arrow head at each end.
        QImage image = transparentImage(16, 16);
        QPainter painter(&image);
        prepare(painter);
        painter.setPen(strokePen(strokeColor, 1.6));
        painter.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        painter.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        drawArrowHead(painter, QPointF(8, 1), -90, 3.5);
        drawArrowHead(painter, QPointF(8, 15), 90, 3.5);
        drawArrowHead(painter, QPointF(1, 8), 180, 3.5);
        drawArrowHead(painter, QPointF(15, 8), 0, 3.5);
        painter.end();
        save(image, "move-s.png");
    }
    {
        // Data field: a field box with two lines of text in it.
        QImage image = transparentImage(16, 16);
        QPainter painter(&image);
        prepare(painter);
        painter.setPen(strokePen(strokeColor, 1.2));
        painter.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
        painter.drawLine(QPointF(4, 6.5), QPointF(12, 6.5));
        painter.drawLine(QPointF(4, 9.5), QPointF(9, 9.5));
        painter.end();
        save(image, "datafield-i.png");
    }
    {
        // Data-field title: the same box with a filled title bar.
        QImage image = transparentImage(16, 16);
        QPainter painter(&image);
        prepare(painter);
        painter.setPen(strokePen(strokeColor, 1.2));
        painter.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
        painter.fillRect(QRectF(2, 4, 12, 3), strokeColor);
        painter.drawLine(QPointF(4, 9.5), QPointF(12, 9.5));
        painter.end();
        save(image, "datafieldtitle-i.png");
    }
    {
        // Image item placeholder: a framed landscape with a sun.
        QImage image = transparentImage(64, 48);
        QPainter painter(&image);
        prepare(painter);
        painter.fillRect(QRectF(0, 0, 64, 48), panelColor);
        painter.setPen(strokePen(strokeColor, 2));
        painter.drawRect(QRectF(1, 1, 62, 46));
        painter.setBrush(strokeColor);
        painter.drawEllipse(QPointF(46, 15), 5, 5);
        QPainterPath hills;
        hills.moveTo(6, 42);
        hills.lineTo(22, 20);
        hills.lineTo(33, 34);
        hills.lineTo(40, 27);
        hills.lineTo(58, 42);
        hills.closeSubpath();
        painter.drawPath(hills);
        painter.end();
        save(image, "repimage.png");
    }
}

// Down-pointing (or up-pointing) open chevron, as PNG and as SVG of the same shape.
QImage chevronImage(const QColor &color, bool down)
{
    QImage image = transparentImage(12, 8);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(strokePen(color, 1.8));
    const QPolygonF down_(QVector<QPointF>{QPointF(2, 2), QPointF(6, 6), QPointF(10, 2)});
    const QPolygonF up_(QVector<QPointF>{QPointF(2, 6), QPointF(6, 2), QPointF(10, 6)});
    painter.drawPolyline(down ? down_ : up_);
    return image;
}

QByteArray chevronSvg(const QColor &color, bool down)
{
    const QByteArray points = down ? "2,2 6,6 10,2" : "2,6 6,2 10,6";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"8\" viewBox=\"0 0 12 8\">"
           "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + color.name().toLatin1() +
           "\" stroke-width=\"1.8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>\n";
}

QImage branchImage(bool open)
{
    QImage image = transparentImage(12, 12);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(strokeColor);
    const QPolygonF closedShape(QVector<QPointF>{QPointF(4, 2.5), QPointF(9, 6), QPointF(4, 9.5)});
    const QPolygonF openShape(QVector<QPointF>{QPointF(2.5, 4), QPointF(9.5, 4), QPointF(6, 9)});
    painter.drawPolygon(open ? openShape : closedShape);
    return image;
}

// The select button: a rounded panel with a chevron in the padded right-hand part.
QImage selectButtonImage(bool hover)
{
    QImage image = transparentImage(120, 30);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(QPen(rimColor, 1));
    painter.setBrush(hover ? fieldColor : panelColor);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 119, 29), 5, 5);
    painter.setPen(strokePen(hover ? hoverColor : strokeColor, 1.8));
    painter.drawPolyline(QPolygonF(QVector<QPointF>{QPointF(100, 12), QPointF(105, 17), QPointF(110, 12)}));
    return image;
}

QImage letterImage(const QString &letter, bool bold, bool italic, bool underline)
{
    QImage image = transparentImage(32, 32);
    QPainter painter(&image);
    prepare(painter);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.setPen(strokeColor);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
    return image;
}

// A field of the reading-layout manager's lists: a dark rounded plate with a rim and a shade
// under it, stretched over the item, so the caption reads in grey or, selected, in white.
QByteArray layoutItemSvg(int height)
{
    const QByteArray h = QByteArray::number(height);
    const QByteArray plate = QByteArray::number(height - 5);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"" + h + "\" viewBox=\"0 0 240 " + h +
           "\" preserveAspectRatio=\"none\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"#3a3a3a\"/><stop offset=\"1\" stop-color=\"#262626\"/></linearGradient></defs>"
           "<rect x=\"1\" y=\"3\" width=\"238\" height=\"" + plate + "\" rx=\"4\" fill=\"#101010\" fill-opacity=\"0.6\"/>"
           "<rect x=\"0.5\" y=\"0.5\" width=\"239\" height=\"" + plate + "\" rx=\"4\" fill=\"url(#g)\" stroke=\"" +
           rimColor.name().toLatin1() + "\" stroke-width=\"1\"/></svg>\n";
}

void drawSheetImages()
{
    saveText(layoutItemSvg(26), "lmitem.svg");
    saveText(layoutItemSvg(52), "lmitem_b.svg");
    save(chevronImage(strokeColor, true), "darr.png");
    save(chevronImage(hoverColor, true), "darrh.png");
    saveText(chevronSvg(strokeColor, true), "darr.svg");
    saveText(chevronSvg(hoverColor, true), "darrh.svg");
    saveText(chevronSvg(strokeColor, false), "uparr.svg");
    saveText(chevronSvg(hoverColor, false), "uparrh.svg");
    saveText("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
             "<polyline points=\"3.5,8.5 6.5,11.5 12.5,4.5\" fill=\"none\" stroke=\"#fefefe\" stroke-width=\"2\" "
             "stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>\n",
             "cbc.svg");
    save(branchImage(false), "node_close.png");
    save(branchImage(true), "node_open.png");
    save(selectButtonImage(false), "pselbut.png");
    save(selectButtonImage(true), "pselbuth.png");
    save(letterImage(QStringLiteral("B"), true, false, false), "text-bold.png");
    save(letterImage(QStringLiteral("I"), false, true, false), "text-italic.png");
    save(letterImage(QStringLiteral("U"), false, false, true), "text-under.png");
}


// The designer's tool-button icons, drawn at twice their 20-pixel size so that they stay sharp on
// scaled screens.
QImage toolIcon(const std::function<void(QPainter &)> &draw)
{
    QImage image = transparentImage(40, 40);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(strokePen(strokeColor, 3.0));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return image;
}

void drawMagnifier(QPainter &painter)
{
    painter.drawEllipse(QRectF(5, 5, 22, 22));
    painter.setPen(strokePen(strokeColor, 5.0));
    painter.drawLine(QPointF(25, 25), QPointF(35, 35));
    painter.setPen(strokePen(strokeColor, 3.0));
}

void drawDesignerImages()
{
    save(toolIcon([](QPainter &p) {
             drawMagnifier(p);
             p.drawRect(QRectF(11.5, 11.5, 9, 9));
         }),
         "bzoomn.png");
    save(toolIcon([](QPainter &p) {
             drawMagnifier(p);
             p.drawLine(QPointF(10, 16), QPointF(22, 16));
             p.drawLine(QPointF(16, 10), QPointF(16, 22));
         }),
         "bzoomi.png");
    save(toolIcon([](QPainter &p) {
             drawMagnifier(p);
             p.drawLine(QPointF(10, 16), QPointF(22, 16));
         }),
         "bzoomo.png");
    save(toolIcon([](QPainter &p) {
             p.setPen(strokePen(strokeColor, 2.0));
             for (int i = 0; i < 4; ++i) {
                 p.drawLine(QPointF(5 + 10 * i, 5), QPointF(5 + 10 * i, 35));
                 p.drawLine(QPointF(5, 5 + 10 * i), QPointF(35, 5 + 10 * i));
             }
         }),
         "bgrid.png");
    save(toolIcon([](QPainter &p) {
             // A magnet over a grid point.
             QPainterPath magnet;
             magnet.moveTo(9, 4);
             magnet.lineTo(9, 18);
             magnet.arcTo(QRectF(9, 7, 22, 22), 180, 180);
             magnet.lineTo(31, 4);
             p.setPen(strokePen(strokeColor, 5.0));
             p.drawPath(magnet);
             p.setPen(strokePen(hoverColor, 5.0));
             p.drawLine(QPointF(9, 4), QPointF(9, 8));
             p.drawLine(QPointF(31, 4), QPointF(31, 8));
             p.setBrush(strokeColor);
             p.setPen(Qt::NoPen);
             p.drawEllipse(QRectF(17, 33, 6, 6));
         }),
         "bsnap.png");
    save(toolIcon([](QPainter &p) {
             QPen dashed = strokePen(strokeColor, 3.0);
             dashed.setDashPattern({2, 2});
             p.setPen(dashed);
             p.drawRect(QRectF(6, 6, 28, 28));
         }),
         "bbound.png");
    save(toolIcon([](QPainter &p) {
             // A page with its folded corner and lines of text.
             QPainterPath page;
             page.moveTo(8, 3);
             page.lineTo(25, 3);
             page.lineTo(33, 11);
             page.lineTo(33, 37);
             page.lineTo(8, 37);
             page.closeSubpath();
             p.drawPath(page);
             p.drawPolyline(QPolygonF({QPointF(25, 3), QPointF(25, 11), QPointF(33, 11)}));
             p.setPen(strokePen(strokeColor, 2.0));
             for (int y : {18, 24, 30})
                 p.drawLine(QPointF(13, y), QPointF(28, y));
         }),
         "bprops.png");
    save(toolIcon([](QPainter &p) {
             // A waste bin.
             p.drawLine(QPointF(6, 9), QPointF(34, 9));
             p.drawRect(QRectF(15, 4, 10, 5));
             QPainterPath bin;
             bin.moveTo(9, 9);
             bin.lineTo(11, 36);
             bin.lineTo(29, 36);
             bin.lineTo(31, 9);
             p.drawPath(bin);
             p.setPen(strokePen(strokeColor, 2.0));
             for (int x : {16, 20, 24})
                 p.drawLine(QPointF(x, 14), QPointF(x, 31));
         }),
         "bdelete.png");
    auto stacked = [](bool frontFilled) {
        return toolIcon([frontFilled](QPainter &p) {
            const QRectF back(4, 4, 20, 20);
            const QRectF front(16, 16, 20, 20);
            p.setBrush(frontFilled ? QColor(Qt::transparent) : strokeColor);
            p.drawRect(back);
            p.setBrush(frontFilled ? strokeColor : fieldColor);
            p.drawRect(front);
        });
    };
    save(stacked(true), "bbringfront.png");
    save(stacked(false), "bbringback.png");
    {
        // The square between the page editor's two scroll bars, and the line that ends the
        // editor's bottom edge when only one bar is shown.
        QImage box(18, 18, QImage::Format_RGB32);
        box.fill(panelColor);
        save(box, "scrbox.png");
        QImage line(35, 1, QImage::Format_RGB32);
        line.fill(rimColor);
        save(line, "hline.png");
    }
    {
        // The field tree's "Objects": a square and a circle.
        QImage image = transparentImage(16, 16);
        QPainter painter(&image);
        prepare(painter);
        painter.setPen(strokePen(strokeColor, 1.2));
        painter.drawRect(QRectF(1.5, 1.5, 8, 8));
        painter.drawEllipse(QRectF(6.5, 6.5, 8, 8));
        painter.end();
        save(image, "thumb.png");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_widget_images <folder>\n");
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    drawPageEdges();
    drawItemFrameImages();
    drawSheetImages();
    drawDesignerImages();
    return failed ? 1 : 0;
}
