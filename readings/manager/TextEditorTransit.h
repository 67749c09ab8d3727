#pragma once

#include "TextEditorInterface.h"

// The text editor of a transit field. The first list picks the field's header, a natal point
// or a natal house; for a point the second list picks its heading or one of the five aspects,
// and under the heading the third list picks the heading, adverse or harmonic text.
// Entries: (0, 0) the header; (point, 0/1/2) heading, adverse, harmonic; (point, 3-7) conjunct
// to opposite; (16-27, 0) the houses. As TextEditorInterface.
class TextEditorTransit : public TextEditorInterface
{
    Q_OBJECT
public:
    TextEditorTransit(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts, QList<QImage> *images,
                      QList<QList<bool>> *defaultFlags, QMap<QString, QString> defaultTexts, int fieldId,
                      QWidget *parent);

protected:
    Entry selectedEntry() const override;
    void listBoxChanged(int index) override;
    void listBoxExtraChanged(int index) override;
};
