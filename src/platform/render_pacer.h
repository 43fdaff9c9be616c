#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace nimbrel {

// Turns many changes into few renderings: request() marks the view dirty, and `render`
// runs on a later turn of the event loop, at most once per frame however fast the changes
// come. While hidden (a closed dialog) nothing is rendered; showing renders at once what
// changed meanwhile. A child of `context`. GUI thread only.
class RenderPacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int frameMs = 16;

    RenderPacer(QObject *context, std::function<void()> render);

    void request();
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // A change waits to be rendered.
    bool isPending() const { return m_dirty && m_shown; }

private:
    void run();

    std::function<void()> m_render;
    QTimer m_timer;
    QElapsedTimer m_lastRender;
    bool m_dirty = false;
    bool m_shown = true;
};

} // namespace nimbrel
