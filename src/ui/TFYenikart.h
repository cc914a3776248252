#pragma once

// "Yeni Cari Kartı": a new account card (card kind "SATIS", group "ALICI"). A name or
// e-mail another card already has offers that card instead ("... Görmek İster
// misiniz ?"; Yes puts it on the screen for editing). A card reader given with
// setCardReader fills "Kart No"; the reader belongs to the dialog and closes with it.
// "&Kaydet" saves through MemberCards (a name is required; a card number another card
// holds is refused), "&Vazgeç" drops the card.

#include "loyalty/membercards.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zadu {

class CardReader;
class Ui;

class TFYenikart : public QDialog
{
    Q_OBJECT
public:
    TFYenikart(MemberCards &cards, Ui &ui, QWidget *parent = nullptr);
    ~TFYenikart() override;

    void setCardReader(CardReader *reader);
    QLineEdit *nameField() const { return name_; }
    QLineEdit *emailField() const { return email_; }
    QLineEdit *cardField() const { return card_; }
    QLineEdit *limitField() const { return limit_; }
    QLineEdit *rateField() const { return rate_; }
    QComboBox *kindBox() const { return kind_; }
    const AccountCard &card() const { return card_data_; }
    bool save();

private:
    void nameEntered();
    void emailEntered();
    void show(const AccountCard &c);

    MemberCards &cards_;
    Ui &ui_;
    AccountCard card_data_;
    CardReader *reader_ = nullptr;
    QLineEdit *name_ = nullptr, *mobile_ = nullptr, *email_ = nullptr, *card_ = nullptr,
              *address_ = nullptr, *city_ = nullptr, *rate_ = nullptr, *limit_ = nullptr;
    QComboBox *kind_ = nullptr;
};

} // namespace zadu
