#pragma once

// "Açık Adisyon Listesi": the check picker. The department's checks as tiles (table
// number, check number or name or card number, total, room), 24 a page, newest first;
// the search field (keypad "0"-"9", "Z", "SİL") moves to the first matching check on
// every change; "&F", "Kapalılar Dahil" and "Sadece Kapalılar" filter. "&Seç" hands the
// current check to `load`: the list closes when it was loaded and stays open when not;
// with no checks it closes. "Kapa&t" closes.

#include "check/checkpicker.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class Gateway;

class TFAListe : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPage = 24;
    TFAListe(Gateway &db, const QString &department, PickerScope scope, bool tableList,
             std::function<bool(qint64 fisCounter)> load, QWidget *parent = nullptr);

    QLineEdit *search() const { return search_; }
    QLabel *searchLabel() const { return label_; }
    QCheckBox *fiscalOnly() const { return fiscal_; }
    QCheckBox *withClosed() const { return withClosed_; }
    QCheckBox *onlyClosed() const { return onlyClosed_; }
    QPushButton *tile(int i) const { return tiles_.value(i); }
    const QList<PickerRow> &rows() const { return rows_; }
    int current() const { return current_; }
    qint64 currentCheck() const
    {
        return current_ >= 0 && current_ < rows_.size() ? rows_[current_].fisCounter : 0;
    }

    void reload();
    void moveTo(int row);
    void choose();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showPage();
    PickerScope scope() const;

    Gateway &db_;
    CheckPicker picker_;
    QString department_;
    std::function<bool(qint64)> load_;
    QList<PickerRow> rows_;
    int current_ = -1;
    QList<QPushButton *> tiles_;
    QLineEdit *search_ = nullptr;
    QLabel *label_ = nullptr;
    QCheckBox *fiscal_ = nullptr;
    QCheckBox *withClosed_ = nullptr;
    QCheckBox *onlyClosed_ = nullptr;
};

} // namespace zadu
