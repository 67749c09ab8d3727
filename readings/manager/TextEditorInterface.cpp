/*
 * Edits the rich texts of a field, one entry at a time, with each entry's default flag and the
 * field's images. It works on copies of the caller's data, which onOk() writes back and onCancel()
 * leaves behind. A change in one of the three entry lists goes through refreshSelection(), which
 * shows the entry's flag and text while the editing signals are off; after that each edit goes
 * through editText() into the copies. Font sizes are converted on the way into the document and on
 * the way out. The format buttons change the text at the cursor, and the toolbar in turn follows
 * the cursor.
 */
#include "TextEditorInterface.h"

#include "CColorDialog.h"
#include "CImagePreview.h"
#include "CStyleManager.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "LayoutField.h"
#include "Paths.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <algorithm>

namespace {

// Looks the text up in one fixed translation context, whatever class the dialog has; a text
// without a translation comes back as it is.
QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor", text);
}

// The list styles of the bullet list, by index; 0 is no list.
const QTextListFormat::Style listStyles[] = {QTextListFormat::ListDisc,       QTextListFormat::ListCircle,
                                             QTextListFormat::ListSquare,     QTextListFormat::ListDecimal,
                                             QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
                                             QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};

// The size the reading gives text that has none of its own.
constexpr int readingPointSize = 10;

} // namespace

// Stands before each "<p" of a stored text: editText() puts it there, and loadText() takes it out
// before the document is filled.
const QString TextEditorInterface::marker = QStringLiteral("<!-- md -->");

// The grids and images stay the caller's and must live until onOk() has written to them; each
// pointer may be null, and then nothing is written back for it. The format lists are filled before
// setUpEntryLists() connects the signals of the text. The editing signals are not connected here
// but at the end of the first refreshSelection(), so setting up the page never counts as an edit.
TextEditorInterface::TextEditorInterface(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts,
                                         QList<QImage> *images, QList<QList<bool>> *defaultFlags,
                                         QMap<QString, QString> defaultTexts, int fieldId, QWidget *parent)
    : QDialog(parent), defaultTexts(std::move(defaultTexts)), field(fieldId), fieldTexts(texts), fieldImages(images),
      fieldFlags(defaultFlags), sizes(GlobalOptions::ppp()), style(style)
{
    setupUi(this);
    // Room for the sizes' numbers at the program's font size.
    const int sizeListWidth = static_cast<int>(GlobalOptions::pointSize() * 5);
    m_pSizeCombo->setMinimumWidth(std::max(m_pSizeCombo->minimumWidth(), sizeListWidth));
    takeWorkingCopies(texts, defaultFlags, images);
    imagesFolder = resourceDir() + QStringLiteral("images/");

    connect(m_pOk, &QPushButton::clicked, this, &TextEditorInterface::onOk);
    connect(m_pCancel, &QPushButton::clicked, this, &TextEditorInterface::onCancel);

    setUpFormatControls();
    setUpEntryLists();
    setUpToolButtons();
    m_pTextEdit->setFocus(Qt::OtherFocusReason);

    applyLook();
    fitToScreen();
}

// A null pointer leaves its copy empty, and the padding below then builds it from nothing.
void TextEditorInterface::takeWorkingCopies(const QList<QList<QPair<QString, QString>>> *texts,
                                            const QList<QList<bool>> *defaultFlags, const QList<QImage> *images)
{
    if (texts)
        this->texts = *texts;
    if (defaultFlags)
        this->defaultFlags = *defaultFlags;
    if (images)
        this->images = *images;
    // A layout file may hold smaller grids than the layout manager makes; the working copies get
    // the full size so that every entry a list offers can be edited.
    while (this->texts.size() < LayoutField::groupCount)
        this->texts.append(QList<QPair<QString, QString>>());
    for (auto &group : this->texts)
        while (group.size() < LayoutField::entryCount)
            group.append(QPair<QString, QString>());
    // Runs after the texts have been padded, because the flags need a group for each text group,
    // also where a file brings more than groupCount of them.
    while (this->defaultFlags.size() < this->texts.size())
        this->defaultFlags.append(QList<bool>());
    // A missing flag counts as true, the same answer flagAt() gives outside the grid.
    for (auto &group : this->defaultFlags)
        while (group.size() < LayoutField::entryCount)
            group.append(true);
    // onImage() takes the address of images[0], so this list must not be empty.
    while (this->images.size() < LayoutField::groupCount)
        this->images.append(QImage());
}

