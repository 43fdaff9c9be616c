/*
 * Keeps the cache positions whose parameters pass the query, in ascending order. Record
 * notifications update it: onParameterStored handles one entry, and onParametersChanged either
 * appends new entries or refilters after a shrink. setQuery and refilter compute the full list,
 * which _moveRowsTo diffs against the current rows. m_seen marks how far into the cache has been
 * judged, so no entry is tested twice on append. data() rebuilds the row texts through
 * ParameterRow on every request.
 */
#include "parameter_list_model.h"

#include "parameter_row.h"
#include "telemetry_data.h"

#include <algorithm>

ParameterListModel::ParameterListModel(TelemetryData *record, QObject *parent)
    : QAbstractListModel(parent), m_record(record)
{
}

int ParameterListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has children.
    return parent.isValid() ? 0 : count();
}

Parameter ParameterListModel::parameterAt(int row) const
{
    // Also covers a record that has been destroyed, because m_record is a QPointer that becomes
    // null.
    if (!m_record || row < 0 || row >= count())
        return {};
    return m_record->parameters().at(m_rows[size_t(row)]);
}

QVariant ParameterListModel::data(const QModelIndex &index, int role) const
{
    if (!m_record || !index.isValid() || index.row() >= count())
        return {};
    const Parameter &parameter = m_record->parameters().at(m_rows[size_t(index.row())]);
    switch (role) {
    case NameRole:
        return parameter.name;
    case DescriptionRole:
        return parameter.description;
    case ValueTextRole:
        // Each text role builds a whole ParameterRow, metadata lookup included, to return one
        // field.
        return ParameterRow::of(parameter).valueText;
    case KindRole:
        return int(ParameterRow::of(parameter).kind);
    case MarkIconRole:
        return ParameterRow::of(parameter).markIcon;
    case RangeTextRole:
        return ParameterRow::of(parameter).rangeText;
    case UnitTextRole:
        return ParameterRow::of(parameter).unitText;
    default:
        return {};
    }
}

QHash<int, QByteArray> ParameterListModel::roleNames() const
{
    return {
        {NameRole, "name"},           {DescriptionRole, "description"}, {ValueTextRole, "valueText"},
        {KindRole, "kind"},           {MarkIconRole, "markIcon"},       {RangeTextRole, "rangeText"},
        {UnitTextRole, "unitText"},
    };
}

bool ParameterListModel::_passes(const Parameter &parameter) const
{
    // An empty query passes everything; otherwise a parameter passes when its name or description
    // contains the query, ignoring case.
    return m_query.isEmpty() || parameter.name.contains(m_query, Qt::CaseInsensitive)
        || parameter.description.contains(m_query, Qt::CaseInsensitive);
}

void ParameterListModel::setQuery(const QString &query)
{
    const bool changed = query != m_query;
    m_query = query;
    // Refiltering happens even when the query is unchanged, but queryChanged fires only for a
    // different query.
    refilter();
    if (changed)
        emit queryChanged();
}

void ParameterListModel::refilter()
{
    std::vector<qsizetype> next;
    if (m_record) {
        const QList<Parameter> &cache = m_record->parameters();
        next.reserve(size_t(cache.size()));
        for (qsizetype i = 0; i < cache.size(); ++i)
            if (_passes(cache.at(i)))
                next.push_back(i);
        // Every entry up to the cache's size has now been judged, so later appends start from
        // here.
        m_seen = cache.size();
    } else {
        m_seen = 0;
    }
    _moveRowsTo(next);
}

void ParameterListModel::_moveRowsTo(const std::vector<qsizetype> &next)
{
    const int before = count();
    // Copied because m_rows is edited during the walk, while the walk still needs the old
    // sequence.
    const std::vector<qsizetype> previous = m_rows;
    size_t i = 0; // in previous
    size_t j = 0; // in next
    int row = 0;  // in the rows as they stand
    // Merges two ascending lists. A run only in previous is removed at the current row, a run only
    // in next is inserted there, and a shared position advances all three counters. Example:
    // previous {1,3,5} and next {3,4}: remove row 0 (1), keep 3, insert 4 at row 1, then remove 5
    // at row 2.
    while (i < previous.size() || j < next.size()) {
        if (j == next.size() || (i < previous.size() && previous[i] < next[j])) {
            size_t end = i;
            while (end < previous.size() && (j == next.size() || previous[end] < next[j]))
                ++end;
            // A removal leaves row unchanged, because the following row slides into its place.
            beginRemoveRows({}, row, row + int(end - i) - 1);
            m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + qsizetype(end - i));
            endRemoveRows();
            i = end;
        } else if (i == previous.size() || next[j] < previous[i]) {
            size_t end = j;
            while (end < next.size() && (i == previous.size() || next[end] < previous[i]))
                ++end;
            beginInsertRows({}, row, row + int(end - j) - 1);
            m_rows.insert(m_rows.begin() + row, next.begin() + qsizetype(j), next.begin() + qsizetype(end));
            endInsertRows();
            // Rows after an inserted run have moved down by the run's length.
            row += int(end - j);
            j = end;
        } else {
            ++i;
            ++j;
            ++row;
        }
    }
    // countChanged fires at most once per walk, and only when the size differs; swapping equally
    // many rows emits none.
    if (count() != before)
        emit countChanged();
}

void ParameterListModel::_append(qsizetype index)
{
    // m_seen advances even for an entry that fails the query, so appends never test it again.
    m_seen = index + 1;
    if (!_passes(m_record->parameters().at(index)))
        return;
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.push_back(index);
    endInsertRows();
    emit countChanged();
}

void ParameterListModel::onParameterStored(qsizetype index, bool appended)
{
    if (!m_record || index >= m_record->parameters().size())
        return;
    // An entry at or past m_seen has never been judged. Every entry up to it is appended in cache
    // order, which keeps m_rows ascending.
    if (appended || index >= m_seen) {
        while (m_seen <= index)
            _append(m_seen);
        return;
    }
    const bool passes = _passes(m_record->parameters().at(index));
    // Because m_rows is ascending, the binary search finds either the row showing index or the row
    // where it belongs.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), index);
    const int row = int(at - m_rows.begin());
    const bool shown = at != m_rows.end() && *at == index;
    // Still shown and passing means changed data; shown but failing means a removal; newly passing
    // means an insert; otherwise nothing happens.
    if (shown && passes) {
        emit dataChanged(this->index(row), this->index(row));
    } else if (shown) {
        beginRemoveRows({}, row, row);
        m_rows.erase(at);
        endRemoveRows();
        emit countChanged();
    } else if (passes) {
        beginInsertRows({}, row, row);
        m_rows.insert(at, index);
        endInsertRows();
        emit countChanged();
    }
}

void ParameterListModel::onParametersChanged()
{
    if (!m_record)
        return;
    const qsizetype size = m_record->parameters().size();
    // A shrunk cache makes the stored positions stale, so the whole cache is filtered again;
    // otherwise only the new entries are appended.
    if (size < m_seen)
        refilter();
    else
        while (m_seen < size)
            _append(m_seen);
}
