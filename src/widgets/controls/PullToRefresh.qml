import QtQuick
import QtQuick.Controls
import Nimbrel.Core

// Pull-to-refresh around one list (its only child, which fills it): pulling the list
// down past `threshold` at its top and letting go asks for a refresh, by drag or by
// turning the wheel up while the list stands at its top. A round indicator comes down
// with the pull and turns while `refreshing`.
Item {
    id: wrapper

    default property alias content: body.data
    readonly property Flickable flickable: body.children.length > 0 ? body.children[0] : null
    property real threshold: 56
    property bool refreshing: false
    // How far the list is pulled, in pixels; a wheel pull ends a moment after the last turn.
    readonly property real pulled: Math.max(dragPull, wheelPull)
    readonly property real dragPull: flickable && flickable.dragging ? Math.max(0, -flickable.verticalOvershoot) : 0
    property real wheelPull: 0
    property bool armed: false

    signal refreshRequested()

    function release() {
        if (armed && !refreshing)
            refreshRequested()
        armed = false
    }

    onPulledChanged: if (pulled >= threshold) armed = true

    Connections {
        target: wrapper.flickable
        function onDraggingChanged() {
            if (!wrapper.flickable.dragging)
                wrapper.release()
        }
    }

    // A wheel pull moves the list down as a drag past its top does.
    Item {
        id: body
        width: parent.width
        height: parent.height
        y: Math.min(wrapper.wheelPull, wrapper.threshold)
        Behavior on y { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }

    // A list that stands at its top lets the wheel turns it cannot scroll pass on to here.
    WheelHandler {
        target: null
        onWheel: event => {
            const up = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 3
            if (!wrapper.flickable || !wrapper.flickable.atYBeginning || up <= 0) {
                wrapper.wheelPull = 0
                wrapper.armed = false
                return
            }
            wrapper.wheelPull = Math.min(wrapper.wheelPull + up, wrapper.threshold * 1.5)
            wheelRelease.restart()
        }
    }
    Timer {
        id: wheelRelease
        interval: 300
        onTriggered: {
            wrapper.release()
            wrapper.wheelPull = 0
        }
    }

    Rectangle {
        objectName: "pullIndicator"
        readonly property real reach: wrapper.refreshing ? wrapper.threshold / 2
                                                         : Math.min(wrapper.pulled, wrapper.threshold) / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: reach - height / 2
        width: 40
        height: 40
        radius: 20
        visible: wrapper.refreshing || wrapper.pulled > 0
        color: AppTheme.current.surface
        border.width: 1
        border.color: AppTheme.current.divider

        MdIcon {
            anchors.centerIn: parent
            name: "refresh"
            color: wrapper.armed || wrapper.refreshing ? AppTheme.current.primary : AppTheme.current.textSecondary
            rotation: 360 * Math.min(wrapper.pulled, wrapper.threshold) / wrapper.threshold
            RotationAnimation on rotation {
                running: wrapper.refreshing
                loops: Animation.Infinite
                from: 0
                to: 360
                duration: 900
            }
        }
    }
}
