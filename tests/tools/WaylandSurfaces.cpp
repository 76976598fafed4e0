// Shows a panel and a notice made by the Wayland window effects on the compositor of
// WAYLAND_DISPLAY (placed through sway where SWAYSOCK is set), and prints what happens to
// them, one line each: "panel active", "panel inactive", "notice active", "typed <text>".
// A line "place X Y" on standard input places the panel again. For the Wayland tests.
//   vantor-wayland-surfaces X Y

#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WaylandWindowEffects.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace vantor::platform;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Surface : public QRasterWindow {
public:
    Surface(const QString& name, QColor fill) : m_name(name), m_fill(fill)
    {
        connect(this, &QWindow::activeChanged, this,
                [this] { say(m_name + (isActive() ? QStringLiteral(" active") : QStringLiteral(" inactive"))); });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), m_fill); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->text().isEmpty())
            say(QStringLiteral("typed ") + event->text());
    }

private:
    QString m_name;
    QColor m_fill;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: vantor-wayland-surfaces X Y\n");
        return 2;
    }
    std::unique_ptr<SwayIpc> sway;
    if (const std::optional<QString> socket = SwayIpc::socketOfSession())
        sway = std::make_unique<SwayIpc>(*socket);
    WaylandWindowEffects effects(std::move(sway));

    Surface notice(QStringLiteral("notice"), QColor(30, 90, 160));
    effects.makeSurface(notice, SurfaceLevel::AboveFullScreen, SurfaceRole::Notice);
    notice.setTitle(QStringLiteral("Vantor probe notice"));
    effects.place(notice, QRect(700, 40, 300, 60));
    notice.show();

    Surface panel(QStringLiteral("panel"), QColor(40, 40, 40));
    effects.makeSurface(panel, SurfaceLevel::AboveFullScreen, SurfaceRole::Panel);
    panel.setTitle(QStringLiteral("Vantor probe panel"));
    effects.place(panel, QRect(arguments[1].toInt(), arguments[2].toInt(), 400, 300));
    panel.show();

    QSocketNotifier input(0, QSocketNotifier::Read);
    QTextStream lines(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        const QStringList words = lines.readLine().split(QLatin1Char(' '));
        if (words.size() == 3 && words[0] == QStringLiteral("place"))
            effects.place(panel, QRect(words[1].toInt(), words[2].toInt(), 400, 300));
        else if (lines.atEnd())
            QCoreApplication::quit();
    });
    return app.exec();
}
