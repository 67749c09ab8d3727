#pragma once

#include <QString>

#include <array>

// The style sheets of the dialog kit's base look, one text per sheet, built for one base point
// size, one image folder and one text-edit font size. Plain value object, any thread; the style
// object builds one per instance and copies its texts into the base theme.
class StyleSheetCatalogue
{
public:
    enum Sheet {
        GeneralSheet,
        DialogSheet,
        GreyTextSheet,
        LightTextSheet,
        ListSheet,
        TreeItemSheet,
        FlatTextSheet,
        SelectButtonSheet,
        PanelLabelSheet,
        DarkFrameSheet,
        PanelSheet,
        ImageButtonSheet,
        SheetCount
    };
    using Sheets = std::array<QString, SheetCount>;

    // pointSize: the scaled base point size; imageFolder: prefixed to every image URL as it
    // stands; textEditPointSize: the font size of text edits in the dialog sheet.
    StyleSheetCatalogue(int pointSize, const QString &imageFolder, int textEditPointSize);

    const Sheets &sheets() const { return sheetTexts; }
    const QString &sheet(Sheet which) const { return sheetTexts.at(which); }

    // The text of the size factor × base point size as every sheet writes it ("1.2", "20").
    static QString scaledSize(double factor, int pointSize);

private:
    QString fill(const char *declarations) const;
    QString rule(const char *selector, const char *declarations) const;
    QString controlsBlock() const;
    QString generalSheet() const;
    QString dialogSheet() const;
    QString listSheet() const;

    int pointSize;
    QString imageFolder;
    int textEditPointSize;
    Sheets sheetTexts;
};
