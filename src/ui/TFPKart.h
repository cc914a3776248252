#pragma once

// "Personel Kart": the member and personnel account cards (MVX_CARI rows of TIP "CARI"
// whose card kind is "PERSONEL", "ODENMEZ", "IKRAM" or "UYE"; "Tüm Kayıtları Göster"
// drops the card-kind condition). New cards get TIP "CARI", the account group
// "PERSONEL" and a key from the counter "CARI"; saving copies the name into ADISOYADI.
// A card with account movements cannot be deleted. "Hızlı Ödeme" settles the current
// card's balance through the till ("Ödeme Al ").

#include "check/session.h"
#include "TFStdList.h"

class QCheckBox;
class QPushButton;

namespace zadu {

class TFPKart : public TFStdList
{
    Q_OBJECT
public:
    TFPKart(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);

    QCheckBox *allRecordsBox() const { return all_; }
    QPushButton *quickPaymentButton() const { return quickPayment_; }
    // "Hızlı Ödeme" for the current card: the member card settlement, modally.
    void quickPayment();

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    bool storeEditedValues() override;
    bool beforeDelete() override;

private:
    QString listFilter() const;

    QCheckBox *all_ = nullptr;
    QPushButton *quickPayment_ = nullptr;
};

// Main menu "Personel ve Üye Kart": behind the named password "Personel Cari Kart".
void OpenPersonelKart(Gateway &g, Session &session, QWidget *parent);

} // namespace zadu
