#pragma once

// The till side of the postings: the cash-drawer summary "Kasa Hesap", till payments
// and collections ("Ödeme" / "Tahsilat") and the quick settlement of a member card.

#include "check/session.h"
#include "db/rows.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

struct TillSummaryFilter
{
    bool includeOpen = false; // "Acik Masalar Dahil"
    bool cashierOnly = false; // "Sadece Kasiyer Toplamı"
    bool fiscalOnly = false;  // the fiscal box
};

struct TillSummary
{
    QString depName, cashierName;
    double nToplam = 0, kkToplam = 0, oToplam = 0, ot1 = 0, ot2 = 0, ot3 = 0;
    int nAdet = 0, kkAdet = 0, oAdet = 0, otAdet1 = 0, otAdet2 = 0, otAdet3 = 0;
    double acikCari = 0, acikOda = 0, acikToplam = 0;
    int acikCariAdet = 0, acikOdaAdet = 0, acikAdet = 0;
    double kasaToplam = 0; // till total ("Cariden Gelen")
    double gToplam = 0;
    int tAdet = 0;
    Rows tillRows; // QMVX_CARIISLEM rows of the till, for the printout
};

struct MemberSettlement
{
    QString tillCode;
    qint64 tillId = 0;
    qint64 cariId = 0;
    QString name, cardNo;
    double paid = 0;     // "Ödenen" (EKTUTAR1): money in
    double refunded = 0; // "İade Edilen" (EKTUTAR2)
    double balance = 0;  // "Bakiye": sum ALACAK - sum BORC
    double left() const { return paid + balance - refunded; } // "Kartta Kalan"
    // The settle button: a positive or zero balance is paid back, a negative one collected.
    void settle()
    {
        paid = refunded = 0;
        if (balance >= 0)
            refunded = balance;
        else
            paid = -balance;
    }
};

class TillDesk
{
public:
    TillDesk(Gateway &db, const Session &login);

    // ("Kasa", "MVX Kasa Kodu", "KASA").
    QString tillCode();
    // Opening "Kasa Hesap": creates the till account when CARI has none. Throws
    // OperationStopped for an empty till code; shows "Kasa Tanımı Yanlış, Lütfen
    // Düzeltiniz!" and returns 0 when the code names no till account.
    qint64 prepareSummary();
    // Till account of the configured code; 0 when none.
    qint64 tillAccount();
    TillSummary summary(const TillSummaryFilter &f);
    // Hotel mode: rooms (sum of ODA) and persons (sum of KISI) of the stays in house.
    QPair<qint64, qint64> roomsAndPersons();
    // The summary is printed without the preview when (department name + "Adisyon",
    // "Kasa Heabı Direkt Yazdir", "0") is not "0".
    bool printDirectly(const QString &departmentName);
    // Ticking the fiscal box: the named password "Kasiyer Kasa Sifre Kontrol". False
    // (and "Yanlış Şifre" raised after the refusal) when the password is wrong.
    bool allowFiscalFilter(Rights &rights);

    // A till payment (payment = true, BORC) or collection (ALACAK) for an account.
    // Throws OperationStopped "Kasa Tanımlı Değil! ..." when the till account is missing.
    void tillEntry(bool payment, qint64 account, double amount, const QString &docNo, const QString &text);

    // Member card settlement ("Ödeme Al ").
    MemberSettlement loadMember(qint64 cariId);
    // "İşlemi &Tamamla". Throws OperationStopped on the two refusals.
    void completeMember(const MemberSettlement &m);

private:
    Gateway &db_;
    const Session &login_;
};

// The accounts a till entry may go to (CARI rows of TIP 'CARI'), by title.
struct TillAccount
{
    qint64 id = 0; // CARIID
    QString title; // UNVANI
};
QList<TillAccount> TillAccounts(Gateway &g);

// The customer groups in use (MVX_CARI.CGRUBU), for the customer card's group field.
QStringList CustomerGroups(Gateway &g);

} // namespace zadu