void TextEditorInterface::setUpFormatControls()
{
    m_pFontCombo->setFontFilters(QFontComboBox::ScalableFonts);
    m_pFontCombo->setCurrentFont(QFont(GlobalOptions::fontName()));
    // textActivated comes from the user's choice only, not from setCurrentIndex(). The toolbar can
    // therefore follow the cursor without formatting the text again; the activated signals below
    // are used for the same reason.
    connect(m_pFontCombo, &QComboBox::textActivated, this, &TextEditorInterface::onTextFamily);

    m_pSizeCombo->setEditable(true);
    for (const QPair<int, int> &pair : sizes.pairs())
        m_pSizeCombo->addItem(QString::number(pair.first));
    connect(m_pSizeCombo, &QComboBox::textActivated, this, &TextEditorInterface::onTextSize);

    const QFont glyphFont = GlyphFont::atPointSize(GlobalOptions::pointSize());
    m_pAlignCombo->setFont(glyphFont);
    // The order is a contract with onTextAlign() and cursorPositionChanged(): index 0 is left, 1
    // centred, 2 right.
    for (ushort glyph : {0xF036, 0xF037, 0xF038})
        m_pAlignCombo->addItem(QString(QChar(glyph)));
    connect(m_pAlignCombo, QOverload<int>::of(&QComboBox::activated), this, &TextEditorInterface::onTextAlign);
    m_pBulletPointCombo->setFont(glyphFont);
    // Index 0 takes the paragraph out of its list; 1 to 3 pick the first three entries of
    // listStyles.
    for (ushort glyph : {0xF534, 0xF535, 0xF537, 0xF536})
        m_pBulletPointCombo->addItem(QString(QChar(glyph)));
    connect(m_pBulletPointCombo, QOverload<int>::of(&QComboBox::activated), this,
            &TextEditorInterface::onTextBulletPoint);

    // New text starts at the size of the databases' texts, so an edited section reads like the
    // others; the size list says so from the start.
    chosenSize = GlobalOptions::defaultPointSize();
    // The document gets the converted size while the size list shows the plain one: with a unit of
    // 1.25, a chosen 10 is set as 12 points.
    m_pTextEdit->setFontPointSize(sizes.storedSize(chosenSize));
    m_pSizeCombo->setCurrentIndex(m_pSizeCombo->findText(QString::number(chosenSize)));
}

void TextEditorInterface::setUpEntryLists()
{
    // The lists of entries are filled and refilled later: each stays as wide as its longest
    // entry, and the row of tools never squeezes it below that. Its open list is no popup menu
    // under the style sheet but a plain list as wide as the box, less its scroll bar, which cut
    // the longest entries in their middle ("Sagi…rius"): it is made as wide as its entries need.
    // Where the screen is narrower still, an entry is cut at its end.
    for (QComboBox *list : {listBox, listBoxExtra, listBoxSubExtra}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->view()->setTextElideMode(Qt::ElideRight);
        connect(list->model(), &QAbstractItemModel::rowsInserted, list, [list] {
            list->setMinimumWidth(list->sizeHint().width());
            QAbstractItemView *entries = list->view();
            entries->setMinimumWidth(entries->sizeHintForColumn(0) + 2 * entries->frameWidth()
                                     + entries->verticalScrollBar()->sizeHint().width());
        });
    }

    connect(m_pTextEdit, &QTextEdit::currentCharFormatChanged, this, &TextEditorInterface::currentCharFormatChanged);
    connect(m_pTextEdit, &QTextEdit::cursorPositionChanged, this, &TextEditorInterface::cursorPositionChanged);
    // currentIndexChanged also comes when code fills or sets a list, so adding the first entry to
    // an empty listBox already runs a whole refresh.
    connect(listBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextEditorInterface::onChangedListBoxIndex);
    connect(listBoxExtra, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextEditorInterface::onChangedListBoxExtraIndex);
    connect(listBoxSubExtra, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextEditorInterface::onChangedListBoxSubExtraIndex);
}

