/*
 * Flattens the route tree into full paths and keeps the page stack as a list of pages with growing
 * ids. Entering a route runs its binding and property builder with the page id as the Registry's
 * current owner, so what they register belongs to that page. Leaving detaches those objects,
 * holding them for pageRemoved when a view is attached or deleting them at once, then passes the
 * result to the page's callback. Push, replace and back emit stackChanged before the signal that
 * the window's StackView follows.
 */
#include "router.h"

#include "registry.h"

#include <QJSEngine>

namespace nimbrel {

namespace {

QString joinPath(const QString &prefix, const QString &path)
{
    // One replace pass turns "///" into "//", hence the loop; prefix "/a/" and path "/b" give
    // "/a/b".
    QString joined = prefix + path;
    while (joined.contains(QLatin1String("//")))
        joined.replace(QLatin1String("//"), QLatin1String("/"));
    return joined;
}

} // namespace

Router::Router(QObject *parent) : QObject(parent) {}

Router *Router::instance()
{
    static Router *router = new Router;
    return router;
}

Router *Router::create(QQmlEngine *, QJSEngine *)
{
    // CppOwnership stops the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void Router::setRoutes(const QList<RouteEntry> &routes)
{
    m_routes.clear();
    addRoutes(routes, QString());
}

void Router::addRoutes(const QList<RouteEntry> &routes, const QString &prefix)
{
    for (const RouteEntry &route : routes) {
        RouteEntry flat = route;
        flat.path = joinPath(prefix, route.path);
        // The recursive call appends each child as its own flat entry under the joined path.
        flat.children.clear();
        m_routes.append(flat);
        addRoutes(route.children, flat.path);
    }
}

const RouteEntry *Router::find(const QString &path) const
{
    // Linear search; when two routes flatten to the same path, the first one wins.
    for (const RouteEntry &route : m_routes)
        if (route.path == path)
            return &route;
    return nullptr;
}

QStringList Router::routePaths() const
{
    QStringList paths;
    for (const RouteEntry &route : m_routes)
        paths << route.path;
    return paths;
}

QStringList Router::stack() const
{
    QStringList names;
    for (const Page &page : m_pages)
        names << page.path;
    return names;
}

QString Router::current() const
{
    return m_pages.isEmpty() ? QString() : m_pages.last().path;
}

QString Router::currentView() const
{
    return m_pages.isEmpty() ? QString() : m_pages.last().view;
}

QVariant Router::argument() const
{
    return m_pages.isEmpty() ? QVariant() : m_pages.last().argument;
}

int Router::topPageId() const
{
    return m_pages.isEmpty() ? 0 : m_pages.last().id;
}

QUrl Router::viewUrl(const QString &view) const
{
    return m_viewBase.resolved(QUrl(view));
}

std::optional<QVariantMap> Router::enter(const RouteEntry &route, Page &page)
{
    // The previous owner is restored rather than reset to 0, so a page entered during another
    // page's binding leaves that outer owner in place.
    const int previousOwner = Registry::currentOwner();
    Registry::setCurrentOwner(page.id);
    if (route.binding)
        route.binding();
    QVariantMap properties = route.properties ? route.properties() : QVariantMap();
    Registry::setCurrentOwner(previousOwner);
    // Inserted last, so it overrides any pageId that the route's own properties carried.
    properties.insert(QStringLiteral("pageId"), page.id);
    return properties;
}

void Router::leave(Page &page, const QVariant &result)
{
    std::vector<QObject *> objects = Registry::detachOwner(page.id);
    // Without a view, nothing still shows the page, so its objects are deleted at once.
    if (m_viewAttached)
        m_leaving.insert(page.id, std::move(objects));
    else
        qDeleteAll(objects);
    if (page.onResult)
        page.onResult(result);
}

bool Router::push(const QString &path, const QVariant &argument)
{
    return push(path, argument, nullptr);
}

bool Router::push(const QString &path, const QVariant &argument, std::function<void(const QVariant &)> onResult)
{
    const RouteEntry *route = find(path);
    if (!route)
        return false;
    push(*route, argument, std::move(onResult));
    return true;
}

void Router::push(const RouteEntry &route, const QVariant &argument, std::function<void(const QVariant &)> onResult)
{
    m_pages.append(Page{m_nextPageId++, route.path, route.view, argument, std::move(onResult)});
    const auto properties = enter(route, m_pages.last());
    emit stackChanged();
    emit pagePushed(m_pages.last().id, viewUrl(route.view), *properties, route.transition);
}

void Router::pushView(const QString &view, const QVariantMap &properties)
{
    pushView(view, properties, nullptr);
}

void Router::pushView(const QString &view, const QVariantMap &properties,
                      std::function<void(const QVariant &)> onResult)
{
    // No binding runs, so nothing is registered under this page id.
    m_pages.append(Page{m_nextPageId++, QString(), view, QVariant(), std::move(onResult)});
    QVariantMap built = properties;
    built.insert(QStringLiteral("pageId"), m_pages.last().id);
    emit stackChanged();
    emit pagePushed(m_pages.last().id, viewUrl(view), built, QString());
}

bool Router::replaceAll(const QString &path, const QVariant &argument)
{
    const RouteEntry *route = find(path);
    if (!route)
        return false;
    QList<Page> old = std::move(m_pages);
    m_pages.clear();
    m_pages.append(Page{m_nextPageId++, path, route->view, argument, nullptr});
    // The old pages leave before the new one's binding runs, so a controller type
    // registered by an old page is made anew for the new one.
    while (!old.isEmpty()) {
        // Top page first, each with an invalid result.
        Page page = old.takeLast();
        leave(page, QVariant());
    }
    const auto properties = enter(*route, m_pages.last());
    emit stackChanged();
    emit pagesReplaced(m_pages.last().id, viewUrl(route->view), *properties, route->transition);
    return true;
}

bool Router::back(const QVariant &result)
{
    // The bottom page never leaves this way, only through replaceAll or reset.
    if (m_pages.size() < 2)
        return false;
    Page page = m_pages.takeLast();
    emit stackChanged();
    // The pop is announced before leave(), so the view starts leaving while the page's objects
    // still exist.
    emit pagePopped(page.id);
    leave(page, result);
    return true;
}

bool Router::requestBack()
{
    if (m_pages.isEmpty())
        return false;
    const RouteEntry *route = find(m_pages.last().path);
    if (route && route->refusesBack)
        return false;
    return back();
}

bool Router::closePage(int pageId, const QVariant &result)
{
    // A stale id, from a page that is covered or already gone, answers false.
    if (m_pages.isEmpty() || m_pages.last().id != pageId)
        return false;
    return back(result);
}

// The view is told it left the stack before it is destroyed, and its bindings may still
// run until then: its objects go after it, on the event loop.
void Router::pageRemoved(int pageId)
{
    // take() also drops the entry, so a repeated or unknown id finds an empty list.
    for (QObject *object : m_leaving.take(pageId))
        object->deleteLater();
}

void Router::reset()
{
    while (!m_pages.isEmpty()) {
        Page page = m_pages.takeLast();
        leave(page, QVariant());
    }
    // Reset drops the view attachment too, so objects still waiting for pageRemoved are deleted
    // now.
    for (auto &objects : m_leaving)
        qDeleteAll(objects);
    m_leaving.clear();
    m_viewAttached = false;
    m_routes.clear();
    emit stackChanged();
}

} // namespace nimbrel
