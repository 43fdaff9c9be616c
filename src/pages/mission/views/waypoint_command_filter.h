#pragma once

#include <QList>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// The placed items of a plan whose command is one of `commands` (the loiters that get a
// circle, the landings that get a corridor), their rows following the plan's.
class WaypointCommandFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> commands READ commands WRITE setCommands NOTIFY commandsChanged)

public:
    explicit WaypointCommandFilter(QObject *parent = nullptr);

    QList<int> commands() const { return m_commands; }
    void setCommands(const QList<int> &commands);

signals:
    void commandsChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QList<int> m_commands;
};
