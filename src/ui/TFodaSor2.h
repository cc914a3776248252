#pragma once

// "Oda - Hesap Sor": the search for a guest, a room or an account (RoomSearch). Every
// change of tab or text searches again. "&Seç ve Çeke Aktar" hands the chosen row to
// `chosen`, which says whether the search closes.

#include "payment/roomsearch.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace zadu {

class Rights;

class TFodaSor2 : public QDialog
{
    Q_OBJECT
public:
    // checkOpen shows "&Seç ve Çeke Aktar".
    TFodaSor2(RoomSearch &search, Rights &rights, bool hotelMode, bool checkOpen,
              QWidget *parent = nullptr);

    std::function<bool(const SearchHit &, RoomSearch::Tab)> chosen;

    QTabBar *tabs() const { return tabs_; }
    QLineEdit *textField() const { return text_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *chooseButton() const { return choose_; }
    const QList<SearchHit> &hits() const { return hits_; }

    void runSearch();

private:
    RoomSearch &s_;
    Rights &rights_;
    QTabBar *tabs_ = nullptr;
    QLineEdit *text_ = nullptr;
    QCheckBox *card_ = nullptr, *address_ = nullptr, *phone_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QPushButton *choose_ = nullptr;
    QList<SearchHit> hits_;
};

} // namespace zadu
