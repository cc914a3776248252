#pragma once

// The discounts a cashier puts on the current check from the main screen: the route of
// "&İndirim" and "Satır İndirimi", the rules of the discount menu (per-person
// calculation, explanation), the discount definitions offered on the terminal and the
// per-customer discounts of a check (ADSINDIRIM). Logic only; the dialogs call it.
//
// Every route ends in header columns of dm's check (INDORAN through its validator, so
// the maximum and the totals follow; INDSEBEP; SECINDID; the customer columns). The
// header changes stay in dm's working check and reach the database with SaveCheck, which
// claims the check's version like every other write; "İndirimi Seç" and "İndirimi Sil"
// save at once. A save that loses to another terminal is handled by SaveCheck (the
// staff see it, the check is reloaded) and reported here as false.
//
// Code lists of definitions (DEPART "01,02", the others "A,B,") are matched as whole
// codes: "1" never matches a list that holds only "10".
//
// Caller guarantees: dm has a current check for everything but route(); used from the
// user-interface thread; dm and rights outlive it.

#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Rights;
class TFDM;

// The codes of a stored code list, blanks trimmed, empty entries dropped.
QStringList codeList(const QString &stored);
// The list holds code as one of its entries (case-insensitive, blanks ignored).
bool codeListHas(const QString &stored, const QString &code);

class CheckDiscounts
{
public:
    CheckDiscounts(TFDM &dm, Rights &rights);

    // Where "&İndirim" (lineButton false) or "Satır İndirimi" (true) leads. None: refused
    // (closed check, no right) or nothing to do; the message was shown.
    enum class Route { None, MultiCustomer, CustomerCard, Definitions, Menu };
    Route route(bool lineButton);

    // "Hesapla" of the discount menu: persons and rate as typed. Refused (message shown,
    // header unchanged) when persons is not a whole number in 0 … KISI, the rate not a
    // number ≥ 0, or the check has no persons. INDORAN := rate × persons ÷ KISI through
    // its validator (a rate above the maximum ends at the maximum, with its message);
    // INDSEBEP := persons + " kişi için %" + rate.
    bool perPerson(const QString &persons, const QString &rate);
    // "İndirimi &Uygula": INDSEBEP := explanation; false (message shown) when the
    // explanation is required and empty.
    bool applyMenu(const QString &explanation);

    // The definitions offered on the terminal: POSIND ≠ 0 and the department code one of
    // DEPART's codes, by name.
    struct Definition
    {
        qint64 id = 0;
        QString name;
    };
    QList<Definition> offeredDefinitions();
    // "İndirimi Seç": a reason of at least six characters, then SECINDID and INDSEBEP,
    // saved. False when refused or the save failed.
    bool chooseDefinition(const Definition &d, const QString &reason);
    // "İndirimi Sil": SECINDID := 0, saved; INDSEBEP stays.
    bool removeDefinition();

    // Per-customer rows of the check (ADSINDIRIM), for "Müşteri Çoklu İndirim Uygulama".
    struct CustomerRow
    {
        qint64 id = 0;
        qint64 customer = 0;
        QString name;
        double rate = 0;
        double amount = 0;
        int persons = 0;
    };
    QList<CustomerRow> customerRows();
    // Touching a customer: refused with "Kuver Sayısı Dolduruldu." when the check has
    // KISI or more rows. The amount is the customer's share of the total before any
    // check discount: (lines' net + service) ÷ KISI × rate ÷ 100.
    bool addCustomer(qint64 customerId);
    void removeCustomerRow(qint64 rowId);
    // "&Kaydet": INDORAN := Σ amounts ÷ total before check discount × 100 (validator).
    // Pressing it again leaves the rate as it is. Refused when that total is 0.
    bool applyCustomers();

    // The customer-card discount: customers not cancelled whose card (NOTE) is valid in
    // the department, by name; applying one sets INDORAN (validator) and MODAADI.
    struct Customer
    {
        qint64 id = 0;
        QString name;
        double rate = 0;
    };
    QList<Customer> cardCustomers();
    // Every customer by name, for the tiles of the multi-customer discount.
    QList<Customer> allCustomers();
    bool applyCustomerCard(qint64 customerId);

    // The member lookup: the guest cards whose ADI contains name, or, with name empty,
    // whose KARTNO equals cardNo; both texts are matched literally (% and _ are no
    // wildcards). Both empty: nothing (the dialog repeats its previous search).
    struct Member
    {
        qint64 id = 0;
        QString name, cardNo;
        double rate = 0;
    };
    QList<Member> findMembers(const QString &name, const QString &cardNo);
    // The member lookup: INDORAN, MUSTERIADI and the guest id of the suite's card.
    bool applyMember(qint64 memberId);

private:
    TFDM &dm_;
    Rights &rights_;
    void refuse(const QString &text);
    double baseTotal() const;
};

} // namespace zadu
