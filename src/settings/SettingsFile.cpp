/*
 * Turns the bytes of settings.json into settings, and tells a missing, empty, refused, oversized
 * or damaged file apart from one that was read. readSettingsFile() has ownFiles::readFile fetch
 * the bytes and hands them to parseSettings(), which decodes each member on its own.
 */
#include "settings/SettingsFile.h"

#include "settings/SettingCodec.h"

#include "common/OwnFiles.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vantor {

namespace {

using Outcome = SettingsFileRead::Outcome;

// A result with no contents, only the outcome and its reason.
SettingsFileRead failed(Outcome outcome, QString problem)
{
    SettingsFileRead read;
    read.outcome = outcome;
    read.problem = std::move(problem);
    return read;
}

} // namespace

SettingsFileRead parseSettings(const QByteArray& bytes)
{
    // Zero bytes are reported as Empty before parsing, rather than as a JSON error.
    if (bytes.isEmpty())
        return failed(Outcome::Empty, {});
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return failed(Outcome::Damaged, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return failed(Outcome::Damaged, QStringLiteral("the top level is not a JSON object"));

    SettingsFileRead read;
    read.outcome = Outcome::Read;
    const QJsonObject entries = document.object();
    // Each member is decoded on its own: one that fails is kept raw in unreadable, and the other
    // settings are still read.
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
        if (const auto decoded = decodeSetting(entry.value()))
            read.contents.values.insert(entry.key(), *decoded);
        else
            read.contents.unreadable.insert(entry.key(), entry.value());
    }
    return read;
}

SettingsFileRead readSettingsFile(const QString& filePath, const QString& directory)
{
    const ownFiles::Read read = ownFiles::readFile(filePath, maxSettingsFileSize, directory);
    switch (read.outcome) {
    case ownFiles::Read::Outcome::Missing:
        // A default SettingsFileRead, whose outcome is Missing and whose contents are empty.
        return {};
    case ownFiles::Read::Outcome::Refused:
        return failed(Outcome::Refused, read.problem);
    case ownFiles::Read::Outcome::TooLarge:
        return failed(Outcome::TooLarge, read.problem);
    case ownFiles::Read::Outcome::Read:
        break;
    }
    return parseSettings(read.bytes);
}

} // namespace vantor
