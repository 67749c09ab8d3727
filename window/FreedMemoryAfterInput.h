#pragma once

#include <QObject>
#include <QTimer>

class QWindow;

// What the program freed while the user worked (a page's or a box's objects, images, results)
// goes back to the system a moment after the user's last click or key: the C library keeps freed
// heap pages for later use, and without this the process would go on holding what it needed at
// its busiest, not what it needs now. Watches every window of the application (the main window
// and the dialogs over it) through an application-wide event filter.
// GUI thread; owned by whoever made it (program's main), for the application's lifetime.
class FreedMemoryAfterInput : public QObject
{
public:
    explicit FreedMemoryAfterInput(QObject *parent = nullptr);
    ~FreedMemoryAfterInput() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer pause;
};
