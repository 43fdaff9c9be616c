import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The guide view of a calibration page: a header with the page's icon, the picture of the
// first step in a circle beside the description and the warning note, and the start button.
AppCard {
    id: guide

    property string iconName
    property string title
    property string description
    property string note
    property string startText
    // What the circle shows: an icon or a picture.
    property alias picture: pictureLoader.sourceComponent

    signal startClicked()

    width: Math.min(parent.width - 48, 760)
    anchors.centerIn: parent
    padding: 24

    ColumnLayout {
        width: guide.width - 2 * guide.padding
        spacing: 20

        RowLayout {
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: AppTheme.current.primary
                MdIcon {
                    anchors.centerIn: parent
                    name: guide.iconName
                    size: 22
                    color: AppTheme.current.onPrimary
                }
            }
            Text {
                Layout.fillWidth: true
                text: guide.title
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.headline
                font.weight: Font.Bold
                color: AppTheme.current.text
                elide: Text.ElideRight
            }
        }

        RowLayout {
            spacing: 24
            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 140
                implicitHeight: 140
                radius: 70
                color: AppTheme.alpha(AppTheme.current.primary, 10)
                border.width: 1
                border.color: AppTheme.alpha(AppTheme.current.primary, 30)
                Loader {
                    id: pictureLoader
                    anchors.centerIn: parent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 12
                CalibrationNote {
                    Layout.fillWidth: true
                    text: guide.description
                }
                CalibrationNote {
                    Layout.fillWidth: true
                    iconName: "warning"
                    tone: AppTheme.current.warning
                    text: guide.note
                }
            }
        }

        FilledButton {
            objectName: "calibrationStart"
            Layout.alignment: Qt.AlignHCenter
            Layout.minimumWidth: 200
            iconName: "play_arrow"
            text: guide.startText
            onClicked: guide.startClicked()
        }
    }
}
