import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// How many USB devices the native side reports (fixed Chinese texts).
AppPage {
    pageTitle: "USB 设备测试"

    UsbTestController {
        id: controller
        Component.onCompleted: checkUsbDevices()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 640)
        spacing: 0

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "当前连接的 USB 设备数量: " + controller.deviceCount
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.headline
            color: AppTheme.current.text
        }
        Text {
            objectName: "usbError"
            Layout.fillWidth: true
            Layout.margins: 16
            visible: controller.errorMessage.length > 0
            text: controller.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.current.error
        }
        Item { Layout.preferredHeight: 20 }
        FilledButton {
            Layout.alignment: Qt.AlignHCenter
            text: "刷新设备数量"
            onClicked: controller.checkUsbDevices()
        }
    }
}
