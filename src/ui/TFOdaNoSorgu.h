#pragma once

// "Oda Sorgula": the room and card inquiry. A room number or a card is looked up and
// what the hotel knows is shown (stay, person, account, balance); "Para Yükle" opens
// the member card settlement for an account. The lookups are RoomInquiry's.

#include "check/session.h"
#include "payment/roominquiry.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class Gateway;
class Rights;

class TFOdaNoSorgu : public QDialog
{
    Q_OBJECT
public:
    TFOdaNoSorgu(Gateway &db, const Session &login, Rights &rights, bool hotelMode,
                 QWidget *parent = nullptr);

    QLineEdit *roomField() const { return room_; }
    QLineEdit *cardField() const { return card_; }
    QPushButton *button(const QString &objectName) const { return buttons_.value(objectName); }
    // The value shown beside a caption ("Oda No", "Adı", "Bakiye" ...).
    QLabel *value(const QString &caption) const { return values_.value(caption); }

    void find();
    // A card from the hotel-lock reader: a number other than the card field's goes into
    // it and is looked up as a card, whatever the room field holds; when person 1 or 2
    // of an in-house stay holds the card, the room field is emptied afterwards.
    void takeLockCard(const QString &number);

private:
    void show(const InquiryResult &r);
    void clearValues();
    QPushButton *addButton(const QString &name, const QString &text,
                           const std::function<void()> &fn);

    Gateway &db_;
    const Session &login_;
    Rights &rights_;
    RoomInquiry inquiry_;
    std::optional<InquiryResult> last_;
    QLineEdit *room_ = nullptr, *card_ = nullptr;
    QHash<QString, QLabel *> values_;
    QHash<QString, QPushButton *> buttons_;
};

} // namespace zadu
