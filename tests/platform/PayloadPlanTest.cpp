/*
 * Checks how PayloadPlan picks the clipboard types to ask for and turns the answers into a
 * ClipboardContent, how the content rules decide what may be recorded and kept, and how an
 * OwnWrite reads back through the same plan. readWith stands in for a backend: it feeds the
 * offered type names to a plan, answers each type the plan names until the plan is done, and
 * returns what was asked together with the resulting content. The parameterised cases compare the
 * exact order of asked types and every field of the content, so a change in priority or fallback
 * shows up as a different asked list.
 */
#include "platform/selection/ContentRules.h"
#include "platform/selection/OwnWrite.h"
#include "platform/selection/PayloadPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vantor::test {

using platform::ReadLimits;
using platform::SkippedPayload;
using platform::selection::ClipboardContent;
using platform::selection::OwnWrite;
using platform::selection::PayloadPlan;

namespace {

// One type as its owner answers for it.
struct Offered {
    // The type name exactly as the owner offers it; readWith matches the plan's requests against
    // it byte for byte.
    QByteArray type;
    std::optional<QByteArray> bytes = QByteArray(); // nothing: the owner refuses it
    qint64 announced = 0; // a size the owner announces before sending (0: none)
    bool hangs = false; // the owner never answers for it
};

// What one readWith run saw: the types the plan asked for, in order, and the content it built from
// the answers.
struct Read {
    QList<QByteArray> asked;
    ClipboardContent content;
};

// Reads a content the way a backend does: asks for each type the plan names and hands over
// the answer, or that it is too large, or gives up.
Read readWith(const QList<Offered>& offered, const ReadLimits& limits = {})
{
    // The plan gets the type names in the order they are offered, which is the owner's order.
    QList<QByteArray> types;
    for (const Offered& o : offered)
        types.append(o.type);
    // A default ReadLimits is used unless a case sets its own.
    PayloadPlan plan(types, limits);
    Read read;
    // Each turn answers the plan exactly once, with giveUp, tooLarge or received, so the plan
    // moves on or finishes; a plan that asks for nothing ends the loop at once and leaves `asked`
    // empty.
    while (!plan.isDone()) {
        read.asked.append(plan.nextType());
        // The answer is looked up by the type the plan just named, which relies on the plan naming
        // only types it was given.
        const auto answer = std::find_if(offered.begin(), offered.end(),
            [&](const Offered& o) { return o.type == plan.nextType(); });
        // A hang is checked first, so a hanging type is given up on whatever its size; next an
        // announced size is checked, so no bytes are handed over when the owner already said too
        // much is coming.
        if (answer->hangs)
            plan.giveUp();
        else if (answer->announced > plan.limit())
            plan.tooLarge(answer->announced);
        else if (answer->bytes && answer->bytes->size() > plan.limit())
            plan.tooLarge(answer->bytes->size());
        else
            plan.received(answer->bytes);
    }
    // The content is read only after the plan says it is done.
    read.content = plan.content();
    return read;
}

// The marker that, when offered, makes the plan read nothing at all; the hint cases expect it in
// content.types even when it was never offered.
const QByteArray concealed = "org.nspasteboard.ConcealedType";
// The hint type the plan asks for before any payload; its answer decides whether the content
// counts as secret.
const QByteArray hint = "x-kde-passwordManagerHint";
// An 11-byte image payload, given with an explicit length, used wherever a case offers or writes a
// PNG.
const QByteArray png("\x89PNG\r\n\x1a\npng", 11);
// A local path with a space, so the uri-list and GNOME-list cases check that "a%20b" decodes back
// to this URL.
const QUrl fileUrl = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"));
const QUrl webUrl(QStringLiteral("https://example.org/"));

} // namespace

// ---------------------------------------------------------------- what is asked, what it gives

