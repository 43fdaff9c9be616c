/*
 * Records radio calibration on the ground station from the record's rcChannels list.
 * _followChannels always stores the latest readings and rebuilds the grid model. While calibrating
 * it also widens the shown limits and the real pulse extremes per channel. endCalibration turns
 * these into ranges, writes the chosen limits all at once, and on success stores them in m_written
 * and builds the result dialog from them. m_closed and a QPointer keep a late save answer away
 * from a closed or destroyed page.
 */
#include "rc_calibration_controller.h"

#include "connection_state.h"
#include "log_util.h"
#include "number_text.h"
#include "parameter_write.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kUnknownValue = 0xFFFF; // MAVLink's "unused channel"

// Inclusive bounds, so 800 and 2200 count, while 0 and 65535 do not.
bool isPulse(int value)
{
    return value >= RcCalibrationController::lowestPulse && value <= RcCalibrationController::highestPulse;
}

// Example: channel 3 with "MIN" gives "RC3_MIN".
QString parameterName(int channel, const char *bound)
{
    return QStringLiteral("RC%1_%2").arg(channel).arg(QLatin1String(bound));
}

// Gives nullopt when the parameter is not in the record's cache.
std::optional<double> cachedValue(const TelemetryData &record, const QString &name)
{
    const qsizetype index = record.parameterIndex(name);
    if (index < 0)
        return std::nullopt;
    return record.parameters().at(index).value;
}

} // namespace

RcCalibrationController::RcCalibrationController(Services services, QObject *parent)
    : CalibrationController(0, services, parent),
      m_channels(new VariantListModel({"channel", "value", "text", "fraction"}, this)), m_connectionState(services.link)
{
    // Starts with no pulse seen, and fills the grid from the properties' initial values so it is
    // never empty.
    _clearSeenPulses();
    _showChannels();
}

void RcCalibrationController::onInit()
{
    CalibrationController::onInit();
    listen(&TelemetryData::rcChannelsChanged, [this] { _followChannels(record()->rcChannels()); });
    // The record only signals a change: sticks held still since before the page opened
    // would show the defaults until they moved.
    if (const TelemetryData *data = record())
        _followChannels(data->rcChannels());
}

// A recording in progress is dropped, and writes still running report to nobody.
void RcCalibrationController::onClose()
{
    // Set before the base close, so a save answering later finds the page closed.
    m_closed = true;
    CalibrationController::onClose();
}

void RcCalibrationController::_followChannels(const QList<int> &received)
{
    QList<int> values = channelValues();
    QList<int> lows = minValues();
    QList<int> highs = maxValues();
    // Readings beyond 16 are ignored; with a shorter list, the missing channels keep their last
    // values.
    const qsizetype count = std::min<qsizetype>(received.size(), channelCount);
    for (qsizetype i = 0; i < count; ++i) {
        const int value = received.at(i);
        values[i] = value;
        // The value is always shown; only the recording skips values outside the pulse range.
        if (!isCalibrating() || !isPulse(value))
            continue;
        // The limits start reversed (2000 and 1000), so a stick moved over 1100 to 1900 leaves min
        // 1100 and max 1900.
        lows[i] = std::min(lows[i], value);
        highs[i] = std::max(highs[i], value);
        // Kept apart from the shown limits: a channel held still at 1500 lowers min from 2000 and
        // raises max from 1000, so both look moved, but its seen travel of 0 stops the write.
        m_seenLow[i] = std::min(m_seenLow[i], value);
        m_seenHigh[i] = std::max(m_seenHigh[i], value);
    }
    setChannelValues(values);
    setMinValues(lows);
    setMaxValues(highs);
    _showChannels();
}

// Rows that did not change keep their tiles untouched.
void RcCalibrationController::_showChannels()
{
    QList<QVariantMap> rows;
    rows.reserve(channelCount);
    for (int i = 0; i < channelCount; ++i) {
        const int value = channelValues().at(i);
        rows << QVariantMap{{QStringLiteral("channel"), i + 1},
                            {QStringLiteral("value"), value},
                            {QStringLiteral("text"), value == kUnknownValue ? nimbrel::NumberText::noValue()
                                                                             : QString::number(value)},
                            {QStringLiteral("fraction"), channelFraction(value)}};
    }
    m_channels->setRows(rows);
}

