#pragma once

#include <QGeoPositionInfoSource>
#include <QPointer>

// A location source that says only what a test tells it: positions and errors, when asked.
// The last one made is reachable through latest(), as the station makes its own.
//
//     LocationUtil::setSourceFactory(ScriptedPositionSource::factory());
//     ... the map becomes ready ...
//     ScriptedPositionSource::latest()->deliver({39.91, 116.40});
class ScriptedPositionSource : public QGeoPositionInfoSource
{
    Q_OBJECT

public:
    explicit ScriptedPositionSource(QObject *parent = nullptr);

    static ScriptedPositionSource *latest();
    // Makes a new source each time; `startError` is reported as soon as updates start.
    static std::function<QGeoPositionInfoSource *(QObject *)> factory(Error startError = NoError);

    bool isStarted() const { return m_started; }
    void deliver(const QGeoCoordinate &coordinate);
    void fail(Error error);

    void setUpdateInterval(int msec) override { QGeoPositionInfoSource::setUpdateInterval(msec); }
    QGeoPositionInfo lastKnownPosition(bool = false) const override { return m_last; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }

public slots:
    void startUpdates() override;
    void stopUpdates() override { m_started = false; }
    void requestUpdate(int = 0) override {}

private:
    QGeoPositionInfo m_last;
    Error m_error = NoError;
    Error m_startError = NoError;
    bool m_started = false;
};
