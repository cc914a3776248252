#pragma once

// "Masa Birleştir": the table transfer (title "Masa Transfer", "Aktarımı &Onayla": the
// check of "ILK MASA" to the free table of "SON MASA", optionally into another
// department) and the table merge (title "Masa Birleştirme", "&Onayla": the check of
// "ILK MASA" into the check of "SON MASA"). The writes are TableTransfer's
// (check/tabletransfer.h).
//
// Caller duty: the main screen's working copy holds no check while the screen is open.

#include "check/tabletransfer.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;
struct Session;

class TFMasaBirlestir : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Transfer, Merge };
    TFMasaBirlestir(Gateway &g, Session &login, Mode mode, qint64 current,
                    QWidget *parent = nullptr);

    QListWidget *firstList() const { return first_; }
    QListWidget *secondList() const { return second_; }
    QComboBox *firstDepartment() const { return firstDep_; }
    QComboBox *secondDepartment() const { return secondDep_; }
    QPushButton *confirmButton() const { return confirm_; }
    // The check the last confirmed operation left (the merged-into check); 0 otherwise.
    qint64 resultCheck() const { return result_; }

    void confirm();

private:
    void fillFirst(qint64 current);
    void fillSecond();
    QString department(QComboBox *c) const;

    Gateway &g_;
    Session &login_;
    Mode mode_;
    TableTransfer ops_;
    QList<TableTransfer::OpenCheck> firstChecks_, secondChecks_;
    QListWidget *first_, *second_;
    QComboBox *firstDep_ = nullptr, *secondDep_ = nullptr;
    QPushButton *confirm_;
    qint64 result_ = 0;
};

} // namespace zadu
