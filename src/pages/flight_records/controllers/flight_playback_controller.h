#pragma once

#include "flight_record.h"
#include "map_camera_controller.h"
#include "observable.h"
#include "playback_timeline.h"
#include "track_model.h"
#include "variant_list_model.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AnimationClock;
class FlightRecordService;

// The playback page of one recorded flight. The record is read off the GUI thread; the
// page then shows its track, the aircraft at the current sample, and a side panel with
// the flight's statistics and the sample's values. Playing moves a playback time on a
// frame clock by the elapsed time times the speed and shows the last sample at or before
// it; it stops at the last sample, and playing from there starts again at the first. The
// slider seeks to the sample of the time chosen. A record that is missing closes the page;
// an argument that is not a record id says so first. GUI thread only.
class FlightPlaybackController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the playback page's binding")

    Q_PROPERTY(MapCameraController *mapController READ mapController CONSTANT)
    // The positions of the samples, in order.
    Q_PROPERTY(TrackModel *trackPoints READ trackPoints CONSTANT)
    // The side panel's sections in order, as maps of "title" and "items": a model of
    // "key", "label", "value", "icon" and "color" (invalid: the normal text colour).
    Q_PROPERTY(VariantListModel *dataSections READ dataSections CONSTANT)
    Q_PROPERTY(QVariantList playbackSpeeds READ _playbackSpeeds CONSTANT)
    Q_PROPERTY(double initialZoom MEMBER initialZoom CONSTANT)

    // A record is loaded (with or without samples).
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, hasRecord, setHasRecord, false)
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, isPlaying, setIsPlaying, false)
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, playbackSpeed, _setPlaybackSpeed, 1.0)
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, isFollowingAircraft, setIsFollowingAircraft, false)
    // The current sample's values.
    NIMBREL_OBSERVABLE_RO_P(OnChange, QGeoCoordinate, currentPosition, setCurrentPosition, 0.0, 0.0)
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, heading, setHeading, 0.0)                   // degrees
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, altitude, setAltitude, 0.0)                 // m above sea level
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, relativeAltitude, setRelativeAltitude, 0.0) // m above home
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, groundSpeed, setGroundSpeed, 0.0)           // km/h
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, airSpeed, setAirSpeed, 0.0)                 // km/h
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, verticalSpeed, setVerticalSpeed, 0.0)       // m/s
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, pitch, setPitch, 0.0)                       // degrees
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, roll, setRoll, 0.0)                         // degrees
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, batteryVoltage, setBatteryVoltage, 0.0)     // V
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, batteryCurrent, setBatteryCurrent, 0.0)     // A
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, batteryRemaining, setBatteryRemaining, 0.0) // percent
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, rssi, setRssi, 0.0)                         // percent
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, linkQuality, setLinkQuality, 0.0)           // percent
    // kNoSatelliteCount for a stored count no receiver reports.
    NIMBREL_OBSERVABLE_RO_P(OnChange, int, satelliteCount, setSatelliteCount, 0)
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, distanceFromHome, setDistanceFromHome, 0.0) // m
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, armed, setArmed, false)
    // False for a sample taken before the aircraft told its arm state.
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, armStateKnown, setArmStateKnown, false)
    // The first sample's position: the home marker, and where the map opens (invalid: none).
    NIMBREL_OBSERVABLE_RO_P(OnChange, QGeoCoordinate, homePosition, setHomePosition, 0.0, 0.0)
    NIMBREL_OBSERVABLE_RO_P(OnChange, QGeoCoordinate, mapCenter, setMapCenter)
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, isMapReady, setIsMapReady, false)
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, isLoading, setIsLoading, true)
    // The side panel's left edge, 0 (docked left) to the page width - 300 (docked right).
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, panelPosition, setPanelPosition, 0.0)
    // The drag handle is on the panel's left, facing the page's middle.
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, handleOnLeft, setHandleOnLeft, false)
    // The current sample, -1 without one; its time over the record's duration (0 to 1).
    NIMBREL_OBSERVABLE_RO_P(OnChange, int, currentIndex, setCurrentIndex, -1)
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, progress, setProgress, 0.0)
    // formatCurrentTime(), and the record's duration in the same form.
    NIMBREL_OBSERVABLE_RO_P(OnChange, QString, currentTimeText, setCurrentTimeText, QStringLiteral("0:00"))
    NIMBREL_OBSERVABLE_RO_P(OnChange, QString, totalTimeText, setTotalTimeText, QStringLiteral("0:00"))

