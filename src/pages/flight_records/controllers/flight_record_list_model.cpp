/*
 * Keeps the record list's rows as a copy of the last list given to setRecords, and turns each
 * row's fields into card texts only when data() asks for them. setRecords compares the old and new
 * lists. When the flights they share keep the same relative order, _removeMissing first drops
 * vanished rows, then _insertAndUpdate inserts new ones and reports changed ones; otherwise the
 * whole model resets. A locale change re-announces every row's duration text.
 */
#include "flight_record_list_model.h"

#include "date_format_util.h"
#include "flight_record_format.h"
#include "translator.h"

#include <QSet>
#include <utility>

namespace {

// Collects the ids into a set, so the membership tests below don't scan the list each time.
QSet<QString> idsOf(const QList<FlightRecordSummary> &records)
{
    QSet<QString> ids;
    ids.reserve(records.size());
    for (const FlightRecordSummary &record : records)
        ids.insert(record.id);
    return ids;
}

// The ids of `records` that `other` holds too, in the order of `records`.
QStringList sharedIds(const QList<FlightRecordSummary> &records, const QSet<QString> &other)
{
    QStringList ids;
    for (const FlightRecordSummary &record : records)
        if (other.contains(record.id))
            ids << record.id;
    return ids;
}

} // namespace

FlightRecordListModel::FlightRecordListModel(QObject *parent) : QAbstractListModel(parent)
{
    // Only the duration role is reported as changed. The empty check keeps index(count() - 1) from
    // asking for row -1.
    connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, this, [this] {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(count() - 1), {DurationRole});
    });
}

int FlightRecordListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no child rows.
    return parent.isValid() ? 0 : count();
}

QVariant FlightRecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const FlightRecordSummary &record = m_rows.at(index.row());
    switch (role) {
    case RecordIdRole:
        return record.id;
    case StartTimeRole:
        return DateFormatUtil::formatDateTime(record.startTime);
    case DurationRole:
        return FlightRecordFormat::duration(record.durationSeconds);
    case MaxAltitudeRole:
        return FlightRecordFormat::altitude(record.maxAltitude);
    case MaxSpeedRole:
        return FlightRecordFormat::speed(record.maxSpeed);
    case DistanceRole:
        return FlightRecordFormat::distance(record.totalDistance);
    case RecordingRole:
        // An empty recording id means no flight is being written, so it must not match a record
        // whose own id is empty.
        return !m_recordingId.isEmpty() && record.id == m_recordingId;
    default:
        return {};
    }
}

QHash<int, QByteArray> FlightRecordListModel::roleNames() const
{
    return {
        {RecordIdRole, "recordId"},       {StartTimeRole, "startTime"}, {DurationRole, "duration"},
        {MaxAltitudeRole, "maxAltitude"}, {MaxSpeedRole, "maxSpeed"},   {DistanceRole, "distance"},
        {RecordingRole, "recording"},
    };
}

void FlightRecordListModel::setRecords(const QList<FlightRecordSummary> &records, const QString &recordingId)
{
    const int before = count();
    // The flights both lists hold keep their order (newest first) in every change the
    // recorder makes; anything else starts the views afresh.
    if (sharedIds(m_rows, idsOf(records)) != sharedIds(records, idsOf(m_rows))) {
        beginResetModel();
        m_rows = records;
        m_recordingId = recordingId;
        endResetModel();
    } else {
        // Removal must come first. Afterwards the remaining rows are a subsequence of `records` in
        // its order, and the insert pass relies on that to use one index for both lists.
        _removeMissing(records);
        _insertAndUpdate(records, recordingId);
    }
    // countChanged is emitted once, after all removals and inserts, and only if the size differs
    // in the end.
    if (count() != before)
        emit countChanged();
}

// Removes the rows whose flight `records` lacks, a run of neighbours at a time.
void FlightRecordListModel::_removeMissing(const QList<FlightRecordSummary> &records)
{
    const QSet<QString> kept = idsOf(records);
    // The walk goes backwards, so removing a run never shifts the indexes of rows not yet visited.
    for (int last = count() - 1; last >= 0; --last) {
        if (kept.contains(m_rows.at(last).id))
            continue;
        int first = last;
        // Extends the run over missing neighbours above it. For example, rows [A,B,C,D] with only
        // A and D kept: at C the run grows to B, and rows 1 to 2 go in one removal.
        while (first > 0 && !kept.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        // Continues just above the run; that row is kept or the loop ends.
        last = first;
    }
}

// With every remaining row in `records` and in its order: inserts the new flights where
// they stand, a run of neighbours at a time, and tells of the rows whose texts changed.
void FlightRecordListModel::_insertAndUpdate(const QList<FlightRecordSummary> &records, const QString &recordingId)
{
    // Keeps the previous recording id, so a row whose recording flag flips is reported even when
    // its data are equal.
    const QString wasRecording = std::exchange(m_recordingId, recordingId);
    const QSet<QString> listed = idsOf(m_rows);
    // Loop invariant: m_rows[0, row) matches records[0, row), so `row` indexes both lists.
    for (int row = 0; row < int(records.size());) {
        const FlightRecordSummary &record = records.at(row);
        if (!listed.contains(record.id)) {
            int end = row + 1;
            while (end < int(records.size()) && !listed.contains(records.at(end).id))
                ++end;
            // For example, records [D,E,C] over rows [C]: D and E are both unlisted, so rows 0 to
            // 1 are inserted together and C then sits at row 2.
            beginInsertRows({}, row, end - 1);
            for (int i = row; i < end; ++i)
                m_rows.insert(i, records.at(i));
            endInsertRows();
            row = end;
            continue;
        }
        // True when the flight stops or starts being the one written, but not both. For example,
        // with X before and none now, X's row is refreshed.
        const bool recordingChanged = (record.id == wasRecording) != (record.id == recordingId);
        if (m_rows.at(row) != record || recordingChanged) {
            m_rows[row] = record;
            // No roles are given, so every role of the row counts as changed.
            emit dataChanged(index(row), index(row));
        }
        ++row;
    }
}
