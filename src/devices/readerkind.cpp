/*
 * Maps text values in the settings store to the card reader to open. The numbered setting is
 * decided first, and the contactless switch is consulted when it names none.
 */
#include "readerkind.h"

#include "db/gateway.h"

namespace zadu {

ReaderKind configuredReaderKind(Gateway &g)
{
    const QString kind
        = g.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                        QStringLiteral("0"))
              .trimmed();
    if (kind == QLatin1String("1"))
        return ReaderKind::HotelLock;
    if (kind == QLatin1String("2"))
        return ReaderKind::Mifare;
    if (kind == QLatin1String("3"))
        return ReaderKind::CardButton;
    // Reached for "0" and unknown values alike: "2" with this switch on still gives Mifare, while
    // "0" gives Contactless.
    if (g.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("PICC Kart Okuyucu Aktif"),
                      QStringLiteral("0"))
        == QLatin1String("1"))
        return ReaderKind::Contactless;
    return ReaderKind::None;
}

bool olderKeyHotelLock(Gateway &g)
{
    return g.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2"),
                         QStringLiteral("0"))
        == QLatin1String("1");
}

} // namespace zadu
