#pragma once

#include "calibration_controller.h"
#include "variant_list_model.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

class ConnectionState;

// The radio calibration, done on the ground station alone: while recording it widens each
// channel's lowest and highest reading, and the end step writes them as RCn_MIN and
// RCn_MAX. Only pulse widths are recorded, and only channels that really moved are
// written, so that no unused or unmoved channel is clamped dead. The result dialog shows
// the copy the end step wrote. Registered by RcCalibrationBinding.
class RcCalibrationController : public CalibrationController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the radio page's binding registers it")
    // One row per channel for the grid: "channel", "value", "text", "fraction".
    Q_PROPERTY(VariantListModel *channels READ channels CONSTANT)

    // The last value received per channel 1..16, microseconds.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QList<int>, channelValues, setChannelValues, channelCount, 1000)
    // The lowest and highest reading per channel since the start.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QList<int>, minValues, setMinValues, channelCount, unmovedMin)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QList<int>, maxValues, setMaxValues, channelCount, unmovedMax)
    // The cells of the result dialog, one map per channel: "channel", "range",
    // "calibrated", "trim" and "trimOutside".
    NIMBREL_OBSERVABLE_RO_P(Always, QVariantList, results, setResults)

public:
    static constexpr int channelCount = 16;
    static constexpr int unmovedMin = 2000;
    static constexpr int unmovedMax = 1000;
    // The documented range of RCn_MIN and RCn_MAX: anything else is no pulse width (0 for
    // a channel the receiver lacks, UINT16_MAX for an unused field).
    static constexpr int lowestPulse = 800;
    static constexpr int highestPulse = 2200;
    // A channel that moved less is not written: equal limits would make it dead.
    static constexpr int minimumTravel = 100;

    explicit RcCalibrationController(Services services, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    VariantListModel *channels() const { return m_channels; }

    Q_INVOKABLE void startCalibration();
    // Returns at once; the writes go on and end in the result dialog or the error toast.
    Q_INVOKABLE void endCalibration();
    void showCalibrationResultDialog();

    // A tile's share of the bar: 1000 us and below empty, 2000 us and above full; an
    // unknown value (UINT16_MAX) empty.
    static double channelFraction(int value);
    // `idle` at 0 running to `primary` at 1, opaque.
    Q_INVOKABLE static QColor channelColor(double fraction, const QColor &primary, const QColor &idle);

signals:
    void resultDialogRequested();

private:
    // What one channel's recording gives: the limits to write, if any.
    struct Range
    {
        int min = unmovedMin;
        int max = unmovedMax;
        bool writeMin = false;
        bool writeMax = false;
    };
    using Ranges = std::array<Range, channelCount>;
    using Done = std::function<void(const nimbrel::Result<void> &)>;

    void _followChannels(const QList<int> &received);
    void _clearSeenPulses();
    void _showChannels();
    Ranges _recordedRanges() const;
    void _saveCalibrationParameters(const Ranges &ranges, Done done);
    void _onSaved(const Ranges &ranges, const nimbrel::Result<void> &result);
    QVariantMap _resultCell(int index, const Range &range) const;
    bool _isConnected() const;

    VariantListModel *const m_channels;
    QPointer<ConnectionState> m_connectionState;
    // The real lowest and highest pulse per channel this recording; low above high: none.
    std::array<int, channelCount> m_seenLow{};
    std::array<int, channelCount> m_seenHigh{};
    Ranges m_written{};
    bool m_closed = false;
};
