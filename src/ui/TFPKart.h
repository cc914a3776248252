#pragma once

// "Personel Kart": the member and personnel account cards (MVX_CARI rows of TIP "CARI"
// whose card kind is "PERSONEL", "ODENMEZ", "IKRAM" or "UYE"; "Tüm Kayıtları Göster"
// drops the card-kind condition). New cards get TIP "CARI", the account group
// "PERSONEL" and a key from the counter "CARI"; saving copies the name into ADISOYADI.
// A card with account movements cannot be deleted. "Hızlı Ödeme" settles the current
// card's balance through the till ("Ödeme Al "); "Ödeme" books a payment to or a
// collection from it.
//
// Pages after the record page: "Hareketler" lists the card's account movements between
// "İlk Tarih : " and "Son Tarih : " (the month so far when opened), newest first; a
// movement of today (the program date) can have its explanation and amounts changed in
// the grid or be deleted, older ones are refused. "Folyo" lists the card's rows of the
// folio view with "DBakiye" (their debit sum); its "Folyo Ya&z" and "Cari Ya&z" print the
// card, and "&Kapat" goes back to the list. Both pages show the card that is current in
// the list when the page is opened.

#include "check/session.h"
#include "devices/cardreader.h"
#include "loyalty/membercards.h"
#include "TFStdList.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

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
    int movementsPage() const { return movementsPage_; }
    int folioPage() const { return folioPage_; }
    QDateEdit *firstDateField() const { return firstDate_; }
    QDateEdit *lastDateField() const { return lastDate_; }
    QTableWidget *movementsGrid() const { return movements_; }
    QTableWidget *folioGrid() const { return folio_; }
    QLabel *folioDebitLabel() const { return folioDebit_; }
    // The account whose movements / folio rows the pages show (0: none).
    qint64 pageAccount() const { return pageAccount_; }
    // The movements page's grid columns.
    enum MovementColumn { MTarih, MIslem, MEvrakNo, MAciklama, MBorc, MAlacak, MColumns };
    // "Hareketi Sil": the current row of the movements grid.
    void deleteMovement();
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
    // "Cari Ya&z": the card with its movements of the movements page's dates
    // ("Perscari.LST"); "Folyo Ya&z": the card with its rows of the folio view, and,
    // through the template's own query limited to this card, all its movements
    // ("PersFolyo.LST"). Both on the department's check printer.
    void printCard(bool folio);

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    bool storeEditedValues() override;
    bool beforeDelete() override;

private:
    QString listFilter() const;
    QWidget *buildMovementsPage();
    QWidget *buildFolioPage();
    void pageShown(int index);
    void loadMovements();
    void loadFolio();
    void movementEdited(int row, int column);
    bool movementMayChange(int row);
    qint64 currentAccount();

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
    int movementsPage_ = -1, folioPage_ = -1;
    QDateEdit *firstDate_ = nullptr, *lastDate_ = nullptr;
    QTableWidget *movements_ = nullptr, *folio_ = nullptr;
    QLabel *folioDebit_ = nullptr, *movementsCard_ = nullptr, *folioCard_ = nullptr;
    qint64 pageAccount_ = 0;
    // What the movements grid shows, row by row (the grid is not sorted).
    QList<AccountMovement> shown_;
    bool filling_ = false;
    void cardRead(const QString &number);
};

// Main menu "Personel ve Üye Kart": behind the named password "Personel Cari Kart".
// reader: the card reader of the terminal for the list, when it has one (opened).
// printing: for the list's prints, when the terminal has it.
void OpenPersonelKart(Gateway &g, Session &session, QWidget *parent,
                      std::unique_ptr<CardReader> reader = nullptr, Printing *printing = nullptr);

} // namespace zadu
