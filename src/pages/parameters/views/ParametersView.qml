import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Nimbrel
import Nimbrel.Core

// The parameter list: a title bar with the refresh button, the search field, and under
// them the busy indicator, the failure, the rows or a notice, as the controller's content
// state says. A tap on a row opens the editor the controller makes for it: the dialog of
// named values, the dialog of bits or the number panel. The view holds no state of its own.
AppPage {
    id: page

    required property ParametersController controller

    objectName: "parametersView"

    header: Rectangle {
        implicitHeight: 56
        color: AppTheme.current.appBarBackground

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            spacing: 8

            IconButton {
                visible: Router.stack.length > 1
                iconName: "arrow_back"
                color: AppTheme.current.appBarForeground
                onClicked: Router.closePage(page.pageId)
            }
            Rectangle {
                Layout.leftMargin: Router.stack.length > 1 ? 0 : 12
                implicitWidth: 36
                implicitHeight: 36
                radius: 8
                color: AppTheme.alpha(AppTheme.current.primary, 10)

                MdIcon {
                    anchors.centerIn: parent
                    name: "tune"
                    size: 22
                    color: AppTheme.current.primary
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("parameters.title")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.type.title
                font.weight: Font.DemiBold
                color: AppTheme.current.appBarForeground
            }
            IconButton {
                objectName: "parametersRefresh"
                iconName: "refresh"
                color: AppTheme.current.appBarForeground
                ToolTip.visible: showTip
                ToolTip.text: qsTr("parameters.refresh")
                onClicked: page.controller.requestParameters()
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AppTheme.current.divider
        }
    }

    // An icon above a centred text: the failure and the notices.
    component Notice: Column {
        property string icon
        property string text
        property color color: AppTheme.current.textSecondary

        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        MdIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: parent.icon
            size: 48
            color: parent.color
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: parent.text
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.type.body
            color: parent.color
        }
    }

    TextField {
        id: search
        objectName: "parametersSearch"

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        height: 40
        leftPadding: 40
        rightPadding: 12
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: AppTheme.type.body
        color: AppTheme.current.text
        placeholderText: qsTr("parameters.search")
        placeholderTextColor: AppTheme.current.inputHint
        selectionColor: AppTheme.alpha(AppTheme.current.primary, 30)
        selectedTextColor: AppTheme.current.text
        selectByMouse: true
        Material.accent: AppTheme.current.primary
        onTextEdited: page.controller.updateSearchText(text)

        background: Rectangle {
            radius: 8
            color: AppTheme.current.inputFill
            border.width: search.activeFocus ? 1.5 : AppTheme.current.inputBorderWidth
            border.color: search.activeFocus ? AppTheme.current.primary : AppTheme.current.inputBorder

            MdIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppTheme.current.textSecondary
            }
        }
    }

    // The aircraft's list did not come whole: said above the rows for as long as it holds.
    Rectangle {
        id: incomplete
        objectName: "parametersIncomplete"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: search.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: visible ? 8 : 0
        readonly property string text: page.controller ? page.controller.incompleteText : ""
        visible: text !== ""
        height: visible ? incompleteLabel.implicitHeight + 16 : 0
        radius: 8
        color: AppTheme.current.errorContainer

        Row {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8

            MdIcon {
                name: "warning"
                size: 20
                color: AppTheme.current.onErrorContainer
            }
            Text {
                id: incompleteLabel
                width: parent.width - 28
                text: incomplete.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: AppTheme.type.body
                color: AppTheme.current.onErrorContainer
            }
        }
    }

    Item {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: incomplete.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: 8

        // The controller goes before the view when the page closes.
        readonly property int state: page.controller ? page.controller.contentState
                                                     : ParametersController.ContentState.empty

        Column {
            objectName: "parametersLoading"
            anchors.centerIn: parent
            visible: content.state === ParametersController.ContentState.loading
            spacing: 12

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                running: parent.visible
                Material.accent: AppTheme.current.busyIndicator
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("parameters.loading")
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.type.body
                color: AppTheme.current.textSecondary
            }
        }

        Notice {
            objectName: "parametersError"
            visible: content.state === ParametersController.ContentState.error
            icon: "error_outline"
            text: page.controller ? page.controller.error : ""
            color: AppTheme.current.error

            FilledButton {
                objectName: "parametersOpenConnection"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.controller ? page.controller.offline : false
                iconName: "link"
                text: qsTr("settings.connection.title")
                onClicked: Router.push("/settings/connection")
            }
        }

        ListView {
            id: rows
            objectName: "parametersList"
            anchors.fill: parent
            visible: content.state === ParametersController.ContentState.list
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            model: page.controller ? page.controller.filteredParameters : null
            delegate: ParameterItem {
                onTapped: page.controller.editParameter(index)
            }
            ScrollBar.vertical: ScrollBar {}

            // A new search starts at its first match.
            Connections {
                target: rows.model
                function onQueryChanged() { rows.positionViewAtBeginning() }
            }
        }

        Notice {
            objectName: "parametersEmpty"
            visible: content.state === ParametersController.ContentState.empty
            icon: "list"
            text: qsTr("parameters.empty")
        }

        Notice {
            objectName: "parametersNoResults"
            visible: content.state === ParametersController.ContentState.noResults
            icon: "search_off"
            text: qsTr("parameters.no_results")
        }
    }

    // The named values: a tap writes the cell's value and closes the dialog.
    ChoiceGridDialog {
        id: enumSelectionDialog
        objectName: "enumSelectionDialog"

        readonly property EnumSelection selection: page.controller ? page.controller.enumSelection : null

        title: selection ? selection.name : ""
        cells: selection ? selection.cells : []
        marks: selection ? selection.cells.map(cell => cell.marked) : []
        columns: 3
        widthShare: 0.5
        maxGridHeight: Overlay.overlay ? Overlay.overlay.height * 0.5 : 400
        onSelectionChanged: selection ? open() : close()
        onClosed: if (selection) page.controller.closeEditor()
        onCellTapped: index => page.controller.chooseValue(index)
    }

    // The bits: every tap flips one and writes at once; the dialog stays open.
    ChoiceGridDialog {
        id: bitmaskSelectionDialog
        objectName: "bitmaskSelectionDialog"

        readonly property BitmaskSelection selection: page.controller ? page.controller.bitmaskSelection : null

        title: selection ? selection.name : ""
        cells: selection ? selection.cells : []
        marks: selection ? selection.states : []
        columns: 2
        widthShare: 0.6
        maxGridHeight: Overlay.overlay ? Overlay.overlay.height * 0.7 - 80 : 400
        onSelectionChanged: selection ? open() : close()
        onClosed: if (selection) page.controller.closeEditor()
        onCellTapped: index => page.controller.toggleBit(index)
    }

    NumericEditSheet {
        controller: page.controller
    }
}
