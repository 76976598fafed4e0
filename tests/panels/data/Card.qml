import QtQuick
import Vantor

// A panel view for tests: a card with a margin around it that must stay click-through.
Item {
    id: root

    property int clicks: 0
    readonly property rect visibleRect: Qt.rect(card.x, card.y, card.width, card.height)
    readonly property real visibleRadius: card.radius

    width: 400
    height: 200

    Rectangle {
        id: card

        x: 50
        y: 50
        width: 300
        height: 100
        radius: 24
        color: Design.accent

        MouseArea {
            anchors.fill: parent
            onClicked: root.clicks += 1
        }
    }
}
