/*
 * Builds Qt style sheet texts from templates, scaled to one base point size and pointing at one
 * image folder. The constructor makes the sheets up front and stores them in sheetTexts by kind.
 * Templates pass through fill(), mostly by way of rule(), and scaledSize() writes the numbers. The
 * three large sheets put a head of their own before the block of control rules they share. Qt
 * weighs selectors by how specific they are and, when they tie, by position, so the order of the
 * rules is part of the result.
 */
#include "StyleSheetCatalogue.h"

#include <QStringList>

// Declarations are written with three placeholders: {kP} for the size factor k times the base
// point size, {F} for the image folder and {T} for the text-edit font size. Rule braces are
// added by rule(), so a brace inside a declaration text is always a placeholder.

namespace {

// Selector and declarations of each rule shared by the general, dialog and list sheets, in order.
// Later rules win over earlier ones with the same selector; the repeated combo-box groups are
// kept as they are because each one also styles a different edit class.
const char *const controlRuleTexts[][2] = {
    {"QAbstractScrollArea > QWidget", "background-color: #202020;"},
    {"QScrollBar:horizontal",
     "border: 0pt; border-top: {0.1P}pt solid #545454; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
     "stop:0 #383838, stop:0.5 #434343 stop:1 #383838);"},
    {"QScrollBar::handle:horizontal",
     "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #999999, stop:1 #999999); border: none; "
     "min-width: {2P}pt; border-radius: {0.4P}pt; margin: {0.3P}pt {0.3P}pt {0.3P}pt {0.3P}pt;"},
    {"QScrollBar::handle:horizontal:hover",
     "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #888888, stop:1 #888888);"},
    {"QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal",
     "border: none; background: transparent; height: 0pt; width: 0pt; subcontrol-position: top; "
     "subcontrol-origin: margin;"},
    {"QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal", "background: none;"},
    {"QScrollBar:vertical",
     "border: 0pt; border-left: {0.1P}pt solid #545454; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
     "stop:0 #383838, stop:0.5 #434343 stop:1 #383838); margin: 0pt 0pt 0pt 0pt;"},
    {"QScrollBar::handle:vertical",
     "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #999999, stop:1 #999999); border: none; "
     "min-height: {2P}pt; border-radius: {0.4P}pt; margin: {0.3P}pt {0.3P}pt {0.3P}pt {0.3P}pt;"},
    {"QScrollBar::handle:vertical:hover",
     "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #888888, stop:1 #888888);"},
    {"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical",
     "border: none; background: transparent; height: 0pt; width: 0pt; subcontrol-position: top; "
     "subcontrol-origin: margin;"},
    {"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical", "background: none;"},
    {"QCheckBox", "background: none; color: #B0B0B0; border:none;"},
    {"QCheckBox::indicator:unchecked",
     "background: #202020; border: 0.1em solid #545454; width: 1em; height: 1em;"},
    {"QCheckBox::indicator:checked",
     "image:url({F}/cbc.svg); background: #202020; border: 0.1em solid #545454; width: 1em; height: 1em;"},
    {"QLineEdit", "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; min-height: 1.8em;"},
    {"QLineEdit[isMassEdit=\"true\"], QPlainTextEdit[isMassEdit=\"true\"]",
     "color:black; padding-left: {0.5P}pt; padding-right: {0.5P}pt; background: #C0C0C0; "
     "border: {0.1P}pt solid #B0B0B0; border-radius: {0.4P}pt; /*STYLE_MOD*/"},
    {"QLineEdit:disabled, QLineEdit:read-only",
     "background: #202020; border: {0.1P}pt solid #B0B0B0; border-radius: {0.4P}pt;"},
    {"QLineEdit:disabled[isMassEdit=\"true\"], QLineEdit:read-only[isMassEdit=\"true\"]",
     "background: #C0C0C0; border: {0.1P}pt solid #B0B0B0; border-radius: {0.4P}pt;"},
    {"QTextEdit, QPlainTextEdit",
     "padding-left: {0.5P}pt; padding-right: {0.2P}pt; background: white; color: #202020; border: {0.1P}pt solid #5c524c; "
     "border-radius: 0pt; /*STYLE_MOD*/"},
    {"QTextEdit:disabled, QTextEdit:read-only, QPlainTextEdit:disabled, QPlainTextEdit:read-only",
     "background: #DDDDDD; color: #202020; border: {0.1P}pt solid #B0B0B0; border-radius: {0.4P}pt;"},
    {"QDateEdit QWidget",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; "
     "selection-background-color: #202020;"},
    {"QComboBox, QDateEdit, QTimeEdit",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; padding-left: {1P}pt; "
     "border-radius: 0pt; font-size: {1P}pt;"},
    {"QComboBox::drop-down, QDateEdit::drop-down, QTimeEdit::drop-down", "border:none;"},
    {"QComboBox::down-arrow, QDateEdit::down-arrow, QTimeEdit::down-arrow", "image:url({F}/darr.png);"},
    {"QComboBox::down-arrow:hover, QDateEdit::down-arrow:hover, QTimeEdit::down-arrow:hover",
     "image:url({F}/darrh.png);"},
    {"QComboBox QAbstractItemView",
     "background: #414141; border: {0.1P}pt solid #545454; color: #B0B0B0; selection-background-color: #202020; "
     "padding: 0pt 0pt 0pt 0pt; margin: 0pt 0pt 0pt 0pt;"},
    {"QTableWidget",
     "margin: 0pt; padding: 0pt; color: #B0B0B0; background: #202020; border: {0.1P}pt solid #545454; "
     "selection-color: #B0B0B0; selection-background-color: #202020; alternate-background-color: #e6f0fe; "
     "/*FONT_SCALE_{1P}pt*/"},
    {"QHeaderView", "border-radius: 0pt; background: #202020; border: 0pt;"},
    {"QHeaderView::section, QTableCornerButton::section, QTableCornerButton",
     "border-radius: 0pt; border: 0pt solid #545454; border-right-width: 0pt; color: #FEFEFE; "
     "font-size: {1P}pt; background: #414141; min-height: 1.8em;"},
    {"QHeaderView::down-arrow",
     "subcontrol-origin: margin; subcontrol-position: top right; margin-right: {1P}pt; margin-top: {0.1P}pt; "
     "width: {1P}pt; height: {1P}pt;"},
    {"QHeaderView::up-arrow",
     "subcontrol-origin: margin; subcontrol-position: top right; margin-right: {1P}pt; margin-top: {0.1P}pt; "
     "width: {1P}pt; height: {1P}pt;"},
    // The missing semicolon after the last declaration is part of the stored text.
    {"QTableWidget::item", "border-radius: 0pt; border: {0.1P}pt solid transparent; margin: 0.1em"},
    {"QDateEdit QWidget",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; "
     "selection-background-color: #7f7f7f; min-height: 1.8em;"},
    {"QComboBox, QDateEdit",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; padding-left: {1P}pt; "
     "border-radius: 0pt; font-size: {1P}pt; min-height: 1.8em;"},
    {"QComboBox::drop-down, QDateEdit::drop-down", "border:none;"},
    {"QComboBox::down-arrow, QDateEdit::down-arrow", "image:url({F}/darr.png);"},
    {"QComboBox::down-arrow:hover, QDateEdit::down-arrow:hover", "image:url({F}/darrh.png);"},
    {"QComboBox QAbstractItemView",
     "background: #414141; border: {0.1P}pt solid #545454; color: #B0B0B0; selection-background-color: #7f7f7f; "
     "padding: 0em; margin: 0em;"},
    {"QTimeEdit QWidget",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; "
     "selection-background-color: #202020; min-height: 1.8em;"},
    {"QComboBox, QTimeEdit",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; padding-left: 0.1em; "
     "border-radius: 0pt; font-size: {1P}pt;min-height: 1.8em;"},
    {"QComboBox::drop-down, QTimeEdit::drop-down", "border:none;"},
    {"QComboBox::down-arrow, QTimeEdit::down-arrow", "image:url({F}/darr.png);"},
    {"QComboBox::down-arrow:hover, QTimeEdit::down-arrow:hover", "image:url({F}/darrh.png);"},
    {"QComboBox QAbstractItemView",
     "background: #414141; border: {0.1P}pt solid #545454; color: #B0B0B0; selection-background-color: #202020; "
     "padding: 0pt 0pt 0pt 0pt; margin: 0pt 0pt 0pt 0pt;"},
    {"QSpinBox QWidget",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; "
     "selection-background-color: #7f7f7f; min-height: 1.8em;"},
    {"QComboBox, QSpinBox",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; padding-left: {1P}pt; "
     "border-radius: 0pt; font-size: {1P}pt; min-height: 1.8em;"},
    {"QComboBox::drop-down, QSpinBox::drop-down", "border:none;"},
    {"QComboBox::up-arrow, QSpinBox::up-arrow", "image:url({F}/uparr.svg);"},
    {"QComboBox::up-arrow:hover, QSpinBox::up-arrow:hover", "image:url({F}/uparrh.svg);"},
    {"QComboBox::down-arrow, QSpinBox::down-arrow", "image:url({F}/darr.svg);"},
    {"QComboBox::down-arrow:hover, QSpinBox::down-arrow:hover", "image:url({F}/darrh.svg);"},
    {"QComboBox QAbstractItemView",
     "background: #414141; border: {0.1P}pt solid #545454; color: #B0B0B0; selection-background-color: #7f7f7f; "
     "padding: 0pt 0pt 0pt 0pt; margin: 0pt 0pt 0pt 0pt;"},
    {"QDateTimeEdit QWidget",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; "
     "selection-background-color: #202020; min-height: 1.8em;"},
    {"QComboBox, QDateTimeEdit",
     "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; padding-left: 0.1em; "
     "border-radius: 0pt; font-size: {1P}pt;min-height: 1.8em;"},
    {"QComboBox::drop-down, QDateTimeEdit::drop-down", "border:none;"},
    {"QComboBox::up-arrow, QDateTimeEdit::up-arrow", "image:url({F}/uparr.svg); width: 0.8em; height: 0.8em;"},
    {"QComboBox::up-arrow:hover, QDateTimeEdit::up-arrow:hover", "image:url({F}/uparrh.svg);"},
    {"QComboBox::drop-down, QDateTimeEdit::drop-down", "width: 1em; height: 1em; subcontrol-position: center right;"},
    {"QComboBox::down-arrow, QDateTimeEdit::down-arrow", "image:url({F}/darr.svg); width: 0.8em; height: 0.8em;"},
    {"QComboBox::down-arrow:hover, QDateTimeEdit::down-arrow:hover", "image:url({F}/darrh.svg);"},
    {"QComboBox QAbstractItemView",
     "background: #414141; border: {0.1P}pt solid #545454; color: #B0B0B0; selection-background-color: #202020; "
     "padding: 0pt 0pt 0pt 0pt; margin: 0pt 0pt 0pt 0pt;"},
};

} // namespace

