import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel
import Nimbrel.Core

ApplicationWindow {
    id: window

    readonly property var theme: AppTheme.current
    // Material's elevation shadows need shader effects, which the software renderer lacks.
    readonly property bool softwareScene: stack.GraphicsInfo.api === GraphicsInfo.Software
    property bool fadeNext: false

    // The router keeps a closed page's controllers until its view has left the stack.
    function track(page, pageId) {
        if (page)
            page.StackView.removed.connect(() => Router.pageRemoved(pageId))
    }

    Component.onCompleted: Router.attachView()

    width: 1280
    height: 800
    visible: false
    title: "Nimbrel"
    color: theme.background

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: theme.primary
    Material.accent: theme.primary
    Material.background: theme.background
    Material.foreground: theme.text

    font.family: "Noto Sans CJK SC"

    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        // OpenGL draws the whole window at each frame: under a progress dialog the page
        // holds still, so it is drawn once into a texture and the bar's frames reuse it.
        layer.enabled: progressHost.covering && !window.softwareScene

        Keys.onBackPressed: event => { Router.requestBack(); event.accepted = true }
        Keys.onEscapePressed: event => { Router.requestBack(); event.accepted = true }

        pushEnter: window.fadeNext ? fadeIn : slideIn
        pushExit: window.fadeNext ? fadeOut : slideOut
    }

    Transition {
        id: fadeIn
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 }
    }
    Transition {
        id: fadeOut
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 }
    }
    Transition {
        id: slideIn
        XAnimator { from: stack.width * 0.25; to: 0; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    Transition {
        id: slideOut
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 }
    }

    Connections {
        target: Router
        function onPagePushed(pageId, view, properties, transition) {
            window.fadeNext = transition === "fade"
            window.track(stack.push(view.toString(), properties), pageId)
            window.fadeNext = false
        }
        function onPagePopped(pageId) {
            stack.pop()
        }
        function onPagesReplaced(pageId, view, properties, transition) {
            window.track(stack.replace(null, view.toString(), properties, StackView.Immediate), pageId)
        }
    }

    ToastOverlay {}

    ConfirmDialogHost {
        anchors.fill: parent
    }

    ProgressDialogHost {
        id: progressHost
        objectName: "progressDialogHost"
        anchors.fill: parent
    }

    TitledSnackBarHost {}
}
