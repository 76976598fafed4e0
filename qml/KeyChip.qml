pragma ComponentBehavior: Bound
import QtQuick

// A key of the header's keyboard hints: a text ("esc") or symbols side by side.
Rectangle {
    id: chip

    property string text
    property var symbols: []

    implicitWidth: (chip.text !== "" ? label.implicitWidth : symbolRow.implicitWidth) + 10
    implicitHeight: 17
    width: implicitWidth
    height: implicitHeight
    radius: 4
    color: Design.keyChipBackground

    Text {
        id: label

        anchors.centerIn: parent
        visible: chip.text !== ""
        text: chip.text
        color: Design.textTertiary
        font.pixelSize: 11
        font.weight: Font.Medium
    }

    Row {
        id: symbolRow

        anchors.centerIn: parent
        visible: chip.text === ""
        spacing: 1

        Repeater {
            model: chip.symbols

            SymbolIcon {
                required property string modelData

                name: modelData
                tint: Design.textTertiary
                fontSize: 8.5
            }
        }
    }
}