// The sheets are made once, here. The helper methods read the three values from the members, not
// from the parameters of the same names, so the members have to be set before the first helper
// runs.
StyleSheetCatalogue::StyleSheetCatalogue(int pointSize, const QString &imageFolder, int textEditPointSize)
    : pointSize(pointSize), imageFolder(imageFolder), textEditPointSize(textEditPointSize)
{
    // Only these three contain the shared control rules; the sheets below do not style scroll bars
    // or combo boxes by name.
    sheetTexts[GeneralSheet] = generalSheet();
    sheetTexts[DialogSheet] = dialogSheet();
    sheetTexts[ListSheet] = listSheet();
    // The selector QWidget matches children as well as the widget itself, so a container given
    // this sheet passes the grey text and the missing border on to the widgets inside it.
    sheetTexts[GreyTextSheet] =
        rule("QWidget", "background: transparent; border: none; font-size: {1P}pt; color: #B0B0B0");
    // The leading "1" is part of the text: 12pt at P = 10, 12.4pt at P = 12.
    sheetTexts[LightTextSheet] =
        rule("QWidget", "background: transparent; border: none; font-size: 1{0.2P}pt; color: #FEFEFE");
    // The comments inside the declarations mean nothing to Qt but stay in the text, and fill()
    // replaces their placeholders too: at a point size of 10 they read FONT_SCALE_10pt and
    // TREE_ITEM_HEIGHT_22pt. The selected rule stands after the equally specific hover rule, so an
    // item that is both takes the selected rule's 0pt border.
    sheetTexts[TreeItemSheet] = QStringList{
        rule("QTreeWidget", "show-decoration-selected: 1; selection-background-color: transparent; "
                            "border-radius: 0pt; /*FONT_SCALE_{1P}pt*/"),
        rule("QTreeWidget::item", "color: #B0B0B0; height: 2em; /*TREE_ITEM_HEIGHT_2{0.2P}pt*/ "
                                  "border: 0pt solid #d9d9d9; border-top-color: transparent; "
                                  "border-bottom-color: transparent;"),
        rule("QTreeWidget::item:hover", "background: #414141; border: {0.1P}pt solid #414141; color: #fefefe;"),
        rule("QTreeWidget::item:selected", "border: 0pt solid #545454; background: #414141; color: #fefefe;"),
        rule("QTreeWidget::item:selected:active", "background: #414141; color: #fefefe;"),
        rule("QTreeWidget::item::has-children", "margin: 0.1em; color: #fefefe; background: #414141; "
                                                "border: 0pt solid #BBBBBB; border-radius: 0pt;"),
    }.join(QLatin1Char(' '));
    // The four margins run top, right, bottom, left: at a point size of 10 they are 5, 5, 5 and
    // 10pt, with the wider gap in front of the left-aligned text.
    sheetTexts[FlatTextSheet] =
        rule("QWidget", "color: #B0B0B0; font-size: {1P}pt; background: transparent; border: none; "
                        "text-align: left; margin: {0.5P}pt {0.5P}pt {0.5P}pt {1P}pt;");
    // The font size is pasted together like that of the light text: 14pt at a point size of 10,
    // 14.8pt at 12. It equals 10 + 0.4P only while 0.4P stays below 10. The hover rule is as
    // specific as the pressed selector and comes later, so a button pressed under the pointer
    // shows the hover picture.
    sheetTexts[SelectButtonSheet] = QStringList{
        rule("QPushButton, QPushButton:pressed",
             "background: #414141; border: 0pt; border-radius: {0.6P}pt; border-image: url({F}/pselbut.png); "
             "color: #B0B0B0; padding-right:50pt; font-size: 1{0.4P}pt;"),
        rule("QPushButton:hover", "background: #202020; border-image: url({F}/pselbuth.png);"),
    }.join(QLatin1Char(' '));
    sheetTexts[PanelLabelSheet] = rule("QLabel", "background: #414141; border: none;");
    // Bare declarations without selector or braces, hence fill() instead of rule(). Qt applies
    // such a text to the widget and its children; further rules cannot simply be appended to it.
    sheetTexts[DarkFrameSheet] = fill("background-color: #1e1917; border: {0.1P}pt solid #545454;");
    // The border reaches child widgets too, through the QWidget selector, unless a sheet of their
    // own says otherwise.
    sheetTexts[PanelSheet] = rule("QWidget", "background: #202020; border: {0.1P}pt solid #545454;");
    // IMAGE_S, IMAGE_H and IMAGE_P stand outside the braces, so fill() leaves them in the stored
    // text, for the normal, hovered and pressed picture. They follow the folder with no slash
    // between, so whatever replaces them has to bring its own. The pressed rule comes after the
    // hover rule and wins while the pointer is on the button.
    sheetTexts[ImageButtonSheet] = QStringList{
        rule("QPushButton", "background-color: #202020; border: {0.1P}pt solid #545454; color: #B0B0B0; "
                            "image:url({F}IMAGE_S);"),
        rule("QPushButton:hover", "image:url({F}IMAGE_H);"),
        rule("QPushButton:pressed", "image:url({F}IMAGE_P);"),
    }.join(QLatin1Char(' '));
}