void TextEditorInterface::setUpToolButtons()
{
    const int formatIcon = static_cast<int>(24 * GlobalOptions::ppp());
    setupToolButton(actionTextBold, formText("Bold"), QStringLiteral("text-bold.png"), formatIcon);
    setupToolButton(actionTextItalic, formText("Italic"), QStringLiteral("text-italic.png"), formatIcon);
    setupToolButton(actionTextUnderline, formText("Underline"), QStringLiteral("text-under.png"), formatIcon);
    setupToolButton(actionTextColor, formText("Color"), QString(), 24);
    setupToolButton(actionSetImage, formText("Image"), QString(), 24);
    for (QToolButton *toggle : {actionTextBold, actionTextItalic, actionTextUnderline})
        toggle->setCheckable(true);
    // clicked, not toggled: currentCharFormatChanged() sets the checked state as the cursor moves,
    // and that must not format the text.
    connect(actionTextBold, &QToolButton::clicked, this, &TextEditorInterface::onTextBold);
    connect(actionTextItalic, &QToolButton::clicked, this, &TextEditorInterface::onTextItalic);
    connect(actionTextUnderline, &QToolButton::clicked, this, &TextEditorInterface::onTextUnderline);
    connect(actionTextColor, &QToolButton::clicked, this, &TextEditorInterface::onTextColor);
    connect(actionSetImage, &QToolButton::clicked, this, &TextEditorInterface::onImage);
}

void TextEditorInterface::applyLook()
{
    QFont documentFont(GlobalOptions::fontName());
    documentFont.setPointSizeF(sizes.storedSize(readingPointSize));
    m_pTextEdit->setFont(documentFont);
    if (style) {
        style->applyStyleSheet(this, StyleDialog);
        style->applyStyleSheet(defCheck, StyleDialog);
        for (QWidget *button : std::initializer_list<QWidget *>{m_pOk, m_pCancel, actionTextBold, actionTextItalic,
                                                                 actionTextUnderline, actionTextColor, actionSetImage})
            style->applyStyleSheet(button, StyleButton);
        // The two dependent lists take the look of the first, so that all three read alike on
        // the dark dialog.
        for (QWidget *combo : std::initializer_list<QWidget *>{m_pSizeCombo, m_pFontCombo, m_pAlignCombo,
                                                                m_pBulletPointCombo, listBox, listBoxExtra,
                                                                listBoxSubExtra})
            style->applyStyleSheet(combo, StyleComboBox);
        // Text without a font of its own is shown as the reading shows it: Arial at 10 points.
        style->applyStyleSheet(m_pTextEdit, StyleEdit);
        // A font in the style sheet outranks setFont(), so family and size are given again here,
        // added to the sheet the line above has set. The size is the converted one: 12pt for 10 at
        // a unit of 1.25.
        m_pTextEdit->setStyleSheet(m_pTextEdit->styleSheet()
                                   + QStringLiteral(" QTextEdit { font-family: \"%1\"; font-size: %2pt; }")
                                         .arg(GlobalOptions::fontName(),
                                              EditorSizeTable::sizeText(sizes.storedSize(readingPointSize))));
        // The button sheet has no look for a pressed-in toggle; without one bold, italic and
        // underline could not be told on from off.
        for (QToolButton *toggle : {actionTextBold, actionTextItalic, actionTextUnderline})
            toggle->setStyleSheet(toggle->styleSheet()
                                  + QStringLiteral(" QToolButton:checked { background: #202020; border: 1px solid #1775F5; }"));
    }
}

