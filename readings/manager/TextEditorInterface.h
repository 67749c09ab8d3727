#pragma once

#include "EditorSizeTable.h"
#include "ui_TextEditorInterface.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTextCharFormat>

class CStyleManager;
class QToolButton;

// The rich-text editor of one reading-layout field. Up to three selection lists pick one entry
// (group, pair) of the field's text grid; the editor shows the entry's own text or, while it has
// none, the database text the field's parser gave as its default, and every edit is kept as the
// entry's text. "Default settings" chooses per entry whether the reading uses the database text
// or the user's. The editor works on copies: Ok writes texts, flags and pictures back into the
// field's lists, Cancel leaves them untouched. Subclasses, one per reading kind, fill the lists
// and say which entry and default-text key a selection means.
// Created on the heap by the layout manager, run with exec(), deleted by it. GUI thread; the
// style object and the field's lists are borrowed.
class TextEditorInterface : public QDialog, public Ui::TextEditor
{
    Q_OBJECT
public:
    TextEditorInterface(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts, QList<QImage> *images,
                        QList<QList<bool>> *defaultFlags, QMap<QString, QString> defaultTexts, int fieldId,
                        QWidget *parent);
    ~TextEditorInterface() override;

    // Every edited text is stored with this in front of each paragraph; the reading starts the
    // user's text after the first one.
    static const QString marker;

    const EditorSizeTable &sizeTable() const { return sizes; }
    // The working copies, as Ok would write them.
    const QList<QList<QPair<QString, QString>>> &workingTexts() const { return texts; }
    const QList<QList<bool>> &workingFlags() const { return defaultFlags; }

    // -1 until Ok.
    int result = -1;

public slots:
    // Keeps the document as the selected entry's text (an empty document gives the entry its
    // default text back) and marks the entry as the user's.
    virtual void editText();
    // Stores the "Default settings" choice of the selected entry; turning it off keeps the
    // document as the entry's text at once.
    virtual void defSet(bool val);

protected:
    // What a selection means: the entry of the field's grid and the prefix of its default-text
    // key (the default-text keys are the prefix, then the section key).
    struct Entry
    {
        int group = 0;
        int pair = 0;
        QString prefix;
    };
    virtual Entry selectedEntry() const = 0;

    // Shows the selected entry: its own text, or its default text (whose key it then keeps).
    virtual void loadText();
    // Sets "Default settings" from the selected entry's flag.
    virtual void showDefault();
    // A list changed; a subclass refills or shows the lists that depend on it.
    virtual void listBoxChanged(int index);
    virtual void listBoxExtraChanged(int index);
    virtual void listBoxSubExtraChanged(int index);

    int fieldId() const { return field; }

    QString textAt(int group, int pair) const;
    void storeText(const QString &html, int group, int pair);
    void storeKey(const QString &key, int group, int pair);
    void clearText(int group, int pair);
    bool flagAt(int group, int pair) const;
    void storeFlag(bool flag, int group, int pair);
    // The default-text key whose part before "###" is prefix (a key without "###" is all
    // prefix); the last of several in key order; empty when there is none.
    QString findDefaultKey(const QString &prefix) const;
    void showDefaultText(const QString &text);
    void setHtmlText(const QString &html);
    QString documentHtml() const;
    QString plainText() const;

private slots:
    void onOk();
    void onCancel();
    void onTextItalic();
    void onTextBold();
    void onTextUnderline();
    void onTextColor();
    void onImage();
    void onTextFamily(const QString &family);
    void onTextSize(const QString &sizeStr);
    void onTextAlign(int align);
    void onTextBulletPoint(int num);
    void currentCharFormatChanged(const QTextCharFormat &format);
    void cursorPositionChanged();
    void onChangedListBoxIndex(int index);
    void onChangedListBoxExtraIndex(int index);
    void onChangedListBoxSubExtraIndex(int index);

private:
    enum class ChangedList { First, Extra, SubExtra };

    // The parts of construction, in their order.
    // Working copies of the layout's texts, flags and pictures, padded to the full grids.
    void takeWorkingCopies(const QList<QList<QPair<QString, QString>>> *texts, const QList<QList<bool>> *defaultFlags,
                           const QList<QImage> *images);
    // Font, size, alignment and bullet lists, and the size new text starts at.
    void setUpFormatControls();
    void setUpEntryLists();
    void setUpToolButtons();
    // The style sheets of the dialog and its controls, and the text's own font.
    void applyLook();
    // The dialog's least size, a size the screen has room for, its title and window buttons.
    void fitToScreen();
    void setupToolButton(QToolButton *button, const QString &toolTip, const QString &iconFile, int iconSide);
    // Runs the list's change and shows the new entry with no edit recorded and no dependent
    // list firing.
    void refreshSelection(ChangedList list, int index);
    void connectEditing();
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
    void reapplySize();
    bool validEntry(int group, int pair) const;

    QMap<QString, QString> defaultTexts;
    int field;
    QList<QList<QPair<QString, QString>>> texts;
    QList<QList<bool>> defaultFlags;
    QList<QImage> images;
    QList<QList<QPair<QString, QString>>> *fieldTexts;
    QList<QImage> *fieldImages;
    QList<QList<bool>> *fieldFlags;
    EditorSizeTable sizes;
    QString imagesFolder;
    CStyleManager *style;
    QColor currentColor;
    // The displayed size last chosen in the size list, at which default texts are shown.
    int chosenSize = 12;
    QMetaObject::Connection textChangedConnection;
    QMetaObject::Connection toggledConnection;
};
