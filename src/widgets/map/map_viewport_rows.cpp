#include "map_viewport_rows.h"

#include <QElapsedTimer>
#include <QGeoCoordinate>
#include <QQuickWindow>
#include <algorithm>

using nimbrel::map::WorldPoint;

MapViewportRows::MapViewportRows(QObject *parent) : QAbstractListModel(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { _update(m_turnBudgetMs); });
}

void MapViewportRows::setSourceModel(QAbstractItemModel *source)
{
    if (m_source == source)
        return;
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_source = source;
    _connectSource();
    _onSourceReset();
    emit sourceModelChanged();
}

void MapViewportRows::setMap(SlippyMap *map)
{
    if (m_map == map)
        return;
    disconnect(m_cameraConnection);
    m_map = map;
    // A camera move re-selects once the turn's moves are done, not at every step of a pan.
    if (m_map)
        m_cameraConnection = connect(m_map, &SlippyMap::cameraChanged, this, [this] { _schedule(0); });
    _update(m_turnBudgetMs);
    emit mapChanged();
}

void MapViewportRows::setMargin(double margin)
{
    if (m_margin == margin)
        return;
    m_margin = margin;
    _schedule(0);
    emit marginChanged();
}

void MapViewportRows::setTurnBudgetMs(int ms)
{
    if (m_turnBudgetMs == ms || ms < 0)
        return;
    m_turnBudgetMs = ms;
    emit turnBudgetMsChanged();
}

int MapViewportRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MapViewportRows::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const int sourceRow = m_rows.at(index.row());
    if (role == m_sourceIndexRole)
        return sourceRow;
    return m_source->index(sourceRow, 0).data(role);
}

QHash<int, QByteArray> MapViewportRows::roleNames() const
{
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : QHash<int, QByteArray>();
    names.insert(m_sourceIndexRole, "sourceIndex");
    return names;
}

// A proxy given as the source may learn its own roles only later, with a reset.
void MapViewportRows::_readRoles()
{
    m_coordinateRole = -1;
    m_sourceIndexRole = Qt::UserRole + 1000;
    if (!m_source)
        return;
    const QHash<int, QByteArray> names = m_source->roleNames();
    m_coordinateRole = names.key("coordinate", -1);
    for (auto it = names.begin(); it != names.end(); ++it)
        m_sourceIndexRole = std::max(m_sourceIndexRole, it.key() + 1);
}

void MapViewportRows::_connectSource()
{
    m_sourceConnections.clear();
    if (!m_source)
        return;
    QAbstractItemModel *source = m_source;
    m_sourceConnections = {
        connect(source, &QAbstractItemModel::modelReset, this, &MapViewportRows::_onSourceReset),
        connect(source, &QAbstractItemModel::layoutChanged, this, &MapViewportRows::_onSourceReset),
        connect(source, &QAbstractItemModel::rowsMoved, this, &MapViewportRows::_onSourceReset),
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { _onRowsInserted(first, last); }),
        connect(source, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { _onRowsRemoved(first, last); }),
        connect(source, &QAbstractItemModel::dataChanged, this, &MapViewportRows::_onDataChanged),
    };
}

// A new plan: its first runSize rows are there for the frame that follows at once, the rest
// from the next turn on, since the turn that takes the plan has the list and route to make.
void MapViewportRows::_onSourceReset()
{
    beginResetModel();
    m_rows.clear();
    m_pointsStale = true;
    _readRoles();
    endResetModel();
    _update(0);
}

void MapViewportRows::_onRowsInserted(int first, int last)
{
    m_pointsStale = true;
    _shiftFrom(std::lower_bound(m_rows.begin(), m_rows.end(), first) - m_rows.begin(), last - first + 1);
    _update(m_turnBudgetMs);
}

void MapViewportRows::_onRowsRemoved(int first, int last)
{
    m_pointsStale = true;
    const qsizetype from = std::lower_bound(m_rows.begin(), m_rows.end(), first) - m_rows.begin();
    const qsizetype to = std::upper_bound(m_rows.begin(), m_rows.end(), last) - m_rows.begin();
    if (to > from) {
        beginRemoveRows({}, int(from), int(to - 1));
        m_rows.remove(from, to - from);
        endRemoveRows();
    }
    _shiftFrom(from, -(last - first + 1));
    _schedule(0);
}

void MapViewportRows::_onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                     const QList<int> &roles)
{
    if (roles.isEmpty() || roles.contains(m_coordinateRole)) {
        m_pointsStale = true;
        _schedule(0);
    }
    const qsizetype from = std::lower_bound(m_rows.begin(), m_rows.end(), topLeft.row()) - m_rows.begin();
    const qsizetype to = std::upper_bound(m_rows.begin(), m_rows.end(), bottomRight.row()) - m_rows.begin();
    if (to > from)
        emit dataChanged(index(int(from)), index(int(to - 1)), roles);
}

