import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// Shows the toasts that UiUtil queues, stacked at the top end corner (top right, top left
// in a right-to-left layout); each closes itself when its time is up or at once with its
// close button. A toast's margin is its own on every side, or the overlay's default of 12
// above and none elsewhere. A popup of its own above every other, so that a toast is read
// over a modal sheet or dialog and its dimming, and takes its own taps; it is only as large
// as its toasts, and takes no focus.
Popup {
    id: overlay

    readonly property bool rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft
    readonly property real room: parent ? parent.width : 0

    parent: Overlay.overlay
    z: 1000
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    margins: 0
    background: null
    enter: null
    exit: null
    visible: toasts.count > 0
    // As large as the toasts, at the top end corner.
    width: column.implicitWidth
    height: column.implicitHeight
    x: rightToLeft ? 0 : room - column.implicitWidth
    y: 0

    ListModel { id: toasts }
    property int nextId: 1

    function iconFor(kind) {
        switch (kind) {
        case UiUtil.ToastKind.error: return "error"
        case UiUtil.ToastKind.success: return "check_circle"
        case UiUtil.ToastKind.warning: return "warning"
        default: return "info"
        }
    }

    function removeToast(toastId) {
        for (let i = 0; i < toasts.count; ++i) {
            if (toasts.get(i).toastId === toastId) {
                toasts.remove(i)
                return
            }
        }
    }

    Connections {
        target: UiUtil
        function onToastRequested(kind, title, message, durationMs, color, margin) {
            toasts.append({ toastId: overlay.nextId++, kind: kind, title: title, message: message,
                            durationMs: durationMs, toastColor: color.toString(), margin: margin })
        }
        function onToastsCleared() { toasts.clear() }
    }

    contentItem: Column {
        id: column
        LayoutMirroring.enabled: overlay.rightToLeft
        LayoutMirroring.childrenInherit: true

        Repeater {
            model: toasts
            delegate: Item {
                id: toast
                objectName: "toast"

                required property int toastId
                required property int kind
                required property string title
                required property string message
                required property int durationMs
                required property string toastColor
                required property int margin

                readonly property int topMargin: margin > 0 ? margin : 12
                readonly property int sideMargin: margin > 0 ? margin : 0

                width: card.width + 2 * sideMargin
                height: card.height + topMargin + sideMargin

                Rectangle {
                    id: card
                    objectName: "toastCard"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.topMargin: toast.topMargin
                    anchors.rightMargin: toast.sideMargin
                    width: Math.min(380, overlay.room - 16)
                    height: content.implicitHeight + 24
                    radius: 8
                    color: AppTheme.current.surface
                    border.width: 1
                    border.color: AppTheme.alpha(toast.toastColor, 50)

                    Rectangle {
                        width: 4
                        radius: 2
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.margins: 6
                        color: toast.toastColor
                    }

                    RowLayout {
                        id: content
                        anchors.fill: parent
                        anchors.leftMargin: 18
                        anchors.rightMargin: 4
                        anchors.topMargin: 12
                        anchors.bottomMargin: 12
                        spacing: 12

                        MdIcon {
                            objectName: "toastIcon"
                            name: overlay.iconFor(toast.kind)
                            color: toast.toastColor
                            Layout.alignment: Qt.AlignTop
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "toastTitle"
                                Layout.fillWidth: true
                                text: toast.title
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.body
                                font.weight: Font.DemiBold
                                color: AppTheme.current.text
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "toastMessage"
                                Layout.fillWidth: true
                                text: toast.message
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                                font.pixelSize: AppTheme.type.caption
                                color: AppTheme.current.textSecondary
                            }
                        }
                        IconButton {
                            objectName: "toastClose"
                            iconName: "close"
                            iconSize: 18
                            implicitWidth: 32
                            implicitHeight: 32
                            color: AppTheme.current.textSecondary
                            Layout.alignment: Qt.AlignTop
                            onClicked: overlay.removeToast(toast.toastId)
                        }
                    }
                }

                EventLoopTimer {
                    interval: toast.durationMs
                    running: true
                    onTriggered: overlay.removeToast(toast.toastId)
                }
            }
        }
    }
}