// Turns a factor and the point size into the number that stands before a unit. The result need not
// be whole: at a point size of 12, factor 2 gives 24 and factor 0.1 gives 1.2.
QString StyleSheetCatalogue::scaledSize(double factor, int pointSize)
{
    // Six significant digits in format 'g' drop trailing zeros and hide binary rounding, so 0.1 *
    // 3 comes out as 0.3. QString::number() ignores the locale, which keeps the decimal sign the
    // point that a style sheet needs.
    return QString::number(factor * pointSize, 'g', 6);
}

// Copies the template in one pass from left to right and swaps each placeholder for its value: at
// a point size of 10, "border: {0.1P}pt solid" becomes "border: 1pt solid". Inserted text is not
// scanned again, so a brace in the folder's path stays as it is.
QString StyleSheetCatalogue::fill(const char *declarations) const
{
    const QString text = QString::fromLatin1(declarations);
    QString filled;
    // The 64 extra characters only save reallocations when values are longer than their
    // placeholders; the string still grows if it needs more.
    filled.reserve(text.size() + 64);
    int from = 0;
    while (true) {
        const int open = text.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            break;
        // Placeholders cannot nest, as the next closing brace ends the name. Each opening brace
        // needs its partner: without one, close is -1, and where assertions are compiled out the
        // scan would start again at 0 and never end.
        const int close = text.indexOf(QLatin1Char('}'), open);
        Q_ASSERT(close > open);
        filled += text.midRef(from, open - from);
        // The name comes without its braces: {0.1P} gives 0.1P, and dropping the last character
        // leaves 0.1 for the conversion. Anything but F and T is taken for a size, and a name
        // without a readable number counts as factor 0.
        const QString name = text.mid(open + 1, close - open - 1);
        if (name == QLatin1String("F"))
            filled += imageFolder;
        else if (name == QLatin1String("T"))
            filled += QString::number(textEditPointSize);
        else
            filled += scaledSize(name.chopped(1).toDouble(), pointSize);
        from = close + 1;
    }
    // What follows the last placeholder, or the whole text if it has none.
    filled += text.midRef(from);
    return filled;
}

