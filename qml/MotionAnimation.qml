import QtQuick

// Animates numeric properties with one of the motions of Design.
NumberAnimation {
    property Motion motion: Design.spring

    duration: motion.duration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: motion.curve
}
