#pragma once

// Prepaid credit ("Kontür Takip"): a ledger of credit loaded and used per stay (KNO)
// and service product (STOK with KONTURLU = 1). Each row carries the balance before it
// (ONCEKI: loads minus uses of the earlier rows of the same stay and service) and after
// it (KALAN = ONCEKI + YUKLENEN − HARCANAN).
//
// Two terminals may write rows of the same stay at the same moment: save() locks the
// stay's RES row and computes ONCEKI inside its transaction, so each row's balance
// counts every row committed before it.
//
// Sales do not consume credit; the ledger is kept by hand.

#include <QList>
#include <QString>

namespace zadu {

class Gateway;

struct CreditEntry
{
    qint64 id = 0; // KONTURID; 0 for a new row
    QString roomNo, cardNo;
    qint64 kno = 0;
    QString name, extra, note;
    qint64 stokId = 0;
    double loaded = 0, used = 0, previous = 0, remaining = 0;
    QString date, time, user, serviceName; // as listed
};

class PrepaidCredit
{
public:
    explicit PrepaidCredit(Gateway &db);

    struct Service
    {
        qint64 stokId = 0;
        QString name;
    };
    QList<Service> services();
    QList<CreditEntry> rows();

    // "Oda No" entered while "Kart No" is empty: the in-house stay of that room.
    void findStayOfRoom(CreditEntry &e);
    // "Kart No" entered: the in-house stay of the first person holding the card.
    void findStayOfCard(CreditEntry &e);
    // ONCEKI and KALAN for the entry as it stands.
    void recompute(CreditEntry &e);

    // Saves the entry (insert or update); false with the message shown when there is
    // no stay, or no positive amount (negative amounts are refused the same way).
    bool save(CreditEntry &e, const QString &user);

private:
    double previousBalance(qint64 kno, qint64 stokId, qint64 beforeId);
    Gateway &db_;
};

} // namespace zadu
