/*
 * Keeps the log as a list of stamped strings. addLine appends one row between beginInsertRows and
 * endInsertRows, then emits countChanged so the count property follows. data gives the same text
 * for the "line" role and for the display role.
 */
#include "status_log_model.h"

#include <QTime>

int StatusLogModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant StatusLogModel::data(const QModelIndex &index, int role) const
{
    // A row out of range or any other role gives an invalid QVariant.
    if (!index.isValid() || index.row() >= m_lines.size() || (role != LineRole && role != Qt::DisplayRole))
        return {};
    return m_lines.at(index.row());
}

QHash<int, QByteArray> StatusLogModel::roleNames() const
{
    return {{LineRole, QByteArrayLiteral("line")}};
}

QString StatusLogModel::stamped(const QTime &time, const QString &text)
{
    // Example: 09:05:03 and "ok" give "[09:05:03] ok".
    return QLatin1Char('[') + time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + text;
}

void StatusLogModel::addLine(const QString &text)
{
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines << stamped(QTime::currentTime(), text);
    endInsertRows();
    // Emitted after the insert, so count already includes the new row.
    emit countChanged();
}
