#pragma once

// Member and personnel account cards (MVX_CARI rows of TIP "CARI") as the new-card
// dialog and the card list's reader write them.
//
// A card number belongs to one card: writing a number that another card holds is
// refused ("Bu Kart No Başka Bir Kartta Kayıtlı!"), so a stray read can never give two
// accounts the same card. The check and the write run in one transaction that locks
// the card row.

#include "db/rows.h"

#include <QDate>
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

// A movement as the card list's movements page shows it.
struct AccountMovement
{
    qint64 id = 0; // CARIISLID
    QDate day;
    qint64 adisyonId = 0;
    double borc = 0, alacak = 0;
    QString aciklama;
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

    // The card as one row, with "DBAKIYE": the debit sum of its FOLYOISL rows.
    Rows cardRow(qint64 cariId);
    // "DBakiye" of the folio page: the sum of BORC of the account's FOLYOISL rows.
    double folioDebit(qint64 cariId);

    // The movements page: the account's CARIISLEM rows dated from..to (whole days),
    // newest first; columns CARIISLID, TARIH, ISLTUR, EVRAKNO, ACIKLAMA, BORC, ALACAK,
    // ADISYONID.
    Rows movements(qint64 cariId, const QDate &from, const QDate &to);
    // A movement may be changed or deleted only on its own day (the program date):
    // older ones are refused with "Eski tarihli İşlemler değiştirilemez" / "Eski
    // tarihli İşlemler Silinemez". A movement booked by a check (ADISYONID set) belongs
    // to that check: the check's close and cancel rewrite it, so it is refused too.
    // seen holds the values the screen showed: when another terminal has changed or
    // deleted the row meanwhile, nothing is written and the staff are told. False with
    // the message shown when refused.
    bool changeMovement(const AccountMovement &seen, double borc, double alacak,
                        const QString &aciklama);
    bool deleteMovement(const AccountMovement &seen);
    // The same refusal without writing, for the screen to ask before an edit starts:
    // the message, or empty when the movement of that day may be changed.
    QString changeRefusal(const QDate &day, qint64 adisyonId, bool deleting);

    // The folio page: the account's rows of the folio view PERSFOLYO in date order.
    Rows folioRows(qint64 cariId);

private:
    bool numberFree(const QString &number, qint64 except);
    // column is one of this class's own names, never text from the user.
    qint64 cardWith(const QString &column, const QString &text, qint64 except);
    Gateway &db_;
};

} // namespace zadu