// Adds the selector and the real rule braces around the filled declarations. The selector is not
// passed through fill(), so a placeholder written there would reach Qt unchanged.
QString StyleSheetCatalogue::rule(const char *selector, const char *declarations) const
{
    return QString::fromLatin1(selector) + QStringLiteral(" { ") + fill(declarations) + QStringLiteral(" }");
}

// Writes the table's rows in their order, which settles the repeated selectors: QComboBox is given
// a padding-left of {1P}pt by several groups but ends up with the 0.1em of the last one, and its
// popup list ends with the selection colour #202020, not #7f7f7f.
QString StyleSheetCatalogue::controlsBlock() const
{
    // A type selector also matches subclasses, and QDateEdit and QTimeEdit derive from
    // QDateTimeEdit. The QDateTimeEdit group at the end of the table therefore reaches them as
    // well, and their down arrow ends as darr.svg instead of darr.png.
    QStringList rules;
    // Taken by reference, a row stays an array of two strings: the selector, then the
    // declarations.
    for (const auto &text : controlRuleTexts)
        rules << rule(text[0], text[1]);
    return rules.join(QLatin1Char(' '));
}

// Puts the catch-all rules first, then the shared controls, then the lists. QWidget and QLineEdit
// weigh the same as selectors, so it is only the order that lets the #202020 of a line edit
// replace the white of QWidget.
QString StyleSheetCatalogue::generalSheet() const
{
    // The property in the isRectButton selectors makes them more specific than the plain button
    // rules below, so such a button keeps its own gradient and takes only font size, padding and
    // minimum height from there. Among the plain rules the states tie, and the later one wins: a
    // button pressed under the pointer gets #222222, not the hover colour.
    const QString head = QStringList{
        rule("QWidget", "color: #FEFEFE; background: #ffffff; border-radius: 0pt; /*STYLE_MOD*/"),
        rule("QWidget[isPLayout=\"true\"]",
             "color:black; background: #ffffff; border: 0pt solid #545454; border-radius: 0pt; /*STYLE_MOD*/"),
        rule("QWidget[isMassEdit=\"true\"]",
             "color:black; background: #C0C0C0; border: {0.1P}pt solid #545454; border-radius: 0pt;"),
        rule("QToolButton[isRectButton=\"true\"], QPushButton[isRectButton=\"true\"]",
             "color: #111111; /*FONT_SCALE_{1P}pt*/ background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
             "stop:0 #eeeeee, stop:0.5 #dddddd stop:1.0 #bbbbbb); border: 0pt solid #888888; border-radius: 0pt;"),
        rule("QToolButton:hover[isRectButton=\"true\"], QPushButton:hover[isRectButton=\"true\"]",
             "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:0.5 #eeeeee stop:1.0 #cccccc); "
             "border-radius: 0pt;"),
        rule("QToolButton:pressed[isRectButton=\"true\"], QPushButton:pressed[isRectButton=\"true\"]",
             "background: #bbbbbb;"),
        rule("QToolButton:disabled[isRectButton=\"true\"], QPushButton:disabled[isRectButton=\"true\"]",
             "color: #dddddd; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dddddd, stop:0.5 #cccccc "
             "stop:1.0 #aaaaaa); border-radius: 0pt;"),
        rule("QPushButton,QToolButton", "background: #414141; font-size: {1P}pt; padding: {0.6P}pt;min-height: 1.8em;"),
        rule("QPushButton:hover, QToolButton:hover", "background: #3B3B3B;"),
        rule("QPushButton:pressed, QToolButton:pressed", "background: #222222;"),
        rule("QPushButton:disabled, QToolButton:disabled", "color: #B0B0B0; background: #303030;"),
    }.join(QLatin1Char(' '));
    // A combo box's default popup is a QListView too, but the two-part selector QComboBox
    // QAbstractItemView in the shared block is more specific, so the popup keeps its dark
    // background although this white rule comes later.
    const QString lists = QStringList{
        rule("QListWidget, QListView",
             "color: black; background: #ffffff; border: 0pt solid #545454; border-radius: {0.4P}pt; /*STYLE_MOD*/"),
        rule("QListWidget[isMassEdit=\"true\"]",
             "color:black; background: #C0C0C0; border: 0pt solid #545454; border-radius: {0.4P}pt; /*STYLE_MOD*/"),
        rule("QListWidget::corner", "background: none; border: none;"),
        rule("QListWidget QLineEdit", "border: {0.1P}pt solid #000000;"),
    }.join(QLatin1Char(' '));
    return head + QLatin1Char(' ') + controlsBlock() + QLatin1Char(' ') + lists;
}

