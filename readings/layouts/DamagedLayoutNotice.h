#pragma once

#include <QStringList>

class CStyleManager;
class QWidget;

// Tells the user in a message box about damaged reading-layout files: which file could not be
// used and where it was kept. Each message is shown once while the program runs: a file that
// could not be moved aside is found again at every read of the folder with the same message,
// while a file damaged anew after an earlier one was set aside is kept under a new name and so
// told about anew. Process-wide record of the messages shown; GUI thread.
namespace DamagedLayoutNotice {
// Shows one box with the messages not shown before; nothing when there are none. Modal;
// returns once the box is closed.
void tell(CStyleManager *style, const QStringList &damagedMessages, QWidget *parent);
}
