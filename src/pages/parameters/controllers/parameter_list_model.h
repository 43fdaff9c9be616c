#pragma once

#include "parameter.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

class TelemetryData;

// The rows of the parameter list: the parameters of the record's cache that pass the
// query, in cache order. It holds only their positions in the cache, never a copy of the
// cache, and works incrementally: an appended or replaced parameter is tested alone and
// becomes one row insert, change or removal; the whole cache is filtered again only for a
// new query or when the cache shrinks (emptied at link loss). A new query moves the rows
// that differ, so the view is never reset. The row texts come from ParameterRow.
class ParameterListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the parameter list's controller makes it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DescriptionRole,
        ValueTextRole,
        KindRole, // ParameterRow::Kind as an int
        MarkIconRole,
        RangeTextRole,
        UnitTextRole,
    };

    explicit ParameterListModel(TelemetryData *record, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    // The parameter shown in `row`; a default one outside the list.
    Parameter parameterAt(int row) const;
    // The query the rows passed (case-insensitive containment in name or description;
    // empty passes everything).
    const QString &query() const { return m_query; }

    // Filters the whole cache with `query`.
    void setQuery(const QString &query);
    // Filters the whole cache again with the same query.
    void refilter();
    // The record's notifications: one entry stored, and the list changed as a whole.
    void onParameterStored(qsizetype index, bool appended);
    void onParametersChanged();

signals:
    void countChanged();
    // A query different from the last one was applied.
    void queryChanged();

private:
    bool _passes(const Parameter &parameter) const;
    // Moves the rows to `next` (cache positions, ascending) by removing and inserting runs.
    void _moveRowsTo(const std::vector<qsizetype> &next);
    void _append(qsizetype index);

    QPointer<TelemetryData> m_record;
    QString m_query;
    std::vector<qsizetype> m_rows; // cache positions of the rows, ascending
    qsizetype m_seen = 0;          // cache entries looked at so far
};
