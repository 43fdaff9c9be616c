#include "render_pacer.h"

#include <algorithm>

namespace nimbrel {

RenderPacer::RenderPacer(QObject *context, std::function<void()> render)
    : QObject(context), m_render(std::move(render))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RenderPacer::run);
}

void RenderPacer::request()
{
    m_dirty = true;
    if (!m_shown || m_timer.isActive())
        return;
    // The first change after a quiet frame shows on the next turn; a burst waits for the frame.
    const qint64 since = m_lastRender.isValid() ? m_lastRender.elapsed() : frameMs;
    m_timer.start(int(std::clamp<qint64>(frameMs - since, 0, frameMs)));
}

void RenderPacer::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown) {
        m_timer.stop();
        return;
    }
    if (m_dirty)
        run();
}

void RenderPacer::run()
{
    m_timer.stop();
    if (!m_dirty || !m_shown)
        return;
    m_dirty = false;
    m_lastRender.start();
    m_render();
}

} // namespace nimbrel
