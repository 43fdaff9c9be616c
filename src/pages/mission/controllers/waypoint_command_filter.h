#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// The placed items of a plan whose kind the map marks with `mark` (the loiters that get a
// circle, the landings that get a corridor), their rows following the plan's.
class WaypointCommandFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mark mark READ mark WRITE setMark NOTIFY markChanged)

public:
    // As WaypointKindRow::MapMark.
    enum class Mark { None, LoiterCircle, LandingApproach };
    Q_ENUM(Mark)

    explicit WaypointCommandFilter(QObject *parent = nullptr);

    Mark mark() const { return m_mark; }
    void setMark(Mark mark);

signals:
    void markChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    Mark m_mark = Mark::None;
};
