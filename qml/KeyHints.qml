pragma ComponentBehavior: Bound
import QtQuick

// The keyboard hints of the header: "full" (arrows, return, esc), "escOnly" or "hidden".
Row {
    id: hints

    property string level: "full"

    spacing: 3
    visible: level !== "hidden"

    component Dot: Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "\u00B7"
        color: Design.textTertiary
        font.pixelSize: 11
        font.weight: Font.Medium
    }

    KeyChip {
        visible: hints.level === "full"
        symbols: ["arrow.up", "arrow.down"]
    }
    Dot {
        visible: hints.level === "full"
    }
    KeyChip {
        visible: hints.level === "full"
        symbols: ["return"]
    }
    Dot {
        visible: hints.level === "full"
    }
    KeyChip {
        text: "esc"
    }
}
