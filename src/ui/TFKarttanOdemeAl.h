#pragma once

// The payment dialog: the seven payment columns of the current check with their
// full-amount and rest buttons, the account, currency and change pages, the keypad,
// and the close buttons. The work is done by PaymentSession; this window only binds
// the controls to it and shows the header's values after every action.
//
// The terminal's serial card readers open with the dialog and close with it (they are
// its children): the magnetic reader when it is on, else the hotel-lock reader (reader
// kind "1" with ("Hafele", " Okuyucu Aktif") not "0"). With the magnetic reader on,
// every text read is a magnetic card. A number read goes into the card field when it
// differs from what the field holds; nothing is looked up until "Kart Ok&u" or Enter.
// A read while the dialog is busy (a question or a nested dialog open) is not taken.

#include "payment/paymentsession.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace zadu {

class CardReader;
class KeypadEntry;

class TFKarttanOdemeAl : public QDialog
{
    Q_OBJECT
public:
    explicit TFKarttanOdemeAl(PaymentSession &session, const QString &preloadCardNo = QString(),
                              QWidget *parent = nullptr);

    // "&Yazdır && Çık" closed the check: the caller opens the waiter login.
    bool logoffRequested() const { return logoff_; }

    // Controls, for tests and for the main screen.
    QLineEdit *amountField(PayColumn c) const { return amounts_.value(int(c)); }
    QPushButton *fullButton(PayColumn c) const { return fulls_.value(int(c)); }
    QPushButton *restButton(PayColumn c) const { return rests_.value(int(c)); }
    QPushButton *button(const QString &objectName) const;
    QLineEdit *cardField() const { return cardNo_; }
    QLineEdit *givenField() const { return given_; }
    QLineEdit *foreignField() const { return foreign_; }
    QLineEdit *documentField() const { return docNo_; }
    QTabWidget *pages() const { return tabs_; }
    QTabBar *currencyTabs() const { return currencies_; }
    QLabel *netLabel() const { return net_; }
    QLabel *changeLabel() const { return change_; }
    QLabel *foreignChangeLabel() const { return foreignChange_; }
    QLabel *accountNameLabel() const { return accName_; }
    QLabel *accountKindLabel() const { return accKind_; }

    // Shows the header's values again.
    void refresh();

private:
    // Runs a user action and shows what stopped it.
    void act(const std::function<void()> &fn);
    QPushButton *addButton(const QString &name, const QString &text,
                           const std::function<void()> &fn);
    QWidget *buildColumns();
    QWidget *buildAccountPage();
    QWidget *buildCurrencyPage();
    QWidget *buildChangePage();
    QWidget *buildKeypad();
    // Every field is read when it is left or confirmed, never per key.
    void watchField(QLineEdit *e);
    void readPending();
    void readField(QLineEdit *e);
    void columnEdited(PayColumn c, double value);
    void recomputeCurrency();
    void startReaders();
    void attachReader(CardReader *reader);
    // A number a reader delivered (see above).
    void deliverCard(const QString &number);
    void closeEvent(QCloseEvent *e) override;
    QString tr2(const char *turkish, const char *english) const;

    PaymentSession &s_;
    bool english_ = false;
    bool logoff_ = false;
    bool done_ = false;
    bool busy_ = false; // an action runs
    QHash<int, QLineEdit *> amounts_;
    QHash<int, QPushButton *> fulls_, rests_;
    QHash<QString, QPushButton *> buttons_;
    KeypadEntry *entry_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QTabBar *currencies_ = nullptr;
    QLabel *gross_ = nullptr, *discount_ = nullptr, *net_ = nullptr;
    QLineEdit *cardNo_ = nullptr, *given_ = nullptr, *foreign_ = nullptr, *docNo_ = nullptr;
    QLabel *accName_ = nullptr, *accLimit_ = nullptr, *accKind_ = nullptr, *accBalance_ = nullptr,
           *accRate_ = nullptr;
    QLabel *change_ = nullptr, *foreignChange_ = nullptr;
    QList<QLabel *> currencyValues_;
    QList<QLabel *> currencyUnits_;
};

} // namespace zadu
