#pragma once

// "Personel Kart": the member and personnel account cards (MVX_CARI rows of TIP "CARI"
// whose card kind is "PERSONEL", "ODENMEZ", "IKRAM" or "UYE"; "Tüm Kayıtları Göster"
// drops the card-kind condition). New cards get TIP "CARI", the account group
// "PERSONEL" and a key from the counter "CARI"; saving copies the name into ADISOYADI.
// A card with account movements cannot be deleted. "Hızlı Ödeme" settles the current
// card's balance through the till ("Ödeme Al "); "Ödeme" books a payment to or a
// collection from it; "Cari Ya&z" and "Folyo Ya&z" print it.

#include "check/session.h"
#include "devices/cardreader.h"
#include "TFStdList.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zadu {

class Printing;

class TFPKart : public TFStdList
{
    Q_OBJECT
public:
    TFPKart(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);

    QCheckBox *allRecordsBox() const { return all_; }
    QPushButton *quickPaymentButton() const { return quickPayment_; }
    QPushButton *readButton() const { return read_; }
    QPushButton *paymentButton() const { return payment_; }
    QPushButton *printCardButton() const { return printCard_; }
    QPushButton *printFolioButton() const { return printFolio_; }
    // The printing of the terminal for "Cari Ya&z" and "Folyo Ya&z" (hidden without).
    void setPrinting(Printing *printing);
    // The card reader of the list (it becomes the list's and closes with it). A number
    // it delivers is written into the current card only after "Oku", once per touch,
    // and never when another card holds that number.
    void setCardReader(CardReader *reader);
    // "Oku": the next card read goes into the current card.
    void armReader();
    // "Hızlı Ödeme" for the current card: the member card settlement, modally.
    void quickPayment();
    // "Ödeme": the account payment and collection entry for the current card.
    void payment();
    // "Cari Ya&z" / "Folyo Ya&z": the card with its movements ("Perscari.LST") or its
    // folio rows ("PersFolyo.LST") on the department's check printer.
    void printCard(bool folio);

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    bool storeEditedValues() override;
    bool beforeDelete() override;

private:
    QString listFilter() const;

    QCheckBox *all_ = nullptr;
    QPushButton *quickPayment_ = nullptr;
    QPushButton *read_ = nullptr;
    QPushButton *payment_ = nullptr;
    QPushButton *printCard_ = nullptr;
    QPushButton *printFolio_ = nullptr;
    Printing *printing_ = nullptr;
    QLabel *readHint_ = nullptr;
    CardReader *reader_ = nullptr;
    bool armed_ = false;
    void cardRead(const QString &number);
};

// Main menu "Personel ve Üye Kart": behind the named password "Personel Cari Kart".
// reader: the card reader of the terminal for the list, when it has one (opened).
// printing: for the list's prints, when the terminal has it.
void OpenPersonelKart(Gateway &g, Session &session, QWidget *parent,
                      std::unique_ptr<CardReader> reader = nullptr, Printing *printing = nullptr);

} // namespace zadu
