#pragma once

// The invoice details of a check ("Fatura Bilgisi", TFFBilgi): the five invoice fields
// (FUNVANI, FADRESI1, FADRESI2, FVD, FVDNO) filled from an account card, from the
// member's guest card or typed by hand, an account card updated or added from them, and
// the rule that decides whether the invoice may be issued. Works on the header of the
// current check; the check is saved with the invoice by its caller.

#include "check/record.h"

#include <QList>
#include <QString>

namespace zadu {

class Gateway;
class Rights;

struct InvoiceAccount
{
    qint64 id = 0; // CARIID
    QString title; // UNVANI
};

class InvoiceDetails
{
public:
    InvoiceDetails(Gateway &db, Rights &rights, Record &header);

    // The dialog opens on "Üye" when the check has a member, else on "Cari".
    bool memberTab() const;
    // CARI rows of TIP "CARI", by title.
    QList<InvoiceAccount> accounts();
    // ("Fatura", "Default Cariid"): the account read at once when the check has none;
    // 0 when there is none to read.
    qint64 defaultAccount();
    // "&Vazgeç" is hidden when ("Fatura", "Pesin Satisa Fatura Kesilmesi Zorunlu olmasi
    // icin Vazgec Tusu Olmasin") is not "0".
    bool cancelShown();

    // "Karttan Oku": MUSTERIID and the invoice fields from the account. False when the
    // account is gone.
    bool readAccount(qint64 cariId);
    // "Üye Bilgilerinden Oku": from the member's guest card (MID), the invoice title and
    // address falling back to the name and home address.
    bool readMember();
    // "Bilgileri Kendim Gireceğim".
    void clear();
    // "Karttaki Adresi Güncelle veya Ekle" (named password "Cari Guncelle Sifresi"): the
    // account of MUSTERIID gets the invoice fields, or a new account is added with
    // them. False when the password is refused.
    bool saveToAccount();
    // ("Fatura", "Fatura Ek Bilgileri Butonlari Aktif"): the second invoice set's buttons.
    bool secondSetShown();
    // "2. Fatura Bilgilerini Oku": MUSTERIID and the invoice fields from the account's
    // second set (FUNVANI = EK1, MUSTERIADI = YETKILI, FADRESI1 = EK2, FADRESI2 = EK3,
    // FVDNO = EK4, FVD = EK5). False when the account is gone.
    bool readSecondSet(qint64 cariId);
    // "2. Fatura Bilgilerini Güncelle" (named password "Cari Guncelle Sifresi"): the
    // second set and YETKILI of the existing account of MUSTERIID. False when the
    // password is refused or there is no such account (said on screen).
    bool saveSecondSet();
    // "&Fatura Kes": false with "Fatura Vergi Dairesi Bilgilerini Giriniz!" shown when
    // the tax office data is compulsory and missing.
    bool mayIssue();

private:
    Gateway &db_;
    Rights &rights_;
    Record &h_;
};

} // namespace zadu
