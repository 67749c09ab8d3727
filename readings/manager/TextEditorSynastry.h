#pragma once

#include "TextEditorInterface.h"

// The text editor of a synastry field. For a point field (ids 1-15) the first list picks the
// field's header or a point of the partner, the second the heading of the pair or one of the
// five aspects; for a compatibility field (ids 16-27) the first list picks the header or the
// partner's Sun sign. Entry (first index, second index) with prefix "first;second".
// As TextEditorInterface.
class TextEditorSynastry : public TextEditorInterface
{
    Q_OBJECT
public:
    TextEditorSynastry(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts, QList<QImage> *images,
                       QList<QList<bool>> *defaultFlags, QMap<QString, QString> defaultTexts, int fieldId,
                       QWidget *parent);

protected:
    Entry selectedEntry() const override;
    void listBoxChanged(int index) override;
};
