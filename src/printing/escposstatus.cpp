#include "escposstatus.h"

namespace zadu {

QString EscPosStatus::text() const
{
    if (paperEnd)
        return QStringLiteral("Kağıt Bitti");
    if (coverOpen)
        return QStringLiteral("Kapak Açık");
    // A printer goes offline on an error: the error is the more telling word.
    if (error)
        return QStringLiteral("Yazıcı Hatası");
    if (offline)
        return QStringLiteral("Yazıcı Kapalı");
    if (paperNearEnd)
        return QStringLiteral("Kağıt Azaldı");
    return QStringLiteral("Hazır");
}

QByteArray escPosStatusRequest()
{
    return QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04", 9);
}

bool isEscPosStatusByte(char b)
{
    return (quint8(b) & 0x93) == 0x12;
}

std::optional<EscPosStatus> parseEscPosStatus(const QByteArray &answer)
{
    if (answer.size() < kEscPosStatusAnswerSize)
        return std::nullopt;
    for (int i = 0; i < kEscPosStatusAnswerSize; ++i)
        if (!isEscPosStatusByte(answer[i]))
            return std::nullopt;
    const quint8 printer = quint8(answer[0]), cause = quint8(answer[1]), paper = quint8(answer[2]);
    EscPosStatus s;
    s.offline = printer & 0x08;
    s.coverOpen = cause & 0x04;
    s.error = cause & 0x40;
    // Either sensor bit of a pair is taken as the signal: printers differ in whether
    // they set one or both.
    s.paperEnd = (cause & 0x20) || (paper & 0x60);
    s.paperNearEnd = paper & 0x0c;
    return s;
}

} // namespace zadu
