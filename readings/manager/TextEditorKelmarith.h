#pragma once

#include "TextEditorInterface.h"

// The text editor of a natal field: one list of the field's heading and its twelve entries,
// the signs for a "... in zodiac" field (ids 1-15), the houses for a "... in house" field
// (ids 16-30). Entry (n, 0) with default-text prefix "n;0". As TextEditorInterface.
class TextEditorKelmarith : public TextEditorInterface
{
    Q_OBJECT
public:
    TextEditorKelmarith(CStyleManager *style, QList<QList<QPair<QString, QString>>> *texts, QList<QImage> *images,
                        QList<QList<bool>> *defaultFlags, QMap<QString, QString> defaultTexts, int fieldId,
                        QWidget *parent);

protected:
    Entry selectedEntry() const override;
};
