import QtQuick
import Vantor

// A short one-line confirmation: a plate at the top centre of its window that slides down
// and fades in while shown, and slides up and fades out when hidden. A toast that offers an
// action names it after the message, and a click on the plate takes it.
Item {
    id: toast

    // What the toast shows, written by its controller.
    required property ToastState toastState

    readonly property string message: toastState.message
    readonly property string actionLabel: toastState.actionLabel
    readonly property bool shown: toastState.isVisible
    // Whether the latest change of `shown` is played with Design.reducedMotion.
    readonly property bool reducedMotion: toastState.reducedMotion

    // The drawn part of the window, for its shape where nothing may be see-through.
    readonly property rect visibleRect: Qt.rect(plate.x, plate.y, plate.width, plate.height)
    readonly property real visibleRadius: plate.radius

    Rectangle {
        id: plate

        anchors.horizontalCenter: parent.horizontalCenter
        y: Design.toastHiddenOffset
        width: Math.min(line.implicitWidth + 2 * Design.toastPaddingHorizontal, toast.width)
        height: label.implicitHeight + 2 * Design.toastPaddingVertical
        opacity: 0
        radius: Design.toastCornerRadius
        color: Design.toastPlate
        border.color: Design.toastBorder
        border.width: Design.toastBorderWidth

        Row {
            id: line

            anchors.centerIn: parent
            spacing: Design.toastPaddingHorizontal

            Text {
                id: label

                width: Math.min(implicitWidth, toast.width - 2 * Design.toastPaddingHorizontal
                                - (action.visible ? action.implicitWidth + line.spacing : 0))
                text: toast.message
                textFormat: Text.PlainText
                color: Design.textPrimary
                font.pixelSize: Design.toastFontPixelSize
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }

            Text {
                id: action

                visible: toast.actionLabel !== ""
                text: toast.actionLabel
                textFormat: Text.PlainText
                color: Design.accent
                font.pixelSize: Design.toastFontPixelSize
                font.weight: Font.DemiBold
            }
        }

        TapHandler {
            enabled: toast.actionLabel !== ""
            onTapped: toast.toastState.triggerAction()
        }
    }

    states: State {
        name: "shown"
        when: toast.shown

        PropertyChanges {
            plate.y: 0
            plate.opacity: 1
        }
    }

    transitions: [
        Transition {
            to: "shown"

            MotionAnimation {
                target: plate
                properties: "y,opacity"
                motion: toast.reducedMotion ? Design.reducedMotion : Design.spring
            }
        },
        Transition {
            to: ""

            MotionAnimation {
                target: plate
                properties: "y,opacity"
                motion: toast.reducedMotion ? Design.reducedMotion : Design.toastFadeOut
            }
        }
    ]
}
