pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts

// One clip in the panel's list: icon, title, meta line, and at the end either the pin and
// delete buttons (hovered, or selected by the mouse) or the digit that picks it from the
// keyboard. Pinned rows can be dragged onto each other to reorder them; the payload is the
// clip's id as plain text, so a number dropped from another application works as well.
Item {
    id: row

    required property var contentModel
    required property var session
    required property string clipId
    required property int flatIndex
    required property string title
    property string markedTitle: ""
    required property bool isCode
    required property string metaLine
    required property string category
    required property bool isPinned
    required property bool reorderable
    required property string thumbnailUrl
    required property bool hasThumbnail
    required property string appIconUrl
    required property bool hasAppIcon
    required property var swatchColor
    required property bool hasSwatchColor

    readonly property bool isHovering: hover.hovered
    property bool isDropTarget: false
    readonly property bool selected: session.selectedIndex === flatIndex
    readonly property bool showsActions: isHovering || (selected && !session.keyboardMode)
    readonly property bool showsDigit: !showsActions && session.keyboardMode && flatIndex <= 8

    // The list hands the row on to another clip: nothing of a drag over the old one stays.
    function forgetTransientState() {
        isDropTarget = false
        dragProxy.x = 0
        dragProxy.y = 0
    }

    // Never below the icon tile's height, also before the layout has measured itself: the list
    // creates rows until its height is filled, and rows of height 0 would make it create all.
    implicitHeight: Math.max(content.implicitHeight, 34) + 9 + 9

    HoverHandler {
        id: hover
    }

    Rectangle {
        anchors.fill: parent
        radius: 11
        color: row.selected ? Design.selection : row.isHovering ? Design.hover : "transparent"
    }

    MouseArea {
        id: area

        anchors.fill: parent
        onClicked: row.contentModel.activate(row.clipId)
        drag.target: row.reorderable ? dragProxy : null
        // The list must not take a reordering drag over for scrolling.
        preventStealing: row.reorderable
    }

    Item {
        id: dragProxy

        width: row.width
        height: row.height
        Drag.active: area.drag.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.MoveAction
        Drag.mimeData: ({ "text/plain": row.clipId })
        Drag.imageSource: "image://vantor/dragpreview/" + row.clipId + "/"
                          + String(Design.textPrimary).substring(1) + "/"
                          + String(Design.dragPreviewPlate).substring(1)
        Drag.onDragFinished: {
            dragProxy.x = 0
            dragProxy.y = 0
        }
    }

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 11

        ClipIconView {
            Layout.alignment: Qt.AlignVCenter
            category: row.category
            hasThumbnail: row.hasThumbnail
            thumbnailUrl: row.thumbnailUrl
            hasAppIcon: row.hasAppIcon
            appIconUrl: row.appIconUrl
            hasSwatchColor: row.hasSwatchColor
            swatchColor: row.swatchColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "title"
                Layout.fillWidth: true
                // The search's match in bold, escaped by the model.
                text: row.markedTitle !== "" ? row.markedTitle : row.title
                textFormat: row.markedTitle !== "" ? Text.StyledText : Text.PlainText
                color: Design.textPrimary
                font.pixelSize: row.isCode ? 12 : 13
                font.weight: Font.Medium
                font.family: row.isCode ? Design.monospaceFamily : Design.textFamily
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: row.metaLine
                textFormat: Text.PlainText
                color: Design.textTertiary
                font.pixelSize: 11
                wrapMode: Text.Wrap
            }
        }

        // Room for the action buttons, which are drawn over the row.
        Item {
            visible: row.showsActions
            Layout.preferredWidth: 52
            Layout.preferredHeight: 24
        }

        Rectangle {
            objectName: "digitBadge"
            visible: row.showsDigit
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: digit.implicitWidth + 10
            Layout.preferredHeight: digit.implicitHeight + 4
            radius: 4
            color: Design.segmentBackground

            Text {
                id: digit

                anchors.centerIn: parent
                text: row.flatIndex + 1
                color: Design.textTertiary
                font.pixelSize: 10
                font.weight: Font.Medium
            }
        }
    }

    component ActionButton: Rectangle {
        id: action

        property string symbol
        property bool highlighted: false

        signal pressed

        width: 24
        height: 24
        radius: 6
        color: Design.actionButtonBackground

        SymbolIcon {
            anchors.centerIn: parent
            name: action.symbol
            tint: action.highlighted ? Design.pinStar : Design.textSecondary
            fontSize: 10
        }

        MouseArea {
            anchors.fill: parent
            onClicked: action.pressed()
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        visible: row.showsActions

        ActionButton {
            objectName: "pinButton"
            symbol: row.isPinned ? "star.fill" : "star"
            highlighted: row.isPinned
            onPressed: row.contentModel.togglePin(row.clipId)
        }
        ActionButton {
            objectName: "deleteButton"
            symbol: "xmark"
            onPressed: row.contentModel.deleteItem(row.clipId)
        }
    }

    Rectangle {
        visible: row.isDropTarget
        anchors.top: parent.top
        x: 8
        width: row.width - 16
        height: 2
        radius: 1
        color: Design.accent
    }

    DropArea {
        anchors.fill: parent
        enabled: row.reorderable
        onEntered: row.isDropTarget = true
        onExited: row.isDropTarget = false
        onDropped: (drop) => {
            row.isDropTarget = false
            if (row.contentModel.dropOnto(drop.text, row.clipId))
                drop.accept(Qt.MoveAction)
            else
                drop.accepted = false
        }
    }
}
