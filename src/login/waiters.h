#pragma once

// Waiters and cashiers (GARSON) as the login and the password override find them.
// Passwords and card numbers are stored as keyed hashes ("h1$..."): the typed value is
// hashed and looked up together with its plain form in one statement, so an old plain
// value still matches; such a match is replaced by its hash at once.

#include <QList>
#include <QString>
#include <optional>

namespace zadu {

class Gateway;

struct Waiter
{
    QString code;      // GKODU
    QString name;      // GADI
    QString authority; // GYETKI (text)
    int group = 0;     // GGRUPID
    QString depCodes;  // DEPKODU
};

enum class WaiterOrder { ByCode, HighestGroupFirst };

// The waiters whose GSIFRE is the secret (hashed, or an old plain value), in the given
// order; posOnly keeps only those whose POS is 1 or empty. An empty secret finds no one.
QList<Waiter> FindWaitersBySecret(Gateway &g, const QString &secret, bool posOnly = false,
                                  WaiterOrder order = WaiterOrder::ByCode);
std::optional<Waiter> FindWaiterBySecret(Gateway &g, const QString &secret, bool posOnly = false);

// The stored form of a waiter password or card number.
QString WaiterSecretForm(Gateway &g, const QString &secret);

// Removes the two characters of the terminal settings ("Kart Okuyucu",
// " 1. Temizlenecek Karakter" / " 2. Temizlenecek Karakter") from a typed or read value.
QString CleanPassword(Gateway &g, QString password);

// An empty GARSON gets one waiter: GKODU 'GRS', GADI 'STANDART GARSON', GYETKI 7, with
// a password a person at the terminal chooses (asked twice). An older installation's
// plain ("Kurulum", "Ilk Garson Sifresi") is used instead, once, and blanked.
void EnsureFirstWaiter(Gateway &g);

// A waiter's name (GADI), empty when unknown.
QString WaiterName(Gateway &g, const QString &code);
// The waiters who may serve a department (DEPKODU empty or containing its code), by
// code.
QList<Waiter> WaitersOfDepartment(Gateway &g, const QString &department);

// "Tüm Yetkileri Aktar" of the waiter groups: every operation name some group has and
// this group lacks (names compared without case) is added to it, not granted. Returns
// the number of rows added.
int AddMissingGroupRights(Gateway &g, qint64 groupId);

} // namespace zadu
