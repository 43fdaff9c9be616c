#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

// One named page: the view it shows, the binding that registers its controllers, and
// what the view is built with. Children are reached under parent path + own path.
struct RouteEntry
{
    QString path;
    QString view; // QML file of the views module, relative to the module root
    std::function<void()> binding;
    std::function<QVariantMap()> properties;
    QString transition; // "" for the default page transition, "fade"
    bool refusesBack = false;
    QList<RouteEntry> children;
};

// The page stack. C++ owns the stack of pages (tests drive it without a window); the
// window's StackView follows the signals. A page is a named route or a view pushed
// without a name (pushView). What a route's binding registered in the Registry is
// released when that page leaves the stack.
class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(QString current READ current NOTIFY stackChanged)
    Q_PROPERTY(QString currentView READ currentView NOTIFY stackChanged)

public:
    static Router *instance();
    static Router *create(QQmlEngine *, QJSEngine *);

    void setRoutes(const QList<RouteEntry> &routes);
    void setViewBase(const QUrl &base) { m_viewBase = base; }
    QStringList routePaths() const;

    // The route names of the pages, bottom first; a page pushed without a name is "".
    QStringList stack() const;
    QString current() const;
    // The view of the page on top, relative to the views module ("pages/x/XView.qml").
    QString currentView() const;
    // The navigation argument of the page on top.
    Q_INVOKABLE QVariant argument() const;

    // Enters a route by name; false when the name is unknown. The result callback runs
    // with the value the page is closed with (back(result)), or an invalid one.
    Q_INVOKABLE bool push(const QString &path, const QVariant &argument = {});
    bool push(const QString &path, const QVariant &argument, std::function<void(const QVariant &)> onResult);
    // Enters a page built from `route`, which need not be in the table (a page without a
    // name: its path is usually empty). Its binding runs and what it registers closes with
    // the page, as for a named route.
    void push(const RouteEntry &route, const QVariant &argument, std::function<void(const QVariant &)> onResult);
    // Pushes `view` (relative to the views module) built with `properties`, without a
    // route name: no binding runs, and the page closes like any other.
    Q_INVOKABLE void pushView(const QString &view, const QVariantMap &properties = {});
    void pushView(const QString &view, const QVariantMap &properties, std::function<void(const QVariant &)> onResult);
    // Removes every page and enters the route as the only one.
    Q_INVOKABLE bool replaceAll(const QString &path, const QVariant &argument = {});
    // Closes the page on top; the first page is never closed.
    Q_INVOKABLE bool back(const QVariant &result = {});
    // The operator's back action: refused on pages that refuse it.
    Q_INVOKABLE bool requestBack();
    // Closes the page with this id when it is still on top (a page closing itself).
    Q_INVOKABLE bool closePage(int pageId, const QVariant &result = {});
    Q_INVOKABLE int topPageId() const;

    // A window that shows the pages calls this; from then on the objects a page's binding
    // registered are deleted only once its view has left the window (pageRemoved), on the
    // event loop, after the view's last bindings.
    Q_INVOKABLE void attachView() { m_viewAttached = true; }
    Q_INVOKABLE void pageRemoved(int pageId);

    // Drops every page and route (tests).
    void reset();

signals:
    void pagePushed(int pageId, const QUrl &view, const QVariantMap &properties, const QString &transition);
    void pagePopped(int pageId);
    void pagesReplaced(int pageId, const QUrl &view, const QVariantMap &properties, const QString &transition);
    void stackChanged();

private:
    struct Page
    {
        int id = 0;
        QString path; // empty for a page pushed without a name
        QString view;
        QVariant argument;
        std::function<void(const QVariant &)> onResult;
    };

    explicit Router(QObject *parent = nullptr);
    void addRoutes(const QList<RouteEntry> &routes, const QString &prefix);
    const RouteEntry *find(const QString &path) const;
    std::optional<QVariantMap> enter(const RouteEntry &route, Page &page);
    void leave(Page &page, const QVariant &result);
    QUrl viewUrl(const QString &view) const;

    QList<RouteEntry> m_routes; // flattened, full paths
    QList<Page> m_pages;
    QUrl m_viewBase;
    int m_nextPageId = 1;
    bool m_viewAttached = false;
    QHash<int, std::vector<QObject *>> m_leaving; // closed pages whose views are still shown
};

} // namespace nimbrel
