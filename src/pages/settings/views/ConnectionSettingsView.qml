import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// Makes and drops the vehicle link: the link's state on the left, the serial, TCP and UDP
// cards on the right. Link state and settings live in the connection service.
AppPage {
    id: page

    property ConnectionService connectionService
    readonly property ConnectionState connectionState: connectionService ? connectionService.connectionState : null
    readonly property bool isConnected: connectionState ? connectionState.isConnected : false
    readonly property bool isReconnecting: connectionState ? connectionState.isReconnecting : false
    readonly property bool isConnecting: connectionState ? connectionState.isConnecting : false
    readonly property int connectionType: connectionState ? connectionState.connectionType : AppEnums.ConnectionType.none
    property TelemetryService telemetryService
    // Connected, but nothing heard from the aircraft for the silence time (or not yet).
    readonly property bool isSilent: isConnected && telemetryService !== null
                                     && telemetryService.linkState === TelemetryService.LinkState.silent

    pageTitle: qsTr("connection.settings.title")

    ConnectionSettingsController {
        id: controller
        connectionService: page.connectionService
    }

    // The port scan starts once the page has been drawn.
    Timer {
        interval: 0
        running: true
        onTriggered: controller.refreshSerialPorts()
    }

    component SectionHeader: RowLayout {
        property string icon
        property string title

        spacing: 8
        MdIcon {
            name: parent.icon
            size: 22
            color: AppTheme.current.primary
        }
        Text {
            Layout.fillWidth: true
            text: parent.title
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.bodyLarge
            font.weight: Font.DemiBold
            color: AppTheme.current.text
            wrapMode: Text.WordWrap
        }
    }

    component CardHeading: RowLayout {
        property string icon
        property string title

        spacing: 12
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: AppTheme.alpha(AppTheme.current.primary, 10)
            MdIcon {
                anchors.centerIn: parent
                name: parent.parent.icon
                color: AppTheme.current.primary
            }
        }
        Text {
            Layout.fillWidth: true
            text: parent.title
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.bodyLarge
            font.weight: Font.DemiBold
            color: AppTheme.current.text
            wrapMode: Text.WordWrap
        }
    }

    // Connect or disconnect the link of one kind; while any operation runs, a ring.
    component ConnectButton: FilledButton {
        id: button

        property int kind
        property bool ready: true
        readonly property bool ownLink: page.connectionType === kind
        readonly property bool otherLinkUp: page.isConnected && page.connectionType !== AppEnums.ConnectionType.none && !ownLink

        signal connectRequested()

        enabled: page.connectionService !== null && !page.isConnecting && !otherLinkUp && ready
        fillColor: ownLink ? AppTheme.current.error : AppTheme.current.primary
        topPadding: 10
        bottomPadding: 10
        leftPadding: 20
        rightPadding: 20
        Layout.preferredWidth: Math.max(implicitWidth, 132)
        text: {
            const prefix = kind === AppEnums.ConnectionType.serial ? "connection.serial" : kind === AppEnums.ConnectionType.tcp ? "connection.tcp" : "connection.udp"
            return qsTr(prefix + (ownLink ? ".disconnect" : ".connect"))
        }
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            Text {
                id: label
                anchors.centerIn: parent
                visible: !page.isConnecting
                text: button.text
                textFormat: Text.PlainText
                font: button.font
                color: AppTheme.current.filledButtonText
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: page.isConnecting
                running: visible
                padding: 0
                implicitWidth: 22
                implicitHeight: 22
                // The buttons are dimmed meanwhile; the primary colour reads on that in both themes.
                Material.accent: AppTheme.current.primary
            }
        }
        onClicked: ownLink ? page.connectionService.disconnect() : connectRequested()
    }

    // The TCP and UDP cards: host and port, each edit stored at once.
    component NetworkCard: AppCard {
        id: card

        property int kind
        property string keyPrefix
        property string icon
        property string hostText
        property string portText

        signal hostEdited(string text)
        signal portEdited(string text)
        signal connectRequested()

        Layout.fillWidth: true
        implicitHeight: networkColumn.implicitHeight + 2 * padding
        enabled: page.connectionService !== null

        ColumnLayout {
            id: networkColumn
            width: parent.width
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                CardHeading {
                    Layout.fillWidth: true
                    icon: card.icon
                    title: qsTr(card.keyPrefix + ".title")
                }
                ConnectButton {
                    objectName: card.objectName + "ConnectButton"
                    kind: card.kind
                    onConnectRequested: card.connectRequested()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                AppTextField {
                    objectName: card.objectName + "HostField"
                    Layout.fillWidth: true
                    label: qsTr(card.keyPrefix + ".host")
                    placeholderText: qsTr(card.keyPrefix + ".host_hint")
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                    Component.onCompleted: text = card.hostText
                    onTextEdited: card.hostEdited(text)
                }
                AppTextField {
                    objectName: card.objectName + "PortField"
                    Layout.preferredWidth: 150
                    label: qsTr(card.keyPrefix + ".port")
                    placeholderText: qsTr(card.keyPrefix + ".port_hint")
                    inputMethodHints: Qt.ImhDigitsOnly
                    Component.onCompleted: text = card.portText
                    onTextEdited: card.portEdited(text)
                }
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: parent.width
                spacing: 12

                SectionHeader {
                    Layout.fillWidth: true
                    icon: "link"
                    title: qsTr("connection.settings.status")
                }
                AppCard {
                    Layout.fillWidth: true
                    implicitHeight: statusRow.implicitHeight + 2 * padding

                    RowLayout {
                        id: statusRow
                        width: parent.width
                        spacing: 16

                        Rectangle {
                            implicitWidth: 56
                            implicitHeight: 56
                            radius: 28
                            color: page.isConnected ? AppTheme.alpha(AppTheme.current.primary, 10)
                                                    : AppTheme.alpha(AppTheme.current.textSecondary, 10)
                            MdIcon {
                                anchors.centerIn: parent
                                name: page.isConnected ? "link" : "link_off"
                                size: 30
                                color: page.isConnected ? AppTheme.current.primary : AppTheme.current.textSecondary
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                objectName: "statusTitle"
                                Layout.fillWidth: true
                                text: controller.statusTitle(page.isConnected, page.isSilent, page.isReconnecting)
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.title
                                font.weight: Font.DemiBold
                                color: AppTheme.current.text
                                // The silent link's title is long: it wraps in a narrow window.
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "statusDetail"
                                Layout.fillWidth: true
                                text: page.isConnected ? controller.connectedText(page.connectionType)
                                      : page.isReconnecting ? qsTr("connection.settings.reconnecting_detail")
                                                            : qsTr("connection.settings.disconnected")
                                textFormat: Text.PlainText
                                font.pixelSize: AppTheme.type.body
                                color: AppTheme.current.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 3
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: parent.width
                spacing: 12

                SectionHeader {
                    Layout.fillWidth: true
                    icon: "settings_input_antenna"
                    title: qsTr("connection.settings.select_type")
                }

                AppCard {
                    objectName: "serialCard"
                    Layout.fillWidth: true
                    implicitHeight: serialColumn.implicitHeight + 2 * padding

                    ColumnLayout {
                        id: serialColumn
                        width: parent.width
                        spacing: 16

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            CardHeading {
                                Layout.fillWidth: true
                                icon: "usb"
                                title: qsTr("connection.serial.title")
                            }
                            BusyIndicator {
                                visible: controller.isRefreshing
                                running: visible
                                implicitWidth: 28
                                implicitHeight: 28
                                Material.accent: AppTheme.current.primary
                            }
                            FlatTextButton {
                                objectName: "serialRefreshButton"
                                visible: !controller.isRefreshing
                                text: qsTr("connection.serial.refresh")
                                onClicked: controller.refreshSerialPorts()
                            }
                            ConnectButton {
                                objectName: "serialConnectButton"
                                kind: AppEnums.ConnectionType.serial
                                ready: controller.selectedPort.length > 0 && controller.availablePorts.length > 0
                                onConnectRequested: controller.connectSerial(page.pageId)
                            }
                        }

                        Item {
                            Layout.fillWidth: true
                            visible: controller.isRefreshing
                            implicitHeight: scanning.implicitHeight + 8

                            Column {
                                id: scanning
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 12
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: qsTr("connection.serial.scanning")
                                    textFormat: Text.PlainText
                                    font.pixelSize: AppTheme.type.body
                                    color: AppTheme.current.textSecondary
                                }
                                BusyIndicator {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    running: controller.isRefreshing
                                    Material.accent: AppTheme.current.primary
                                }
                            }
                        }

                        Rectangle {
                            objectName: "noPortsNotice"
                            Layout.fillWidth: true
                            visible: !controller.isRefreshing && controller.availablePorts.length === 0
                            implicitHeight: noPortsRow.implicitHeight + 24
                            radius: 8
                            color: AppTheme.alpha(AppTheme.current.warning, 10)
                            border.width: 1
                            border.color: AppTheme.alpha(AppTheme.current.warning, 30)

                            RowLayout {
                                id: noPortsRow
                                anchors.fill: parent
                                anchors.margins: 12
                                spacing: 12
                                MdIcon {
                                    name: "warning"
                                    color: AppTheme.current.warning
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: qsTr("connection.serial.no_ports")
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: AppTheme.type.body
                                    color: AppTheme.current.warning
                                }
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            visible: !controller.isRefreshing && controller.availablePorts.length > 0
                            spacing: 12

                            AppComboBox {
                                objectName: "portSelector"
                                Layout.fillWidth: true
                                label: qsTr("connection.serial.port")
                                model: controller.availablePorts
                                labelOf: port => controller.portLabel(port)
                                currentIndex: controller.availablePorts.indexOf(controller.selectedPort)
                                // Labels arrive after the names; the shown text follows them.
                                displayText: currentIndex >= 0 && controller.portDescriptions
                                             ? controller.portLabel(currentValue) : ""
                                onActivated: index => controller.choosePort(controller.availablePorts[index])
                            }
                            AppComboBox {
                                objectName: "baudSelector"
                                Layout.preferredWidth: 170
                                label: qsTr("connection.serial.baud_rate")
                                model: controller.baudRates
                                currentIndex: controller.baudRates.indexOf(controller.selectedBaudRate)
                                onActivated: index => controller.chooseBaudRate(controller.baudRates[index])
                            }
                        }
                    }
                }

                NetworkCard {
                    objectName: "tcp"
                    kind: AppEnums.ConnectionType.tcp
                    keyPrefix: "connection.tcp"
                    icon: "lan"
                    hostText: page.connectionState ? page.connectionState.tcpHost : ""
                    portText: page.connectionState ? page.connectionState.tcpPort : ""
                    onHostEdited: text => page.connectionService.updateTcpHost(text)
                    onPortEdited: text => page.connectionService.updateTcpPort(text)
                    onConnectRequested: page.connectionService.connectTcp(page.pageId)
                }

                NetworkCard {
                    objectName: "udp"
                    kind: AppEnums.ConnectionType.udp
                    keyPrefix: "connection.udp"
                    icon: "router"
                    hostText: page.connectionState ? page.connectionState.udpHost : ""
                    portText: page.connectionState ? page.connectionState.udpPort : ""
                    onHostEdited: text => page.connectionService.updateUdpHost(text)
                    onPortEdited: text => page.connectionService.updateUdpPort(text)
                    onConnectRequested: page.connectionService.connectUdp(page.pageId)
                }
            }
        }
    }
}