// The rows from `position` on stand `by` rows further in the source.
void MapViewportRows::_shiftFrom(qsizetype position, int by)
{
    if (position >= m_rows.size())
        return;
    for (qsizetype i = position; i < m_rows.size(); ++i)
        m_rows[i] += by;
    emit dataChanged(index(int(position)), index(int(m_rows.size() - 1)), {m_sourceIndexRole});
}

void MapViewportRows::_schedule(int delayMs)
{
    if (m_holding)
        return;
    if (!m_timer.isActive() || m_timer.remainingTime() > delayMs)
        m_timer.start(delayMs);
}

void MapViewportRows::_update(int budgetMs)
{
    m_timer.stop();
    const std::vector<bool> wanted = _wanted();
    _dropUnwanted(wanted);
    const int waiting = _admit(wanted, budgetMs);
    _setBuilding(waiting > 0);
    if (budgetMs == 0)
        _holdUntilTurnEnds();
    else if (waiting > 0)
        _schedule(batchIntervalMs);
}

// The turn that takes a plan runs on long after it, making the list and the route, and may
// move the camera: the next look waits until that turn has ended, so that its frame comes
// first. Once the window has taken that frame in, the look runs while it renders, and its
// rows join the frame after, which the list fills its cache in anyway.
void MapViewportRows::_holdUntilTurnEnds()
{
    m_holding = true;
    QTimer::singleShot(0, this, [this] {
        m_holding = false;
        _schedule(batchIntervalMs);
    });
    QQuickWindow *window = m_map ? m_map->window() : nullptr;
    if (!window)
        return;
    disconnect(m_frameConnection);
    m_frameConnection = connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            if (!m_holding)
                _update(m_turnBudgetMs);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void MapViewportRows::_refreshPoints()
{
    if (!m_pointsStale)
        return;
    m_pointsStale = false;
    const int count = m_source ? m_source->rowCount() : 0;
    m_points.assign(std::size_t(count), std::nullopt);
    if (m_coordinateRole < 0)
        return;
    for (int row = 0; row < count; ++row) {
        const auto coordinate = m_source->index(row, 0).data(m_coordinateRole).value<QGeoCoordinate>();
        if (coordinate.isValid())
            m_points[std::size_t(row)] = nimbrel::map::project(coordinate);
    }
}

std::vector<bool> MapViewportRows::_wanted()
{
    _refreshPoints();
    std::vector<bool> wanted(m_points.size(), false);
    const std::optional<MapCamera> camera = m_map ? m_map->camera() : std::nullopt;
    if (!camera)
        return wanted;
    const QRectF reach = QRectF(QPointF(0, 0), camera->size).adjusted(-m_margin, -m_margin, m_margin, m_margin);
    for (std::size_t row = 0; row < m_points.size(); ++row)
        wanted[row] = m_points[row] && reach.contains(camera->worldToScreen(*m_points[row]));
    return wanted;
}

void MapViewportRows::_dropUnwanted(const std::vector<bool> &wanted)
{
    for (qsizetype end = m_rows.size(); end > 0;) {
        if (wanted[std::size_t(m_rows[end - 1])]) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && !wanted[std::size_t(m_rows[start - 1])])
            --start;
        beginRemoveRows({}, int(start), int(end - 1));
        m_rows.remove(start, end - start);
        endRemoveRows();
        end = start;
    }
}

// Takes in wanted rows not yet in, each run of neighbours (up to runSize) in one insertion,
// until the turn's budget is spent; says how many wanted rows still wait. At least runSize
// rows a turn, so that a small plan stands at once and a slow machine still gets the view.
int MapViewportRows::_admit(const std::vector<bool> &wanted, int budgetMs)
{
    QElapsedTimer spent;
    spent.start();
    bool spare = true;
    int admitted = 0;
    int waiting = 0;
    qsizetype position = 0;
    for (int row = 0; row < int(wanted.size());) {
        while (position < m_rows.size() && m_rows[position] < row)
            ++position;
        const bool present = position < m_rows.size() && m_rows[position] == row;
        if (present || !wanted[std::size_t(row)]) {
            ++row;
            continue;
        }
        if (!spare) {
            ++waiting;
            ++row;
            continue;
        }
        const int room = admitted < runSize ? runSize - admitted : runSize;
        int last = row;
        while (last + 1 < int(wanted.size()) && last - row + 1 < room && wanted[std::size_t(last + 1)] &&
               !(position < m_rows.size() && m_rows[position] == last + 1))
            ++last;
        const int run = last - row + 1;
        beginInsertRows({}, int(position), int(position) + run - 1);
        for (int i = 0; i < run; ++i)
            m_rows.insert(position + i, row + i);
        endInsertRows();
        position += run;
        row = last + 1;
        admitted += run;
        spare = admitted < runSize || spent.elapsed() < budgetMs;
    }
    return waiting;
}

void MapViewportRows::_setBuilding(bool building)
{
    if (m_building == building)
        return;
    m_building = building;
    emit buildingChanged();
}
