import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The privacy policy. As the first-start gate it carries the consent buttons and cannot be
// left by the back action; opened for reading (`consent` false) it has a back arrow only.
AppPage {
    id: page

    property bool consent: true

    showAppBar: !consent
    pageTitle: qsTr("privacy.title")

    PrivacyController { id: controller }

    // After the first frame, as the consent page always speaks the device's language.
    Timer {
        interval: 0
        running: page.consent
        onTriggered: controller.applyDeviceLanguage()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Text {
            visible: page.consent
            text: qsTr("privacy.title")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.display
            font.bold: true
            color: AppTheme.current.text
        }

        AppCard {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ScrollView {
                anchors.fill: parent
                clip: true
                contentWidth: availableWidth

                Text {
                    objectName: "privacyText"
                    width: parent.width
                    text: qsTr("privacy.content")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: AppTheme.type.bodyLarge
                    lineHeight: 1.35
                    color: AppTheme.current.text
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: page.consent
            spacing: 16

            OutlinedButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("privacy.disagree")
                onClicked: exitDialog.open()
            }
            FilledButton {
                objectName: "agreeButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("privacy.agree")
                onClicked: controller.agree()
            }
        }
    }

    Popup {
        id: busyDialog
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: controller.busy
        background: Rectangle { radius: 16; color: AppTheme.current.surface }
        contentItem: BusyIndicator { running: true }
    }

    AppDialog {
        id: exitDialog
        objectName: "exitDialog"
        parent: Overlay.overlay
        title: qsTr("privacy.exit.title")
        bodyText: qsTr("privacy.exit.message")
        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            background: null
            FlatTextButton {
                text: qsTr("privacy.exit.cancel")
                onClicked: exitDialog.close()
            }
            FlatTextButton {
                text: qsTr("privacy.exit.confirm")
                onClicked: controller.exitApplication()
            }
        }
    }
}
