#include "settings/SettingCodec.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <type_traits>

namespace vantor {

namespace {

const QString tagBool = QStringLiteral("bool");
const QString tagInt64 = QStringLiteral("int64");
const QString tagUInt64 = QStringLiteral("uint64");
const QString tagDouble = QStringLiteral("double");
const QString tagString = QStringLiteral("string");
const QString tagStringList = QStringLiteral("stringList");

// Largest magnitude up to which every integer has an exact double, so a hand-written JSON
// number in that range is taken as meant.
constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53

bool isDecimalDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<double> exactIntegralNumber(const QJsonValue& json)
{
    if (!json.isDouble())
        return std::nullopt;
    const double number = json.toDouble();
    if (std::trunc(number) != number || std::fabs(number) > exactIntegerLimit)
        return std::nullopt;
    return number;
}

std::optional<SettingValue> decodeInt64(const QJsonValue& json)
{
    if (const auto number = exactIntegralNumber(json))
        return SettingValue(static_cast<qint64>(*number));
    const QString text = json.toString();
    const QStringView digits = text.startsWith(QLatin1Char('-')) ? QStringView(text).mid(1)
                                                                 : QStringView(text);
    if (!json.isString() || !isDecimalDigits(digits))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<SettingValue>(value) : std::nullopt;
}

std::optional<SettingValue> decodeUInt64(const QJsonValue& json)
{
    if (const auto number = exactIntegralNumber(json); number && *number >= 0)
        return SettingValue(static_cast<quint64>(*number));
    const QString text = json.toString();
    if (!json.isString() || !isDecimalDigits(text))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<SettingValue>(value) : std::nullopt;
}

std::optional<SettingValue> decodeDouble(const QJsonValue& json)
{
    if (json.isDouble())
        return SettingValue(json.toDouble());
    const QString text = json.toString();
    if (text == QLatin1String("nan"))
        return SettingValue(std::numeric_limits<double>::quiet_NaN());
    if (text == QLatin1String("inf"))
        return SettingValue(std::numeric_limits<double>::infinity());
    if (text == QLatin1String("-inf"))
        return SettingValue(-std::numeric_limits<double>::infinity());
    return std::nullopt;
}

std::optional<SettingValue> decodeStringList(const QJsonValue& json)
{
    if (!json.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& element : json.toArray()) {
        if (!element.isString())
            return std::nullopt;
        list.append(element.toString());
    }
    return SettingValue(list);
}

QJsonValue encodeDouble(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return value;
}

QJsonObject tagged(const QString& tag, const QJsonValue& payload)
{
    return QJsonObject{{tag, payload}};
}

} // namespace

QJsonValue encodeSetting(const SettingValue& value)
{
    return std::visit(
        [](const auto& v) -> QJsonValue {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, bool>)
                return tagged(tagBool, v);
            else if constexpr (std::is_same_v<Kind, qint64>)
                return tagged(tagInt64, QString::number(v));
            else if constexpr (std::is_same_v<Kind, quint64>)
                return tagged(tagUInt64, QString::number(v));
            else if constexpr (std::is_same_v<Kind, double>)
                return tagged(tagDouble, encodeDouble(v));
            else if constexpr (std::is_same_v<Kind, QString>)
                return tagged(tagString, v);
            else
                return tagged(tagStringList, QJsonArray::fromStringList(v));
        },
        value);
}

std::optional<SettingValue> decodeSetting(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.constBegin().key();
    const QJsonValue payload = object.constBegin().value();
    if (tag == tagBool)
        return payload.isBool() ? std::optional<SettingValue>(payload.toBool()) : std::nullopt;
    if (tag == tagInt64)
        return decodeInt64(payload);
    if (tag == tagUInt64)
        return decodeUInt64(payload);
    if (tag == tagDouble)
        return decodeDouble(payload);
    if (tag == tagString)
        return payload.isString() ? std::optional<SettingValue>(payload.toString()) : std::nullopt;
    if (tag == tagStringList)
        return decodeStringList(payload);
    return std::nullopt;
}

bool sameSetting(const SettingValue& a, const SettingValue& b)
{
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x && y)
        return (std::isnan(*x) && std::isnan(*y)) || (*x == *y && std::signbit(*x) == std::signbit(*y));
    return a == b;
}

} // namespace vantor
