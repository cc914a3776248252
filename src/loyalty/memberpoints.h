#pragma once

// Member points of guests and the member discount, as the member dialog ("Üye Puan ve
// İndirim") applies them to the current check of a TFDM.
//
// A member's balance is the sum of PUAN over VWREZPUAN (stays the member booked, five
// points a night, plus the REZPUAN rows). A check spends points through one REZPUAN row
// (ADISYONID = its FISCOUNTER, PUAN = −points) and the same amount as its INDTUTAR; a
// second use on the same check replaces that row. The row and the check are written in
// one transaction that first locks the member's MISAFIR row, so two terminals spending
// the same member's last points cannot both win: the later one reads the balance left
// by the first and is refused with "Bu Kadar Puan Yok !".
//
// Points are whole numbers; a use is capped at the check's net amount after the line
// discounts (the total never goes below zero).
//
// Caller guarantees: dm has a current check; used from the user-interface thread.

#include <QDate>
#include <QList>
#include <QString>

namespace zadu {

class Gateway;
class TFDM;

struct Member
{
    qint64 mid = 0;
    QString ad, soyad, unvani, uyruk, kartTuru, kartNo;
    QDate dogumTarihi, uyelikBitis, digerUyelikBitis;
    double indOran = 0;
    bool rezYapan = false, fitness = false;
    qint64 indId = 0;
};

class MemberPoints
{
public:
    explicit MemberPoints(Gateway &db);

    // "Kart Türü": booking members, fitness members, everyone.
    enum class Kind { Bookers, Fitness, All };
    // "Ara": the reader's noise characters are removed from text first; then name,
    // surname or card number contain it (only the card number with the setting on).
    QList<Member> search(const QString &text, Kind kind);

    // The member's balance, without the rows check exceptCheck spent (0: all rows).
    double balance(qint64 mid, qint64 exceptCheck = 0);

    // "Seç ve  uygula": the member's own discount on dm's check, saved. False (message
    // shown) when the other membership ended before the program date or the save failed.
    bool applyMemberDiscount(TFDM &dm, const Member &m);

    // Entering the points tab: every line discount is cleared and the totals recomputed.
    struct PointsOffer
    {
        double balance = 0; // "Birikmiş Puan "
        double eligible = 0; // the lines outside the excluded income groups
        double maxPoints = 0; // smaller of both; the use button needs > 0
    };
    PointsOffer offerPoints(TFDM &dm, const Member &m);

    // "Puanı Kullan ve İndirimi Çeke Aktar" with the typed text. False with the message
    // shown (check unchanged) when the text is not a positive whole number, above the
    // balance, or another terminal spent the points first.
    bool usePoints(TFDM &dm, const Member &m, const QString &typed);

private:
    Gateway &db_;
};

} // namespace zadu
