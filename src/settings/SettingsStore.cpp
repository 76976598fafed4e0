#include "settings/SettingsStore.h"

#include "platform/Locations.h"
#include "settings/SettingCodec.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vantor {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "vantor.settings", QtWarningMsg)

// Saturates instead of invoking undefined behaviour for values outside the range.
qint64 toInteger(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

qint64 toInteger(quint64 number)
{
    constexpr auto max = static_cast<quint64>(std::numeric_limits<qint64>::max());
    return number > max ? std::numeric_limits<qint64>::max() : static_cast<qint64>(number);
}

bool isTrueString(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("1");
}

qint64 parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 integer = text.trimmed().toLongLong(&ok);
    if (ok)
        return integer;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? toInteger(number) : 0;
}

double parseDouble(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

} // namespace

SettingsStore::SettingsStore(const QString& directory)
    : m_directory(directory)
{
    load();
}

QString SettingsStore::filePath() const
{
    return m_directory + QStringLiteral("/settings.json");
}

QString SettingsStore::damagedFilePath() const
{
    return filePath() + QStringLiteral(".bad");
}

std::optional<SettingValue> SettingsStore::value(const QString& key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

bool SettingsStore::contains(const QString& key) const
{
    return m_values.contains(key);
}

QStringList SettingsStore::keys() const
{
    QStringList keys = m_values.keys();
    keys.sort();
    return keys;
}

bool SettingsStore::boolValue(const QString& key) const
{
    const auto stored = value(key);
    if (!stored)
        return false;
    return std::visit(
        [](const auto& v) -> bool {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, QString>)
                return isTrueString(v);
            else if constexpr (std::is_same_v<Kind, QStringList>)
                return false;
            else
                return v != 0;
        },
        *stored);
}

qint64 SettingsStore::integerValue(const QString& key) const
{
    const auto stored = value(key);
    if (!stored)
        return 0;
    return std::visit(
        [](const auto& v) -> qint64 {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, bool> || std::is_same_v<Kind, qint64>)
                return v;
            else if constexpr (std::is_same_v<Kind, quint64> || std::is_same_v<Kind, double>)
                return toInteger(v);
            else if constexpr (std::is_same_v<Kind, QString>)
                return parseInteger(v);
            else
                return 0;
        },
        *stored);
}

double SettingsStore::doubleValue(const QString& key) const
{
    const auto stored = value(key);
    if (!stored)
        return 0.0;
    return std::visit(
        [](const auto& v) -> double {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, QString>)
                return parseDouble(v);
            else if constexpr (std::is_same_v<Kind, QStringList>)
                return 0.0;
            else
                return static_cast<double>(v);
        },
        *stored);
}

bool SettingsStore::set(const QString& key, const SettingValue& value)
{
    m_values.insert(key, value);
    m_unreadable.remove(key);
    return save();
}

bool SettingsStore::remove(const QString& key)
{
    m_values.remove(key);
    m_unreadable.remove(key);
    return save();
}

void SettingsStore::load()
{
    QFile file(filePath());
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings) << "Cannot read" << filePath() << ":" << file.errorString();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError) {
        moveDamagedFileAside(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
        return;
    }
    if (!document.isObject()) {
        moveDamagedFileAside(QStringLiteral("the top level is not a JSON object"));
        return;
    }
    const QJsonObject entries = document.object();
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
        if (const auto decoded = decodeSetting(entry.value())) {
            m_values.insert(entry.key(), *decoded);
        } else {
            m_unreadable.insert(entry.key(), entry.value());
            qCWarning(lcSettings) << "Ignoring the unreadable setting" << entry.key();
        }
    }
}

void SettingsStore::moveDamagedFileAside(const QString& reason)
{
    const QString problem = QStringLiteral("The settings file %1 is damaged (%2), using defaults;")
                                .arg(filePath(), reason);
    // rename(2) replaces an older copy in one step, so there is always at most one.
    const QByteArray from = QFile::encodeName(filePath());
    const QByteArray to = QFile::encodeName(damagedFilePath());
    if (std::rename(from.constData(), to.constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        qCWarning(lcSettings).noquote() << problem << "it could not be moved aside:" << cause;
        return;
    }
    qCWarning(lcSettings).noquote() << problem << "it was moved to" << damagedFilePath();
}

bool SettingsStore::save()
{
    const QString directoryError = platform::makePrivateDirectory(m_directory);
    if (!directoryError.isEmpty()) {
        qCWarning(lcSettings).noquote() << "Cannot save the settings:" << directoryError;
        return false;
    }
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcSettings).noquote() << "Cannot save the settings to" << filePath() << ":"
                                        << file.errorString();
        return false;
    }
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcSettings).noquote() << "Cannot save the settings to" << filePath() << ":"
                                        << file.errorString();
        return false;
    }
    return true;
}

QJsonObject SettingsStore::toJson() const
{
    QJsonObject object = m_unreadable;
    for (auto entry = m_values.constBegin(); entry != m_values.constEnd(); ++entry)
        object.insert(entry.key(), encodeSetting(entry.value()));
    return object;
}

} // namespace vantor
