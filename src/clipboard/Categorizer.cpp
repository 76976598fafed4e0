/*
 * Assigns a category to clips that arrive as text. categorize trims the text once and tries
 * isHexColor, then isURL. Otherwise it looks the source id up in codeSourceBundleIDs, which joins
 * the editor ids with terminalAppIds. Both id sets are built on first use and are only read
 * afterwards.
 */
#include "clipboard/Categorizer.h"

#include <QStringView>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace vantor::Categorizer {

namespace {

bool isTrimmable(char32_t codePoint)
{
    // Separator_Space covers the ordinary space and other space separators such as U+00A0 and
    // U+3000, so these are trimmed as well.
    return codePoint == U'\t' || isLineBreak(codePoint)
        || QChar::category(codePoint) == QChar::Separator_Space;
}

bool isHexDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F')
        || (c >= U'\uFF10' && c <= U'\uFF19') // fullwidth digits
        || (c >= U'\uFF21' && c <= U'\uFF26') // fullwidth A-F
        || (c >= U'\uFF41' && c <= U'\uFF46'); // fullwidth a-f
}

} // namespace

bool isLineBreak(char32_t codePoint)
{
    // U+000A to U+000D are line feed, vertical tab, form feed and carriage return, and U+0085 is
    // next line.
    return (codePoint >= 0x0A && codePoint <= 0x0D) || codePoint == 0x85 || codePoint == 0x2028
        || codePoint == 0x2029;
}

