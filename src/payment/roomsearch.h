#pragma once

// "Oda - Hesap Sor" (TFodaSor2): the search for an in-house guest by name, a room by
// number, or a member/personnel account by title (and, outside hotel mode, by card,
// address or telephone). What is typed is matched as the start of the text, case
// aside; it is bound, with "%" and "_" taken literally.

#include <QDate>
#include <QList>
#include <QString>

namespace zadu {

class Gateway;

struct SearchHit
{
    double kno = 0; // stay (0 for accounts)
    qint64 cariId = 0; // account (0 for guests)
    QString name; // AD
    QString person = QStringLiteral("1"); // KISI
    QString room, checkIn, checkOut, kind, board, group, agency, ek1, ek2, note, vip, pax, cardNo,
        accountCode;
    QString address, phone; // accounts, outside hotel mode
};

// The boxes "Kart No", "Adres", "Telefon" of the account search.
struct SearchBoxes
{
    bool cardNo = false, address = false, phone = false;
};

class RoomSearch
{
public:
    enum class Tab { Guest, Room, Account };
    explicit RoomSearch(Gateway &db);
    Gateway &db() { return db_; }

    QList<SearchHit> search(Tab tab, const QString &typed, SearchBoxes boxes = {});
    // ("Folyo", "Oda Sorgulamada Pax ve Statu Goster"): the pax and status columns.
    bool paxShown();

    // The typed text as a LIKE pattern for "starts with": "\", "%" and "_" escaped.
    static QString startsWithPattern(const QString &typed);

private:
    Gateway &db_;
};

} // namespace zadu
