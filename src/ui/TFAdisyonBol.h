#pragma once

// "Çek Bölme İşlemi", the check split: the open check's lines on the left, the new
// sub-check's on the right, moved unit by unit or whole line by the arrow keys or a
// touch on a line; "&Böl" finishes a split (send step or payment of the new check),
// "&Vazgeç" puts everything back while no split is done. The logic and its states are
// CheckSplit's (check/checksplit.h).
//
// Caller duty: the main screen's working copy holds no check while the screen is open
// (saved and put away before, loaded again after).

#include "check/checksplit.h"
#include "splitscreen.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;
class TFDM;

class TFAdisyonBol : public QDialog
{
    Q_OBJECT
public:
    TFAdisyonBol(Gateway &g, TFDM &dm, TableOpSteps steps, QWidget *parent = nullptr);
    // Reads the check to split; false when it cannot be split (shown).
    bool open(qint64 sourceFis);

    CheckSplit &split() { return split_; }
    QListWidget *sourceList() const { return sourceList_; }
    QListWidget *targetList() const { return targetList_; }
    QLabel *targetTotalLabel() const { return targetTotal_; }
    QLabel *remainingLabel() const { return remaining_; }
    const SplitArrows &arrows() const { return arrows_; }

    void bol(); // "&Böl"
    void vazgec(); // "&Vazgeç"

private:
    void refresh();
    QString waiterName(const Record &h);

    Gateway &g_;
    TFDM &dm_;
    TableOpSteps steps_;
    CheckSplit split_;
    CheckHeaderBox *sourceBox_, *targetBox_;
    QListWidget *sourceList_, *targetList_;
    QLabel *targetTotal_, *remaining_;
    SplitArrows arrows_;
};

} // namespace zadu
