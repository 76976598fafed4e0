import QtQuick
import Vantor

// A panel content view for tests: takes what the panel hands it, shows a search field that
// records what is typed into it, and a few rows.
Item {
    id: content

    property QtObject contentModel
    property QtObject session
    property real topInset: -1
    property int clicks: 0
    readonly property string typed: search.text

    TextInput {
        id: search

        x: 20
        y: 20 + content.topInset
        width: parent.width - 40
        focus: true
        color: Design.textPrimary
        font.pixelSize: 15
    }

    Text {
        x: 20
        y: 20
        visible: search.text === ""
        text: "Search"
        color: Design.textTertiary
        font.pixelSize: 15
    }

    Column {
        x: 12
        y: 60
        width: parent.width - 24
        spacing: 4

        Repeater {
            model: ["Hello from Vantor", "https://example.org/some/page", "#3F8CFF", "git log --oneline"]

            Rectangle {
                required property string modelData
                required property int index

                width: parent.width
                height: 44
                radius: 10
                color: index === 0 ? Design.selection : "transparent"

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    text: parent.modelData
                    color: Design.textPrimary
                    font.pixelSize: 13
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        onClicked: content.clicks += 1
    }
}
