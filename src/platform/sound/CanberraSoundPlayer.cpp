/*
 * Plays named sounds through libcanberra. The WAV bundled as a Qt resource is copied once to a
 * file in m_files, since canberra is given a file path. Each name gets its own id, so a replay
 * cancels the earlier one. When the file cannot be played, the fallback event is played instead.
 */
#include "platform/sound/CanberraSoundPlayer.h"

#include <QFile>

#include <canberra.h>
#include <cmath>

static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace vantor::platform {

CanberraSoundPlayer::CanberraSoundPlayer()
{
    initSoundResources();
    // On failure m_context stays null and play() does nothing.
    if (ca_context_create(&m_context) != CA_SUCCESS)
        m_context = nullptr;
    else
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Vantor", CA_PROP_APPLICATION_ID,
                                "app.vantor.Vantor", nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (m_context)
        ca_context_destroy(m_context);
}

QString CanberraSoundPlayer::fileFor(const QString& name)
{
    if (const auto found = m_paths.constFind(name); found != m_paths.constEnd())
        return *found;
    QString path;
    QFile resource(QStringLiteral(":/sounds/") + name + QStringLiteral(".wav"));
    if (m_files.isValid() && resource.open(QIODevice::ReadOnly)) {
        QFile file(m_files.filePath(name + QStringLiteral(".wav")));
        if (file.open(QIODevice::WriteOnly) && file.write(resource.readAll()) > 0)
            path = file.fileName();
    }
    // A failed copy caches an empty path, so it is not retried and later plays go to the fallback.
    m_paths.insert(name, path);
    return path;
}

void CanberraSoundPlayer::play(const QString& name, double volume, const QString& fallbackEvent)
{
    if (!m_context)
        return;
    // Starting over rather than overlapping: cancel what this sound still plays.
    const uint32_t id = m_ids.value(name, uint32_t(m_ids.size() + 1));
    m_ids.insert(name, id);
    ca_context_cancel(m_context, id);

    // canberra takes the volume in decibels.
    const QByteArray decibels = QByteArray::number(20.0 * std::log10(qBound(0.001, volume, 1.0)), 'f', 1);
    const QString path = fileFor(name);
    int result = CA_ERROR_NOTFOUND;
    if (!path.isEmpty())
        result = ca_context_play(m_context, id, CA_PROP_MEDIA_FILENAME, QFile::encodeName(path).constData(),
                                 CA_PROP_CANBERRA_VOLUME, decibels.constData(), CA_PROP_EVENT_DESCRIPTION,
                                 name.toUtf8().constData(), nullptr);
    if (result != CA_SUCCESS && !fallbackEvent.isEmpty())
        ca_context_play(m_context, id, CA_PROP_EVENT_ID, fallbackEvent.toUtf8().constData(),
                        CA_PROP_CANBERRA_VOLUME, decibels.constData(), nullptr);
}

} // namespace vantor::platform
