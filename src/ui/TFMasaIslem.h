#pragma once

// The table dialog "Masa İşlem": opens a new check on a table, reserves, cleans or closes
// a table, and looks a card up. Sized for touch, with its own keyboard.

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class CardReader;
class Gateway;
class TFDM;
class TableMap;
class Rights;
struct Session;

class TFMasaIslem : public QDialog
{
    Q_OBJECT
public:
    // What closed the dialog.
    enum Result { Cancelled = 0, CheckOpened = 1, TableChanged = 2 };

    TFMasaIslem(Gateway &db, TFDM &dm, TableMap &map, Rights &rights, Session &login,
                const QString &tableNo, QWidget *parent = nullptr);

    QLineEdit *tableField() const { return table_; }
    QComboBox *personsField() const { return persons_; }
    QComboBox *waiterField() const { return waiter_; }
    QLineEdit *nameField() const { return name_; }
    QLineEdit *serialField() const { return serial_; }
    QLineEdit *cardField() const { return card_; }
    QLabel *statusLine() const { return status_; }
    QLabel *infoLine(int i) const { return i == 0 ? info1_ : info2_; }
    QPushButton *button(const QString &text) const;

    // The actions behind the buttons (public for the screen tests).
    void openCheck();    // "&Yeni Çek Aç"
    void reserve();      // "Masa &Rezerv "
    void cleanTable();   // "Masa &Temizle"
    void closeTable();   // "Masa &Kapat   "
    void findCard();     // "Bul"
    void keyboard(const QString &key);
    // The card reader of the dialog (it becomes the dialog's): a number read goes into
    // the card field, or, while "Kart No" has the new-card dialog open, into that one's.
    void setCardReader(CardReader *reader);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *focusedField() const;
    void tableAction(bool (TableMap::*fn)(Rights &, const QString &), const QString &tableNo);
    QString osKeyboardProgram() const;

    Gateway &db_;
    TFDM &dm_;
    TableMap &map_;
    Rights &rights_;
    Session &login_;
    QLineEdit *table_ = nullptr;
    QComboBox *persons_ = nullptr;
    QComboBox *waiter_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *serial_ = nullptr;
    QLineEdit *card_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *info1_ = nullptr;
    QLabel *info2_ = nullptr;
    QWidget *lastField_ = nullptr;
    bool shownOnce_ = false;
    QPointer<CardReader> reader_;
    bool newCardOpen_ = false;
};

} // namespace zadu