// The only sheet that uses the text-edit size; its head sets the dark base and the shared block
// then refines it.
QString StyleSheetCatalogue::dialogSheet() const
{
    // QLabel and QScrollArea derive from QFrame and so must follow its rule; placed before it,
    // labels would get the frame's border. The focus border outweighs the plain QLineEdit rule of
    // the shared block, but the read-only rule there ties with it and comes later, so a read-only
    // edit keeps its grey border when focused.
    const QString head = QStringList{
        rule("QWidget", "background-color: #363636;"),
        rule("QToolTip", "background-color: #1e1917; color: #9cb62d; font: bold {0.9P}pt;"
                         "/*color:black; background: #9f9f9f; border: 0pt solid #545454;*/"),
        rule("QFrame", "border: {0.1P}pt solid #464646;"),
        rule("QScrollArea", "background: #202020; border: {0.1P}pt solid #545454;"),
        rule("QLabel", "color: #B0B0B0; background: transparent; border: none; font-size: {1P}pt;"),
        rule("QMenu::item", "background-color: #363636; color: #B0B0B0;"),
        rule("QMenu::item:selected", "background-color: #202020; color: #B0B0B0;"),
        rule("QMenu::separator", "background-color: #7F7F7F;"),
        rule("QTextEdit", "font-size: {T}pt;"),
        rule("QLineEdit:focus", "border: 2px solid #1775F5;"),
    }.join(QLatin1Char(' '));
    // The block gives text edits a white background in place of the #363636 of QWidget. It sets no
    // font size for QTextEdit, so the one from the head survives.
    return head + QLatin1Char(' ') + controlsBlock();
}

