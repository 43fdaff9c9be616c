import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The update dialog of the home page, shown when the controller asks for it. A forced
// update has no later button and is not closed by a tap outside or Escape; "update.now"
// runs the controller's _doUpdate, which closes it. The manifest's texts are plain text.
Dialog {
    id: dialog

    // The home page's controller, by what the dialog uses of it: versionInfo, _doUpdate()
    // and the requests to open and close.
    required property QtObject controller
    // The controller may leave before the view when the home page closes.
    readonly property var info: controller ? controller.versionInfo : null
    readonly property bool forced: info ? info.isForceUpdate : false
    readonly property string description: info ? info.updateDescription : ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: parent ? parent.width * 0.5 : 400
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    padding: 0
    topPadding: 0
    bottomPadding: 0
    closePolicy: forced ? Popup.NoAutoClose : Popup.CloseOnPressOutside | Popup.CloseOnEscape

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
        Behavior on opacity { NumberAnimation { duration: 400; easing.type: Easing.InOutCubic } }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 400; easing.type: Easing.InOutCubic }
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 400; easing.type: Easing.InOutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InOutCubic }
    }

    background: Rectangle {
        radius: 20
        color: AppTheme.current.surface
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.current.cardBorder
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: 128
            clip: true

            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: -radius
                radius: 20
                gradient: Gradient {
                    GradientStop { position: 0; color: AppTheme.alpha(AppTheme.current.primary, 20) }
                    GradientStop { position: 1; color: AppTheme.alpha(AppTheme.current.primary, 5) }
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 88
                height: 88
                radius: 44
                color: AppTheme.alpha(AppTheme.current.primary, 20)

                MdIcon {
                    anchors.centerIn: parent
                    name: "system_update"
                    size: 56
                    color: AppTheme.current.primary
                }
            }
        }

        Text {
            objectName: "updateTitle"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("update.new_version")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.headline
            font.weight: Font.Bold
            color: AppTheme.current.text
        }

        Text {
            objectName: "updateBuildNumber"
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("update.build_number") + (dialog.info ? dialog.info.buildNumber : "")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            color: AppTheme.current.textSecondary
        }

        Rectangle {
            objectName: "updateWhatsNew"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            visible: dialog.description.length > 0
            implicitHeight: Math.min(whatsNew.implicitHeight, 220) + 32
            radius: 12
            color: AppTheme.alpha(AppTheme.current.primary, AppTheme.dark ? 10 : 5)
            border.width: 1
            border.color: AppTheme.alpha(AppTheme.current.primary, 20)

            Flickable {
                anchors.fill: parent
                anchors.margins: 16
                contentHeight: whatsNew.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: whatsNew
                    width: parent.width
                    spacing: 8

                    Text {
                        width: parent.width
                        text: qsTr("update.what_new")
                        textFormat: Text.PlainText
                        font.pixelSize: AppTheme.type.body
                        font.weight: Font.DemiBold
                        color: AppTheme.current.text
                    }
                    Text {
                        objectName: "updateDescription"
                        width: parent.width
                        text: dialog.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: AppTheme.type.body
                        lineHeight: 1.3
                        color: AppTheme.current.textSecondary
                    }
                }
            }
        }

        FilledButton {
            objectName: "updateNow"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: dialog.forced ? 24 : 0
            text: qsTr("update.now")
            onClicked: if (dialog.controller) dialog.controller._doUpdate()
        }

        FlatTextButton {
            objectName: "updateLater"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            visible: !dialog.forced
            text: qsTr("update.later")
            accent: AppTheme.current.textSecondary
            onClicked: dialog.close()
        }
    }

    Connections {
        target: dialog.controller
        function onUpdateDialogRequested() { dialog.open() }
        function onUpdateDialogCloseRequested() { dialog.close() }
    }
}
