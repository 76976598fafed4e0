pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vantor

// The applications whose copies are never recorded, and the secrets told by their content.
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

    SettingsSection {
        title: qsTrId("settings.section.secrets")
        SettingsRow {
            label: qsTrId("settings.secrets.recognize")
            SettingsSwitch {
                objectName: "recognizeSecrets"
                accessibleName: qsTrId("settings.secrets.recognize")
                checked: privacyPage.model.recognizeSecrets
                onToggled: (on) => privacyPage.model.recognizeSecrets = on
            }
        }
        Repeater {
            model: [
                { kind: "privateKey", label: qsTrId("settings.secrets.privateKey") },
                { kind: "webToken", label: qsTrId("settings.secrets.webToken") },
                { kind: "serviceToken", label: qsTrId("settings.secrets.serviceToken") },
                { kind: "passwordUrl", label: qsTrId("settings.secrets.passwordUrl") },
                { kind: "secretAssignment", label: qsTrId("settings.secrets.secretAssignment") },
                { kind: "cardNumber", label: qsTrId("settings.secrets.cardNumber") }
            ]
            delegate: SettingsRow {
                id: kindRow
                required property var modelData
                label: kindRow.modelData.label
                enabled: privacyPage.model.recognizeSecrets
                SettingsSwitch {
                    objectName: "secretKind_" + kindRow.modelData.kind
                    accessibleName: kindRow.modelData.label
                    checked: !privacyPage.model.secretKindsOff.includes(kindRow.modelData.kind)
                    onToggled: (on) => privacyPage.model.setSecretKindRecognized(kindRow.modelData.kind, on)
                }
            }
        }
        Footnote { text: qsTrId("settings.secrets.note") }
    }

    SettingsSection {
        title: qsTrId("settings.section.selection")
        visible: privacyPage.model.primarySelectionAvailable
        SettingsRow {
            label: qsTrId("settings.selection.capture")
            SettingsSwitch {
                objectName: "capturePrimarySelection"
                accessibleName: qsTrId("settings.selection.capture")
                checked: privacyPage.model.capturePrimarySelection
                onToggled: (on) => privacyPage.model.capturePrimarySelection = on
            }
        }
        Footnote { text: qsTrId("settings.selection.note") }
    }
}
