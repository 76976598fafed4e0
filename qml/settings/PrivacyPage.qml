pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantor

// The applications whose copies are never recorded.
ColumnLayout {
    id: privacyPage

    property var model
    signal addRequested()

    spacing: 20

    SettingsSection {
        title: qsTrId("settings.section.excluded")
        Text {
            visible: privacyPage.model.excludedApps.length === 0
            text: qsTrId("settings.excluded.empty")
            color: Design.textTertiary
            font.pixelSize: 13
            font.family: Design.textFamily
        }
        Repeater {
            model: privacyPage.model.excludedApps
            delegate: ColumnLayout {
                id: excludedRow
                required property string modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8
                SettingsDivider { visible: excludedRow.index > 0 }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Image {
                        readonly property string icon: privacyPage.model.appIcon(excludedRow.modelData)
                        visible: icon !== ""
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        sourceSize.width: 20
                        sourceSize.height: 20
                        source: icon === "" ? "" : "image://appicon/" + encodeURIComponent(icon)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: privacyPage.model.appDisplayName(excludedRow.modelData)
                        color: Design.textPrimary
                        font.pixelSize: 13
                        font.family: Design.textFamily
                        elide: Text.ElideRight
                    }
                    ActionButton {
                        objectName: "remove_" + excludedRow.modelData
                        text: "−"
                        Accessible.name: qsTrId("settings.excluded.remove").arg(privacyPage.model.appDisplayName(excludedRow.modelData))
                        onClicked: privacyPage.model.removeExcludedApp(excludedRow.modelData)
                    }
                }
            }
        }
        ActionButton {
            objectName: "addExcluded"
            symbol: "+"
            text: qsTrId("settings.excluded.add")
            onClicked: privacyPage.addRequested()
        }
        Footnote { text: qsTrId("settings.excluded.note") }
        Footnote {
            objectName: "frontApplicationUnknown"
            visible: !privacyPage.model.frontApplicationKnown
            text: qsTrId("settings.excluded.frontUnknown")
        }
    }
}
