#include "clipboard/SecretRecognizer.h"

#include "clipboard/CardDigits.h"
#include "clipboard/SecretAssignment.h"
#include "clipboard/TextScan.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace vantor {

using namespace TextScan;

namespace {

// A key block needs this many characters of body: a marker quoted in documentation has none.
constexpr qsizetype minKeyBody = 64;
constexpr qsizetype maxKeyHeader = 80;
// A web token's header is a short JSON object; anything longer is not one.
constexpr qsizetype maxTokenHeader = 2048;
constexpr qsizetype maxUrlUserInfo = 256;
constexpr qsizetype maxUrl = 4096;

qsizetype keyBodyLength(QStringView text, qsizetype from)
{
    qsizetype body = 0;
    const qsizetype end = std::min(text.size(), from + 4 * minKeyBody);
    for (qsizetype i = from; i < end && body < minKeyBody; ++i) {
        const QChar c = text[i];
        if (c == u'-' && text.sliced(i).startsWith(u"-----"))
            break;
        if (isAlnum(c) || c == u'+' || c == u'/' || c == u'=')
            ++body;
    }
    return body;
}

bool holdsPemKey(QStringView text)
{
    constexpr QStringView begin = u"-----BEGIN ";
    for (qsizetype at = text.indexOf(begin); at >= 0; at = text.indexOf(begin, at + 1)) {
        const QStringView header = text.sliced(at, std::min(maxKeyHeader, text.size() - at));
        const qsizetype close = header.indexOf(u"-----", begin.size());
        if (close < 0 || !header.first(close).contains(u"PRIVATE KEY"))
            continue;
        if (keyBodyLength(text, at + close + 5) >= minKeyBody)
            return true;
    }
    return false;
}

bool holdsPuttyKey(QStringView text)
{
    constexpr QStringView marker = u"PuTTY-User-Key-File-";
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
        if ((at == 0 || text[at - 1] == u'\n') && text.indexOf(u"\nPrivate-Lines:", at) >= 0)
            return true;
    }
    return false;
}

bool headerNamesAlgorithm(QStringView header)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        header.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QJsonDocument json = QJsonDocument::fromJson(*decoded);
    return json.isObject() && json.object().contains(QLatin1String("alg"));
}

// header.payload.signature, each part base64url; the signature is empty when unsigned.
bool isWebTokenAt(QStringView text, qsizetype at)
{
    const qsizetype header = runLength(text, at, isBase64UrlChar, maxTokenHeader);
    qsizetype pos = at + header;
    if (header > maxTokenHeader || pos >= text.size() || text[pos] != u'.')
        return false;
    const qsizetype payload = runLength(text, pos + 1, isBase64UrlChar, text.size());
    pos += 1 + payload;
    if (payload < 2 || pos >= text.size() || text[pos] != u'.')
        return false;
    return headerNamesAlgorithm(text.sliced(at, header));
}

// What a run of characters after a token's prefix may hold.
enum class Charset { Alnum, Word, WordDot };

bool inCharset(Charset charset, QChar c)
{
    switch (charset) {
    case Charset::Alnum: return isAlnum(c);
    case Charset::Word: return isTokenChar(c);
    case Charset::WordDot: return isTokenChar(c) || c == u'.';
    }
    return false;
}

// A service's token: its documented prefix, then a random body of a known alphabet and length.
struct TokenShape {
    QStringView prefix;
    Charset charset;
    qsizetype minBody;
    qsizetype maxBody;
    // Bodies of upper and lower case letters and digits, for prefixes that words also take.
    bool mixedCase = false;
};

constexpr std::array tokenShapes = {
    TokenShape{u"ghp_", Charset::Alnum, 36, 255},       TokenShape{u"gho_", Charset::Alnum, 36, 255},
    TokenShape{u"ghu_", Charset::Alnum, 36, 255},       TokenShape{u"ghs_", Charset::Alnum, 36, 255},
    TokenShape{u"ghr_", Charset::Alnum, 36, 255},       TokenShape{u"github_pat_", Charset::Word, 60, 255},
    TokenShape{u"glpat-", Charset::WordDot, 20, 255},   TokenShape{u"xoxb-", Charset::Word, 20, 255},
    TokenShape{u"xoxp-", Charset::Word, 20, 255},       TokenShape{u"xoxa-", Charset::Word, 20, 255},
    TokenShape{u"xoxr-", Charset::Word, 20, 255},       TokenShape{u"xoxs-", Charset::Word, 20, 255},
    TokenShape{u"xoxe-", Charset::Word, 20, 255},       TokenShape{u"xapp-", Charset::Word, 20, 255},
    TokenShape{u"AIza", Charset::Word, 35, 35},         TokenShape{u"sk_live_", Charset::Alnum, 20, 255},
    TokenShape{u"rk_live_", Charset::Alnum, 20, 255},   TokenShape{u"sk-", Charset::Word, 32, 255, true},
    TokenShape{u"npm_", Charset::Alnum, 36, 36},        TokenShape{u"pypi-AgE", Charset::Word, 50, 1024},
    TokenShape{u"dckr_pat_", Charset::Word, 20, 255},   TokenShape{u"hf_", Charset::Alnum, 30, 40, true},
    TokenShape{u"hooks.slack.com/services/T", Charset::WordDot, 0, 0},
};

