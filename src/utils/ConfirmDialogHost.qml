import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Nimbrel
import Nimbrel.Core

// The yes/no dialog of UiUtil.showConfirmDialog: cancel, then confirm; a click outside
// answers no.
Item {
    id: host

    Connections {
        target: UiUtil
        function onDialogRequested(dialogId, title, message, confirmText, cancelText) {
            const dialog = dialogComponent.createObject(host, {
                dialogId: dialogId, title: title, message: message,
                confirmText: confirmText, cancelText: cancelText })
            dialog.open()
        }
    }

    Component {
        id: dialogComponent

        AppDialog {
            id: dialog
            objectName: "confirmDialog"

            property int dialogId
            property string message
            property string confirmText
            property string cancelText
            property bool answered: false

            function answer(confirmed) {
                if (answered)
                    return
                answered = true
                UiUtil.answerDialog(dialogId, confirmed)
                close()
            }

            parent: Overlay.overlay
            bodyText: message
            onClosed: { answer(false); destroy() }

            footer: DialogButtonBox {
                alignment: Qt.AlignRight
                background: null
                FlatTextButton {
                    objectName: "confirmCancel"
                    text: dialog.cancelText
                    onClicked: dialog.answer(false)
                }
                FlatTextButton {
                    objectName: "confirmAccept"
                    text: dialog.confirmText
                    onClicked: dialog.answer(true)
                }
            }
        }
    }
}
