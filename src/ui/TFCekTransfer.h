#pragma once

// "Masa Listesi", the check transfer wizard of "Çek &Transfer": the pages "Çek Seç" (a
// department and its open checks), "Yeni Masa" (the terminal's department's tables,
// each with its check), "Yeni Garson" and "Onayla" (old and new department, table and
// waiter, the check's lines); "Önceki", "Sonraki", "&Onayla" on the last page. A chosen
// table that already eats asks "Çek Birleştir": "Ek Adisyon Aç" (the table's next
// sub-check), "Var Olanla Birleştir" (the lines go into that check) or "Vazgeç". The
// writes are TableTransfer's.
//
// Caller duty: the main screen's working copy holds no check while the screen is open.

#include "check/tabletransfer.h"
#include "splitscreen.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace zadu {

class Gateway;
class TFDM;

class TFCekTransfer : public QDialog
{
    Q_OBJECT
public:
    TFCekTransfer(Gateway &g, TFDM &dm, TableOpSteps steps, qint64 current,
                  QWidget *parent = nullptr);

    // What the occupied-table dialog decides (a dialog by default; tests may answer).
    enum class Occupied { Cancel, ExtraCheck, Merge };
    std::function<Occupied()> askOccupied;

    QStackedWidget *pages() const { return pages_; }
    QComboBox *departmentField() const { return department_; }
    QListWidget *checkList() const { return checks_; }
    QListWidget *tableList() const { return tables_; }
    QListWidget *waiterList() const { return waiters_; }
    QListWidget *lineList() const { return lines_; }
    QPushButton *confirmButton() const { return confirm_; }

    void next();
    void previous();
    void onayla();

private:
    void showPage(int i);
    void fillChecks(qint64 current);
    void fillSummary();
    Occupied occupiedDialog();

    Gateway &g_;
    TFDM &dm_;
    TableOpSteps steps_;
    TableTransfer ops_;
    QList<TableTransfer::OpenCheck> checkItems_;
    QList<TableTransfer::TableState> tableItems_;
    QList<TableTransfer::Waiter> waiterItems_;
    QStackedWidget *pages_;
    QComboBox *department_;
    QListWidget *checks_, *tables_, *waiters_, *lines_;
    QLabel *summary_;
    QPushButton *previous_, *next_, *confirm_;
};

} // namespace zadu
