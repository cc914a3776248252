#pragma once

// "Cari Kartlar": the customer accounts (CARI rows of TIP "CARI") as a list screen.
// New cards get TIP "CARI" and a key from the counter "CARI". A card saved without a
// card number is questioned, because the terminal finds accounts by that number.
// "Cari İşlem" books a payment to or a collection from the current account through
// the till; the button beside the account group offers the groups in use.

#include "check/session.h"
#include "TFStdList.h"

class QPushButton;

namespace zadu {

class TFCariKartlar : public TFStdList
{
    Q_OBJECT
public:
    TFCariKartlar(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);

    QPushButton *groupButton() const { return groupButton_; }
    QPushButton *accountEntryButton() const { return entry_; }
    // "Cari İşlem" for the current account: kind, amount, document number and text are
    // asked through the Ui. False when nothing was booked.
    bool accountEntry();
    // The account group button: picks one of the groups in use into the group field.
    void pickGroup();

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    bool storeEditedValues() override;

private:
    QPushButton *groupButton_ = nullptr;
    QPushButton *entry_ = nullptr;
};

// The account payment and collection entry ("Cari Hesaba Ödeme" / "Cari Hesaptan
// Tahsilat") of one account, as a new movement booked through the till. False when
// nothing was booked.
bool AccountPaymentEntry(Gateway &g, Session &session, qint64 account);

// Opens "Cari Kartlar" (or refuses by the screen rights) with a further filter.
void OpenCariKartlar(Gateway &g, Session &session, QWidget *parent,
                     const QString &filter = QString());

} // namespace zadu
