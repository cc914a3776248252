#pragma once

// "Kayıt": the record dialog of one reservation. It edits a Reservation value that the
// rack began (new or changed); nothing is stored until "&Kaydet", which hands the value
// to the booking book. A refusal is shown and the dialog stays with what was entered.
// After a stored reservation, onSaved runs (the rack prints the slip when the terminal
// says so). "&Vazgeç" drops the edit.

#include "reservations/restaurantbook.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;

namespace zadu {

class Gateway;

class TFYeniRez : public QDialog
{
    Q_OBJECT
public:
    TFYeniRez(Gateway &g, RestaurantBook &book, Reservation &r, const QString &restaurantName,
              QWidget *parent = nullptr);

    std::function<void(const Reservation &)> onSaved;

    QComboBox *guestField() const { return guest_; }
    QComboBox *tableField() const { return table_; }
    QLineEdit *nameField() const { return name_; }
    QComboBox *personsField() const { return persons_; }
    QComboBox *childrenField() const { return children_; }
    QTimeEdit *endTimeField() const { return endTime_; }
    QTimeEdit *optionTimeField() const { return optionTime_; }
    QDateEdit *optionDateField() const { return optionDate_; }
    QComboBox *statusField() const { return status_; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void BtnKaydetClick();
    void guestChosen(int index);
    void customerChosen(int index);
    void showValues();
    void readValues();
    void loadLists();
    QString listPath(const QString &file) const;

    Gateway &g_;
    RestaurantBook &book_;
    Reservation &r_;
    bool hotelMode_ = false;
    int guestIndex_ = 0;
    bool filling_ = false;

    QDateEdit *day_ = nullptr;
    QComboBox *table_ = nullptr;
    QTimeEdit *time_ = nullptr;
    QTimeEdit *endTime_ = nullptr;
    QComboBox *guest_ = nullptr;
    QLineEdit *name_ = nullptr;
    QComboBox *persons_ = nullptr;
    QComboBox *children_ = nullptr;
    QLineEdit *note_ = nullptr;
    QComboBox *member_ = nullptr;
    QLineEdit *phone_ = nullptr;
    QLineEdit *email_ = nullptr;
    QComboBox *agency_ = nullptr;
    QComboBox *status_ = nullptr;
    QComboBox *transport_ = nullptr;
    QDateEdit *optionDate_ = nullptr;
    QTimeEdit *optionTime_ = nullptr;
    QLabel *stamp_ = nullptr;
};

} // namespace zadu
