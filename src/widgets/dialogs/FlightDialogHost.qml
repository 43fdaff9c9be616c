import QtQuick
import QtQuick.Controls
import Nimbrel
import Nimbrel.Core

// Shows the flight dialogs that FlightDialogs asks for (mode selector, arm confirmation,
// option and cell selectors) and its notices at the top of the window. The status bar
// holds one.
Item {
    id: host

    Connections {
        target: FlightDialogs
        function onDialogRequested(dialogId, kind, content) {
            const components = {
                [FlightDialogs.Kind.modeSelector]: modeSelector,
                [FlightDialogs.Kind.armDialog]: armDialog,
                [FlightDialogs.Kind.altitudeSelector]: optionSelector,
                [FlightDialogs.Kind.speedSelector]: optionSelector,
                [FlightDialogs.Kind.rcSignalSelector]: optionSelector,
                [FlightDialogs.Kind.cellsSelector]: cellsSelector,
            }
            const dialog = components[kind].createObject(host, { dialogId: dialogId, content: content })
            dialog.open()
        }
        function onNoticeRequested(title, message, durationMs) {
            notice.show(title, message, durationMs)
        }
    }

    NoticeBar {
        id: notice
        objectName: "flightNotice"
    }

    Component {
        id: modeSelector

        ChoiceDialog {
            id: dialog
            objectName: "modeSelector"
            dialogWidth: FlightDialogs.wideDialogWidth(parent ? parent.width : 0)

            // As tall as the modes, up to three quarters of the window; beyond that it scrolls,
            // and its scroll bar shows beside the tiles, so that a cut row reads as more below.
            Flickable {
                id: modes
                readonly property bool scrolls: contentHeight > height
                readonly property int barWidth: scrolls ? 12 : 0
                width: parent.width
                height: Math.min(contentHeight, (dialog.parent ? dialog.parent.height : 0) * 0.75)
                contentHeight: sections.implicitHeight + 16
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {
                    width: modes.barWidth
                    policy: modes.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                Column {
                    id: sections
                    width: modes.width - modes.barWidth
                    spacing: 24

                    Repeater {
                        model: dialog.content.sections
                        delegate: Column {
                            required property var modelData
                            width: sections.width
                            spacing: 8

                            Text {
                                text: modelData.title
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.bodyLarge
                                font.weight: Font.Bold
                                color: AppTheme.current.text
                            }
                            Flow {
                                width: parent.width
                                spacing: 16
                                Repeater {
                                    model: modelData.modes
                                    delegate: ModeTile {
                                        required property var modelData
                                        iconName: modelData.icon
                                        label: modelData.label
                                        selected: modelData.selected
                                        onClicked: dialog.choose(modelData.choice)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: armDialog

        ChoiceDialog {
            id: dialog
            objectName: "armDialog"
            readonly property color accent: content.accent

            Column {
                width: parent.width
                spacing: 20

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 80
                    height: 80
                    radius: 40
                    color: AppTheme.alpha(dialog.accent, 10)
                    MdIcon {
                        objectName: "armDialogIcon"
                        anchors.centerIn: parent
                        name: dialog.content.icon
                        size: 48
                        color: dialog.accent
                    }
                }
                Text {
                    objectName: "armDialogMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: dialog.content.message
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.type.body
                    color: AppTheme.current.text
                }
                Row {
                    width: parent.width
                    spacing: 12
                    OutlinedButton {
                        objectName: "armDialogCancel"
                        width: (parent.width - parent.spacing) / 2
                        text: dialog.content.cancelText
                        onClicked: dialog.close()
                    }
                    FilledButton {
                        objectName: "armDialogAction"
                        width: (parent.width - parent.spacing) / 2
                        text: dialog.content.actionText
                        fillColor: dialog.accent
                        onClicked: dialog.choose(dialog.content.choice)
                    }
                }
            }
        }
    }

    Component {
        id: optionSelector

        ChoiceDialog {
            id: dialog
            objectName: "optionSelector"

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                Repeater {
                    model: dialog.content.options
                    delegate: OptionTile {
                        required property var modelData
                        iconName: modelData.icon
                        title: modelData.title
                        value: modelData.value
                        selected: modelData.selected
                        onClicked: dialog.choose(modelData.choice)
                    }
                }
            }
        }
    }

    Component {
        id: cellsSelector

        ChoiceDialog {
            id: dialog
            objectName: "cellsSelector"

            // A centred wrapping row: the tiles in runs that fit, each run centred.
            Column {
                id: runs
                width: parent.width
                spacing: 12
                readonly property int perRun: Math.max(1, Math.floor((width + 12) / (52 + 12)))

                Repeater {
                    model: Math.ceil(dialog.content.options.length / runs.perRun)
                    delegate: Row {
                        required property int index
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12
                        Repeater {
                            model: dialog.content.options.slice(index * runs.perRun, (index + 1) * runs.perRun)
                            delegate: NumberTile {
                                required property var modelData
                                label: modelData.label
                                secondLine: modelData.secondLine
                                selected: modelData.selected
                                onClicked: dialog.choose(modelData.choice)
                            }
                        }
                    }
                }
            }
        }
    }
}
