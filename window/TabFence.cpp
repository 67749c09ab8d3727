#include "TabFence.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QtQml>

namespace {

// The fences whose areas are shown, in the order they came up.
QList<TabFence *> &shownFences()
{
    static QList<TabFence *> fences;
    return fences;
}

bool isInside(const QQuickItem *item, const QQuickItem *area)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (at == area)
            return true;
    return false;
}

} // namespace

TabFence::TabFence(QObject *parent) : QObject(parent) {}

TabFence::~TabFence() { watch(nullptr); }

QQuickItem *TabFence::area() const { return m_area; }

void TabFence::setArea(QQuickItem *area)
{
    if (area == m_area)
        return;
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (m_area) {
        // An item's visibleChanged follows its parents' visibility too.
        connect(m_area, &QQuickItem::visibleChanged, this, &TabFence::followArea);
        connect(m_area, &QQuickItem::windowChanged, this, &TabFence::followArea);
    }
    followArea();
    emit areaChanged();
}

void TabFence::componentComplete()
{
    complete = true;
    followArea();
}

void TabFence::followArea()
{
    if (!complete)
        return;
    const bool shown = m_area && m_area->window() && m_area->isVisible();
    if (shown && watched == m_area->window())
        return;
    watch(nullptr);
    if (shown)
        watch(m_area->window());
}

void TabFence::watch(QQuickWindow *window)
{
    if (watched)
        watched->removeEventFilter(this);
    shownFences().removeAll(this);
    watched = window;
    if (watched) {
        watched->installEventFilter(this);
        shownFences().append(this);
    }
}

bool TabFence::isTopmost() const
{
    const QList<TabFence *> &fences = shownFences();
    for (auto it = fences.rbegin(); it != fences.rend(); ++it)
        if ((*it)->watched == watched)
            return *it == this;
    return false;
}

bool TabFence::eventFilter(QObject *target, QEvent *event)
{
    if (target != watched || event->type() != QEvent::KeyPress || !m_area || !isTopmost())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
        return moveFocus(false);
    if (key->key() == Qt::Key_Tab)
        return moveFocus(true);
    return false;
}

// Leaves the key to the window when the focused control would go to another control of the area
// by itself; otherwise takes the key and moves the focus round inside the area.
bool TabFence::moveFocus(bool forward)
{
    QQuickItem *focused = watched->activeFocusItem();
    if (focused && focused->activeFocusOnTab() && isInside(focused, m_area)) {
        QQuickItem *next = focused->nextItemInFocusChain(forward);
        if (next && next != focused && isInside(next, m_area))
            return false;
    }
    QQuickItem *target = nextInside(m_area, focused ? focused : m_area.data(), forward);
    if (target)
        target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QQuickItem *TabFence::nextInside(QQuickItem *area, QQuickItem *from, bool forward)
{
    // The chain goes round the whole window; seeing an item twice means the area has no control.
    QSet<QQuickItem *> seen;
    for (QQuickItem *at = from->nextItemInFocusChain(forward); at && !seen.contains(at);
         at = at->nextItemInFocusChain(forward)) {
        if (isInside(at, area) && at->activeFocusOnTab() && at->isVisible() && at->isEnabled())
            return at;
        seen.insert(at);
    }
    return nullptr;
}

void TabFence::registerQmlType()
{
    qmlRegisterType<TabFence>("TabFence", 1, 0, "TabFence");
}