void TextEditorInterface::fitToScreen()
{
    setMinimumSize(800, 600);
    // At a large scale the set-up size may be more than the screen has room for.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        // Cuts the size to the screen but not below the minimum: 1500 x 900 on a screen with room
        // for 1366 x 728 becomes 1366 x 728, while a room only 560 high still gives 600.
        resize(std::max(800, std::min(width(), room.width())), std::max(600, std::min(height(), room.height())));
    }
    setWindowTitle(QStringLiteral("Text Editor"));
    // setWindowFlags() hides a window that is already shown, so it has to run before the dialog is
    // opened.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::CustomizeWindowHint);
}

TextEditorInterface::~TextEditorInterface()
{
    // The widgets go after this object's own part: nothing they send on their way out may reach
    // the slots, which need the subclass.
    for (QObject *sender : std::initializer_list<QObject *>{m_pTextEdit, defCheck, listBox, listBoxExtra, listBoxSubExtra})
        sender->disconnect(this);
}

void TextEditorInterface::setupToolButton(QToolButton *button, const QString &toolTip, const QString &iconFile,
                                          int iconSide)
{
    button->setToolTip(toolTip);
    if (!iconFile.isEmpty())
        button->setIcon(QIcon(imagesFolder + iconFile));
    button->setIconSize(QSize(iconSide, iconSide));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

// Selection ---------------------------------------------------------------------------------------

void TextEditorInterface::onChangedListBoxIndex(int index)
{
    refreshSelection(ChangedList::First, index);
}

void TextEditorInterface::onChangedListBoxExtraIndex(int index)
{
    refreshSelection(ChangedList::Extra, index);
}

void TextEditorInterface::onChangedListBoxSubExtraIndex(int index)
{
    refreshSelection(ChangedList::SubExtra, index);
}

// Shows the entry chosen by the three lists after one of them changed. The order matters: editing
// signals off, lower lists refilled, then flag and text read through selectedEntry(), which must
// see the lists in their final state, and editing signals on again. Both connections are cut
// before connectEditing() makes new ones, otherwise each refresh would add another call per edit.
// The first time there is nothing to cut, and disconnect() does nothing.
void TextEditorInterface::refreshSelection(ChangedList list, int index)
{
    // Showing another entry replaces the document and the check box; neither is an edit.
    disconnect(textChangedConnection);
    disconnect(toggledConnection);
    {
        // Only the lists below the changed one are silenced: both for First, the last for Extra,
        // none for SubExtra. A blocker on null does nothing. The models still send their signals,
        // so the width code in setUpEntryLists() keeps working while the lists are refilled.
        const QSignalBlocker extra(list == ChangedList::First ? listBoxExtra : nullptr);
        const QSignalBlocker subExtra(list != ChangedList::SubExtra ? listBoxSubExtra : nullptr);
        switch (list) {
        case ChangedList::First: listBoxChanged(index); break;
        case ChangedList::Extra: listBoxExtraChanged(index); break;
        case ChangedList::SubExtra: listBoxSubExtraChanged(index); break;
        }
        showDefault();
        loadText();
    }
    connectEditing();
}

void TextEditorInterface::connectEditing()
{
    toggledConnection = connect(defCheck, &QCheckBox::toggled, this, &TextEditorInterface::defSet);
    textChangedConnection = connect(m_pTextEdit, &QTextEdit::textChanged, this, &TextEditorInterface::editText);
}

// refreshSelection() calls these three while the lists below the changed one are silent, so
// refilling those lists from here starts no second refresh.
void TextEditorInterface::listBoxChanged(int) {}
void TextEditorInterface::listBoxExtraChanged(int) {}
void TextEditorInterface::listBoxSubExtraChanged(int) {}

// Shows the entry's own text if it has one, else the default text found by its prefix, else an
// empty page. An invalid entry leaves the page as it was. Call it with the editing signals off, as
// refreshSelection() does: otherwise merely showing a default text would store it as the entry's
// own.
void TextEditorInterface::loadText()
{
    const Entry entry = selectedEntry();
    if (!validEntry(entry.group, entry.pair))
        return;
    const QString text = textAt(entry.group, entry.pair);
    // Null means "no text of its own". clearText() stores null, so an entry the user has emptied
    // shows its default text again when it is next selected.
    if (!text.isNull()) {
        setHtmlText(QString(text).remove(marker));
        return;
    }
    const QString key = findDefaultKey(entry.prefix);
    if (key.isEmpty()) {
        // No database text for this entry: an empty page rather than the previous entry's text.
        m_pTextEdit->clear();
        return;
    }
    showDefaultText(defaultTexts.value(key));
    // Records which default text was shown; the entry's own text stays null.
    storeKey(key, entry.group, entry.pair);
}

void TextEditorInterface::showDefault()
{
    const Entry entry = selectedEntry();
    defCheck->setChecked(flagAt(entry.group, entry.pair));
}

// Stores the page as the selected entry's own text after each change, and clears the default flag
// on the way.
void TextEditorInterface::editText()
{
    const Entry entry = selectedEntry();
    if (!validEntry(entry.group, entry.pair))
        return;
    // If the box was checked, this runs defSet(false), which stores the flag and calls editText()
    // again. The box is clear by then, so it goes no deeper, and the outer call stores the same
    // text once more.
    defCheck->setChecked(false);
    if (plainText().isEmpty()) {
        clearText(entry.group, entry.pair);
        return;
    }
    QString html = documentHtml();
    html.replace(QLatin1String("<p"), marker + QLatin1String("<p"));
    storeText(html, entry.group, entry.pair);
}

// Checking the box changes only the flag and keeps the entry's own text in the grid. Clearing it
// also stores what the page shows, so a default text on screen becomes the entry's own from then
// on.
void TextEditorInterface::defSet(bool val)
{
    const Entry entry = selectedEntry();
    storeFlag(val, entry.group, entry.pair);
    if (!val)
        editText();
}

// Entries ---------------------------------------------------------------------------------------

bool TextEditorInterface::validEntry(int group, int pair) const
{
    return group >= 0 && group < texts.size() && pair >= 0 && pair < texts.at(group).size();
}

QString TextEditorInterface::textAt(int group, int pair) const
{
    return validEntry(group, pair) ? texts.at(group).at(pair).second : QString();
}

// Sizes leave the document in the displayed form: with a unit of 1.25, 12pt is stored as 10pt, so
// the text does not depend on the scale it was edited at. An entry outside the grid is ignored.
void TextEditorInterface::storeText(const QString &html, int group, int pair)
{
    if (validEntry(group, pair))
        texts[group][pair].second = sizes.convertFontSizes(html, EditorSizeTable::ToDisplayed);
}

void TextEditorInterface::storeKey(const QString &key, int group, int pair)
{
    if (validEntry(group, pair))
        texts[group][pair].first = key;
}

void TextEditorInterface::clearText(int group, int pair)
{
    if (validEntry(group, pair))
        texts[group][pair].second = QString();
}

bool TextEditorInterface::flagAt(int group, int pair) const
{
    if (group < 0 || group >= defaultFlags.size() || pair < 0 || pair >= defaultFlags.at(group).size())
        return true;
    return defaultFlags.at(group).at(pair);
}

void TextEditorInterface::storeFlag(bool flag, int group, int pair)
{
    if (group >= 0 && group < defaultFlags.size() && pair >= 0 && pair < defaultFlags.at(group).size())
        defaultFlags[group][pair] = flag;
}

// Compares the part of each key before "###" with the prefix; a key without "###" is compared
// whole, since leftRef() takes -1 as everything. The last match in key order wins: for the prefix
// "ab", the keys "ab###x" and "ab###y" give "ab###y". No match gives an empty string.
QString TextEditorInterface::findDefaultKey(const QString &prefix) const
{
    QString found;
    for (auto entry = defaultTexts.cbegin(); entry != defaultTexts.cend(); ++entry) {
        const int sections = entry.key().indexOf(QLatin1String("###"));
        if (entry.key().leftRef(sections) == prefix)
            found = entry.key();
    }
    return found;
}

void TextEditorInterface::showDefaultText(const QString &text)
{
    // The size list follows the cursor, so default texts are shown at the size last chosen,
    // and text typed after them goes on at that size.
    QTextCharFormat format;
    format.setFontPointSize(sizes.storedSize(chosenSize));
    m_pTextEdit->setText(text);
    m_pTextEdit->selectAll();
    // The format holds nothing but a size, so merging it keeps the weight, colour and family the
    // text came with.
    m_pTextEdit->textCursor().mergeCharFormat(format);
    // Also drops the selection; with everything still selected, the first key typed would replace
    // the whole text.
    m_pTextEdit->moveCursor(QTextCursor::End);
    m_pTextEdit->mergeCurrentCharFormat(format);
}

// The counterpart of storeText(): a stored 10pt becomes 12pt in the document at a unit of 1.25.
void TextEditorInterface::setHtmlText(const QString &html)
{
    m_pTextEdit->setHtml(sizes.convertFontSizes(html, EditorSizeTable::ToStored));
}

QString TextEditorInterface::documentHtml() const
{
    return m_pTextEdit->document()->toHtml("UTF-8");
}

QString TextEditorInterface::plainText() const
{
    return m_pTextEdit->toPlainText();
}

// Formatting ------------------------------------------------------------------------------------

void TextEditorInterface::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    QTextCursor cursor = m_pTextEdit->textCursor();
    // textCursor() returns a copy, so selecting the word here does not change the selection the
    // user sees.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Sets the format for text typed next as well, which is all that happens when there is no word
    // at the cursor.
    m_pTextEdit->mergeCurrentCharFormat(format);
}

