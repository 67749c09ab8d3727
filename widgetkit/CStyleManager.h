#pragma once

#include "StyleKind.h"
#include "StyleSheetCatalogue.h"
#include "StyleTheme.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QWidget;

// The style object of the dialog kit: the image folder, the style sheets of the current colour
// theme handed to widgets by role (StyleKind), the seven themes with their recolouring, and the
// page-edge and item-frame pictures of the report designer. GUI thread only; not a QObject.
// The code that opens a kit-styled window creates one, passes the pointer to every dialog and
// widget under that window (none of them owns it) and deletes it after the window is gone.
class CStyleManager
{
public:
    // The item-frame pictures of the report designer, in its slot order; three slots stay empty.
    struct ItemFrameResources
    {
        QColor frameColor;
        std::array<QImage, 8> images;
    };
    enum ItemFrameImage {
        RotateHandleImage = 1,
        MoveHandleImage = 2,
        DataFieldImage = 5,
        DataFieldTitleImage = 6,
        ImageItemImage = 7
    };

    // Pictures and colours the report designer paints pages and item frames with.
    struct ReportResources
    {
        QImage left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight;
        QColor cornerTopLeft, cornerTopRight, cornerBottomLeft, cornerBottomRight;
        QColor white;
        ItemFrameResources itemFrame;
    };

    // An empty folder selects the program's own image folder. A folder given here must end in a
    // separator: file names are appended to it as they stand.
    explicit CStyleManager(const QString &folder);
    ~CStyleManager();
    CStyleManager(const CStyleManager &) = delete;
    CStyleManager &operator=(const CStyleManager &) = delete;

    void applyStyleSheet(QWidget *widget, int kind) const;
    void setTheme(int index);
    QColor tintColor(const QColor &color) const;
    QImage tintImage(const QImage &image) const;
    static QString tintStyleSheet(const QString &sheet, const QColor &tint);
    static bool loadImage(const QString &path, QImage *target);

    const QString &currentSheet(StyleSheetCatalogue::Sheet which) const { return currentSheets.at(which); }
    int currentTheme() const { return themeIndex; }
    const QStringList &themeNameList() const { return themeNames; }
    const StyleTheme &theme(int index) const { return themes.at(index); }

    ReportResources reportResources;
    QString imageFolder;

private:
    void loadReportImages();
    static QColor tinted(const QColor &color, const QColor &tint);
    static QColor cornerColor(const QImage &image, int x, int y);

    StyleSheetCatalogue::Sheets currentSheets;
    QList<StyleTheme> themes;
    int themeIndex = 0;
    QStringList themeNames;
};
