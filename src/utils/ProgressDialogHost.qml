import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The progress dialogs of UiUtil.showProgressDialog: modal, and closed only by the
// work that opened them, never by a tap outside or Escape.
Item {
    id: host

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

            parent: Overlay.overlay
            closePolicy: Popup.NoAutoClose
            width: Math.min(320, (parent ? parent.width : 320) - 48)
            onClosed: destroy()

            Connections {
                target: UiUtil
                function onProgressDialogClosed(closedId) {
                    if (closedId === dialog.dialogId)
                        dialog.close()
                }
            }

            contentItem: ColumnLayout {
                spacing: 20
                BusyIndicator {
                    objectName: "progressIndicator"
                    running: true
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    objectName: "progressMessage"
                    text: dialog.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 15
                    color: AppTheme.current.text
                    Layout.fillWidth: true
                }
            }
        }
    }
}
