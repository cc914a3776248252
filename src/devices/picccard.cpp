/*
 * Builds the read-identifier command, sorts the reader's answer by its last two bytes, and turns
 * both into log text. Parsing comes first: the log line for received bytes parses the answer again
 * itself to decide whether masking is needed.
 */
#include "picccard.h"

#include "cardmask.h"

namespace zadu {

namespace {

QString spacedHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

QByteArray piccGetUidCommand()
{
    return QByteArray::fromHex("FFCA000000");
}

PiccAnswer parsePiccAnswer(const QByteArray &answer)
{
    PiccAnswer a;
    if (answer.size() < 2)
        return a;
    // The casts to quint8 stop a signed char such as 0x90 from being sign-extended; bytes 90 00
    // give 0x9000.
    a.status
        = quint16((quint8(answer[answer.size() - 2]) << 8) | quint8(answer[answer.size() - 1]));
    // Error statuses are tested before the length, so a bare 6A 81 is NotSupported and not
    // Invalid.
    if (a.status == 0x6A81) {
        a.kind = PiccAnswer::NotSupported;
    } else if (a.status == 0x6300) {
        a.kind = PiccAnswer::Failed;
    } else if (a.status != 0x9000) {
        // An error status is no card: its bytes before the status are not an identifier.
        a.kind = PiccAnswer::OtherStatus;
    } else if (answer.size() == 2) {
        a.kind = PiccAnswer::Invalid;
    } else {
        a.kind = PiccAnswer::CardNumber;
        a.number = QString::fromLatin1(answer.left(answer.size() - 2).toHex().toUpper());
    }
    return a;
}

QString piccSentLogLine(const QByteArray &sent)
{
    return QStringLiteral("< ") + spacedHex(sent);
}

QString piccReceivedLogLine(const QByteArray &answer)
{
    const PiccAnswer a = parsePiccAnswer(answer);
    if (a.kind != PiccAnswer::CardNumber)
        return QStringLiteral("> ") + spacedHex(answer);
    const QString masked = maskedCardNumber(a.number);
    // The masked text is split into pairs to look like the spaced hex around it: 04 A1 B2 C3 90 00
    // ends in "B2 C3 90 00", with the first two bytes masked.
    QString spaced;
    for (int i = 0; i < masked.size(); i += 2)
        spaced += masked.mid(i, 2) + QLatin1Char(' ');
    return QStringLiteral("> ") + spaced + spacedHex(answer.right(2));
}

QString piccShownError(const QString &errorText)
{
    if (errorText.contains(QLatin1String("The specified reader name is not recognized")))
        return QStringLiteral("Kart okuyucu taninmiyor(okuyucuyu kontrol edin)!!!");
    if (errorText.contains(QLatin1String("The smart card has been removed")))
        return QStringLiteral("Kart okutunuz!!!");
    return errorText;
}

QString piccAnswerText(const PiccAnswer &a)
{
    switch (a.kind) {
    case PiccAnswer::NotSupported:
        return QStringLiteral("The function is not supported.");
    case PiccAnswer::Failed:
        return QStringLiteral("The operation failed.");
    // Padding keeps four digits, so status 0x0061 is shown as 0061.
    case PiccAnswer::OtherStatus:
        return QStringLiteral("Kart hata durumu döndü: ")
            + QString::number(a.status, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    case PiccAnswer::Invalid:
        return QStringLiteral("Kart okuyucudan eksik cevap alındı.");
    case PiccAnswer::CardNumber:
        break;
    }
    return QString();
}

} // namespace zadu
