import QtQuick

// A footer button: a hover plate behind its label, dimmed and inert while disabled.
Item {
    id: button

    property bool disabled: false
    readonly property bool isHovering: area.containsMouse
    default property alias label: holder.data

    signal activated

    opacity: disabled ? Design.disabledOpacity : 1

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: button.isHovering && !button.disabled ? Design.hover : "transparent"
    }

    Item {
        id: holder

        anchors.fill: parent
    }

    MouseArea {
        id: area

        anchors.fill: parent
        enabled: !button.disabled
        hoverEnabled: true
        onClicked: button.activated()
    }
}