bool startsPrefix(QChar c)
{
    switch (c.unicode()) {
    case u'g': case u'x': case u'A': case u's': case u'r': case u'n': case u'p': case u'd': case u'h':
        return true;
    default:
        return false;
    }
}

bool bodyHasVariety(QStringView body, bool mixedCase)
{
    const bool digit = std::any_of(body.begin(), body.end(), isDigit);
    const bool upper = std::any_of(body.begin(), body.end(), isUpper);
    const bool lower = std::any_of(body.begin(), body.end(), isLower);
    return digit && (mixedCase ? upper && lower : upper || lower);
}

bool slackWebhookAt(QStringView text, qsizetype from)
{
    const qsizetype path = runLength(text, from, [](QChar c) { return isAlnum(c) || c == u'/'; }, 128);
    return path >= 20 && text.sliced(from, path).count(u'/') >= 2;
}

bool tokenAt(QStringView text, qsizetype at, const TokenShape& shape)
{
    const qsizetype from = at + shape.prefix.size();
    if (shape.maxBody == 0)
        return slackWebhookAt(text, from);
    if (!startsToken(text, at))
        return false;
    const qsizetype body = runLength(text, from, [&](QChar c) { return inCharset(shape.charset, c); }, shape.maxBody);
    return body >= shape.minBody && body <= shape.maxBody && bodyHasVariety(text.sliced(from, body), shape.mixedCase);
}

// An AWS secret access key: 40 characters of base64 with both cases and digits.
bool holdsAwsSecret(QStringView text)
{
    const auto secretChar = [](QChar c) { return isAlnum(c) || c == u'/' || c == u'+'; };
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype run = runLength(text, i, secretChar, 41);
        if (run == 40 && (i == 0 || !secretChar(text[i - 1])) && bodyHasVariety(text.sliced(i, run), true))
            return true;
        i += std::max<qsizetype>(run, 1);
        i += runLength(text, i, [&](QChar c) { return !secretChar(c); }, text.size());
    }
    return false;
}

// An AWS access key id is not secret by itself; with its secret key close by it is.
bool holdsAwsKeyPair(QStringView text)
{
    constexpr qsizetype neighbourhood = 300;
    for (const QStringView prefix : {QStringView(u"AKIA"), QStringView(u"ASIA")}) {
        for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
            const qsizetype id = runLength(text, at + 4, [](QChar c) { return isUpper(c) || isDigit(c); }, 17);
            if (!startsToken(text, at) || id != 16)
                continue;
            const qsizetype from = std::max<qsizetype>(0, at - neighbourhood);
            const qsizetype to = std::min(text.size(), at + 20 + neighbourhood);
            if (holdsAwsSecret(text.sliced(from, to - from)))
                return true;
        }
    }
    return false;
}

// A password written in an address, not a stand-in for one ("${DB_PASSWORD}", "****").
bool isWrittenOut(QStringView password)
{
    if (password.isEmpty() || QStringView(u"${<").contains(password.front()))
        return false;
    return !std::all_of(password.begin(), password.end(), [&](QChar c) { return c == password.front(); });
}

bool hasScheme(QStringView text, qsizetype separator)
{
    const qsizetype scheme = runBackLength(text, separator, [](QChar c) { return isAlnum(c) || c == u'+' || c == u'.' || c == u'-'; });
    return scheme >= 2 && isLetter(text[separator - scheme]);
}

// scheme://user:password@host
bool userInfoHasPassword(QStringView text, qsizetype from)
{
    const qsizetype end = std::min(text.size(), from + maxUrlUserInfo);
    for (qsizetype i = from; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'/' || c == u'?' || c == u'#' || c.isSpace())
            return false;
        if (c != u'@')
            continue;
        const QStringView userInfo = text.sliced(from, i - from);
        const qsizetype colon = userInfo.indexOf(u':');
        return colon >= 0 && i + 1 < text.size() && (isAlnum(text[i + 1]) || text[i + 1] == u'[')
            && isWrittenOut(userInfo.sliced(colon + 1));
    }
    return false;
}