// Gives the text just formatted the size shown in the size list. An empty list text converts to 0,
// which onTextSize() ignores.
void TextEditorInterface::reapplySize()
{
    onTextSize(m_pSizeCombo->currentText());
}

void TextEditorInterface::onTextBold()
{
    QTextCharFormat format;
    format.setFontWeight(actionTextBold->isChecked() ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(format);
    reapplySize();
}

void TextEditorInterface::onTextItalic()
{
    QTextCharFormat format;
    format.setFontItalic(actionTextItalic->isChecked());
    mergeFormatOnWordOrSelection(format);
    reapplySize();
}

void TextEditorInterface::onTextUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(actionTextUnderline->isChecked());
    mergeFormatOnWordOrSelection(format);
    reapplySize();
}

void TextEditorInterface::onTextFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeFormatOnWordOrSelection(format);
}

void TextEditorInterface::onTextSize(const QString &sizeStr)
{
    // A size the list shows, or one typed into it; anything that is no size changes nothing.
    const int displayed = static_cast<int>(sizeStr.toDouble());
    if (displayed <= 0)
        return;
    // Kept for showDefaultText(), which shows the next default text at this size.
    chosenSize = displayed;
    QTextCharFormat format;
    format.setFontPointSize(sizes.storedSize(displayed));
    mergeFormatOnWordOrSelection(format);
}

