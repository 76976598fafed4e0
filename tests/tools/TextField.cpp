// A window with one focused text field, for end-to-end paste tests: what lands in the field
// is printed, so a test can see what a paste typed.
//
//   vantor-text-field [--window CLASS]
//
// It prints "ready WINDOW_ID" once the window is active, "text CONTENT" after every change of
// the field (line feeds written as \n), and "focus in"/"focus out" when the window gains or
// loses the keyboard focus. It exits on SIGTERM.

#include <QApplication>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class Window : public QWidget {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            say(QStringLiteral("focus in"));
        else if (event->type() == QEvent::WindowDeactivate)
            say(QStringLiteral("focus out"));
        return QWidget::event(event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("window class"),
                                          QStringLiteral("CLASS"), QStringLiteral("vantor-text-field"));
    parser.addOption(windowOption);
    parser.process(app);
    // WM_CLASS is (name, class) = (application name, class).
    QApplication::setApplicationName(parser.value(windowOption));

    Window window;
    window.setWindowTitle(QStringLiteral("Vantor test field"));
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    window.resize(420, 80);
    window.move(40, 500);
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) {
        QString escaped = text;
        escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        say(QStringLiteral("text ") + escaped);
    });
    window.show();
    window.activateWindow();
    field->setFocus();

    auto* readiness = new QTimer(&app);
    readiness->setInterval(20);
    QObject::connect(readiness, &QTimer::timeout, [&] {
        if (!window.isActiveWindow())
            return;
        readiness->stop();
        say(QStringLiteral("ready %1").arg(window.winId()));
    });
    readiness->start();
    return app.exec();
}
