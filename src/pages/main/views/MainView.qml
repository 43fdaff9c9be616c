import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The home page: the status bar (across the top, or as a side panel left or right) and
// the map stack: the map, the attitude ball, the map control buttons, the OpenIPC window
// when it is switched on, and the parameter-download card. Until the settings are
// loaded it shows only a busy indicator. It keeps no state of its own.
AppPage {
    id: page

    required property MainController controller

    objectName: "mainView"
    showAppBar: false

    function leave() {
        if (page.controller.onWillPop())
            Router.closePage(page.pageId)
    }
    function openMainMenu() {
        MainMenuDialog.show(page, () => Router.push("/settings"))
    }

    Keys.onBackPressed: event => { page.leave(); event.accepted = true }
    Keys.onEscapePressed: event => { page.leave(); event.accepted = true }

    BusyIndicator {
        objectName: "homeBusy"
        anchors.centerIn: parent
        running: !page.controller.isReady
        visible: running
    }

    Loader {
        objectName: "homeContent"
        anchors.fill: parent
        active: page.controller.isReady
        sourceComponent: content
    }

    Component {
        id: content

        Item {
            id: main

            readonly property AppState appState: page.controller.appState
            readonly property bool vertical: appState.isVerticalStatusBar
            readonly property bool barOnLeft: appState.isStatusBarOnLeft

            StatusBar {
                id: statusBar
                x: main.vertical && !main.barOnLeft ? main.width - width : 0
                width: main.vertical ? implicitWidth : main.width
                height: main.vertical ? main.height : implicitHeight
                z: 1
                telemetryService: page.controller.telemetryService
                appState: main.appState
                onMenuRequested: page.openMainMenu()
            }

            Item {
                id: mapStack
                objectName: "mapStack"
                x: main.vertical && main.barOnLeft ? statusBar.width : 0
                y: main.vertical ? 0 : statusBar.height
                width: main.width - (main.vertical ? statusBar.width : 0)
                height: main.height - (main.vertical ? 0 : statusBar.height)
                clip: true

                MapArea {
                    anchors.fill: parent
                    mapView: page.controller.mapController
                    telemetry: page.controller.telemetryService
                    appState: page.controller.appState
                    mapReady: page.controller.isMapReady
                }

                AttitudeBallView {
                    anchors.fill: parent
                    telemetryService: page.controller.telemetryService
                    homePosition: page.controller.mapController.mapState.homePosition
                    side: page.controller.attitudeBallSide(main.appState.attitudeBallSize)
                }

                MapControls {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    controller: page.controller
                    onStatusMessagesRequested: statusMessages.open()
                    onMoreDataRequested: moreData.open()
                }

                Loader {
                    anchors.fill: parent
                    active: page.controller.showOpenIpcWindow
                    sourceComponent: OpenipcFloatingWindow {
                        controller: page.controller.openIpcFloatingController()
                    }
                }

                // A flight store that failed says so at once, until the operator closes it.
                Rectangle {
                    id: storeNotice
                    objectName: "storeFailureNotice"
                    readonly property DatabaseService store: page.controller.flightStore
                    anchors.top: parent.top
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.topMargin: 12
                    width: Math.min(parent.width - 32, 640)
                    height: noticeRow.implicitHeight + 16
                    radius: 8
                    color: AppTheme.current.error
                    visible: store !== null && store.storeFailure !== ""

                    RowLayout {
                        id: noticeRow
                        anchors.fill: parent
                        anchors.margins: 8
                        anchors.leftMargin: 12
                        spacing: 8

                        MdIcon {
                            name: "warning"
                            size: 20
                            color: AppTheme.current.onDark
                        }
                        Text {
                            objectName: "storeFailureText"
                            Layout.fillWidth: true
                            text: storeNotice.store ? qsTr("flight_records.store_failed")
                                                      .replace("{reason}", storeNotice.store.storeFailure) : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: AppTheme.type.body
                            color: AppTheme.current.onDark
                        }
                        ToolButton {
                            objectName: "storeFailureClose"
                            text: "close"
                            font.family: "Material Icons"
                            font.capitalization: Font.MixedCase
                            font.pixelSize: AppTheme.type.headline
                            Material.foreground: AppTheme.current.onDark
                            onClicked: storeNotice.store.dismissStoreFailure()
                        }
                    }
                }

                ParameterLoadingProgress {
                    objectName: "parameterProgress"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    controller: page.controller
                }
            }

            StatusMessagesDialog {
                id: statusMessages
                telemetryService: page.controller.telemetryService
            }

            MoreDataDialog {
                id: moreData
                telemetryService: page.controller.telemetryService
            }
        }
    }

    UpdateDialog {
        controller: page.controller
    }

    MainMenuView {
        objectName: "mainMenu"
    }
}
