import QtQml
import Vantor

// A damped spring as a Motion: `response` is the period of the undamped oscillation in
// seconds, `dampingFraction` the share of critical damping (below 1 it overshoots once or
// twice). Played until it has settled to within a thousandth.
Motion {
    id: spring

    required property real response
    required property real dampingFraction

    readonly property real settleTolerance: 0.001
    // Qt 6.4's Bézier easing writes past its buffers beyond ten segments.
    readonly property int segments: 10

    duration: Math.round(1000 * settleTime())
    curve: pathCurve()

    function naturalFrequency(): real {
        return 2 * Math.PI / response
    }

    function settleTime(): real {
        const zeta = dampingFraction
        const envelope = 1 / (settleTolerance * Math.sqrt(1 - zeta * zeta))
        return Math.log(envelope) / (zeta * naturalFrequency())
    }

    // Position (0 → 1) and its time derivative, t in seconds.
    function at(t: real): var {
        const omega = naturalFrequency()
        const zeta = dampingFraction
        const root = Math.sqrt(1 - zeta * zeta)
        const damped = omega * root
        const decay = Math.exp(-zeta * omega * t)
        return {
            "position": 1 - decay * (Math.cos(damped * t) + zeta / root * Math.sin(damped * t)),
            "velocity": decay * omega / root * Math.sin(damped * t)
        }
    }

    // Cubic Hermite pieces through exact samples, with time running straight along x.
    function pathCurve(): var {
        const total = settleTime()
        const points = []
        let start = at(0)
        for (let i = 1; i <= segments; ++i) {
            const u0 = (i - 1) / segments
            const u1 = i / segments
            const third = (u1 - u0) / 3
            const end = i === segments ? { "position": 1, "velocity": 0 } : at(u1 * total)
            points.push(u0 + third, start.position + start.velocity * total * third,
                        u1 - third, end.position - end.velocity * total * third,
                        u1, end.position)
            start = end
        }
        return points
    }
}
