#pragma once

// The room payment dialog of hotel mode: room and card fields with the person arrows,
// the stay's information fields, the three payment amounts ("Nakit", "K.Kartı",
// "Folyo") with their "Kalan" buttons, the keypad and the close buttons. The work is
// done by RoomCharge; this window binds the controls to it and shows the header's values
// after every action. The close buttons are enabled only after a successful "Oda &Bul".

#include "payment/roomcharge.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class KeypadEntry;

class TFOdaNo : public QDialog
{
    Q_OBJECT
public:
    // room and card are the caller's preloads; a filled one runs "Oda &Bul" at once.
    TFOdaNo(RoomCharge &charge, const QString &room, const QString &card,
            QWidget *parent = nullptr);

    bool logoffRequested() const { return logoff_; }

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

    RoomCharge &c_;
    KeypadEntry *entry_ = nullptr;
    bool logoff_ = false;
    bool done_ = false;
    bool busy_ = false;
    bool folioAllowed_ = true;
    QLineEdit *room_ = nullptr, *card_ = nullptr, *person_ = nullptr, *docNo_ = nullptr;
    QLabel *total_ = nullptr, *mark_ = nullptr;
    QHash<QString, QLabel *> info_;
    QHash<int, QLineEdit *> amounts_;
    QHash<QString, QPushButton *> buttons_;
};

} // namespace zadu
