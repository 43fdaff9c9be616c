import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// A routed page with the theme's app bar. `pageId` is handed over by the router; the
// back arrow closes this page only.
Page {
    id: page

    property int pageId
    property string pageTitle
    property bool showAppBar: true
    property bool showBack: true
    // Set by a page that asks before it is left: the back arrow then only emits backRequested.
    property bool handlesBack: false
    signal backRequested()
    property alias barActions: appBar.actions

    background: Rectangle { color: AppTheme.current.background }

    header: AppBar {
        id: appBar
        visible: page.showAppBar
        height: page.showAppBar ? implicitHeight : 0
        title: page.pageTitle
        showBack: page.showBack
        onBackClicked: page.handlesBack ? page.backRequested() : Router.closePage(page.pageId)
    }
}
