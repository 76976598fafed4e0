#include "settingswindow/SettingsWindowController.h"

#include "common/Log.h"
#include "settingswindow/AppIconProvider.h"
#include "settingswindow/SettingsModel.h"
#include "settingswindow/UpdateChecker.h"
#include "platform/ScreenChoice.h"
#include "ViewModule.h"

#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickView>
#include <QScreen>

namespace vantor {

namespace {

const QSize windowSize(720, 560);
const QString viewSource = QStringLiteral("qrc:/qt/qml/Vantor/settings/SettingsWindow.qml");

} // namespace

SettingsWindowController::SettingsWindowController(QQmlEngine& engine, SettingsModel& model, UpdateChecker& updates,
                                                   const platform::Workspace& workspace, QObject* parent)
    : QObject(parent), m_engine(engine), m_model(model), m_updates(updates), m_workspace(workspace)
{
    useViewModule(m_engine);
    if (!m_engine.imageProvider(QStringLiteral("appicon")))
        m_engine.addImageProvider(QStringLiteral("appicon"), new AppIconProvider);
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::ensureWindow()
{
    if (m_window)
        return;
    m_window = std::make_unique<QQuickView>(&m_engine, nullptr);
    m_window->setObjectName(QStringLiteral("settingsWindow"));
    //% "Vantor Settings"
    m_window->setTitle(qtTrId("settings.title"));
    m_window->setColor(QColor(0x1c, 0x1c, 0x21));
    m_window->setResizeMode(QQuickView::SizeRootObjectToView);
    m_window->setMinimumSize(windowSize);
    m_window->setMaximumSize(windowSize);
    m_window->resize(windowSize);
    m_window->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&m_model)},
                                    {QStringLiteral("updates"), QVariant::fromValue(&m_updates)},
                                    {QStringLiteral("controller"), QVariant::fromValue(this)}});
    m_window->setSource(QUrl(viewSource));
    if (m_window->status() == QQuickView::Error) {
        for (const QQmlError& error : m_window->errors())
            qCWarning(lcApp) << "settings view:" << error.toString();
    }
    connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
        // Closing ends a recording. Losing the focus does not: the recording's own keyboard
        // grab takes it.
        if (!visible)
            m_model.cancelRecording();
        Q_EMIT visibleChanged(visible);
    });
}

void SettingsWindowController::show()
{
    ensureWindow();
    if (!m_window->isVisible()) {
        if (const QScreen* screen = platform::ScreenChoice::inUse(m_workspace)) {
            const QRect area = screen->availableGeometry();
            m_window->setPosition(area.center() - QPoint(windowSize.width() / 2, windowSize.height() / 2));
        }
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void SettingsWindowController::close()
{
    if (m_window)
        m_window->hide();
}

bool SettingsWindowController::isVisible() const { return m_window && m_window->isVisible(); }

bool SettingsWindowController::isShowingUpdate() const
{
    return isVisible() && m_updates.status() == UpdateChecker::Status::NewVersion;
}

void SettingsWindowController::openReleasePage()
{
    const QUrl page = m_updates.pageUrl();
    if (page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http"))
        QDesktopServices::openUrl(page);
}

void SettingsWindowController::quitApplication()
{
    QCoreApplication::quit();
}

} // namespace vantor
