/*
 * Drives the record list page from the recorder service. onInit loads the first page and only then
 * starts following the recorder; from then on, each list change and each change of the flight
 * being written pushes the recorder's list into the model. Refreshes and further pages share
 * _load, which raises isLoading, runs one recorder method and shows the result. Every action
 * reports its success; a failure is printed and shown as a translated toast carrying the error.
 * Without a recorder, every action fails with the same error.
 */
#include "flight_records_controller.h"

#include "console.h"
#include "router.h"
#include "translator.h"
#include "ui_util.h"

using nimbrel::Result;

namespace {

// A lasting empty list, so records() can return a reference in every case.
const FlightRecordSummaryList kNoRecords;

Result<void> noRecorder()
{
    return nimbrel::Error{QStringLiteral("the flight recorder is not running")};
}

} // namespace

FlightRecordsController::FlightRecordsController(FlightRecordService *recorder, QObject *parent)
    : QObject(parent),
      m_recorder(recorder),
      m_model(new FlightRecordListModel(this))
{
}

void FlightRecordsController::onInit()
{
    nimbrel::print(QStringLiteral("FlightRecordsController onInit"));
    (void)_loadInitialRecords();
}

const FlightRecordSummaryList &FlightRecordsController::records() const
{
    // The list stays empty before following starts and also when the QPointer has lost the
    // recorder.
    return m_following && m_recorder ? m_recorder->records() : kNoRecords;
}

bool FlightRecordsController::_loadInitialRecords()
{
    setIsLoading(true);
    const Result<void> loaded = m_recorder ? m_recorder->loadFlightRecordsPage(0) : noRecorder();
    if (m_recorder)
        nimbrel::print(QStringLiteral("Records loaded: %1").arg(m_recorder->records().size()));
    // Following starts even when the first load failed, so later recorder changes still reach the
    // cards.
    _followRecorder();
    setIsLoading(false);
    if (!loaded)
        _reportFailure("加载飞行记录失败: ", "flight.records.error.load_failed", loaded.error());
    return bool(loaded);
}

bool FlightRecordsController::refreshRecords()
{
    return _load(&FlightRecordService::reloadRecords);
}

bool FlightRecordsController::loadMoreRecords()
{
    return _load(&FlightRecordService::loadNextPage);
}

bool FlightRecordsController::_load(Result<void> (FlightRecordService::*load)())
{
    setIsLoading(true);
    const Result<void> loaded = m_recorder ? (m_recorder->*load)() : noRecorder();
    // The cards are shown even after a failed load; they hold whatever the recorder's list is now.
    _showRecords();
    setIsLoading(false);
    if (!loaded)
        _reportFailure("加载飞行记录失败: ", "flight.records.error.load_failed", loaded.error());
    return bool(loaded);
}

bool FlightRecordsController::deleteRecord(const QString &id)
{
    // Nothing is shown here. The card goes only through the recorder's signals, once following has
    // started.
    const Result<void> deleted = m_recorder ? m_recorder->deleteFlightRecord(id) : noRecorder();
    if (!deleted)
        _reportFailure("删除飞行记录失败: ", "flight.records.error.delete_failed", deleted.error());
    return bool(deleted);
}

void FlightRecordsController::openRecord(const QString &id)
{
    nimbrel::Router::instance()->push(QStringLiteral("/flight_playback"), id);
}

// From the first page on, every change of the recorder's list and of the flight it is
// writing reaches the cards.
void FlightRecordsController::_followRecorder()
{
    // Set before the first _showRecords below, so records() already answers with the recorder's
    // list.
    m_following = true;
    if (m_recorder) {
        connect(m_recorder, &FlightRecordService::recordsChanged, this, &FlightRecordsController::_showRecords);
        // Told at every sample: only a new flight (or none) changes a card.
        connect(m_recorder, &FlightRecordService::currentFlightChanged, this, [this] {
            // Compares against the id shown last, so the frequent sample signals cause no needless
            // model pass.
            if (_recordingId() != m_recordingId)
                _showRecords();
        });
    }
    _showRecords();
}

void FlightRecordsController::_showRecords()
{
    if (!m_recorder)
        return;
    // Stored for the comparison in the currentFlightChanged handler.
    m_recordingId = _recordingId();
    m_model->setRecords(m_recorder->records(), m_recordingId);
    setHasMoreRecords(m_recorder->hasMore());
}

QString FlightRecordsController::_recordingId() const
{
    // Called only after m_recorder has been checked.
    const auto &flight = m_recorder->currentFlight();
    return flight ? flight->id : QString();
}

void FlightRecordsController::_reportFailure(const char *description, const char *toastKey,
                                             const QString &error) const
{
    // The log line joins the fixed description with the error. The toast fills the translated
    // text's "error" placeholder with that error.
    nimbrel::print(QString::fromUtf8(description) + error);
    UiUtil::showErrorSnackBar(
        nimbrel::fill(nimbrel::tr(toastKey), {{QStringLiteral("error"), error}}));
}
