#pragma once

// Member and personnel account cards (MVX_CARI rows of TIP "CARI") as the new-card
// dialog and the card list's reader write them.
//
// A card number belongs to one card: writing a number that another card holds is
// refused ("Bu Kart No Başka Bir Kartta Kayıtlı!"), so a stray read can never give two
// accounts the same card. The check and the write run in one transaction that locks
// the card row.

#include "db/rows.h"

#include <QString>

namespace zadu {

class Gateway;

struct AccountCard
{
    qint64 cariId = 0; // 0: not stored yet
    QString unvani, cepTel, email, kartNo, adres, sehir;
    QString kartTuru = QStringLiteral("SATIS");
    double indOran = 0, kLimiti = 0;
};

class MemberCards
{
public:
    explicit MemberCards(Gateway &db);

    // A new card: its key from the counter "CARI", KODU the key as text.
    AccountCard newCard();
    // The card of another account with this name / e-mail (case-insensitive), 0: none.
    qint64 cardWithName(const QString &name, qint64 except);
    qint64 cardWithEmail(const QString &email, qint64 except);
    AccountCard load(qint64 cariId);

    // "&Kaydet" of the new-card dialog: name required ("Adı Soyadı Doldurulmalıdır.").
    // A new card gets TIP "CARI", CGRUBU "ALICI"; ADISOYADI follows the name. False with
    // the message shown when refused.
    bool save(AccountCard &c);

    // A card number read for card cariId (the card list's reader): written and saved
    // when no other card holds it. False with the message shown when refused.
    bool writeCardNumber(qint64 cariId, const QString &number);

    // What the card list prints ("Cari Ya&z", "Folyo Ya&z"): the card as one row (with
    // "DBAKIYE", the debit sum of its folio rows), its account movements newest first,
    // and its folio rows (FOLYOISL rows of the account) in date order.
    Rows cardRow(qint64 cariId);
    Rows movements(qint64 cariId);
    Rows folioRows(qint64 cariId);

private:
    bool numberFree(const QString &number, qint64 except);
    // column is one of this class's own names, never text from the user.
    qint64 cardWith(const QString &column, const QString &text, qint64 except);
    Gateway &db_;
};

} // namespace zadu
