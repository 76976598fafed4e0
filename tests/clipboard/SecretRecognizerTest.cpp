#include "clipboard/SecretRecognizer.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

#include <iostream>

using namespace vantor;

namespace {

struct Sample {
    std::optional<SecretKind> kind;
    QString note;
    QString text;
};

// The labelled corpus that tests/clipboard/data/make-secret-corpus.py writes.
QList<Sample> corpus()
{
    QFile file(test::sourcePath(QStringLiteral("clipboard/data/secret-corpus.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Sample> samples;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject object = value.toObject();
        const QString kind = object.value(QLatin1String("kind")).toString();
        samples.append({kind.isEmpty() ? std::nullopt : fromRaw<SecretKind>(kind),
                        object.value(QLatin1String("note")).toString(), object.value(QLatin1String("text")).toString()});
    }
    return samples;
}

QString label(const std::optional<SecretKind>& kind) { return kind ? rawValue(*kind) : QStringLiteral("none"); }

struct Tally {
    int samples = 0;
    int hits = 0;
};

void report(const QMap<QString, Tally>& tallies)
{
    for (auto it = tallies.begin(); it != tallies.end(); ++it) {
        const double share = it->samples ? 100.0 * it->hits / it->samples : 0;
        std::cout << it.key().toStdString() << ": " << it->hits << " of " << it->samples
                  << (it.key() == QLatin1String("none") ? " flagged (" : " recognised (") << share << " %)\n";
    }
}

// Every secret is recognised as its kind when only that kind is looked for and as some kind
// when all are; every everyday clip passes with all kinds on.
TEST(SecretRecognizerTest, CorpusIsRecognisedByKind)
{
    const QList<Sample> samples = corpus();
    ASSERT_GT(samples.size(), 300);
    QMap<QString, Tally> tallies;
    for (const Sample& sample : samples) {
        Tally& tally = tallies[label(sample.kind)];
        ++tally.samples;
        const std::optional<SecretKind> any = SecretRecognizer::recognize(sample.text, allCases<SecretKind>());
        if (!sample.kind) {
            tally.hits += any.has_value();
            EXPECT_FALSE(any) << sample.note.toStdString() << " taken for " << label(any).toStdString() << ": "
                              << sample.text.left(200).toStdString();
            continue;
        }
        const std::optional<SecretKind> alone = SecretRecognizer::recognize(sample.text, {*sample.kind});
        tally.hits += alone == sample.kind;
        EXPECT_EQ(alone, sample.kind) << sample.note.toStdString() << ": " << sample.text.left(200).toStdString();
        EXPECT_TRUE(any) << sample.note.toStdString();
    }
    report(tallies);
}

struct KindCase {
    const char* name;
    QString text;
    SecretKind kind;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SecretKindTest : public testing::TestWithParam<KindCase> {};

// A kind turned off is not looked for, and the others do not take its place.
TEST_P(SecretKindTest, EachKindTurnsOffAlone)
{
    const KindCase& c = GetParam();
    QList<SecretKind> others = allCases<SecretKind>();
    others.removeAll(c.kind);
    EXPECT_EQ(SecretRecognizer::recognize(c.text, allCases<SecretKind>()), c.kind);
    EXPECT_EQ(SecretRecognizer::recognize(c.text, others), std::nullopt);
    EXPECT_EQ(SecretRecognizer::recognize(c.text, {}), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SecretKindTest,
    testing::Values(
        KindCase{"key", QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\n") + QString(80, u'A')
                            + QStringLiteral("\n-----END OPENSSH PRIVATE KEY-----"),
                 SecretKind::PrivateKey},
        KindCase{"token", QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl"), SecretKind::WebToken},
        KindCase{"service", QStringLiteral("npm_0123456789abcdefghijABCDEFGHIJklmnop"), SecretKind::ServiceToken},
        KindCase{"url", QStringLiteral("postgres://app:s3cr3t-pw@db.internal/app"), SecretKind::PasswordUrl},
        KindCase{"assignment", QStringLiteral("SMTP_PASSWORD=Tr0ub4dor&3"), SecretKind::SecretAssignment},
        KindCase{"card", QStringLiteral("4111 1111 1111 1111"), SecretKind::CardNumber}),
    [](const testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

// Only the start of a long text is looked at: a key block after it goes unseen, one at its
// start does not, and a long everyday text passes.
TEST(SecretRecognizerTest, LooksAtTheStartOfLongTexts)
{
    const QString key = QStringLiteral("-----BEGIN PRIVATE KEY-----\n") + QString(100, u'Q')
        + QStringLiteral("\n-----END PRIVATE KEY-----\n");
    const QString filler = QStringLiteral("lorem ipsum 1234 5678 = dolor: sit\n").repeated(60'000);
    EXPECT_EQ(SecretRecognizer::recognize(filler, allCases<SecretKind>()), std::nullopt);
    EXPECT_EQ(SecretRecognizer::recognize(QString(key + filler), allCases<SecretKind>()), SecretKind::PrivateKey);
    EXPECT_EQ(SecretRecognizer::recognize(QString(filler + key), allCases<SecretKind>()), std::nullopt);
}

} // namespace
