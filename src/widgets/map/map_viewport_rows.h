#pragma once

#include "slippy_map.h"
#include "web_mercator.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

// The rows of a model whose "coordinate" lies in a map's view (or within `margin` pixels
// of it), in the source's order, for the Repeater of a map layer: a plan of thousands of
// items makes delegates only for what can be seen. Rows that come into view are taken in
// for up to `turnBudgetMs` of an event-loop turn, a run of neighbours at a time, so that a
// whole plan coming into view at once is built in as few frames as the GUI thread can
// spare while it stays responsive: each frame drawn in between redraws the whole window.
// Each row keeps the source's roles and adds "sourceIndex", its row in the source.
class MapViewportRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *sourceModel READ sourceModel WRITE setSourceModel NOTIFY sourceModelChanged)
    Q_PROPERTY(SlippyMap *map READ map WRITE setMap NOTIFY mapChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(int turnBudgetMs READ turnBudgetMs WRITE setTurnBudgetMs NOTIFY turnBudgetMsChanged)
    // Rows in view are still waiting to be taken in.
    Q_PROPERTY(bool building READ building NOTIFY buildingChanged)

public:
    static constexpr double defaultMargin = 128; // px beyond each edge of the view
    static constexpr int defaultTurnBudgetMs = 20; // their first frame, which draws them, costs more again
    static constexpr int runSize = 16;             // rows taken in between two looks at the clock
    static constexpr int batchIntervalMs = 16;     // one frame at 60 a second

    explicit MapViewportRows(QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel *source);
    SlippyMap *map() const { return m_map; }
    void setMap(SlippyMap *map);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    int turnBudgetMs() const { return m_turnBudgetMs; }
    void setTurnBudgetMs(int ms);
    bool building() const { return m_building; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceModelChanged();
    void mapChanged();
    void marginChanged();
    void turnBudgetMsChanged();
    void buildingChanged();

private:
    void _readRoles();
    void _connectSource();
    void _onSourceReset();
    void _onRowsInserted(int first, int last);
    void _onRowsRemoved(int first, int last);
    void _onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    void _shiftFrom(qsizetype position, int by);
    void _schedule(int delayMs);
    void _holdUntilTurnEnds();
    void _update(int budgetMs);
    void _refreshPoints();
    std::vector<bool> _wanted();
    void _dropUnwanted(const std::vector<bool> &wanted);
    int _admit(const std::vector<bool> &wanted, int budgetMs);
    void _setBuilding(bool building);

    QPointer<QAbstractItemModel> m_source;
    QPointer<SlippyMap> m_map;
    QList<QMetaObject::Connection> m_sourceConnections;
    QMetaObject::Connection m_cameraConnection;
    QMetaObject::Connection m_frameConnection; // the frame that shows a new plan
    double m_margin = defaultMargin;
    int m_turnBudgetMs = defaultTurnBudgetMs;
    int m_coordinateRole = -1;
    int m_sourceIndexRole = -1;
    QList<int> m_rows; // source rows taken in, ascending
    // Each source row's position in world units; empty for none. Refreshed when stale.
    std::vector<std::optional<nimbrel::map::WorldPoint>> m_points;
    bool m_pointsStale = true;
    bool m_building = false;
    bool m_holding = false; // the turn that took a plan has not ended
    QTimer m_timer;
};
