#pragma once

#include "QuickView.h"
#include <QSize>
#include <memory>

class QObject;
class QQuickItem;

// The main window as the program shows it, for the suites that drive its QML pages: opened at a
// given size on the test's own instance lock name, its start-up questions put away on request,
// and clicked as a user clicks, in the centre of an item. Lives on the GUI thread of the test; owns
// the view until close() or its own end.
class MainWindowFixture
{
public:
    // Builds, sizes and shows the window; false when it never became exposed.
    bool open(const QSize &size);
    void close();
    QuickView *view() const;
    QQuickItem *root() const;
    QObject *context(const char *name) const;
    // The start-up questions and the request for the present place lie over the pages.
    void hideStartMessages() const;
    // A left click in the centre of a visible item; false when the item is missing or stays hidden.
    bool click(QQuickItem *target) const;

private:
    std::unique_ptr<QuickView> m_view;
};
