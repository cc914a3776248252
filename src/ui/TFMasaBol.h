#pragma once

// "Çek Bölme İşlemi", the table split: lines of a chosen open check ("Bölünen Masa") move
// to a new check on a free table ("Yeni Masa"). Every move stays in the screen until
// "&Böl", which writes the moves and the new check in one transaction and then runs the
// send step for the new and for the split check; "&Vazgeç" writes nothing. The logic is
// TableSplit's (check/checksplit.h).
//
// Caller duty: the main screen's working copy holds no check while the screen is open.

#include "check/checksplit.h"
#include "splitscreen.h"

#include <QDialog>

class QLabel;
class QListWidget;

namespace zadu {

class Gateway;
class TFDM;

class TFMasaBol : public QDialog
{
    Q_OBJECT
public:
    TFMasaBol(Gateway &g, TFDM &dm, const QString &department, TableOpSteps steps,
              QWidget *parent = nullptr);
    // Lists the department's checks, positioned on current (0: the first).
    void open(qint64 current);

    TableSplit &split() { return split_; }
    QListWidget *checkList() const { return checks_; }
    QListWidget *tableList() const { return tables_; }
    QListWidget *sourceList() const { return sourceList_; }
    QListWidget *targetList() const { return targetList_; }
    QLabel *targetTotalLabel() const { return targetTotal_; }
    const SplitArrows &arrows() const { return arrows_; }

    void bol();

private:
    void refresh();
    void chooseCheck(int row);

    Gateway &g_;
    TFDM &dm_;
    QString department_;
    TableOpSteps steps_;
    TableSplit split_;
    QList<TableSplit::CheckItem> checkItems_;
    QListWidget *checks_, *tables_, *sourceList_, *targetList_;
    QLabel *targetTotal_, *targetTable_;
    SplitArrows arrows_;
};

} // namespace zadu
