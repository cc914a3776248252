#pragma once

// "Adisyon Listesi": the checks ("Günlük Açık", "Günlük Hepsi", "Arşiv") with the boxes
// that narrow them, the chosen check's lines below, and the footers (number of checks,
// sums of TOPLAM, ONAKIT, OKK, OACIK; lines, ADET and TTUTAR). "Sil" deletes an open
// check of the day after `mayDelete` (the right) and a confirmation. CheckListing does
// the reading and the deleting.

#include "reports/checklisting.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace zadu {

class Gateway;

class TFTAdisyonL : public QDialog
{
    Q_OBJECT
public:
    TFTAdisyonL(Gateway &db, std::function<bool()> mayDelete, QWidget *parent = nullptr);

    QComboBox *mode() const { return mode_; }
    QCheckBox *withReturns() const { return returns_; }
    QCheckBox *openAccount() const { return account_; }
    QCheckBox *discounted() const { return discounted_; }
    QTableWidget *checkGrid() const { return checks_; }
    QTableWidget *lineGrid() const { return lines_; }
    QLabel *checkFooter() const { return checkFooter_; }
    QLabel *lineFooter() const { return lineFooter_; }
    qint64 currentCheck() const;

    void reload();
    void deleteCurrent();
    // The list narrowed to one check of the archive (current or archived), as the
    // customer screens open it; the mode and the boxes still apply.
    void showOnly(qint64 fisCounter);

private:
    CheckListing::Mode currentMode() const;
    void showLines();

    Gateway &db_;
    CheckListing listing_;
    std::function<bool()> mayDelete_;
    qint64 only_ = 0;
    Rows rows_;
    QComboBox *mode_ = nullptr;
    QCheckBox *returns_ = nullptr;
    QCheckBox *account_ = nullptr;
    QCheckBox *discounted_ = nullptr;
    QTableWidget *checks_ = nullptr;
    QTableWidget *lines_ = nullptr;
    QLabel *checkFooter_ = nullptr;
    QLabel *lineFooter_ = nullptr;
};

} // namespace zadu
