/*
 * Runs the single waypoint editor page. openEditor pushes the edit view through the router and
 * records the item as it came. The page's binding holds the controller and page id while the page
 * is open. Save, the back arrow and the close callback all act only on the page held now. A change
 * of kind swaps the held controller for one of the new kind, and controllerChanged tells the view
 * to read it again.
 */
#include "waypoint_editor.h"

#include "base_waypoint_list_item.h"
#include "number_text.h"
#include "router.h"
#include "translator.h"
#include "ui_util.h"
#include "waypoint_adapter.h"
#include "waypoint_edit_binding.h"
#include "waypoint_factory.h"

#include <QJSEngine>
#include <memory>

WaypointEditor::WaypointEditor(QObject *parent) : QObject(parent) {}

WaypointEditor *WaypointEditor::instance()
{
    // Made on the first call and never deleted, so the router callbacks below can keep the
    // pointer.
    static auto *editor = new WaypointEditor;
    return editor;
}

WaypointEditor *WaypointEditor::create(QQmlEngine *, QJSEngine *)
{
    // QML receives the same object C++ uses; C++ ownership keeps the engine's garbage collector
    // from deleting it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void WaypointEditor::openEditor(WaypointPtr waypoint, std::function<void(WaypointPtr)> onClosed)
{
    auto *router = nimbrel::Router::instance();
    WaypointEditor *editor = instance();
    // Only an editor page that is on top blocks a new one; onClosed still runs once, with null.
    if (!waypoint || (editor->m_page != 0 && editor->m_page == router->topPageId())) {
        onClosed(nullptr);
        return;
    }
    // Kept as it came, for hasChanges and the discard message.
    editor->m_opened = waypoint;
    // Shared by the binding and the close callback, so a close reports the page it belongs to even
    // after m_page has moved on.
    auto pageId = std::make_shared<int>(0);
    nimbrel::RouteEntry page;
    page.view = QStringLiteral("pages/mission/views/WaypointEditView.qml");
    // The page being entered is the top one while its binding runs.
    page.binding = [editor, router, pageId] {
        *pageId = editor->m_page = router->topPageId();
        // The controller held is the one the binding gives; null clears the hold.
        editor->_hold(WaypointEditBinding::dependencies());
    };
    router->push(page, QVariant::fromValue(waypoint),
                 [editor, pageId, onClosed = std::move(onClosed)](const QVariant &result) {
                     // Clears the hold only if this page is still the held one.
                     editor->_closed(*pageId);
                     // A page closed without a result gives an empty variant, which reads as a
                     // null item.
                     onClosed(result.value<WaypointPtr>());
                 });
}

// Save closes only the open page, and only from the controller the page holds now: a
// replaced one, or a second press while the page leaves, never closes the planner below.
void WaypointEditor::_hold(BaseWaypointEditController *controller)
{
    m_controller = controller;
    // A null controller only clears the hold; nothing is connected.
    if (!controller)
        return;
    // Every held controller gets its own connection, and the check inside drops saves from
    // controllers no longer held.
    connect(controller, &BaseWaypointEditController::saveRequested, this, [this, controller] {
        if (controller == m_controller && m_page != 0)
            nimbrel::Router::instance()->closePage(m_page, QVariant::fromValue(controller->waypoint()));
    });
}

void WaypointEditor::_closed(int page)
{
    // A late close of an earlier page leaves the current hold alone.
    if (page != m_page)
        return;
    m_page = 0;
    m_controller = nullptr;
}

bool WaypointEditor::hasChanges() const
{
    const BaseWaypointEditController *editing = controller();
    // False with no controller or no opened item; the two items are compared in their legacy form.
    return editing && m_opened
           && WaypointAdapter::toLegacyWaypoint(*editing->waypoint()) != WaypointAdapter::toLegacyWaypoint(*m_opened);
}

void WaypointEditor::leave()
{
    // Copied so the dialog's answer closes this page, whatever m_page holds by then.
    const int page = m_page;
    if (page == 0)
        return;
    if (!hasChanges()) {
        nimbrel::Router::instance()->closePage(page);
        return;
    }
    // The message shows the item's one-based number: seq 0 reads as 1.
    UiUtil::showConfirmDialog(nimbrel::tr(QStringLiteral("mission.waypoint.discard.title")),
                              nimbrel::tr(QStringLiteral("mission.waypoint.discard.message"))
                                  .replace(QStringLiteral("{number}"), QString::number(m_opened->seq() + 1)),
                              nimbrel::tr(QStringLiteral("mission.waypoint.discard.confirm")),
                              nimbrel::tr(QStringLiteral("cancel")), controller(), [page](bool confirmed) {
                                  if (confirmed)
                                      nimbrel::Router::instance()->closePage(page);
                              });
}

BaseWaypointEditController *WaypointEditor::controller() const
{
    return m_controller;
}

QVariantList WaypointEditor::waypointTypes() const
{
    QVariantList tiles;
    // One tile per WaypointKinds row, in its order.
    for (const WaypointKindRow &kind : WaypointKinds::all())
        tiles << QVariantMap{{QStringLiteral("cmd"), kind.command},
                             {QStringLiteral("label"), BaseWaypointListItem::kindName(kind.command)},
                             {QStringLiteral("icon"), BaseWaypointListItem::kindIcon(kind.command)}};
    return tiles;
}

void WaypointEditor::_onWaypointTypeChanged(int cmd)
{
    BaseWaypointEditController *held = controller();
    // Tapping the kind already held does nothing.
    if (!held || held->cmd() == cmd)
        return;
    // The new item keeps the held one's place and position, and the controller that
    // updateWaypointType returns becomes the held one.
    _hold(held->updateWaypointType(_createNewTypeWaypoint(*held->waypoint(), cmd)));
    emit controllerChanged();
}

WaypointPtr WaypointEditor::_createNewTypeWaypoint(const BaseWaypoint &waypoint, int cmd)
{
    // Every other field of the new kind takes its default.
    return WaypointFactory::createDefault(cmd, waypoint.seq(), waypoint.position(), waypoint.altitude(),
                                          waypoint.current(), waypoint.autocontinue());
}

BaseWaypointSettings *WaypointEditor::createSettings(BaseWaypointEditController *controller) const
{
    // Returns null for a null controller, so nothing is made.
    if (!controller)
        return nullptr;
    // Parented to the controller, so it is deleted with it; C++ ownership stops QML from deleting
    // it first.
    auto *settings = new BaseWaypointSettings(controller);
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

QString WaypointEditor::degrees(double value) const
{
    // For example, 12.5 reads as "12.500000°".
    return nimbrel::NumberText::fixed(value, 6) + QStringLiteral("°");
}
