#pragma once

#include "QuickView.h"
#include <QSize>
#include <QTest>
#include <memory>

class QObject;
class QQuickItem;

// The main window as the program shows it, for the suites that drive its QML pages: opened at a
// given size on the test's own instance lock name, its start-up questions put away on request,
// its items found by name, and clicked as a user clicks, in the centre of an item. Lives on the
// GUI thread of the test; owns the view until close() or its own end.
class MainWindowFixture
{
public:
    // How long the window suites wait for the window to reach a state before they fail. A wait
    // ends as soon as its condition holds, so this only matters when the machine is slow: a
    // loaded two-core machine running several window suites at once takes tens of seconds for
    // what takes a fraction of one alone.
    static constexpr int patienceMs = 30000;

    // Builds, sizes and shows the window; false when it never became exposed.
    bool open(const QSize &size);
    void close();
    QuickView *view() const;
    QQuickItem *root() const;
    QObject *context(const char *name) const;
    // The item named `name` under `within` (the window's root when null); null, with a warning,
    // when there is none.
    QQuickItem *item(const char *name, QObject *within = nullptr) const;
    // The start-up questions and the request for the present place lie over the pages.
    void hideStartMessages() const;
    // A left click in the centre of a visible item; false when the item is missing or stays hidden.
    bool click(QQuickItem *target) const;
    // Waits until nothing under `within` (the whole window when null) moves, resizes, fades or
    // shows up any more: the pages' slides and openings have ended. False when it keeps changing.
    bool settled(QQuickItem *within = nullptr) const;

private:
    std::unique_ptr<QuickView> m_view;
};

// By object parent first, then by the scene: rows of lists and repeaters are no object children
// of their view, and a page's city chooser lies over the window, not over the page.
QQuickItem *namedItem(QObject *within, const char *name);
// Waits until nothing under `within` moves, resizes, fades or shows up any more; false when it
// keeps changing for MainWindowFixture::patienceMs.
bool itemsSettled(QQuickItem *within);

// Qt's QTRY_ checks give up after 5 s, which a busy machine overruns while a page is made; in the
// window suites they wait as long as the fixture does. A check that holds at once still takes no
// time.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), MainWindowFixture::patienceMs)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), MainWindowFixture::patienceMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, MainWindowFixture::patienceMs)
