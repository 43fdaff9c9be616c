#pragma once

#include "flight_record_list_model.h"
#include "flight_record_service.h"
#include "observable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The record list page: the recorder's stored flights, newest first, twenty at a time,
// following the recorder live once the first page is in (a flight that closes appears on
// top, a deleted one goes). Refreshes, further pages and deletions run through the
// recorder; a failure is printed and shown to the operator as an error toast, and the
// list keeps what it had. GUI thread only.
class FlightRecordsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the record list's binding")

    // A load is running.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isLoading, setIsLoading, true)
    // Another page may follow the ones listed.
    NIMBREL_OBSERVABLE_RO_P(OnChange, bool, hasMoreRecords, setHasMoreRecords, false)
    // The cards of `records`.
    Q_PROPERTY(FlightRecordListModel *records READ model CONSTANT)

public:
    // Works on the registered FlightRecordService.
    explicit FlightRecordsController(FlightRecordService *recorder, QObject *parent = nullptr);

    // Registry step: the first page.
    void onInit();

    // Empty until the first page is in; from then on the recorder's own list.
    const FlightRecordSummaryList &records() const;
    FlightRecordListModel *model() const { return m_model; }

    // Each answers whether it succeeded.
    Q_INVOKABLE bool refreshRecords();
    Q_INVOKABLE bool loadMoreRecords();
    // The flight being recorded is refused.
    Q_INVOKABLE bool deleteRecord(const QString &id);
    // Opens the flight's playback.
    Q_INVOKABLE void openRecord(const QString &id);

private:
    bool _loadInitialRecords();
    // Runs one load of the recorder with isLoading set around it.
    bool _load(nimbrel::Result<void> (FlightRecordService::*load)());
    void _followRecorder();
    void _showRecords();
    QString _recordingId() const;
    void _reportFailure(const char *description, const char *toastKey, const QString &error) const;

    QPointer<FlightRecordService> m_recorder;
    FlightRecordListModel *m_model;
    QString m_recordingId; // the flight being written when the cards were last shown
    bool m_following = false;
};
