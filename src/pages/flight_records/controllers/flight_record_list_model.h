#pragma once

#include "flight_record_summary.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The record list's cards: one row per stored flight, in the order of the list it follows,
// with the texts a card shows. A new list is told to the views as the rows it removes,
// inserts and changes (a card on top, a page below, a deleted card, an updated one), so
// the other cards keep their delegates and the list its scroll position. The duration
// texts follow the interface language.
class FlightRecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the record list's controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        RecordIdRole = Qt::UserRole,
        StartTimeRole,   // "yyyy-MM-dd HH:mm:ss"
        DurationRole,
        MaxAltitudeRole,
        MaxSpeedRole,
        DistanceRole,
        RecordingRole, // the flight is still being written: it cannot be deleted
    };

    explicit FlightRecordListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The rows become `records`; `recordingId` names the flight being written (none: empty).
    void setRecords(const QList<FlightRecordSummary> &records, const QString &recordingId);

signals:
    void countChanged();

private:
    void _removeMissing(const QList<FlightRecordSummary> &records);
    void _insertAndUpdate(const QList<FlightRecordSummary> &records, const QString &recordingId);

    QList<FlightRecordSummary> m_rows;
    QString m_recordingId;
};