// Covers lists and trees, with the shared block behind them for the controls that appear inside or
// beside them.
QString StyleSheetCatalogue::listSheet() const
{
    // The list border is in pixels yet grows with the point size: 2px at 10, 2.4px at 12. The
    // focus rule repeats that width, so the contents do not shift when the border turns blue; it
    // names QListWidget alone, so trees keep the grey border. The paired branch selectors cover
    // nodes with and without siblings, and a node without children gets no arrow picture from
    // them.
    const QString head = QStringList{
        rule("QWidget", "color: #B0B0B0; font-size: {1P}pt; background: transparent; border: none;"),
        rule("QTreeWidget, QListWidget, QListView",
             "color: #B0B0B0; background: #202020; border: {0.2P}px solid #545454; border-radius: 0pt; /*STYLE_MOD*/"),
        rule("QListWidget::corner, QTreeWidget::corner", "background: none; border: none;"),
        rule("QTreeView::branch:has-children:!has-siblings:closed, QTreeView::branch:closed:has-children:has-siblings",
             "border-image: none; image: url({F}/node_close.png);"),
        rule("QTreeView::branch:open:has-children:!has-siblings, QTreeView::branch:open:has-children:has-siblings",
             "border-image: none; image: url({F}/node_open.png);"),
        rule("QListWidget:focus", "border: {0.2P}px solid #1775F5;"),
        rule("QListWidget::item", "color: #B0B0B0; height: 1.8em; /*TREE_ITEM_HEIGHT_2{0.2P}pt*/ "
                                  "border: 0pt solid #d9d9d9; border-top-color: transparent; "
                                  "border-bottom-color: transparent;"),
        rule("QListWidget::item:hover", "background: #414141; border: {0.1P}pt solid #414141; color: #fefefe;"),
        rule("QListWidget::item:selected", "border: 0pt solid #545454; background: #414141; color: #fefefe;"),
        rule("QListWidget::item:selected:active", "background: #414141; color: #fefefe;"),
        rule("QListWidget::item::has-children", "margin: 0.1em; color: #fefefe; background: #414141; "
                                                "border: 0pt solid #BBBBBB; border-radius: 0pt;"),
        rule("QWebView, QGraphicsView", "color:black; background: #ffffff; border: 0pt solid #545454; border-radius: 0pt;"),
    }.join(QLatin1Char(' '));
    // The head makes every QWidget transparent, but the area a list paints its items in is a
    // direct child of a scroll area, and the block's more specific QAbstractScrollArea > QWidget
    // rule gives it #202020.
    return head + QLatin1Char(' ') + controlsBlock();
}
