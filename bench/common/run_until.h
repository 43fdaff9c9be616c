#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace nimbrel::bench {

// Runs the event loop as the program does until `done` holds or `timeoutMs` passes, and
// says whether it holds. `done` is looked at each time the loop is about to wait.
// QTest::qWaitFor sleeps up to 10 ms between its looks: a timed span of round trips would
// wait that out at each one.
inline bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] {
                         if (done())
                             loop.quit();
                     });
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

} // namespace nimbrel::bench
