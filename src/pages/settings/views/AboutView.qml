import QtQuick
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The application's identity, the ownership and contact lines, the maker's web site and
// the privacy policy. The values are read once, as the page is built; without the hub's
// controller (the page opened by its route alone) the web-site row is off.
SettingsScrollPage {
    id: page

    property SettingsController controller
    property string version
    property string buildNumber
    property int year

    objectName: "aboutView"
    pageTitle: qsTr("about.title")

    SettingsCard {
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 16
            spacing: 12
            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                source: "qrc:/assets/icons/icon.png"
                sourceSize.width: 144
                sourceSize.height: 144
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Nimbrel"
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.display
                font.weight: Font.DemiBold
                color: AppTheme.current.text
            }
        }
        SettingsDivider {}
        AboutRow {
            objectName: "aboutVersion"
            iconName: "info"
            title: qsTr("about.version")
            value: page.version
        }
        SettingsDivider {}
        AboutRow {
            objectName: "aboutBuild"
            iconName: "build"
            title: qsTr("about.build")
            value: page.buildNumber
        }
    }

    SettingsCard {
        AboutRow {
            objectName: "aboutCopyright"
            iconName: "copyright"
            title: qsTr("about.copyright")
            // every "{year}" of the text
            value: qsTr("about.copyright_year").split("{year}").join(page.year)
        }
        SettingsDivider {}
        AboutRow {
            objectName: "aboutContact"
            iconName: "email"
            title: qsTr("about.contact")
            value: qsTr("about.contact_email")
        }
    }

    SettingsCard {
        AboutRow {
            objectName: "aboutWebsite"
            iconName: "public"
            title: qsTr("about.website")
            value: qsTr("about.website_url")
            link: true
            enabled: page.controller !== null
            onClicked: page.controller.openWebsite()
        }
        SettingsDivider {}
        AboutRow {
            objectName: "aboutPrivacy"
            iconName: "privacy_tip"
            title: qsTr("about.privacy_policy")
            value: qsTr("about.view")
            link: true
            onClicked: Router.push("/privacy_policy")
        }
    }
}