void TextEditorInterface::onTextColor()
{
    auto *dialog = new CColorDialog(1);
    dialog->slotSetColor(currentColor);
    dialog->slotUpdate();
    dialog->exec();
    // A mode of -1 leaves both the text and currentColor as they were.
    if (dialog->ground.mode != -1) {
        currentColor = dialog->ground.color;
        QTextCharFormat format;
        format.setForeground(QBrush(currentColor));
        mergeFormatOnWordOrSelection(format);
        reapplySize();
    }
    delete dialog;
}

void TextEditorInterface::onTextAlign(int align)
{
    // AlignAbsolute keeps left as left in right-to-left paragraphs too, where Qt would otherwise
    // mirror it.
    if (align == 0)
        m_pTextEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (align == 1)
        m_pTextEdit->setAlignment(Qt::AlignHCenter);
    else
        m_pTextEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
}

void TextEditorInterface::onTextBulletPoint(int num)
{
    QTextCursor cursor = m_pTextEdit->textCursor();
    if (num <= 0) {
        if (QTextList *list = cursor.currentList())
            list->remove(cursor.block());
        // Read after the removal: a format taken earlier would still name the list, and setting it
        // would put the paragraph back.
        QTextBlockFormat block = cursor.blockFormat();
        block.setIndent(0);
        cursor.setBlockFormat(block);
        return;
    }
    // listStyles has eight entries, so 1 to 8 are the valid numbers for the lookup below.
    if (num > 8)
        return;
    // Groups the two changes into one undo step.
    cursor.beginEditBlock();
    QTextBlockFormat block = cursor.blockFormat();
    QTextListFormat list;
    // The paragraph's indent moves into the list, one level deeper: 0 becomes 1, 2 becomes 3. The
    // paragraph's own indent is then set to 0, or it would count twice.
    list.setIndent(block.indent() + 1);
    list.setStyle(listStyles[num - 1]);
    block.setIndent(0);
    cursor.setBlockFormat(block);
    cursor.createList(list);
    cursor.endEditBlock();
    m_pTextEdit->setTextCursor(cursor);
}

