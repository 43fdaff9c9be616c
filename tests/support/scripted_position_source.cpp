/*
 * A position source driven only by deliver() and fail(); factory() gives the station a maker of
 * these, and latest() reaches the last one made.
 */
#include "scripted_position_source.h"

#include <QDateTime>

namespace {
QPointer<ScriptedPositionSource> &latestSource()
{
    // A QPointer, so latest() gives null once that source is destroyed.
    static QPointer<ScriptedPositionSource> source;
    return source;
}
} // namespace

ScriptedPositionSource::ScriptedPositionSource(QObject *parent)
    : QGeoPositionInfoSource(parent)
{
    latestSource() = this;
}

ScriptedPositionSource *ScriptedPositionSource::latest()
{
    return latestSource();
}

std::function<QGeoPositionInfoSource *(QObject *)> ScriptedPositionSource::factory(Error startError)
{
    return [startError](QObject *parent) {
        auto *source = new ScriptedPositionSource(parent);
        source->m_startError = startError;
        return source;
    };
}

void ScriptedPositionSource::startUpdates()
{
    m_started = true;
    // The start error is emitted from inside startUpdates(), after the source already counts as
    // started.
    if (m_startError != NoError)
        fail(m_startError);
}

void ScriptedPositionSource::deliver(const QGeoCoordinate &coordinate)
{
    // Kept as the last known position even while stopped, but emitted only when started.
    m_last = QGeoPositionInfo(coordinate, QDateTime::currentDateTimeUtc());
    if (m_started)
        emit positionUpdated(m_last);
}

void ScriptedPositionSource::fail(Error error)
{
    m_error = error;
    emit errorOccurred(error);
}
