#pragma once

#include "flight_dialogs.h"
#include "flight_mode.h"
#include "sitl_flight.h"
#include "state_wait.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <optional>

namespace sitl {

// ArduPlane's mode number of a name in the station's mode table.
inline uint32_t modeNumber(const QString &name)
{
    for (uint32_t number = 0; number < 32; ++number)
        if (FlightMode::getMavlinkModeName(int(number)).compare(name, Qt::CaseInsensitive) == 0)
            return number;
    return UINT32_MAX;
}

// Prints a figure of the run (a benchmark figure in the test output, never asserted).
inline void printFigure(const char *what, double seconds)
{
    std::printf("SITL figure: %s: %.2f s\n", what, seconds);
    std::fflush(stdout);
}

} // namespace sitl

#include "registry.h"
#include "status_bar_controller.h"
#include "telemetry_data.h"

#include <QQuickWindow>
#include <QSignalSpy>

namespace sitl {

// The station's cached value of a parameter, as its pages show it; none when it has none.
inline std::optional<double> stationValue(const TelemetryData &record, const QString &name)
{
    const qsizetype index = record.parameterIndex(name);
    return index < 0 ? std::nullopt : std::optional(record.parameters().at(index).value);
}

// A page's controllers as its route's binding registers them; released with the object.
class PageOwner
{
public:
    explicit PageOwner(int owner, void (*dependencies)()) : m_owner(owner)
    {
        nimbrel::Registry::setCurrentOwner(owner);
        dependencies();
        nimbrel::Registry::setCurrentOwner(0);
    }
    ~PageOwner() { nimbrel::Registry::releaseOwner(m_owner); }
    PageOwner(const PageOwner &) = delete;
    PageOwner &operator=(const PageOwner &) = delete;

private:
    int m_owner;
};

} // namespace sitl

namespace sitl {

// The operator taps the status bar's tile `key` ("arm", "mode") and picks `choice` in the
// dialog it opens (true to arm, a mode's name). False when no dialog opened.
inline bool chooseOnTile(SitlFlight &flight, const QString &key, const QVariant &choice)
{
    auto *bar = flight.window()->findChild<StatusBarController *>();
    if (!bar)
        return false;
    QSignalSpy dialogs(FlightDialogs::instance(), &FlightDialogs::dialogRequested);
    bar->tap(key);
    if (dialogs.isEmpty())
        return false;
    FlightDialogs::instance()->choose(dialogs.last().at(0).toInt(), choice);
    return true;
}

} // namespace sitl
