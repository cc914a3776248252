#pragma once

// "Üye Puan ve İndirim": a member is searched ("Ara", or Enter with text), then either
// the member's own discount goes on the check ("Seç ve  uygula") or, on the tab "Puan
// Kullanarak İndirim Yap", points are spent as a money discount ("Puanı Kullan ve
// İndirimi Çeke Aktar"). Entering that tab clears the check's line discounts and offers
// the smaller of balance and eligible amount. The dialog ends with OK after a discount
// or a points use; a refusal keeps it open with the check unchanged.

#include "loyalty/memberpoints.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace zadu {

class Rights;
class TFDM;

class TFPuanInd : public QDialog
{
    Q_OBJECT
public:
    TFPuanInd(MemberPoints &members, TFDM &dm, Rights &rights, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabs_; }
    QLineEdit *searchField() const { return search_; }
    QTableWidget *grid() const { return grid_; }
    QLineEdit *pointsField() const { return points_; }
    QPushButton *useButton() const { return use_; }
    QLabel *balanceLabel() const { return balance_; }
    QWidget *keyboard() const { return keyboard_; }
    QPushButton *button(const QString &caption) const;
    // "Kart Türü": 0 booking members, 1 fitness, 2 all.
    void setKind(int index);

    void search();
    void selectAndApply();
    void usePoints();
    // Called by "Birikmiş Puan " and "Adisyon Toplam" (right "PUAN LISTESI"): the member
    // points list of the selected member.
    std::function<void(const Member &)> openPointsList;

private:
    void enterPointsTab();
    const Member *selected() const;

    MemberPoints &members_;
    TFDM &dm_;
    Rights &rights_;
    QList<Member> found_;
    QTabWidget *tabs_ = nullptr;
    QLineEdit *search_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QRadioButton *kinds_[3] = {};
    QWidget *keyboard_ = nullptr;
    QLineEdit *points_ = nullptr;
    QPushButton *use_ = nullptr;
    QLabel *balance_ = nullptr, *name_ = nullptr, *total_ = nullptr, *mid_ = nullptr;
    QPushButton *balanceButton_ = nullptr, *totalButton_ = nullptr;
};

} // namespace zadu
