#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A list model of rows given as maps, with a fixed set of role names. Replacing the rows
// tells the views only of the rows that changed when the count stays the same, so live
// read-outs keep their delegates and only their texts move.
class VariantListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit VariantListModel(const QByteArrayList &roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    // The row as a map; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const { return m_rows.value(row); }
    void setRows(const QList<QVariantMap> &rows);

signals:
    void countChanged();

private:
    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};
