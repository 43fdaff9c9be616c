import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The progress dialogs of UiUtil.showProgressDialog: modal, and closed only by the
// work that opened them, never by a tap outside or Escape.
Item {
    id: host

    // A progress dialog is up, from its entry to the end of its exit.
    readonly property bool covering: shown > 0
    property int shown: 0

    Connections {
        target: UiUtil
        function onProgressDialogRequested(dialogId, message) {
            progressComponent.createObject(host, { dialogId: dialogId, message: message }).open()
        }
    }

    Component {
        id: progressComponent

        AppDialog {
            id: dialog
            objectName: "progressDialog"

            property int dialogId
            property string message
            // Set once the work reports how far it is: a bar replaces the busy indicator.
            property bool determinate: false
            property real fraction: 0
            property string detail

            parent: Overlay.overlay
            closePolicy: Popup.NoAutoClose
            // The work's end shows its result at once: a fading dialog over a still page
            // would redraw the whole window a dozen times to show nothing new.
            exit: null
            // Nor does its barrier fade: a fade started as the dialog goes draws one more frame.
            Overlay.modal: Rectangle {
                color: AppTheme.current.scrim
            }
            width: Math.min(320, (parent ? parent.width : 320) - 48)
            onAboutToShow: host.shown++
            onClosed: {
                host.shown--
                destroy()
            }

            Connections {
                target: UiUtil
                function onProgressDialogClosed(closedId) {
                    if (closedId === dialog.dialogId)
                        dialog.close()
                }
                function onProgressDialogProgressed(progressedId, fraction, detail) {
                    if (progressedId !== dialog.dialogId)
                        return
                    dialog.determinate = true
                    dialog.fraction = fraction
                    dialog.detail = detail
                }
            }

            contentItem: ColumnLayout {
                spacing: 20
                BusyIndicator {
                    objectName: "progressIndicator"
                    visible: !dialog.determinate
                    running: visible
                    Layout.alignment: Qt.AlignHCenter
                }
                ProgressBar {
                    objectName: "progressBar"
                    visible: dialog.determinate
                    from: 0
                    to: 1
                    value: dialog.fraction
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "progressMessage"
                    text: dialog.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: AppTheme.type.body
                    color: AppTheme.current.text
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "progressDetail"
                    visible: dialog.detail.length > 0
                    text: dialog.detail
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: AppTheme.type.caption
                    color: AppTheme.current.textSecondary
                    Layout.fillWidth: true
                }
            }
        }
    }
}
