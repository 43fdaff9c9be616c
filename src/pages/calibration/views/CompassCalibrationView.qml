import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The compass page: the guide with the compass settings, the run as the flight controller
// reports it, or the success view, as the controller's two flags say. Each view is built
// when it is shown.
AppPage {
    id: page

    required property CompassCalibrationController controller

    objectName: "compassCalibrationView"
    pageTitle: qsTr("page.compass_calibration.title")

    // One labelled switch of the settings panel, following its field.
    component SettingSwitch: RowLayout {
        id: row

        property string label
        property bool checked
        signal toggled(bool checked)

        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: AppTheme.type.body
            color: AppTheme.current.text
        }
        AppSwitch {
            id: toggle
            objectName: row.objectName + "Switch"
            checked: row.checked
            // The field decides: the binding comes back after the operator's toggle.
            onToggled: {
                row.toggled(toggle.checked)
                toggle.checked = Qt.binding(() => row.checked)
            }
        }
    }

    // A card's heading: an icon and a bold title.
    component CardHeading: RowLayout {
        property alias iconName: headingIcon.name
        property alias text: headingText.text

        Layout.fillWidth: true
        spacing: 10
        MdIcon {
            id: headingIcon
            size: 24
            color: AppTheme.current.primary
        }
        Text {
            id: headingText
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: AppTheme.type.title
            font.weight: Font.Bold
            color: AppTheme.current.text
        }
    }

    // The two cards of the guide and of the run: two fifths and three fifths of the width.
    component TwoCards: RowLayout {
        id: cards

        property alias leftContent: leftCard.content
        property alias rightContent: rightCard.content

        anchors.fill: parent
        anchors.margins: 24
        spacing: 24
        AppCard {
            id: leftCard
            Layout.preferredWidth: (cards.width - cards.spacing) * 2 / 5
            Layout.fillHeight: true
            padding: 20
        }
        AppCard {
            id: rightCard
            Layout.preferredWidth: (cards.width - cards.spacing) * 3 / 5
            Layout.fillHeight: true
            padding: 20
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.controller.isCompleted ? successView
                                                     : page.controller.isCalibrating ? calibrationView : guideView
    }

    Component {
        id: guideView

        TwoCards {
            objectName: "compassGuide"
            leftContent: ColumnLayout {
                anchors.fill: parent
                spacing: 16
                CardHeading {
                    iconName: "explore"
                    text: qsTr("page.compass_calibration.guide.title")
                }
                CalibrationNote {
                    Layout.fillWidth: true
                    iconName: "info"
                    tone: AppTheme.current.infoAccent
                    text: qsTr("page.compass_calibration.guide.description")
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    CompassPicture {
                        id: guidePicture
                        anchors.centerIn: parent
                        diameter: 120
                        NumberAnimation on turn { from: 0; to: 1; duration: 8000 }
                        NumberAnimation on tip { from: 0; to: 1; duration: 5000 }
                    }
                }
            }
            rightContent: ColumnLayout {
                id: settingsColumn
                anchors.fill: parent
                spacing: 16
                // The note beside the start button, or above it where the column is narrow.
                GridLayout {
                    id: startRow
                    readonly property bool narrow: settingsColumn.width < 520
                    // Shares of the column's fixed width: the row's own would feed back.
                    readonly property real share: (settingsColumn.width - columnSpacing) / 5
                    Layout.fillWidth: true
                    columns: narrow ? 1 : 2
                    columnSpacing: 16
                    rowSpacing: 12
                    CalibrationNote {
                        Layout.preferredWidth: startRow.narrow ? settingsColumn.width : startRow.share * 3
                        iconName: "warning"
                        tone: AppTheme.current.warning
                        text: qsTr("page.compass_calibration.guide.note")
                    }
                    FilledButton {
                        objectName: "calibrationStart"
                        Layout.preferredWidth: startRow.narrow ? settingsColumn.width : startRow.share * 2
                        iconName: "play_arrow"
                        text: qsTr("page.compass_calibration.start")
                        onClicked: page.controller.startCalibration()
                    }
                }
                CardHeading {
                    Layout.topMargin: 8
                    iconName: "settings"
                    text: qsTr("page.compass_calibration.settings")
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: AppTheme.current.divider
                }
                SettingSwitch {
                    objectName: "compassEnable"
                    label: qsTr("page.compass_calibration.enable")
                    checked: page.controller.compassEnabled
                    onToggled: checked => page.controller.setCompassEnabled(checked)
                }
                SettingSwitch {
                    objectName: "compassAutodec"
                    label: qsTr("page.compass_calibration.autodec")
                    checked: page.controller.compassAutodec
                    onToggled: checked => page.controller.setCompassAutodec(checked)
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("page.compass_calibration.autorot")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: AppTheme.type.body
                        color: AppTheme.current.text
                    }
                    AppComboBox {
                        objectName: "compassAutoRot"
                        Layout.preferredWidth: 220
                        topPadding: 10
                        model: page.controller.autoRotChoices
                        labelOf: choice => qsTr(choice.label)
                        displayText: currentIndex >= 0 ? qsTr(page.controller.autoRotChoices[currentIndex].label) : ""
                        // A value outside the choices selects none.
                        currentIndex: page.controller.autoRotChoices.findIndex(
                                          choice => choice.value === page.controller.compassAutoRot)
                        onActivated: index => page.controller.setCompassAutoRot(
                                         page.controller.autoRotChoices[index].value)
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    Component {
        id: calibrationView

        TwoCards {
            objectName: "compassProgress"
            leftContent: ColumnLayout {
                anchors.fill: parent
                spacing: 16
                CardHeading {
                    iconName: "explore"
                    text: qsTr("page.compass_calibration.calibrating.title")
                }
                Rectangle {
                    id: progressBar
                    objectName: "compassProgressBar"
                    readonly property real value: Math.max(0, Math.min(1, page.controller.calibrationProgress / 100))
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: AppTheme.current.progressTrack
                    Rectangle {
                        objectName: "compassProgressFill"
                        width: parent.width * progressBar.value
                        height: parent.height
                        radius: 3
                        color: page.controller.calibrationProgress < 80 ? AppTheme.current.primary
                                                                        : AppTheme.current.tertiary
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    CompassPicture {
                        id: runPicture
                        anchors.centerIn: parent
                        diameter: 140
                        turningBarUpright: true
                        turn: page.controller.rotationController.value
                        tip: page.controller.rotationController.value
                    }
                    Rectangle {
                        anchors.horizontalCenter: runPicture.horizontalCenter
                        anchors.verticalCenter: runPicture.bottom
                        implicitWidth: badgeText.implicitWidth + 24
                        implicitHeight: badgeText.implicitHeight + 8
                        radius: height / 2
                        color: AppTheme.current.primary
                        Text {
                            id: badgeText
                            objectName: "compassProgressBadge"
                            anchors.centerIn: parent
                            text: Math.trunc(page.controller.calibrationProgress) + "%"
                            textFormat: Text.PlainText
                            font.pixelSize: AppTheme.type.body
                            font.weight: Font.Bold
                            color: AppTheme.current.onPrimary
                        }
                    }
                }
            }
            rightContent: ColumnLayout {
                id: instructions
                readonly property var panel: page.controller.instructionPanel(
                                                 qsTr("page.compass_calibration.calibrating.instruction"))
                anchors.fill: parent
                spacing: 14
                Text {
                    objectName: "compassInstructionHeading"
                    Layout.fillWidth: true
                    text: instructions.panel.heading
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: AppTheme.type.bodyLarge
                    font.weight: Font.Bold
                    color: AppTheme.current.text
                }
                Repeater {
                    model: ["looks_one", "looks_two", "looks_3"]
                    RowLayout {
                        required property string modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 12
                        MdIcon {
                            name: modelData
                            size: 26
                            color: AppTheme.current.primary
                        }
                        Text {
                            objectName: "compassInstructionRow" + (index + 1)
                            Layout.fillWidth: true
                            text: instructions.panel.rows[index]
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: AppTheme.type.body
                            color: AppTheme.current.text
                        }
                    }
                }
                Text {
                    objectName: "compassInstructionFootnote"
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: instructions.panel.footnote
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: AppTheme.type.body
                    font.italic: true
                    color: AppTheme.current.textSecondary
                }
                Item { Layout.fillHeight: true }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    OutlinedButton {
                        objectName: "compassCancel"
                        Layout.fillWidth: true
                        iconName: "close"
                        text: qsTr("page.compass_calibration.cancel")
                        onClicked: page.controller.cancelCalibration()
                    }
                    FilledButton {
                        objectName: "compassConfirm"
                        Layout.fillWidth: true
                        // Until every compass of the run has succeeded, Confirm could not act.
                        enabled: page.controller.canComplete
                        iconName: "check"
                        text: qsTr("mission.edit.confirm")
                        onClicked: page.controller.completeCalibration()
                    }
                }
            }
        }
    }

    Component {
        id: successView

        Item {
            CalibrationSuccessView {
                objectName: "compassSuccess"
                driver: page.controller.successController
                message: qsTr("page.compass_calibration.status.completed")
                buttonIcon: "arrow_back"
                buttonText: "OK"
                onCloseClicked: Router.closePage(page.pageId)
            }
        }
    }
}
