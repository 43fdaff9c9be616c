/*
 * Emits left when the pointer leaves the target's window, or moves in it outside the target. It
 * does this by filtering the window's events while active; setTarget and setActive both re-pick
 * the watched window.
 */
#include "pointer_leave_watch.h"

#include <QMouseEvent>
#include <QQuickWindow>

PointerLeaveWatch::PointerLeaveWatch(QObject *parent) : QObject(parent) {}

void PointerLeaveWatch::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    disconnect(m_windowChange);
    m_target = target;
    // This keeps the filter on the right window when the target is moved to another one.
    if (m_target)
        m_windowChange = connect(m_target, &QQuickItem::windowChanged, this, &PointerLeaveWatch::watchWindow);
    watchWindow();
    emit targetChanged();
}

void PointerLeaveWatch::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    watchWindow();
    emit activeChanged();
}

void PointerLeaveWatch::watchWindow()
{
    // The window is null when inactive or without a target, so the old filter is removed and none
    // is installed.
    QQuickWindow *window = m_active && m_target ? m_target->window() : nullptr;
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool PointerLeaveWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !m_target)
        return false;
    if (event->type() == QEvent::Leave) {
        emit left();
    } else if (event->type() == QEvent::MouseMove) {
        const QPointF at = m_target->mapFromScene(static_cast<QMouseEvent *>(event)->scenePosition());
        if (!m_target->contains(at))
            emit left();
    }
    // Events are only observed, never consumed, so the window still handles them.
    return false;
}
