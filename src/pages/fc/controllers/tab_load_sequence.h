#pragma once

#include "clock.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>

class TelemetryService;

// The reads a settings tab sends for the parameters the cache lacks: one name after the
// other, each until the aircraft's answer or its time-out, then a gap. The answers reach the
// tab through its cache listener; the tab is loading until the last read has ended, so a
// name reads as not reported only once the aircraft did not answer. The sequence belongs
// to the telemetry service, not to the tab: it sends every read even when the tab has
// closed meanwhile, and tells a tab only while it still lives.
class TabLoadSequence : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QStringList names;
        QString failurePrefix; // printed before the name of a read the aircraft did not answer
        std::chrono::milliseconds gap{50};
        nimbrel::Clock *clock = &nimbrel::Clock::system();
    };

    // Starts the reads; `loading` runs with true now and with false at the end, while
    // `tab` lives.
    static void start(TelemetryService *service, Options options, QObject *tab, std::function<void(bool)> loading);

private:
    TabLoadSequence(TelemetryService *service, Options options, QObject *tab, std::function<void(bool)> loading);
    void _readNext();
    void _finish();

    QPointer<TelemetryService> m_service;
    const Options m_options;
    QPointer<QObject> m_tab;
    std::function<void(bool)> m_loading;
    qsizetype m_next = 0;
};
