import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// Shows the toasts that UiUtil queues, stacked at the top right; each closes itself
// when its time is up or at once with its close button.
Item {
    id: overlay

    ListModel { id: toasts }
    property int nextId: 1

    function iconFor(kind) {
        switch (kind) {
        case UiUtil.error: return "error"
        case UiUtil.success: return "check_circle"
        case UiUtil.warning: return "warning"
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
    }

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        Repeater {
            model: toasts
            delegate: Rectangle {
                id: toast

                required property int toastId
                required property int kind
                required property string title
                required property string message
                required property int durationMs
                required property string toastColor

                width: Math.min(380, overlay.width - 16)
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
                        name: overlay.iconFor(toast.kind)
                        color: toast.toastColor
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: toast.title
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: AppTheme.current.text
                            elide: Text.ElideRight
                        }
                        Text {
                            Layout.fillWidth: true
                            text: toast.message
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: AppTheme.current.textSecondary
                        }
                    }
                    IconButton {
                        iconName: "close"
                        iconSize: 18
                        implicitWidth: 32
                        implicitHeight: 32
                        color: AppTheme.current.textSecondary
                        Layout.alignment: Qt.AlignTop
                        onClicked: overlay.removeToast(toast.toastId)
                    }
                }

                Timer {
                    interval: toast.durationMs
                    running: true
                    onTriggered: overlay.removeToast(toast.toastId)
                }
            }
        }
    }
}
