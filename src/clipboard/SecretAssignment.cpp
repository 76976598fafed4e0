#include "clipboard/SecretAssignment.h"

#include "clipboard/TextScan.h"

#include <algorithm>
#include <optional>

namespace vantor::SecretAssignment {

using namespace TextScan;

namespace {

constexpr qsizetype maxKey = 64;
constexpr qsizetype minSecret = 3;

// Words that name a secret wherever they stand in a key.
constexpr QStringView secretWords[] = {u"password", u"passwd", u"pwd",        u"passphrase", u"pass",
                                       u"secret",   u"token",  u"apikey",     u"credential", u"credentials",
                                       u"privatekey", u"secretkey", u"accesskey"};
// "key" names a secret after one of these.
constexpr QStringView keyQualifiers[] = {u"api",     u"access",     u"secret", u"private", u"auth",
                                         u"client",  u"signing",    u"encryption", u"master", u"app",
                                         u"license", u"service",    u"account"};
// A key ending in one of these names something about a secret, not the secret itself.
constexpr QStringView aboutSecret[] = {
    u"url",     u"uri",      u"endpoint", u"host",  u"path",   u"file",    u"dir",        u"name",   u"type",
    u"id",      u"length",   u"len",      u"min",   u"max",    u"size",    u"count",      u"expiry", u"expires",
    u"expiration", u"ttl",   u"timeout",  u"lifetime", u"prefix", u"header", u"field",    u"env",    u"var",
    u"enabled", u"required", u"policy",   u"hash",  u"hint",   u"label",   u"format",     u"algorithm",
    u"version", u"provider", u"store",    u"manager", u"mode", u"rotation", u"validity",  u"regex",  u"pattern",
    u"placeholder", u"reset", u"changed", u"updated", u"expired", u"command", u"cmd",     u"helper", u"location"};
// Values that are types, flags or words for "unset" in settings and code.
constexpr QStringView standInWords[] = {u"string", u"str",  u"int",      u"integer",  u"number", u"boolean",
                                        u"bool",   u"any",  u"object",   u"bytes",    u"char",   u"null",
                                        u"none",   u"nil",  u"undefined", u"true",    u"false",  u"yes",
                                        u"no",     u"required", u"optional", u"redacted", u"hidden", u"empty"};
// What a line may start with before its key.
constexpr QStringView declarations[] = {u"export ", u"set ", u"local ", u"readonly ", u"declare ", u"const ",
                                        u"let ",    u"var ", u"ENV ",   u"$env:",     u"$"};

template <std::size_t N>
bool isOneOf(QStringView word, const QStringView (&words)[N])
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](QStringView candidate) {
                           // The length first: most words differ in it, and it costs nothing.
                           return word.size() == candidate.size() && word.compare(candidate, Qt::CaseInsensitive) == 0;
                       });
}

// Calls `visit` with each word of a key: split at punctuation and where a lower-case letter
// meets an upper-case one (DB_PASSWORD, clientSecret, x-api-key).
template <typename Visit>
void forEachWord(QStringView key, Visit visit)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i <= key.size(); ++i) {
        const bool end = i == key.size();
        const bool boundary = end || !isAlnum(key[i]) || (isUpper(key[i]) && i > 0 && isLower(key[i - 1]));
        if (boundary && start >= 0) {
            visit(key.sliced(start, i - start));
            start = -1;
        }
        if (!end && isAlnum(key[i]) && start < 0)
            start = i;
    }
}

bool namesSecret(QStringView key)
{
    bool secret = false;
    QStringView previous;
    QStringView last;
    forEachWord(key, [&](QStringView word) {
        const bool qualifiedKey = word.compare(u"key", Qt::CaseInsensitive) == 0 && isOneOf(previous, keyQualifiers);
        secret = secret || qualifiedKey || isOneOf(word, secretWords);
        previous = word;
        last = word;
    });
    return secret && !isOneOf(last, aboutSecret);
}

