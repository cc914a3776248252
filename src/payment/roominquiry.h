#pragma once

// The room and card inquiry ("Oda Sorgula", TFOdaNoSorgu): what the hotel knows about a
// room in house or about a card (a guest's room card first, else a member/personnel
// account), with the balance when the inquiry is to show it. Read only; money is loaded
// onto an account through the member card settlement of the till.

#include "check/session.h"

#include <QString>
#include <optional>

namespace zadu {

class Gateway;

struct InquiryResult
{
    bool guest = false; // a stay (by room, or a guest card); false: an account
    QString kind; // "MISAFIR", or the account's KARTTURU
    QString person; // guest card: the person number
    // Stay fields.
    QString room, stayName, vip, agency, repeat, stayKind, checkOutTime, stayDates, limit,
        nationalityBoard, note, pax;
    // Account fields.
    qint64 accountId = 0;
    QString title, code, discount;
    double accountLimit = 0, accountCeiling = 0;
    // The balance, when shown.
    std::optional<double> balance;
};

class RoomInquiry
{
public:
    RoomInquiry(Gateway &db, const Session &login);

    // A room in house; nullopt (message shown, the caller clears the field) when not.
    std::optional<InquiryResult> byRoom(const QString &room);
    // A card: a person not checked out, else an account; nullopt (message shown) when
    // neither. Both empty: "Hesabı Seçiniz...".
    std::optional<InquiryResult> byCard(const QString &card);
    // "Para Yükle" is allowed for accounts only; false with the refusal shown otherwise.
    bool mayLoadMoney(const std::optional<InquiryResult> &r);
    // The room field is shown for users with "ODANO AKTIF" and ("Odeme", "Oda No Kullan").
    bool roomFieldShown(bool rightOdanoAktif);
    bool cardFieldShown();

private:
    void fillStay(InquiryResult &out, double kno);
    bool balanceShown();
    Gateway &db_;
    const Session &login_;
};

} // namespace zadu