public:
    static constexpr int kNoSatelliteCount = -1;
    static constexpr double dockReach = 160;  // px from a dock within which a drag docks
    static constexpr double flingSpeed = 200; // px/s above which a release docks towards the motion
    static constexpr double initialZoom = 15;
    static constexpr double readyZoom = 16;
    static constexpr double speeds[] = {0.5, 1.0, 2.0, 4.0, 8.0};

    // The colours of a value: primary (good), the middle one, error (bad), none (not recorded).
    enum class Tone { primary, middle, error, none };
    static Tone batteryTone(double percent);
    static Tone satelliteTone(int satellites);
    static Tone linkTone(double percent);
    static QColor colorOf(Tone tone);

    // `argument` is the route's: the record id as text.
    // `recorder` may be null: the page then shows no record.
    FlightPlaybackController(QVariant argument, FlightRecordService *recorder, QObject *parent = nullptr);
    ~FlightPlaybackController() override;

    // Registry step: the panel docked left, then the record read.
    void onInit();
    // The frame clock that playing follows (tests put a manual one in).
    void setClock(AnimationClock *clock);

    MapCameraController *mapController() const { return m_mapController; }
    TrackModel *trackPoints() const { return m_trackPoints; }
    VariantListModel *dataSections() const { return m_sections; }
    const std::optional<FlightRecord> &flightRecord() const { return m_record; }
    const PlaybackTimeline &timeline() const { return m_timeline; }

    // Starts or pauses; nothing without samples.
    Q_INVOKABLE void togglePlayback();
    // One of the offered speeds; playing pauses, and resumes at the new speed.
    Q_INVOKABLE void setPlaybackSpeed(double speed);
    // The current sample's time since the first one: "m:ss", "h:mm:ss" from an hour on;
    // "0:00" without a record.
    QString formatCurrentTime() const;
    Q_INVOKABLE void toggleFollowAircraft();
    Q_INVOKABLE void onMapReady();
    // Moves to the sample of `fraction` (0 to 1) of the record's duration.
    Q_INVOKABLE void seekTo(double fraction);
    // A drag step of `dx` px: ignored past either dock; within reach of a dock the panel
    // shows docked while the drag goes on from where it is.
    Q_INVOKABLE void updatePanelPosition(double dx);
    // The end of a drag at `velocity` px/s: the panel docks.
    Q_INVOKABLE void snapPanel(double velocity);
    // The page's width and the panel's with its handle, both the view's layout; a docked
    // panel stays docked, another one stays within its range.
    Q_INVOKABLE void setViewWidth(double width, double panelSpan);
    double panelRightDock() const;

    Q_INVOKABLE static QString speedLabel(double speed);
    static QString formatTime(qint64 ms);

private:
    // A record with what it shows in: its time axis and its track.
    struct Playback
    {
        FlightRecord record;
        PlaybackTimeline timeline;
        QList<QGeoCoordinate> positions;
        double trackMetres = 0;

        static Playback of(FlightRecord record);
    };

    void _load();
    void _loaded(std::optional<FlightRecord> record);
    void _show(Playback playback);
    void _failLoad();
    void _close();
    void _onFrame();
    void _stop();
    void _showSample(int index);
    void _scheduleRender();
    void _renderData();
    void _place(double position);
    void _dockAt(double position);
    QVariantList _playbackSpeeds() const;

    const QVariant m_argument;
    QPointer<FlightRecordService> m_recorder;
    const int m_pageId;
    MapCameraController *const m_mapController;
    TrackModel *const m_trackPoints;
    VariantListModel *const m_sections;
    QList<VariantListModel *> m_sectionItems;
    AnimationClock *m_ownClock = nullptr;
    QPointer<AnimationClock> m_clock;
    std::optional<FlightRecord> m_record;
    PlaybackTimeline m_timeline;
    double m_playbackMs = 0;
    qint64 m_lastFrameMs = 0;
    double m_viewWidth = 0;
    double m_panelSpan = 0;
    double m_dragPosition = 0; // the panel's edge as dragged, before docking
    bool m_renderPending = false;
};