QString trimmed(const QString& text)
{
    // Trimming by code point: every trimmable character is outside the surrogate range.
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Each UTF-16 unit is tested on its own; a surrogate unit never matches, so trimming stops
    // there.
    while (begin < end && isTrimmable(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isTrimmable(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

bool isHexColor(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return false;
    const QString digits = text.mid(1);
    // Count user-perceived characters: a digit with a combining mark is one character,
    // and not a hex digit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, digits);
    int count = 0;
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(digits).mid(start, next - start);
        const QList<uint> codePoints = cluster.toUcs4();
        // A cluster of more than one code point, such as a digit with a combining mark, or any
        // single non-hex code point rejects the whole text.
        if (codePoints.size() != 1 || !isHexDigit(codePoints.first()))
            return false;
        // Stops as soon as a ninth digit appears, so a long text is not scanned to its end.
        if (++count > 8)
            return false;
        start = next;
    }
    // "#fff", "#ffffff" and "#ffffff80" pass, while "#" alone (0 digits), "#ffff" (4) and
    // "#fffffff" (7) fail.
    return count == 3 || count == 6 || count == 8;
}

bool isURL(const QString& text)
{
    for (const uint codePoint : text.toUcs4()) {
        // Only the ASCII space and line breaks are rejected here; other characters are left to
        // QUrl's strict parsing.
        if (isLineBreak(codePoint) || codePoint == U' ')
            return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // Requiring a host rules out forms such as "http:path" that parse without one.
    return !url.host().isEmpty();
}

const QSet<QString>& terminalAppIds()
{
    // A function-local static: C++ builds it once, on the first call, with thread-safe
    // initialisation, and every call returns the same set.
    static const QSet<QString> ids = {
        // Desktop-file ids as Debian 12 ships them (the .desktop files in each package:
        // xterm, gnome-terminal, gnome-console, konsole, yakuake, xfce4-terminal, tilix,
        // terminator, lxterminal, mate-terminal, kitty, alacritty, foot, sakura, qterminal,
        // terminology, rxvt-unicode, guake, stterm).
        QStringLiteral("debian-xterm"),
        QStringLiteral("debian-uxterm"),
        QStringLiteral("org.gnome.Terminal"),
        QStringLiteral("org.gnome.Console"),
        QStringLiteral("org.kde.konsole"),
        QStringLiteral("org.kde.yakuake"),
        QStringLiteral("xfce4-terminal"),
        QStringLiteral("com.gexperts.Tilix"),
        QStringLiteral("terminator"),
        QStringLiteral("lxterminal"),
        QStringLiteral("mate-terminal"),
        QStringLiteral("kitty"),
        QStringLiteral("Alacritty"),
        QStringLiteral("foot"),
        QStringLiteral("footclient"),
        QStringLiteral("foot-server"),
        QStringLiteral("sakura"),
        QStringLiteral("qterminal"),
        QStringLiteral("qterminal-drop"),
        QStringLiteral("terminology"),
        QStringLiteral("rxvt-unicode"),
        QStringLiteral("guake"),
        QStringLiteral("st"),
        // The ids of newer releases, of upstream packages and of Flatpaks.
        QStringLiteral("org.gnome.Ptyxis"),
        QStringLiteral("org.xfce.terminal"),
        QStringLiteral("alacritty"),
        QStringLiteral("org.codeberg.dnkl.foot"),
        QStringLiteral("org.codeberg.dnkl.footclient"),
        QStringLiteral("net.kovidgoyal.kitty"),
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("io.elementary.terminal"),
        QStringLiteral("com.raggesilver.BlackBox"),
        QStringLiteral("dev.warp.Warp"),
        QStringLiteral("warp-terminal"),
        // Window classes, the id of a window without a matching desktop file.
        QStringLiteral("xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("XTerm"),
        QStringLiteral("UXTerm"),
        QStringLiteral("urxvt"),
        QStringLiteral("URxvt"),
        QStringLiteral("st-256color"),
    };
    return ids;
}

const QSet<QString>& codeSourceBundleIDs()
{
    // Joining with terminalAppIds makes every terminal a code source; an id in both lists is held
    // only once.
    static const QSet<QString> ids = QSet<QString>{
        // The same applications on the other desktop platform.
        QStringLiteral("com.apple.dt.Xcode"),
        QStringLiteral("com.microsoft.VSCode"),
        QStringLiteral("com.apple.Terminal"),
        QStringLiteral("com.googlecode.iterm2"),
        QStringLiteral("dev.zed.Zed"),
        QStringLiteral("com.jetbrains.intellij"),
        QStringLiteral("com.sublimetext.4"),
        QStringLiteral("com.github.atom"),
        QStringLiteral("co.zeit.hyper"),
        QStringLiteral("net.kovidgoyal.kitty"),
        QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("dev.warp.Warp-Stable"),
        // Editors and IDEs on Linux, by desktop-file id.
        QStringLiteral("code"),
        QStringLiteral("code-oss"),
        QStringLiteral("codium"),
        QStringLiteral("com.visualstudio.code"),
        QStringLiteral("com.visualstudio.code.oss"),
        QStringLiteral("com.vscodium.codium"),
        QStringLiteral("visual-studio-code"),
        QStringLiteral("jetbrains-idea"),
        QStringLiteral("jetbrains-idea-ce"),
        QStringLiteral("jetbrains-pycharm"),
        QStringLiteral("jetbrains-pycharm-ce"),
        QStringLiteral("jetbrains-clion"),
        QStringLiteral("jetbrains-goland"),
        QStringLiteral("jetbrains-webstorm"),
        QStringLiteral("jetbrains-rider"),
        QStringLiteral("jetbrains-rustrover"),
        QStringLiteral("jetbrains-phpstorm"),
        QStringLiteral("jetbrains-studio"),
        QStringLiteral("com.jetbrains.IntelliJ-IDEA-Community"),
        QStringLiteral("com.jetbrains.IntelliJ-IDEA-Ultimate"),
        QStringLiteral("com.jetbrains.PyCharm-Community"),
        QStringLiteral("com.jetbrains.CLion"),
        QStringLiteral("sublime_text"),
        QStringLiteral("com.sublimetext.three"),
        QStringLiteral("dev.zed.Zed-Preview"),
        QStringLiteral("zed"),
    } + terminalAppIds();
    return ids;
}

ClipCategory categorize(const QString& text, const std::optional<QString>& sourceAppId)
{
    const QString trimmedText = trimmed(text);
    // Colour is tried before URL, and both before the source application, so "#fff" copied from an
    // editor is Color, not Code.
    if (isHexColor(trimmedText))
        return ClipCategory::Color;
    if (isURL(trimmedText))
        return ClipCategory::Url;
    // Without a source id, text that is neither a colour nor a URL is plain text.
    if (!sourceAppId)
        return ClipCategory::Text;
    // The id must match exactly, including case.
    return codeSourceBundleIDs().contains(*sourceAppId) ? ClipCategory::Code : ClipCategory::Text;
}

} // namespace vantor::Categorizer
