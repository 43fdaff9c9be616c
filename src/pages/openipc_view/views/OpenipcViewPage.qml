import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The OpenIPC video page: the video view with start and stop below it (fixed Chinese
// texts). On this platform nothing plays, but the buttons follow isPlaying.
AppPage {
    id: page

    // Released with the page, which may still be animating out.
    required property OpenipcViewController controller

    pageTitle: "OpenIPC 视图"

    barActions: [
        IconButton {
            objectName: "openipcCheckUsb"
            iconName: "usb"
            color: AppTheme.current.appBarForeground
            ToolTip.visible: showTip
            ToolTip.text: "检查USB设备"
            onClicked: page.controller.checkUsbDevices()
        },
        IconButton {
            objectName: "openipcSettings"
            iconName: "settings"
            color: AppTheme.current.appBarForeground
            onClicked: settingsDialog.show()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OpenipcView {
            objectName: "openipcPageView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewKey: page.controller?.viewKey ?? ""
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 16
            spacing: 16

            FilledButton {
                objectName: "openipcStart"
                text: "开始视频"
                enabled: page.controller ? !page.controller.isPlaying : false
                onClicked: page.controller.startVideo()
            }
            OutlinedButton {
                objectName: "openipcStop"
                text: "停止视频"
                enabled: page.controller?.isPlaying ?? false
                onClicked: page.controller.stopVideo()
            }
        }
    }

    OpenIPCSettingsDialog {
        id: settingsDialog
        objectName: "openipcSettingsDialog"
    }
}
