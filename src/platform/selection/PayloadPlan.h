#pragma once

#include "platform/Pasteboard.h"
#include "platform/selection/ClipboardContent.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace vantor::platform::selection {

// What to read of one clipboard content, given the types its owner offers, and what the
// bytes read mean. Whatever carries the bytes drives it the same way: ask the owner for
// nextType(), take at most limit() bytes of it, hand over what came, and go on until
// isDone(); content() is then the content as far as it was read.
//
// Only what the clipboard monitor will use is asked for, in its order of preference: a
// secret hint before anything else, then the source marker, then one payload (files before
// images before text). Content marked concealed, transient or as our own is not read at all,
// and a secret ends the read before any payload is asked for.
class PayloadPlan {
public:
    // The most read of the small things before a payload: the list of offered types, markers.
    static constexpr qsizetype smallReadBytes = qsizetype(1) * 1024 * 1024;

    // `offeredTypes` in the owner's order; names of the transport's own protocol are left out
    // by the caller.
    PayloadPlan(const QList<QByteArray>& offeredTypes, const ReadLimits& limits);

    bool isDone() const { return m_steps.isEmpty(); }
    // The type to ask for next and the most bytes of it to take; only while not done.
    const QByteArray& nextType() const { return m_steps.constFirst().candidates.constFirst(); }
    qsizetype limit() const;

    // The bytes of nextType(), or nothing when the owner refused it or it could not be read.
    void received(const std::optional<QByteArray>& bytes);
    // nextType() holds more than limit(): `bytes` as far as known (announced, or read before
    // the limit was passed). It is left unread; a text or image is reported as skipped.
    void tooLarge(qint64 bytes);
    // The owner stopped answering: the read ends with what it has. A secret hint that was
    // asked for and never came counts as a secret.
    void giveUp();

    const ClipboardContent& content() const { return m_content; }

private:
    enum class Step { Hint, Source, Files, Image, Text };
    enum class Outcome { Continue, NextCandidate, Finish };
    struct Fetch {
        Step step;
        QList<QByteArray> candidates;
    };

    void add(Step step, const QList<QByteArray>& preferred, const QList<QByteArray>& offered);
    Outcome use(Step step, const QByteArray& type, const std::optional<QByteArray>& bytes);
    Outcome useFiles(const QByteArray& type, const QByteArray& bytes);
    void advance(Outcome outcome);
    void finish();

    ReadLimits m_limits;
    QList<Fetch> m_steps;
    bool m_concealed = false;
    ClipboardContent m_content;
};

} // namespace vantor::platform::selection
