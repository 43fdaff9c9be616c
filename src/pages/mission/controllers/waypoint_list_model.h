#pragma once

#include <QIdentityProxyModel>
#include <QtQml/qqmlregistration.h>

// The plan's rows as the list shows them: each row of the plan with its "listItem", what
// WaypointListItemFactory makes of it. A moved item redraws its own row only; a change of
// the interface language redraws them all.
class WaypointListModel : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { ListItemRole = Qt::UserRole + 100 };

    explicit WaypointListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