QStringView withoutDeclaration(QStringView line)
{
    for (const QStringView declaration : declarations) {
        if (line.startsWith(declaration))
            return line.sliced(declaration.size()).trimmed();
    }
    return line;
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// What follows `=`, `:`, `:=` or `=>`; std::nullopt when the line assigns nothing.
std::optional<QStringView> afterOperator(QStringView rest)
{
    for (const QStringView op : {QStringView(u":="), QStringView(u"=>")}) {
        if (rest.startsWith(op))
            return rest.sliced(op.size());
    }
    if (rest.startsWith(u"==") || rest.startsWith(u"::"))
        return std::nullopt;
    if (rest.startsWith(u'=') || rest.startsWith(u':'))
        return rest.sliced(1);
    return std::nullopt;
}

// A secret written out: quoted (spaces allowed), or one word up to a trailing comment.
bool isLiteral(QStringView value)
{
    value = value.trimmed();
    if (value.endsWith(u','))
        value.chop(1);
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()) {
        const QStringView inner = value.sliced(1, value.size() - 2);
        return inner.size() >= minSecret && !isPlaceholder(inner);
    }
    const qsizetype comment = value.indexOf(u" #");
    if (comment >= 0)
        value = value.first(comment);
    const bool oneWord = std::none_of(value.begin(), value.end(), [](QChar c) { return c.isSpace(); });
    return oneWord && value.size() >= minSecret && !isPlaceholder(value);
}

// config.password, process.env.API_KEY: a field of something else.
bool isFieldReference(QStringView value)
{
    const qsizetype dot = value.indexOf(u'.');
    const bool identifierPath
        = std::all_of(value.begin(), value.end(), [](QChar c) { return isLetter(c) || c == u'_' || c == u'.'; });
    const QStringView owner = value.first(std::max<qsizetype>(dot, 0));
    return identifierPath && dot >= 2 && !value.endsWith(u'.')
        && std::all_of(owner.begin(), owner.end(), [](QChar c) { return isLower(c) || c == u'_'; });
}

// $VAR, ${VAR}, %VAR%, <your token>, {{ token }}, [list], YAML's block and alias marks.
bool isReference(QStringView value)
{
    const QChar first = value.front();
    if (QStringView(u"$<{[|>").contains(first))
        return true;
    if (first == u'%')
        return value.size() > 1 && value.back() == u'%';
    const QStringView rest = value.sliced(1);
    return (first == u'*' || first == u'&') && std::all_of(rest.begin(), rest.end(), isLetter);
}

} // namespace

bool isPasswordName(QStringView name)
{
    return name.compare(u"password", Qt::CaseInsensitive) == 0 || name.compare(u"passwd", Qt::CaseInsensitive) == 0
        || name.compare(u"pwd", Qt::CaseInsensitive) == 0;
}

bool isPlaceholder(QStringView value)
{
    if (value.isEmpty() || isReference(value) || value.contains(u'(') || value.contains(u'['))
        return true;
    const bool oneCharacter = std::all_of(value.begin(), value.end(), [&](QChar c) { return c == value.front(); });
    return oneCharacter || isOneOf(value, standInWords) || value.startsWith(u"your", Qt::CaseInsensitive)
        || isFieldReference(value);
}

bool matches(QStringView line)
{
    QStringView rest = withoutDeclaration(line.trimmed());
    const bool quotedKey = !rest.isEmpty() && isQuote(rest.front());
    if (quotedKey)
        rest = rest.sliced(1);
    const qsizetype keyLength
        = runLength(rest, 0, [](QChar c) { return isTokenChar(c) || c == u'.'; }, maxKey);
    if (keyLength == 0 || keyLength > maxKey)
        return false;
    const QStringView key = rest.first(keyLength);
    rest = rest.sliced(keyLength);
    if (quotedKey && !rest.isEmpty() && isQuote(rest.front()))
        rest = rest.sliced(1);
    const std::optional<QStringView> value = afterOperator(rest.trimmed());
    return value && namesSecret(key) && isLiteral(*value);
}

} // namespace vantor::SecretAssignment
