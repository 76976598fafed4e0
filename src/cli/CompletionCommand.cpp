#include "cli/CompletionCommand.h"

#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/ListCommand.h"
#include "cli/ShelfCommand.h"
#include "clipboard/ClipTitle.h"
#include "settings/SettingRules.h"

#include <QList>

#include <algorithm>
#include <cstdio>

namespace vantor::cli {

namespace {

struct Candidate {
    QString value;
    QString description;
};

constexpr int kClipsOffered = 100;

QStringList nameWords(const Command& command)
{
    return QString::fromLatin1(command.name).split(u' ');
}

// The first sentence of a help text: enough to tell candidates apart.
QString firstSentence(const char* help)
{
    const QString text = QString::fromLatin1(help);
    const qsizetype end = text.indexOf(QLatin1String(". "));
    return end < 0 ? text : text.left(end + 1);
}

// The words that may follow `before` as part of a command's name: commands, or the words of
// a group ("shelf" offers add, list, ...).
QList<Candidate> nameCandidates(const QStringList& before)
{
    QList<Candidate> candidates;
    for (const Command& command : commands()) {
        const QStringList name = nameWords(command);
        if (name.size() <= before.size() || name.mid(0, before.size()) != before)
            continue;
        const QString next = name[before.size()];
        const bool last = name.size() == before.size() + 1;
        auto known = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const Candidate& candidate) { return candidate.value == next; });
        if (known == candidates.end())
            candidates.append({next, last ? firstSentence(command.help) : name.value(before.size() + 1)});
        else if (!last)
            known->description += QStringLiteral(", ") + name.value(before.size() + 1);
    }
    return candidates;
}

// The command whose whole name `words` begin with, the longest one; `nameLength` its words.
const Command* findCommand(const QStringList& words, qsizetype& nameLength)
{
    const Command* found = nullptr;
    for (const Command& command : commands()) {
        const QStringList name = nameWords(command);
        if (name.size() <= words.size() && words.mid(0, name.size()) == name && (!found || name.size() > nameLength)) {
            found = &command;
            nameLength = name.size();
        }
    }
    return found;
}

const Option* findOption(const std::vector<Option>& options, const QString& word)
{
    for (const Option& option : options) {
        if (word == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

QList<Candidate> optionCandidates(const std::vector<Option>& options)
{
    QList<Candidate> candidates;
    for (const Option& option : options)
        candidates.append({QString::fromLatin1(option.name), QString::fromLatin1(option.help)});
    return candidates;
}

QList<Candidate> listed(const QStringList& values)
{
    QList<Candidate> candidates;
    for (const QString& value : values)
        candidates.append({value, {}});
    return candidates;
}

QList<Candidate> clipCandidates()
{
    QList<Candidate> candidates;
    const std::optional<QList<ClipItem>> clips = readHistory(kClipsOffered, nullptr);
    for (const ClipItem& clip : clips.value_or(QList<ClipItem>())) {
        if (clip.id)
            candidates.append({QString::number(*clip.id), terminalPreview(clipTitle(clip, QStringLiteral("Image")), 60)});
    }
    return candidates;
}

QList<Candidate> shelfCandidates()
{
    QList<Candidate> candidates;
    const std::optional<QList<ShelfItem>> items = listedShelfItems(nullptr);
    for (const ShelfItem& item : items.value_or(QList<ShelfItem>()))
        candidates.append({shelfItems::canonicalId(item.id), terminalPreview(item.name, 60)});
    return candidates;
}

QList<Candidate> settingCandidates(const QStringList& operands)
{
    if (operands.isEmpty()) {
        QList<Candidate> candidates;
        for (const SettingRules::Rule& rule : SettingRules::all())
            candidates.append({rule.key, rule.allowed});
        return candidates;
    }
    const SettingRules::Rule* rule = SettingRules::find(operands.first());
    return operands.size() == 1 && rule ? listed(rule->choices) : QList<Candidate>();
}

// What may follow `before` (the words after `vantor`), the current word not yet considered.
// Null means files and folders.
std::optional<QList<Candidate>> candidatesAfter(const QStringList& before, const QString& current)
{
    const bool optionWanted = current.startsWith(u'-');
    if (before.isEmpty())
        return optionWanted ? optionCandidates(globalOptions()) : nameCandidates(before);
    qsizetype nameLength = 0;
    const Command* command = findCommand(before, nameLength);
    if (!command)
        return nameCandidates(before);
    QStringList operands;
    for (qsizetype i = nameLength; i < before.size(); ++i) {
        const Option* option = findOption(command->options, before[i]);
        if (!option) {
            operands << before[i];
        } else if (option->value) {
            if (i + 1 == before.size())
                return listed(QString::fromLatin1(option->choices).split(u' ', Qt::SkipEmptyParts));
            ++i;
        }
    }
    if (optionWanted)
        return optionCandidates(command->options);
    switch (command->operand) {
    case Operand::None:
        return QList<Candidate>();
    case Operand::ClipId:
        return operands.isEmpty() ? clipCandidates() : QList<Candidate>();
    case Operand::ShelfId:
        return operands.isEmpty() ? shelfCandidates() : QList<Candidate>();
    case Operand::SettingKeyValue:
        return settingCandidates(operands);
    case Operand::Paths:
        return std::nullopt;
    }
    return QList<Candidate>();
}

// One line of output: no tab or line break inside either part.
QString plain(QString text)
{
    return text.replace(u'\t', u' ').replace(u'\n', u' ');
}

} // namespace

int completeCommand(const QStringList& words, std::FILE* out)
{
    const QString current = words.isEmpty() ? QString() : words.last();
    const std::optional<QList<Candidate>> candidates = candidatesAfter(words.mid(0, words.size() - 1), current);
    if (!candidates) {
        print(out, QStringLiteral("@files\n"));
        return Success;
    }
    QString text;
    for (const Candidate& candidate : *candidates) {
        if (candidate.value.startsWith(current))
            text += plain(candidate.value) + u'\t' + plain(candidate.description) + u'\n';
    }
    print(out, text);
    return Success;
}

} // namespace vantor::cli