// ...?user=me&password=it: a password as a query parameter.
bool queryHasPassword(QStringView text, qsizetype from)
{
    const qsizetype end = from + runLength(text, from, [](QChar c) { return !c.isSpace(); }, maxUrl);
    const QStringView url = text.sliced(from, std::min(end, text.size()) - from);
    const qsizetype query = url.indexOf(u'?');
    if (query < 0)
        return false;
    for (const QStringView parameter : url.sliced(query + 1).tokenize(u'&')) {
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals > 0 && SecretAssignment::isPasswordName(parameter.first(equals))
            && isWrittenOut(parameter.sliced(equals + 1)))
            return true;
    }
    return false;
}

// Reads the groups of digits from `from` on, one separator between them, and tells whether
// they start with a card number that ends at a group's end: a card's digits are often
// followed by its expiry date.
bool readsCardNumber(QStringView text, qsizetype from, qsizetype& end)
{
    CardDigits digits;
    QChar separator;
    bool card = false;
    end = from;
    while (true) {
        const qsizetype group = runLength(text, end, isDigit, CardDigits::maxDigits + 1);
        digits.addGroup(text.sliced(end, group));
        end += group;
        const bool more = end + 1 < text.size() && (text[end] == u' ' || text[end] == u'-') && isDigit(text[end + 1]);
        card = card || ((more || end == text.size() || !isAlnum(text[end])) && digits.isCardNumber());
        if (!more || (!separator.isNull() && text[end] != separator) || digits.count() > CardDigits::maxDigits)
            return card;
        separator = text[end];
        ++end;
    }
}

bool startsNumber(QStringView text, qsizetype at)
{
    if (at == 0)
        return true;
    const QChar before = text[at - 1];
    return !isAlnum(before) && !QStringView(u".,-+/#_").contains(before);
}

} // namespace

bool SecretRecognizer::holdsPrivateKey(QStringView text)
{
    return holdsPemKey(text) || holdsPuttyKey(text);
}

bool SecretRecognizer::holdsWebToken(QStringView text)
{
    for (qsizetype at = text.indexOf(u"eyJ"); at >= 0; at = text.indexOf(u"eyJ", at + 1)) {
        if (startsToken(text, at) && (at == 0 || text[at - 1] != u'.') && isWebTokenAt(text, at))
            return true;
    }
    return false;
}

bool SecretRecognizer::holdsServiceToken(QStringView text)
{
    // One pass over the token starts, each compared with the prefixes that begin with its
    // first character, rather than a search per prefix.
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar first = text[at];
        if (!startsPrefix(first) || (at > 0 && isTokenChar(text[at - 1]) && first != u'h'))
            continue;
        for (const TokenShape& shape : tokenShapes) {
            if (shape.prefix.front() == first && text.sliced(at).startsWith(shape.prefix) && tokenAt(text, at, shape))
                return true;
        }
    }
    return holdsAwsKeyPair(text);
}

bool SecretRecognizer::holdsPasswordUrl(QStringView text)
{
    for (qsizetype at = text.indexOf(u"://"); at >= 0; at = text.indexOf(u"://", at + 3)) {
        if (hasScheme(text, at) && (userInfoHasPassword(text, at + 3) || queryHasPassword(text, at + 3)))
            return true;
    }
    return false;
}

bool SecretRecognizer::holdsSecretAssignment(QStringView text)
{
    // Lines, and the parts of connection strings ("Server=db;Password=…").
    for (const QStringView line : text.tokenize(u'\n')) {
        for (const QStringView part : line.tokenize(u';')) {
            if (SecretAssignment::matches(part))
                return true;
        }
    }
    return false;
}

bool SecretRecognizer::holdsCardNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        const bool card = readsCardNumber(text, i, end);
        if (card && startsNumber(text, i))
            return true;
        i = std::max(end, i + 1);
    }
    return false;
}

std::optional<SecretKind> SecretRecognizer::recognize(QStringView text, const QList<SecretKind>& kinds)
{
    using Test = bool (*)(QStringView);
    static const std::array<std::pair<SecretKind, Test>, 6> tests = {{
        {SecretKind::PrivateKey, &holdsPrivateKey},
        {SecretKind::WebToken, &holdsWebToken},
        {SecretKind::ServiceToken, &holdsServiceToken},
        {SecretKind::PasswordUrl, &holdsPasswordUrl},
        {SecretKind::SecretAssignment, &holdsSecretAssignment},
        {SecretKind::CardNumber, &holdsCardNumber},
    }};
    const QStringView window = text.first(std::min(text.size(), scanLimit));
    for (const auto& [kind, test] : tests) {
        if (kinds.contains(kind) && test(window))
            return kind;
    }
    return std::nullopt;
}

} // namespace vantor