double RcCalibrationController::channelFraction(int value)
{
    if (value == kUnknownValue)
        return 0;
    // Example: 1500 gives 0.5, 900 gives 0 and 2100 gives 1.
    return std::clamp((value - 1000) / 1000.0, 0.0, 1.0);
}

QColor RcCalibrationController::channelColor(double fraction, const QColor &primary, const QColor &idle)
{
    // rest is how far to go from primary toward idle: a fraction of 0.25 gives 0.75, so a red of
    // 200 in primary against 0 in idle becomes 50.
    const double rest = 1 - std::clamp(fraction, 0.0, 1.0);
    const auto mix = [rest](int component, int at) { return int(std::lround(component + (at - component) * rest)); };
    return QColor(mix(primary.red(), idle.red()), mix(primary.green(), idle.green()), mix(primary.blue(), idle.blue()));
}

void RcCalibrationController::startCalibration()
{
    if (refuseWhileArmed())
        return;
    // Resetting to the reversed start values lets the first pulse set both limits.
    setMinValues(QList<int>(channelCount, unmovedMin));
    setMaxValues(QList<int>(channelCount, unmovedMax));
    _clearSeenPulses();
    setCalibrating(true);
    LogUtil::d(QStringLiteral("开始遥控器校准"));
    // A stick held still from before the start sends no new list: its reading counts now.
    if (const TelemetryData *data = record())
        _followChannels(data->rcChannels());
}

void RcCalibrationController::_clearSeenPulses()
{
    // One beyond each end, so any real pulse replaces both values.
    m_seenLow.fill(highestPulse + 1);
    m_seenHigh.fill(lowestPulse - 1);
}

void RcCalibrationController::endCalibration()
{
    // Cleared first, so readings arriving during the save no longer change the limits.
    setCalibrating(false);
    LogUtil::d(QStringLiteral("结束遥控器校准"));
    // The ranges are copied into the callback, so the dialog shows what was sent even if the
    // properties change meanwhile.
    const Ranges ranges = _recordedRanges();
    _saveCalibrationParameters(ranges, [self = QPointer(this), ranges](const nimbrel::Result<void> &result) {
        if (self && !self->m_closed)
            self->_onSaved(ranges, result);
    });
}

void RcCalibrationController::_onSaved(const Ranges &ranges, const nimbrel::Result<void> &result)
{
    if (!result) {
        LogUtil::e(QStringLiteral("保存遥控器校准参数失败: ") + result.error());
        // What the aircraft did not confirm is told in words; nothing sent, in the page's own.
        const bool unconfirmed = result.code() == QLatin1StringView("not_confirmed");
        UiUtil::showErrorSnackBar(unconfirmed ? result.error() : QStringLiteral("保存校准参数失败，请重试"));
        return;
    }
    LogUtil::d(QStringLiteral("遥控器校准参数已保存"));
    // Kept only after a full success, so the dialog never shows limits that were not confirmed.
    m_written = ranges;
    showCalibrationResultDialog();
}

// A limit is written when it moved from its starting value, and only on a channel whose
// pulses spanned at least the minimum travel.
RcCalibrationController::Ranges RcCalibrationController::_recordedRanges() const
{
    Ranges ranges;
    for (int i = 0; i < channelCount; ++i) {
        Range &range = ranges[i];
        range.min = minValues().at(i);
        range.max = maxValues().at(i);
        // With nothing seen, high minus low is negative. Pulses seen from 1450 to 1540 give 90,
        // below the minimum travel of 100, so nothing on that channel is written.
        const bool moved = m_seenHigh[i] - m_seenLow[i] >= minimumTravel;
        // Strict comparisons: a limit still at its starting value is not written.
        range.writeMin = moved && range.min < unmovedMin;
        range.writeMax = moved && range.max > unmovedMax;
    }
    return ranges;
}

