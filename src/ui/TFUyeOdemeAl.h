#pragma once

// "Ödeme Al ": the quick settlement of a member card's balance through the till. The
// settle button proposes paying the remaining credit back or collecting the debt; the
// cashier may change either amount; "İşlemi &Tamamla" books the one that is set.
// Opened for one account by the member card list and the room and card inquiry.

#include "check/session.h"
#include "payment/tilldesk.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class Gateway;

class TFUyeOdemeAl : public QDialog
{
    Q_OBJECT
public:
    // Throws OperationStopped when no till code can be found.
    TFUyeOdemeAl(Gateway &db, const Session &login, qint64 cariId, QWidget *parent = nullptr);

    QLineEdit *paidField() const { return paid_; }
    QLineEdit *refundField() const { return refund_; }
    QLabel *value(const QString &name) const;
    QPushButton *button(const QString &objectName) const;
    const MemberSettlement &settlement() const { return m_; }

    void settle();
    // "İşlemi &Tamamla": false (with the refusal shown) when nothing or both are set.
    bool complete();

private:
    // Reads both amount fields; false, naming the first unreadable one, when one holds
    // no amount (the readable one is taken).
    bool readFields(QLineEdit **unreadable = nullptr);
    void show2();

    Gateway &db_;
    TillDesk desk_;
    MemberSettlement m_;
    QLineEdit *paid_ = nullptr, *refund_ = nullptr;
    QLabel *till_ = nullptr, *account_ = nullptr, *name_ = nullptr, *card_ = nullptr,
           *balance_ = nullptr, *left_ = nullptr;
};

} // namespace zadu
