#pragma once

// The contactless (PICC) reader's one command and its answer: "get the card identifier"
// (FF CA 00 00 00) is sent, and the answer is the identifier followed by two status
// bytes. Pure functions, no reader and no clock: tests and the fuzzer feed them bytes.
//
//   answer                     kind            number
//   UID bytes + 90 00          CardNumber      the UID as uppercase hex, no separators
//   6A 81                      NotSupported    -
//   63 00                      Failed          -
//   any other status           OtherStatus     -      (never delivered as a card)
//   90 00 alone, < 2 bytes     Invalid         -

#include <QByteArray>
#include <QString>

namespace zadu {

struct PiccAnswer
{
    enum Kind { CardNumber, NotSupported, Failed, OtherStatus, Invalid };
    Kind kind = Invalid;
    QString number; // CardNumber only
    quint16 status = 0; // the last two bytes, when there are two
};

// FF CA 00 00 00.
QByteArray piccGetUidCommand();

PiccAnswer parsePiccAnswer(const QByteArray &answer);

// The log lines of the reader window: "< " + the bytes sent, "> " + the bytes received,
// both as spaced hex. A received card identifier is masked (all but its last four hex
// digits), so the log never holds a whole card number.
QString piccSentLogLine(const QByteArray &sent);
QString piccReceivedLogLine(const QByteArray &answer);

// The text of an error as the window shows it: the two texts the staff know replace the
// reader-not-recognised and card-removed errors; anything else is shown as it is.
QString piccShownError(const QString &errorText);

// The log text of an answer that carries no card number.
QString piccAnswerText(const PiccAnswer &a);

} // namespace zadu
