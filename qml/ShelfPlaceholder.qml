import QtQuick
import QtQuick.Shapes

// The Shelf tab while the shelf holds nothing: the hint inside a dashed drop border.
Item {
    id: shelf

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\u2193"
            color: Design.textTertiary
            font.pixelSize: 30
        }
        Text {
            width: parent.width
            text: qsTrId("shelf.empty")
            color: Design.textTertiary
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    Shape {
        id: border

        readonly property real lineWidth: 1.5
        readonly property real inset: lineWidth / 2
        readonly property real radius: 16 - inset
        readonly property real farX: width - inset
        readonly property real farY: height - inset

        anchors.fill: parent

        ShapePath {
            strokeColor: Design.shelfBorder
            strokeWidth: border.lineWidth
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [6 / border.lineWidth, 5 / border.lineWidth]
            startX: border.inset + border.radius
            startY: border.inset

            PathLine { x: border.farX - border.radius; y: border.inset }
            PathArc { x: border.farX; y: border.inset + border.radius; radiusX: border.radius; radiusY: border.radius }
            PathLine { x: border.farX; y: border.farY - border.radius }
            PathArc { x: border.farX - border.radius; y: border.farY; radiusX: border.radius; radiusY: border.radius }
            PathLine { x: border.inset + border.radius; y: border.farY }
            PathArc { x: border.inset; y: border.farY - border.radius; radiusX: border.radius; radiusY: border.radius }
            PathLine { x: border.inset; y: border.inset + border.radius }
            PathArc { x: border.inset + border.radius; y: border.inset; radiusX: border.radius; radiusY: border.radius }
        }
    }
}
