#pragma once

// The room payment dialog of hotel mode: room and card fields with the person arrows,
// the stay's information fields, the three payment amounts ("Nakit", "K.Kartı",
// "Folyo") with their "Kalan" buttons, the keypad and the close buttons. The work is
// done by RoomCharge; this window binds the controls to it and shows the header's values
// after every action. The close buttons are enabled only after a successful "Oda &Bul".
//
// The terminal's card readers are started with the dialog and close with it (they are
// its children). A number a reader delivers goes into the card field:
//   hotel-lock or magnetic reader: only when it differs from the field, then the search
//     runs without the right check ("ODA BUL" is not asked of a card shown to the reader);
//   serial Mifare or contactless reader: always, then "Oda &Bul" with its right check.
// With the magnetic reader on, the hotel-lock reader is not opened: every text read is
// a magnetic card.

#include "payment/roomcharge.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class CardReader;
class KeypadEntry;
class TFPuanInd;

class TFOdaNo : public QDialog
{
    Q_OBJECT
public:
    // room and card are the caller's preloads; a filled one runs "Oda &Bul" at once.
    TFOdaNo(RoomCharge &charge, const QString &room, const QString &card,
            QWidget *parent = nullptr);

    bool logoffRequested() const { return logoff_; }
    // Set by the terminal: the member dialog of "&UyeInd" is handed to it before it
    // opens (the member points list behind its balance buttons).
    std::function<void(TFPuanInd &)> prepareMemberDialog;

    // Which kind of reader delivered a card number.
    enum class CardSource { HotelLock, Magnetic, Mifare, Contactless };
    // A card number from a reader (see above).
    void deliverCard(const QString &number, CardSource source);
    // A reader the dialog owns from now on; its numbers are delivered as source.
    void attachReader(CardReader *reader, CardSource source);
    // The serial reader's state ("COM4 Aktif", "COM4 Çalıştırılamadı !").
    QLabel *readerStatus() const { return readerStatus_; }
    // "Fatura Ünvanı", "Kişi Sayısı", and the editable account-name and stay-holder
    // fields (both MUSTERIADI).
    QLineEdit *invoiceTitleField() const { return invoiceTitle_; }
    QLineEdit *personsField() const { return persons_; }
    QLineEdit *accountNameField() const { return accountName_; }
    QLineEdit *stayHolderField() const { return stayHolder_; }

    QPushButton *button(const QString &objectName) const { return buttons_.value(objectName); }
    QLineEdit *roomField() const { return room_; }
    QLineEdit *cardField() const { return card_; }
    QLineEdit *amountField(PayColumn c) const { return amounts_.value(int(c)); }
    // The information field of a caption ("OdaNo", "Kart Sahibi", "Kalan Kredi" ...).
    QLabel *info(const QString &caption) const { return info_.value(caption); }
    QLabel *totalLabel() const { return total_; }

    void refresh();

private:
    void act(const std::function<void()> &fn);
    QPushButton *addButton(const QString &name, const QString &text,
                           const std::function<void()> &fn);
    void runFind();
    void updateButtons();
    void readPending();
    void readField(QLineEdit *e);
    void closeEvent(QCloseEvent *e) override;
    void startReaders();
    void pesinAl();

    RoomCharge &c_;
    KeypadEntry *entry_ = nullptr;
    bool logoff_ = false;
    bool done_ = false;
    bool busy_ = false;
    bool folioAllowed_ = true;
    QLineEdit *room_ = nullptr, *card_ = nullptr, *person_ = nullptr, *docNo_ = nullptr;
    QLineEdit *invoiceTitle_ = nullptr, *persons_ = nullptr, *accountName_ = nullptr,
              *stayHolder_ = nullptr;
    QLabel *total_ = nullptr, *mark_ = nullptr, *readerStatus_ = nullptr;
    QHash<QString, QLabel *> info_;
    QHash<int, QLineEdit *> amounts_;
    QHash<QString, QPushButton *> buttons_;
};

} // namespace zadu
