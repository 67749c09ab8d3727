// Writes the small copy of the relief background: the picture given first, scaled smoothly to
// the width given third (height in proportion), saved as JPEG under the name given second.
// Run by tools/make_relief_map.sh; needs no display.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_relief_map SOURCE.jpg TARGET.jpg WIDTH\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    const int width = QByteArray(argv[3]).toInt();
    if (source.isNull() || width <= 0) {
        std::fprintf(stderr, "cannot read %s or bad width\n", argv[1]);
        return 1;
    }
    const QImage small = source.scaledToWidth(width, Qt::SmoothTransformation);
    if (!small.save(QString::fromLocal8Bit(argv[2]), "JPG", 88)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
