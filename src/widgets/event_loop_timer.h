#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A one-shot timer for views, on the event loop. QML's Timer runs on the animation clock:
// starting one starts the window's animation driver, whose first tick draws a frame that
// shows nothing new. A toast or a notice waiting out its time should draw nothing. As with
// Timer, `running: true` in a declaration starts it once the object is complete.
class EventLoopTimer : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)

public:
    explicit EventLoopTimer(QObject *parent = nullptr);

    int interval() const { return m_timer.interval(); }
    void setInterval(int ms);
    bool isRunning() const { return m_running; }
    void setRunning(bool running);

    Q_INVOKABLE void restart();
    Q_INVOKABLE void stop() { setRunning(false); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void intervalChanged();
    void runningChanged();
    void triggered();

private:
    void _apply();

    QTimer m_timer;
    bool m_running = false;
    bool m_complete = false;
};
