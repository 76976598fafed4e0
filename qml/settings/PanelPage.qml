import QtQuick
import QtQuick.Layouts
import Vantor

// Where the panel opens, how see-through it is and its size.
ColumnLayout {
    id: panelPage

    property var model

    spacing: 20

    function transparencyLabel(value) {
        if (value < 0.25)
            return qsTrId("settings.transparency.solid")
        if (value < 0.75)
            return qsTrId("settings.transparency.medium")
        return qsTrId("settings.transparency.high")
    }

    SettingsSection {
        title: qsTrId("settings.section.position")
        SettingsRow {
            label: qsTrId("settings.notchActive")
            SettingsSwitch {
                objectName: "notchActive"
                accessibleName: qsTrId("settings.notchActive")
                checked: panelPage.model.notchActive
                onToggled: (on) => panelPage.model.notchActive = on
            }
        }
        Footnote { text: qsTrId("settings.notchActive.note") }
        Footnote {
            objectName: "noPeekNote"
            visible: panelPage.model.notchActive && !panelPage.model.peeksAtTopEdge
            text: qsTrId("settings.notchActive.noPeek")
        }
        SettingsDivider { visible: panelPage.model.notchActive }
        SettingsRow {
            visible: panelPage.model.notchActive
            label: qsTrId("settings.position")
            SegmentPicker {
                objectName: "position"
                accessibleName: qsTrId("settings.position")
                selection: panelPage.model.position
                options: [
                    { "value": "top", "label": qsTrId("settings.position.top") },
                    { "value": "cursor", "label": qsTrId("settings.position.cursor") }
                ]
                onSelected: (value) => panelPage.model.position = value
            }
        }
        SettingsDivider {}
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: qsTrId("settings.transparency")
                color: Design.textPrimary
                font.pixelSize: 13
                font.family: Design.textFamily
            }
            Text {
                text: panelPage.transparencyLabel(panelPage.model.cursorTransparency)
                color: Design.textSecondary
                font.pixelSize: 11
                font.family: Design.textFamily
            }
        }
        SettingsSlider {
            objectName: "cursorTransparency"
            Layout.fillWidth: true
            accessibleName: qsTrId("settings.transparency")
            from: 0
            to: 1
            stepSize: 0.5
            value: panelPage.model.cursorTransparency
            onMoved_: (value) => panelPage.model.cursorTransparency = value
        }
        Footnote { text: qsTrId("settings.transparency.note") }
    }

    SettingsSection {
        title: qsTrId("settings.section.size")
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            PanelSizePreview {
                size: panelPage.model.panelSize
                extraHeight: panelPage.model.cursorExtraHeight
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                SegmentPicker {
                    objectName: "panelSize"
                    accessibleName: qsTrId("settings.section.size")
                    selection: panelPage.model.panelSize
                    options: [
                        { "value": "small", "label": qsTrId("settings.size.s") },
                        { "value": "medium", "label": qsTrId("settings.size.m") },
                        { "value": "large", "label": qsTrId("settings.size.l") }
                    ]
                    onSelected: (value) => panelPage.model.panelSize = value
                }
                Text {
                    text: qsTrId("settings.size.cursorHeight")
                    color: Design.textSecondary
                    font.pixelSize: 12
                    font.family: Design.textFamily
                }
                SettingsSlider {
                    objectName: "cursorExtraHeight"
                    Layout.fillWidth: true
                    accessibleName: qsTrId("settings.size.cursorHeight")
                    from: 0
                    to: 160
                    stepSize: 8
                    value: panelPage.model.cursorExtraHeight
                    onMoved_: (value) => panelPage.model.cursorExtraHeight = value
                }
            }
        }
        Footnote { text: qsTrId("settings.size.note") }
    }
}
