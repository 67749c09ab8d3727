#pragma once

#include <QString>

class CStyleManager;
class QWidget;

// The kit's one-line prompt: the message box with a line edit under its text, preset with
// value and holding the focus. Returns 0 when Ok or Enter confirmed it, and then value holds the
// typed text; -1 otherwise (Cancel, Escape, the title-bar close), with value untouched. Modal; the box is deleted before it returns.
int askText(CStyleManager *style, const QString &title, const QString &text, QString &value, QWidget *parent);
