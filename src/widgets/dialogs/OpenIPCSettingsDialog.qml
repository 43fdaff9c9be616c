import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The OpenIPC radio settings: channel and bandwidth, each chosen in a bottom sheet and
// stored on Save. show() starts from the stored values; closedWith(result) answers
// {"channel", "bandwidth"} after Save and null when closed any other way.
Dialog {
    id: dialog

    signal closedWith(var result)

    property var _result: null

    function show() {
        controller.load()
        _result = null
        open()
    }

    function _save() {
        _result = controller.save()
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: parent && parent.width >= 600 ? 400 : (parent ? parent.width * 0.9 : 400)
    height: Math.min(implicitHeight, parent ? parent.height * 0.8 : implicitHeight)
    padding: 20
    topPadding: 8
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

    onClosed: closedWith(_result)

    OpenipcSettingsController { id: controller }

    Overlay.modal: Rectangle {
        color: AppTheme.current.scrim
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    background: Rectangle {
        radius: 16
        color: AppTheme.current.surface
        border.width: AppTheme.dark ? 1 : 0
        border.color: AppTheme.current.cardBorder
    }

    header: RowLayout {
        spacing: 0
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.topMargin: 12
            text: qsTr("dialog.openipc.title")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.headline
            font.weight: Font.DemiBold
            color: AppTheme.current.text
        }
        IconButton {
            objectName: "openipcSettingsClose"
            Layout.topMargin: 8
            Layout.rightMargin: 8
            iconName: "close"
            color: AppTheme.current.textSecondary
            onClicked: dialog.close()
        }
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.type.body
        font.weight: Font.Medium
        color: AppTheme.current.textSecondary
    }

    component PickerCard: ItemDelegate {
        id: card
        property string iconName
        property string value

        Layout.fillWidth: true
        implicitHeight: 56
        padding: 0
        background: Rectangle {
            radius: 12
            color: card.down ? AppTheme.alpha(AppTheme.current.primary, 10) : AppTheme.current.inputFill
            border.width: AppTheme.current.inputBorderWidth
            border.color: AppTheme.current.inputBorder
        }
        contentItem: RowLayout {
            spacing: 12
            MdIcon {
                Layout.leftMargin: 16
                name: card.iconName
                size: 22
                color: AppTheme.current.primary
            }
            Text {
                Layout.fillWidth: true
                text: card.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.bodyLarge
                color: AppTheme.current.text
            }
            MdIcon {
                Layout.rightMargin: 12
                name: "chevron_right"
                color: AppTheme.current.textSecondary
            }
        }
    }

    contentItem: Flickable {
        implicitHeight: fields.implicitHeight
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: fields
            width: parent.width
            spacing: 8

            SectionTitle { text: qsTr("dialog.openipc.channel") }
            PickerCard {
                objectName: "openipcChannelCard"
                iconName: "settings_input_antenna"
                value: String(controller.channel)
                onClicked: channelSheet.open()
            }
            SectionTitle {
                Layout.topMargin: 8
                text: qsTr("dialog.openipc.bandwidth")
            }
            PickerCard {
                objectName: "openipcBandwidthCard"
                iconName: "speed"
                value: qsTr(controller.bandwidthKey)
                onClicked: bandwidthSheet.open()
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        background: null
        padding: 12
        FlatTextButton {
            objectName: "openipcSettingsCancel"
            text: qsTr("dialog.openipc.cancel")
            onClicked: dialog.close()
        }
        FilledButton {
            objectName: "openipcSettingsSave"
            text: qsTr("dialog.openipc.save")
            topPadding: 10
            bottomPadding: 10
            onClicked: dialog._save()
        }
    }

    component PickerSheet: BottomSheet {
        id: picker
        property string title
        property var options
        property var chosen
        property var labelOf: option => String(option)
        readonly property int rowHeight: 48
        signal picked(var option)

        height: Math.min(implicitHeight, parent ? parent.height * 0.5 : implicitHeight)

        onOpened: {
            const index = options.indexOf(chosen)
            if (index >= 0)
                list.positionViewAtIndex(index, ListView.Center)
        }

        // A layout sets its own implicit height, so the sheet's height is told here.
        Item {
            anchors.fill: parent
            implicitHeight: heading.implicitHeight + picker.options.length * picker.rowHeight + 32

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                Text {
                    id: heading
                    Layout.fillWidth: true
                    Layout.margins: 16
                    Layout.bottomMargin: 8
                    text: picker.title
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.title
                    font.weight: Font.DemiBold
                    color: AppTheme.current.text
                }
                ListView {
                    id: list
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.bottomMargin: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: picker.options
                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        readonly property bool isChosen: modelData === picker.chosen

                        objectName: "openipcOption_" + row.modelData
                        width: ListView.view.width
                        implicitHeight: picker.rowHeight
                        contentItem: RowLayout {
                            Text {
                                Layout.fillWidth: true
                                Layout.leftMargin: 8
                                text: picker.labelOf(row.modelData)
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.bodyLarge
                                font.weight: row.isChosen ? Font.DemiBold : Font.Normal
                                color: row.isChosen ? AppTheme.current.primary : AppTheme.current.text
                            }
                            MdIcon {
                                Layout.rightMargin: 8
                                visible: row.isChosen
                                name: "check"
                                color: AppTheme.current.primary
                            }
                        }
                        onClicked: {
                            picker.picked(row.modelData)
                            picker.close()
                        }
                    }
                }
            }
        }
    }

    PickerSheet {
        id: channelSheet
        objectName: "openipcChannelSheet"
        title: qsTr("dialog.openipc.channel.title")
        options: controller.channels
        chosen: controller.channel
        onPicked: option => controller.chooseChannel(option)
    }

    PickerSheet {
        id: bandwidthSheet
        objectName: "openipcBandwidthSheet"
        title: qsTr("dialog.openipc.bandwidth.title")
        options: controller.bandwidthKeys
        chosen: controller.bandwidthKey
        labelOf: option => qsTr(option)
        onPicked: option => controller.chooseBandwidth(option)
    }
}
