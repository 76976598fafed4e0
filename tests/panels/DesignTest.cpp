/*
 * Reads the spring, reducedMotion and toastFadeOut motion tokens from the Design singleton and
 * checks their durations and easing curves. SetUp compiles a small inline QML object that exposes
 * the three tokens. easing() rebuilds a QEasingCurve from a token's flat "curve" list. The spring
 * test compares that curve with a damped oscillation worked out in C++. A parameterised suite
 * checks the two ease-out tokens for bounds, monotony and an early rise.
 */
#include <QEasingCurve>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtMath>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>

namespace vantor {
namespace {

// The motions as the views get them from the Design singleton.
class DesignMotionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Lets `import Vantor` find the module among the compiled-in resources, since the
        // component below has no base URL of its own.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&m_engine);
        component.setData("import QtQml\nimport Vantor\nQtObject {\n"
                          "  readonly property QtObject spring: Design.spring\n"
                          "  readonly property QtObject reducedMotion: Design.reducedMotion\n"
                          "  readonly property QtObject toastFadeOut: Design.toastFadeOut\n}\n",
                          QUrl());
        // create() returns null when the QML fails to compile or resolve. The ASSERT then ends
        // SetUp and prints the component's errors instead of letting every test dereference null.
        m_tokens.reset(component.create());
        ASSERT_NE(m_tokens, nullptr) << component.errorString().toStdString();
    }

    // Null when the singleton lacks the property or it holds no QObject, which is why every test
    // asserts on the result first.
    QObject* motion(const char* name) const { return m_tokens->property(name).value<QObject*>(); }

    // Each six reals in "curve" make one cubic segment: two control points and an end point, the
    // start being (0,0) or the previous end. For example [0.2,0, 0,1, 1,1] makes a single segment
    // ending at (1,1). An incomplete trailing group fails the size check and is skipped by the
    // loop bound.
    static QEasingCurve easing(const QObject* motion)
    {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        const QVariantList points = motion->property("curve").toList();
        EXPECT_EQ(points.size() % 6, 0);
        for (qsizetype i = 0; i + 5 < points.size(); i += 6) {
            const auto at = [&](qsizetype k) { return QPointF(points[k].toReal(), points[k + 1].toReal()); };
            curve.addCubicBezierSegment(at(i), at(i + 2), at(i + 4));
        }
        return curve;
    }

    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_tokens;
};

// The damped spring with a response of 0.42 s and a damping fraction of 0.68, from rest at 0
// towards 1.
double springPosition(double seconds)
{
    // Angular frequency for a 0.42 s response: 2π/0.42 ≈ 14.96 rad/s.
    const double omega = 2 * M_PI / 0.42;
    const double zeta = 0.68;
    // √(1 − 0.68²) = √0.5376 ≈ 0.733, the factor that slows the damped oscillation against the
    // undamped one.
    const double root = std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * seconds)
                   * (std::cos(omega * root * seconds) + zeta / root * std::sin(omega * root * seconds));
}

TEST_F(DesignMotionTest, SpringFollowsTheDampedOscillation)
{
    const QObject* spring = motion("spring");
    ASSERT_NE(spring, nullptr);
    const int duration = spring->property("duration").toInt();
    // Until the swing has died down to a thousandth.
    EXPECT_GE(duration, 650);
    // The envelope e^(−ζωt) falls to 0.001 at t = ln 1000 / (0.68 × 14.96) ≈ 0.679 s, so a
    // duration of about 679 ms sits inside this 650–760 ms window.
    EXPECT_LE(duration, 760);

    const QEasingCurve curve = easing(spring);
    double highest = 0;
    // 201 evenly spaced samples. Progress is scaled to seconds through the token's duration: with
    // 700 ms, progress 0.5 is compared with springPosition(0.35).
    for (int i = 0; i <= 200; ++i) {
        const double progress = i / 200.0;
        const double value = curve.valueForProgress(progress);
        highest = std::max(highest, value);
        EXPECT_NEAR(value, springPosition(progress * duration / 1000.0), 0.005) << "at " << progress;
    }
    // A damping fraction of 0.68 overshoots by about 5 %.
    EXPECT_NEAR(highest, 1 + std::exp(-M_PI * 0.68 / std::sqrt(1 - 0.68 * 0.68)), 0.005);
    // The last segment has to land exactly on 1, so the motion ends at its target with no residual
    // offset. The peak checked above is e^(−π·0.68/0.733) ≈ 0.054 above 1.
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1.0), 1.0);
}

struct EaseOutCase {
    const char* token;
    int duration;
};

// Lets gtest print a case by its token name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const EaseOutCase& c)
{
    return out << c.token;
}

class DesignEaseOutTest : public DesignMotionTest, public testing::WithParamInterface<EaseOutCase> {};

TEST_P(DesignEaseOutTest, EasesOutOverItsDuration)
{
    const QObject* token = motion(GetParam().token);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->property("duration").toInt(), GetParam().duration);
    const QEasingCurve curve = easing(token);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0.0), 0.0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1.0), 1.0);
    // Fast at first, slow at the end, never past the target.
    double previous = 0;
    // Starts at 1 because `previous` already holds the value at progress 0, which was checked to
    // be 0.
    for (int i = 1; i <= 100; ++i) {
        const double value = curve.valueForProgress(i / 100.0);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 1.0);
        previous = value;
    }
    // A linear curve would give 0.5 here. More than 0.6 means most of the distance is covered in
    // the first half.
    EXPECT_GT(curve.valueForProgress(0.5), 0.6);
}

// Names each case after its token, e.g. …/EasesOutOverItsDuration/toastFadeOut.
INSTANTIATE_TEST_SUITE_P(Design, DesignEaseOutTest,
                         testing::Values(EaseOutCase{"reducedMotion", 150}, EaseOutCase{"toastFadeOut", 200}),
                         [](const auto& testInfo) { return std::string(testInfo.param.token); });

} // namespace
} // namespace vantor
