/*
 * Serves a list of maps to views, one role per name given at construction. setRows resets the
 * model when the row count changes and otherwise emits dataChanged only for rows that differ, so
 * views keep their delegates.
 */
#include "variant_list_model.h"

VariantListModel::VariantListModel(const QByteArrayList &roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(roles)
{
}

int VariantListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant VariantListModel::data(const QModelIndex &index, int role) const
{
    // Roles count from Qt::UserRole in the order of the names, so UserRole + 3 reads the fourth
    // name's key, such as "value".
    const int column = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> VariantListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles.at(i));
    return names;
}

void VariantListModel::setRows(const QList<QVariantMap> &rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        emit dataChanged(index(int(i)), index(int(i)));
    }
}
