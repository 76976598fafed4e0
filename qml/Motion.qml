import QtQml

// How one animated change moves: its length and its easing, given as the points of a cubic
// Bézier spline (the form of Easing.BezierSpline). Played by MotionAnimation.
QtObject {
    required property int duration
    required property var curve
}
