pragma ComponentBehavior: Bound
import QtQuick
import Vantor

// The tabs and the keyboard hints. Of five ever tighter variants of the row, the first that
// fits the width without cutting anything off is shown: the hints go first, then the tabs'
// padding shrinks.
Item {
    id: header

    required property var contentModel

    readonly property var variants: [
        { "padding": 14, "hints": "full" },
        { "padding": 12, "hints": "escOnly" },
        { "padding": 11, "hints": "hidden" },
        { "padding": 8, "hints": "hidden" },
        { "padding": 6, "hints": "hidden" }
    ]
    readonly property int variant: firstFittingVariant()
    readonly property real segmentPadding: variants[variant].padding
    readonly property string hintLevel: variants[variant].hints

    readonly property var tabs: [
        { "tab": PanelTypes.Tab.History, "name": "history", "label": qsTrId("tab.history") },
        { "tab": PanelTypes.Tab.Pinned, "name": "pinned", "label": qsTrId("tab.pinned") },
        { "tab": PanelTypes.Tab.Shelf, "name": "shelf", "label": qsTrId("tab.shelf") }
    ]

    implicitHeight: row.height + 2 + 12

    function tabsWidth(padding: real): real {
        let width = 2 * 2 + 2 * (tabs.length - 1)
        for (let i = 0; i < measures.count; ++i)
            width += Math.ceil(measures.itemAt(i).advanceWidth) + 2 * padding
        return width
    }

    function hintsWidth(level: string): real {
        if (level === "full")
            return fullHints.implicitWidth
        if (level === "escOnly")
            return escHints.implicitWidth
        return 0
    }

    function firstFittingVariant(): int {
        const available = header.width - 8
        for (let i = 0; i < variants.length; ++i) {
            if (tabsWidth(variants[i].padding) + 6 + hintsWidth(variants[i].hints) <= available)
                return i
        }
        return variants.length - 1
    }

    // Measurements only: the labels' widths and the hints at both levels.
    Repeater {
        id: measures

        model: header.tabs

        Item {
            id: measure

            required property var modelData
            readonly property real advanceWidth: metrics.advanceWidth

            TextMetrics {
                id: metrics

                text: measure.modelData.label
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
    KeyHints {
        id: fullHints

        level: "full"
        opacity: 0
    }
    KeyHints {
        id: escHints

        level: "escOnly"
        opacity: 0
    }

    Item {
        id: row

        x: 4
        y: 2
        width: header.width - 8
        height: Math.max(segments.height, shownHints.height)

        Rectangle {
            id: segments

            anchors.verticalCenter: parent.verticalCenter
            width: segmentRow.width + 4
            height: segmentRow.height + 4
            radius: 9
            color: Design.segmentBackground

            Row {
                id: segmentRow

                x: 2
                y: 2
                spacing: 2

                Repeater {
                    model: header.tabs

                    Rectangle {
                        id: segment

                        required property var modelData
                        readonly property bool active: header.contentModel.tab === segment.modelData.tab

                        objectName: "tab-" + segment.modelData.name
                        width: Math.ceil(label.implicitWidth) + 2 * header.segmentPadding
                        height: label.implicitHeight + 10
                        radius: 7
                        color: active ? Design.segmentActive : "transparent"

                        Text {
                            id: label

                            anchors.centerIn: parent
                            text: segment.modelData.label
                            color: segment.active ? Design.textPrimary : Design.textSecondary
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            maximumLineCount: 1
                        }

                        MouseArea {
                            anchors.fill: parent
                            onClicked: header.contentModel.tab = segment.modelData.tab
                        }
                    }
                }
            }
        }

        KeyHints {
            id: shownHints

            objectName: "hints"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            level: header.hintLevel
        }
    }
}