struct PlanCase {
    // Also the generated test name, so each case needs a unique name that is a valid identifier.
    const char* name = "";
    QList<Offered> offered = {};
    QList<QByteArray> asked = {}; // exactly these types, in this order
    // Expects the concealed marker among content.types.
    bool concealed = false;
    bool own = false;
    // The expected source name, trimmed of the surrounding space, line end and NUL that the source
    // case sends.
    std::optional<QString> source = std::nullopt;
    QList<QUrl> urls = {};
    // Empty means no image is expected; otherwise it is the expected image MIME type.
    QByteArray imageType = {};
    std::optional<QString> text = std::nullopt;
    // Set only when a payload was dropped for size, with its kind and the size it was reported at.
    std::optional<SkippedPayload> skipped = std::nullopt;
    ReadLimits limits = {};
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class PayloadPlanTest : public ::testing::TestWithParam<PlanCase> { };

// Runs one PlanCase through readWith and checks the asked types against the expected list, then
// each content field against its expectation.
TEST_P(PayloadPlanTest, AsksOnlyForWhatIsUsedAndReadsItsMeaning)
{
    const PlanCase& c = GetParam();
    const Read read = readWith(c.offered, c.limits);
    // Compares the whole list, so an extra request, a missing one or a different order all fail.
    EXPECT_EQ(read.asked, c.asked);
    EXPECT_EQ(read.content.types.contains(QString::fromLatin1(concealed)), c.concealed);
    EXPECT_EQ(read.content.own, c.own);
    EXPECT_EQ(read.content.source, c.source);
    EXPECT_EQ(read.content.urls, c.urls);
    // An image must be present exactly when the case names an image type.
    EXPECT_EQ(read.content.image.has_value(), !c.imageType.isEmpty());
    if (read.content.image && !c.imageType.isEmpty()) {
        EXPECT_EQ(read.content.image->mimeType, QString::fromLatin1(c.imageType));
        // isPng is expected only for "image/png", so a TIFF or GIF image must not claim to be PNG.
        EXPECT_EQ(read.content.image->isPng, c.imageType == "image/png");
    }
    EXPECT_EQ(read.content.text, c.text);
    EXPECT_EQ(read.content.skipped, c.skipped);
}

// When the hint is offered, the plan reads it first and nothing else. Any answer other than a
// readable non-secret value, whether a refusal, a hang or an oversized announcement, is treated as
// a secret and stops reading. A value with surrounding space and a trailing line end and NUL still
// counts as "secret". The concealed, transient and own markers stop reading before anything is
// asked; only the concealed one marks the content as concealed, and only the own one sets `own`.
INSTANTIATE_TEST_SUITE_P(Secrets, PayloadPlanTest,
    ::testing::Values(
        PlanCase { .name = "SecretHintIsReadBeforeAnyPayload",
            .offered = { { "UTF8_STRING", "hunter2" }, { hint, "secret" } },
            .asked = { hint },
            .concealed = true },
        PlanCase { .name = "SecretHintWithLineEndAndNul",
            .offered = { { "UTF8_STRING", "hunter2" }, { hint, QByteArray(" secret\n\0", 9) } },
            .asked = { hint },
            .concealed = true },
        PlanCase { .name = "RefusedHintIsASecret",
            .offered = { { "UTF8_STRING", "hunter2" }, { hint, std::nullopt } },
            .asked = { hint },
            .concealed = true },
        PlanCase { .name = "HintThatNeverComesIsASecret",
            .offered = { { "UTF8_STRING", "hunter2" }, { .type = hint, .hangs = true } },
            .asked = { hint },
            .concealed = true },
        PlanCase { .name = "HugeHintIsASecret",
            .offered = { { "UTF8_STRING", "hunter2" }, { .type = hint, .announced = qint64(64) << 20 } },
            .asked = { hint },
            .concealed = true },
        PlanCase { .name = "HintThatIsNotSecretLetsTextThrough",
            .offered = { { "UTF8_STRING", "visible" }, { hint, "public" } },
            .asked = { hint, "UTF8_STRING" },
            .text = QStringLiteral("visible") },
        PlanCase { .name = "ConcealedMarkerReadsNothing",
            .offered = { { "UTF8_STRING", "hunter2" }, { concealed, "" } },
            .concealed = true },
        PlanCase { .name = "TransientMarkerReadsNothing",
            .offered = { { "UTF8_STRING", "one-time code" }, { "org.nspasteboard.TransientType", "" } } },
        PlanCase { .name = "OwnMarkerReadsNothing",
            .offered = { { "UTF8_STRING", "pasted" }, { "application/x-vantor-own", "" } },
            .own = true }),
    [](const auto& param) { return std::string(param.param.name); });

// The expected priorities are a source marker read first, then files (uri-list before the GNOME
// list), then images, then text. Images go from PNG to TIFF to other known raster types to any
// other image type, and SVG is never read. UTF-8 text comes before Latin-1. An empty or refused
// answer moves on to the next candidate of the same kind, and a UTF-16 byte-order mark decides the
// decoding even under a UTF-8 type name. Only web URLs also read text; file lists do not.
INSTANTIATE_TEST_SUITE_P(Payloads, PayloadPlanTest,
    ::testing::Values(
        PlanCase { .name = "SourceMarkerIsReadBeforeThePayload",
            .offered = { { "UTF8_STRING", "x" }, { "org.nspasteboard.source", QByteArray(" org.example.Editor\n\0", 21) } },
            .asked = { "org.nspasteboard.source", "UTF8_STRING" },
            .source = QStringLiteral("org.example.Editor"),
            .text = QStringLiteral("x") },
        PlanCase { .name = "FilesWinOverImageAndText",
            .offered = { { "UTF8_STRING", "a b.txt" }, { "image/png", png }, { "text/uri-list", "file:///tmp/a%20b.txt\r\n" } },
            .asked = { "text/uri-list" },
            .urls = { fileUrl } },
        PlanCase { .name = "GnomeFileListWhenThereIsNoUriList",
            .offered = { { "x-special/gnome-copied-files", "cut\nfile:///tmp/a%20b.txt" }, { "UTF8_STRING", "a b.txt" } },
            .asked = { "x-special/gnome-copied-files" },
            .urls = { fileUrl } },
        PlanCase { .name = "EmptyUriListFallsBackToTheGnomeList",
            .offered = { { "text/uri-list", "# nothing\r\n" }, { "x-special/gnome-copied-files", "copy\nfile:///tmp/a%20b.txt" } },
            .asked = { "text/uri-list", "x-special/gnome-copied-files" },
            .urls = { fileUrl } },
        PlanCase { .name = "WebUrlsAlsoReadText",
            .offered = { { "text/uri-list", "https://example.org/\r\n" }, { "UTF8_STRING", "https://example.org/" } },
            .asked = { "text/uri-list", "UTF8_STRING" },
            .urls = { webUrl },
            .text = QStringLiteral("https://example.org/") },
        PlanCase { .name = "PngWinsOverTiffAndText",
            .offered = { { "UTF8_STRING", "alt" }, { "image/tiff", "II*tiff" }, { "image/png", png } },
            .asked = { "image/png" },
            .imageType = "image/png" },
        PlanCase { .name = "EmptyPngFallsBackToTiff",
            .offered = { { "image/png", "" }, { "image/tiff", "II*tiff" } },
            .asked = { "image/png", "image/tiff" },
            .imageType = "image/tiff" },
        PlanCase { .name = "KnownRasterTypesBeforeOthers",
            .offered = { { "image/x-exotic", "xx" }, { "image/gif", "GIF89a" } },
            .asked = { "image/gif" },
            .imageType = "image/gif" },
        PlanCase { .name = "OtherImageTypeWhenNothingKnown",
            .offered = { { "image/x-exotic", "xx" } },
            .asked = { "image/x-exotic" },
            .imageType = "image/x-exotic" },
        PlanCase { .name = "VectorImagesAreNotRead",
            .offered = { { "image/svg+xml", "<svg/>" }, { "text/plain", "drawing" } },
            .asked = { "text/plain" },
            .text = QStringLiteral("drawing") },
        PlanCase { .name = "Utf8TextBeforeLatin1",
            .offered = { { "STRING", "caf?" }, { "text/plain;charset=utf-8", "café ✓" } },
            .asked = { "text/plain;charset=utf-8" },
            .text = QStringLiteral("café ✓") },
        PlanCase { .name = "Latin1StringWhenNothingElse",
            .offered = { { "STRING", "caf\xe9" } },
            .asked = { "STRING" },
            .text = QStringLiteral("café") },
        PlanCase { .name = "Utf8ByteOrderMarkIsKept",
            .offered = { { "UTF8_STRING", "\xEF\xBB\xBFhi\n" } },
            .asked = { "UTF8_STRING" },
            .text = QString(QChar(0xFEFF)) + QStringLiteral("hi\n") },
        PlanCase { .name = "Utf16LittleEndianByItsMark",
            .offered = { { "text/plain", QByteArray("\xFF\xFEh\0\xE9\0\x13\x27\0\0", 10) } },
            .asked = { "text/plain" },
            .text = QStringLiteral("hé✓") },
        PlanCase { .name = "Utf16BigEndianByItsMark",
            .offered = { { "UTF8_STRING", QByteArray("\xFE\xFF\0h\0A", 6) } },
            .asked = { "UTF8_STRING" },
            .text = QStringLiteral("hA") },
        PlanCase { .name = "Utf16TypeWithoutMark",
            .offered = { { "STRING", "h?" }, { "text/plain;charset=utf-16", QByteArray("h\0\xE9\0", 4) } },
            .asked = { "text/plain;charset=utf-16" },
            .text = QStringLiteral("hé") },
        PlanCase { .name = "RefusedTextFallsBackToTheNextTextType",
            .offered = { { "UTF8_STRING", std::nullopt }, { "text/plain", "plain" } },
            .asked = { "UTF8_STRING", "text/plain" },
            .text = QStringLiteral("plain") },
        PlanCase { .name = "OwnerGivenUpOnDuringThePayloadLeavesIt",
            .offered = { { "org.nspasteboard.source", "org.example.Editor" }, { .type = "UTF8_STRING", .hangs = true } },
            .asked = { "org.nspasteboard.source", "UTF8_STRING" },
            .source = QStringLiteral("org.example.Editor") },
        PlanCase { .name = "NothingUsableReadsNothing",
            .offered = { { "application/x-something", "x" } } }),
    [](const auto& param) { return std::string(param.param.name); });

// The limits in these cases: 4 bytes of text, 8 of image.
INSTANTIATE_TEST_SUITE_P(Limits, PayloadPlanTest,
    ::testing::Values(
        PlanCase { .name = "TextAtTheLimitWithATerminatingNulIsRead",
            .offered = { { "UTF8_STRING", QByteArray("abcd\0", 5) } },
            .asked = { "UTF8_STRING" },
            .text = QStringLiteral("abcd"),
            .limits = { 4, 8 } },
        PlanCase { .name = "TextOverTheLimitIsSkippedWithItsSize",
            .offered = { { "UTF8_STRING", "abcdef" }, { "text/plain", "abc" } },
            .asked = { "UTF8_STRING" },
            .skipped = SkippedPayload { SkippedPayload::Kind::Text, 6 },
            .limits = { 4, 8 } },
        PlanCase { .name = "AnnouncedImageOverTheLimitIsSkippedBeforeText",
            .offered = { { "image/png", std::nullopt, 9 }, { "UTF8_STRING", "alt" } },
            .asked = { "image/png" },
            .skipped = SkippedPayload { SkippedPayload::Kind::Image, 9 },
            .limits = { 4, 8 } },
        PlanCase { .name = "HugeFileListCountsAsNotOffered",
            .offered = { { .type = "text/uri-list", .announced = qint64(64) << 20 },
                { "x-special/gnome-copied-files", "copy\nfile:///tmp/a%20b.txt" } },
            .asked = { "text/uri-list", "x-special/gnome-copied-files" },
            .urls = { fileUrl },
            .limits = { 4, 8 } }),
    [](const auto& param) { return std::string(param.param.name); });

// An empty type name is dropped, and a duplicate keeps only its first position: text/plain stays
// first and the second text/plain disappears.
TEST(PayloadPlanTypesTest, OfferedTypesAreKeptOnceInTheOwnersOrder)
{
    // Only constructed, never read, so content() here reflects the offered types alone.
    const PayloadPlan plan({ "text/plain", "", "UTF8_STRING", "text/plain" }, {});
    EXPECT_EQ(plan.content().types, QStringList({ QStringLiteral("text/plain"), QStringLiteral("UTF8_STRING") }));
}

// ---------------------------------------------------------------- which content may be kept

struct RulesCase {
    // Also the generated test name.
    const char* name;
    QStringList types;
    bool own;
    // Which one payload field the test fills before asking the rules; None leaves the content
    // without text, URLs or an image.
    enum class Payload { None, Text, WebUrl, Image } payload;
    // Expected from isRecordable, which sees only the type list and the own flag.
    bool recordable;
    // Expected from isKeepable, which sees the whole content.
    bool keepable;
};

// Prints a failing case by its name.
void PrintTo(const RulesCase& c, std::ostream* os)
{
    *os << c.name;
}

class ContentRulesTest : public ::testing::TestWithParam<RulesCase> { };

// Builds a content from one RulesCase and checks both rules against it.
TEST_P(ContentRulesTest, OwnSecretAndTransientContentIsNeverKept)
{
    const RulesCase& c = GetParam();
    ClipboardContent content;
    content.types = c.types;
    content.own = c.own;
    if (c.payload == RulesCase::Payload::Text)
        content.text = QStringLiteral("x");
    else if (c.payload == RulesCase::Payload::WebUrl)
        content.urls = { webUrl };
    else if (c.payload == RulesCase::Payload::Image)
        content.image = platform::PasteboardImage { png, true, QStringLiteral("image/png") };
    // Called with the types and own flag alone, so recordability cannot depend on the payload.
    EXPECT_EQ(platform::selection::isRecordable(content.types, content.own), c.recordable);
    EXPECT_EQ(platform::selection::isKeepable(content), c.keepable);
}

using Payload = RulesCase::Payload;
// A single UTF-8 text type, the base that the concealed and transient cases extend with their
// marker.
const QStringList textTypes = { QStringLiteral("UTF8_STRING") };

// Own, concealed and transient content is neither recordable nor keepable. Content with no payload
// is recordable but not keepable, and text, a web URL or an image makes ordinary content both.
INSTANTIATE_TEST_SUITE_P(Cases, ContentRulesTest,
    ::testing::Values(RulesCase { "Text", textTypes, false, Payload::Text, true, true },
        RulesCase { "Own", textTypes, true, Payload::Text, false, false },
        RulesCase { "Concealed", textTypes + QStringList { QStringLiteral("org.nspasteboard.ConcealedType") }, false,
            Payload::Text, false, false },
        RulesCase { "Transient", textTypes + QStringList { QStringLiteral("org.nspasteboard.TransientType") }, false,
            Payload::Text, false, false },
        RulesCase { "NoPayload", { QStringLiteral("application/x-something") }, false, Payload::None, true, false },
        RulesCase { "WebUrl", { QStringLiteral("text/uri-list") }, false, Payload::WebUrl, true, true },
        RulesCase { "Image", { QStringLiteral("image/png") }, false, Payload::Image, true, true }),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- our own writes

struct WriteCase {
    // Also the generated test name.
    const char* name;
    // Called once per test run, so each run gets a freshly built write.
    std::function<OwnWrite()> write;
    // The targets the write is expected to offer, compared as a whole list.
    QList<QByteArray> targets; // offered in this order
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fixture for checking that each kind of OwnWrite reads back through the plan as its own content.
class OwnWriteTest : public ::testing::TestWithParam<WriteCase> { };

// What another program reads of our write is what this process shows as its own content.
TEST_P(OwnWriteTest, ReadsBackAsItsOwnContent)
{
    // Each offered entry becomes an owner answer that neither hangs nor announces a size.
    const OwnWrite write = GetParam().write();
    QList<Offered> offered;
    QList<QByteArray> targets;
    for (const auto& entry : write.offer.entries) {
        // The entry's target becomes the offered type and its data the bytes; the entry's type
        // label is not used here.
        offered.append({ entry.target, entry.data });
        targets.append(entry.target);
    }
    // The targets must come in exactly the expected order, since the plan's priorities depend on
    // offer order.
    EXPECT_EQ(targets, GetParam().targets);
    EXPECT_TRUE(write.content.own);
    // The write's content lists one type per offered target.
    EXPECT_EQ(write.content.types.size(), targets.size());

    // Reads back with default limits, as another program would see the offer.
    const ClipboardContent read = readWith(offered).content;
    // The types the plan keeps from the offer must equal the types the write says it offers.
    EXPECT_EQ(read.types, write.content.types);
    EXPECT_EQ(read.urls, write.content.urls);
    // A file list is read without its text; the paths are the text a terminal gets.
    EXPECT_EQ(read.text, read.urls.isEmpty() ? write.content.text : std::nullopt);
    // An image must come back exactly when the write carried one, with the same bytes and PNG
    // flag.
    EXPECT_EQ(read.image.has_value(), write.content.image.has_value());
    if (read.image && write.content.image) {
        EXPECT_EQ(read.image->data, write.content.image->data);
        EXPECT_EQ(read.image->isPng, write.content.image->isPng);
    }
}

// The five text targets in offered order; the Files write offers them after its two file-list
// targets.
const QList<QByteArray> textTargets = { "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT" };

INSTANTIATE_TEST_SUITE_P(Writes, OwnWriteTest,
    ::testing::Values(WriteCase { "Text", [] { return OwnWrite::text(QStringLiteral("héllo ✓")); }, textTargets },
        WriteCase { "Files",
            [] { return OwnWrite::files({ QStringLiteral("/tmp/a b/ü#1.txt"), QStringLiteral("/b") }); },
            QList<QByteArray> { "text/uri-list", "x-special/gnome-copied-files" } + textTargets },
        WriteCase { "Png", [] { return OwnWrite::png(png); }, { "image/png" } }),
    [](const auto& param) { return std::string(param.param.name); });

// Checks the encoding and type label behind each text target, since a target may carry a type that
// differs from its name.
TEST(OwnWriteTest, TextTypesCarryTheirEncodings)
{
    const OwnWrite write = OwnWrite::text(QStringLiteral("héllo ✓"));
    // Returns the type label and data of the first entry offered under `target`, or two empty
    // arrays when the target is absent.
    const auto dataOf = [&](const QByteArray& target) {
        for (const auto& entry : write.offer.entries) {
            if (entry.target == target)
                return std::pair(entry.type, entry.data);
        }
        return std::pair(QByteArray(), QByteArray());
    };
    EXPECT_EQ(dataOf("UTF8_STRING"), std::pair(QByteArray("UTF8_STRING"), QStringLiteral("héllo ✓").toUtf8()));
    // STRING carries Latin-1, and a character Latin-1 cannot hold, here the check mark, becomes
    // '?'.
    EXPECT_EQ(dataOf("STRING"), std::pair(QByteArray("STRING"), QByteArray("h\xe9llo ?")));
    // Old X clients that ask for TEXT get UTF-8, labelled as such.
    EXPECT_EQ(dataOf("TEXT"), std::pair(QByteArray("UTF8_STRING"), QStringLiteral("héllo ✓").toUtf8()));
}

} // namespace vantor::test