// Every write starts at once; `done` runs when the last has ended: a failure names each
// limit the aircraft did not confirm, with what happened to the first.
void RcCalibrationController::_saveCalibrationParameters(const Ranges &ranges, Done done)
{
    TelemetryService *service = telemetryService();
    if (!service || !_isConnected()) {
        done(nimbrel::Error{nimbrel::tr(QStringLiteral("fc.error.not_connected")), QStringLiteral("not_connected")});
        return;
    }
    QList<std::pair<QString, double>> values;
    for (int i = 0; i < channelCount; ++i) {
        if (ranges[i].writeMin)
            values.append({parameterName(i + 1, "MIN"), ranges[i].min});
        if (ranges[i].writeMax)
            values.append({parameterName(i + 1, "MAX"), ranges[i].max});
    }
    for (const auto &[name, value] : std::as_const(values))
        LogUtil::d(QStringLiteral("Writing ") + name + QLatin1Char('=') + nimbrel::NumberText::shortest(value));
    // The callback receives only the writes that were not confirmed, so an empty list means every
    // limit was taken.
    service->writeParameters(values, [done = std::move(done)](const QList<ParameterWriteResult> &unconfirmed) {
        if (unconfirmed.isEmpty())
            return done(nimbrel::success());
        QStringList names;
        for (const ParameterWriteResult &result : unconfirmed)
            names << result.name;
        // The translated template is filled with the names, and what happened to the first one
        // follows in parentheses.
        const QString message = nimbrel::fill(nimbrel::tr(QStringLiteral("rc_calibration.not_confirmed")),
                                              {{QStringLiteral("names"), names.join(QStringLiteral(", "))}})
                                + QStringLiteral(" (") + ParameterWrite::describe(unconfirmed.first())
                                + QLatin1Char(')');
        LogUtil::e(QStringLiteral("RC calibration limits not confirmed: ") + names.join(QStringLiteral(", ")));
        done(nimbrel::Error{message, QStringLiteral("not_confirmed")});
    });
}

bool RcCalibrationController::_isConnected() const
{
    // A connection state that is gone counts as not connected.
    return m_connectionState && m_connectionState->isConnected();
}

void RcCalibrationController::showCalibrationResultDialog()
{
    QVariantList cells;
    // One cell for each of the 16 channels, built from the last written copy, including channels
    // that were not written.
    for (int i = 0; i < channelCount; ++i)
        cells << _resultCell(i, m_written[i]);
    setResults(cells);
    emit resultDialogRequested();
}

// A written range that leaves out the channel's trim makes ArduPilot refuse to arm; a
// limit not written is the one the flight controller keeps.
QVariantMap RcCalibrationController::_resultCell(int index, const Range &range) const
{
    const bool calibrated = range.writeMin || range.writeMax;
    bool trimOutside = false;
    std::optional<double> trim;
    // The trim is looked up only for a channel that was written and only when a record exists;
    // otherwise trim stays empty and trimOutside false.
    if (const TelemetryData *data = record(); data && calibrated) {
        const int channel = index + 1;
        trim = cachedValue(*data, parameterName(channel, "TRIM"));
        // A limit not written is compared with the cached value. Example: min written as 1100,
        // cached MAX 1900, trim 1950 gives trimOutside true.
        const std::optional<double> low =
            range.writeMin ? std::optional<double>(range.min) : cachedValue(*data, parameterName(channel, "MIN"));
        const std::optional<double> high =
            range.writeMax ? std::optional<double>(range.max) : cachedValue(*data, parameterName(channel, "MAX"));
        trimOutside = trim && ((low && *trim < *low) || (high && *trim > *high));
    }
    return {{QStringLiteral("channel"), index + 1},
            {QStringLiteral("range"), QStringLiteral("%1-%2").arg(range.min).arg(range.max)},
            {QStringLiteral("calibrated"), calibrated},
            {QStringLiteral("trim"), trim ? QString::number(std::lround(*trim)) : QString()},
            {QStringLiteral("trimOutside"), trimOutside}};
}
