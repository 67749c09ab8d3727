#pragma once

#include <QString>

class CStyleManager;
class QWidget;

// The kit's ready-made boxes, modal and deleted before they return. Enter presses the focused
// button or else the first one (Yes, Save, Ok); Escape answers as the title-bar close does.
// A Yes/No question: 0 for Yes, -1 for No or a box closed by its title bar or Escape.
int askQuestion(CStyleManager *style, const QString &title, const QString &text, QWidget *parent);
// The question before a changed document is closed, with the buttons Save, Discard and Cancel:
// 0 for Save, 1 for Discard, -1 for Cancel or a box closed by its title bar.
int askSaveChanges(CStyleManager *style, const QString &title, const QString &text, QWidget *parent);
// A message with one Ok button: 0 for Ok, -1 for a box closed by its title bar.
int showMessage(CStyleManager *style, const QString &title, const QString &text, QWidget *parent);