void TextEditorInterface::onImage()
{
    // The preview gets the working copy's image, so a change made there reaches the field only
    // through onOk().
    auto *preview = new CImagePreview(style, &images[0], this);
    preview->exec();
    delete preview;
}

// The toolbar follows the cursor --------------------------------------------------------------

void TextEditorInterface::currentCharFormatChanged(const QTextCharFormat &format)
{
    // Text without a family or size of its own has the document's; pasted text may carry
    // pixels, which have no place in the list.
    const QFont font = format.font().resolve(m_pTextEdit->document()->defaultFont());
    // QFontInfo names the family really used, which may differ from the one asked for; a family
    // not in the list leaves no current item.
    m_pFontCombo->setCurrentIndex(
        m_pFontCombo->findText(QFontInfo(font).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    const double points = format.hasProperty(QTextFormat::FontPixelSize) ? -1 : font.pointSizeF();
    if (points > 0) {
        const QString text = EditorSizeTable::sizeText(sizes.displayedSize(points));
        const int index = m_pSizeCombo->findText(text, Qt::MatchExactly);
        // The index comes first, because setting -1 empties the edit field; the text is then
        // written for a size the list lacks. At a unit of 1.25, 14 points pairs with no standard
        // size and shows as 11.2.
        m_pSizeCombo->setCurrentIndex(index);
        if (index < 0)
            m_pSizeCombo->setEditText(text);
    } else {
        m_pSizeCombo->setCurrentIndex(-1);
    }

    actionTextBold->setChecked(font.weight() > QFont::Medium);
    actionTextItalic->setChecked(font.style() != QFont::StyleNormal);
    actionTextUnderline->setChecked(font.underline());
    // The colour onTextColor() opens its dialog with.
    currentColor = format.foreground().color();
}

void TextEditorInterface::cursorPositionChanged()
{
    const Qt::Alignment alignment = m_pTextEdit->alignment();
    m_pAlignCombo->setCurrentIndex(alignment & Qt::AlignLeft ? 0 : alignment & Qt::AlignHCenter ? 1 : 2);
    // Qt numbers its list styles downwards from -1, so the negated style is the index: disc 1,
    // circle 2, square 3, and 0 without a list.
    const QTextList *list = m_pTextEdit->textCursor().currentList();
    // A list style the list does not offer (decimal and after) leaves it without a current item.
    m_pBulletPointCombo->setCurrentIndex(list ? -static_cast<int>(list->format().style()) : 0);
}

// Ok and Cancel ---------------------------------------------------------------------------------

void TextEditorInterface::onOk()
{
    // Replaces the caller's data as a whole, including the entries added by the padding in
    // takeWorkingCopies().
    if (fieldTexts)
        *fieldTexts = texts;
    if (fieldImages)
        *fieldImages = images;
    if (fieldFlags)
        *fieldFlags = defaultFlags;
    // 0 stands for data written back; onCancel() sets -1.
    result = 0;
    close();
}

void TextEditorInterface::onCancel()
{
    result = -1;
    close();
}
