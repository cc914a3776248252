#pragma once

// "Sorgu": the query of a report of the main menu's "Raporlar" before it runs. A dated
// report asks its span ("Başlangıç" and "Bitiş", both starting at the program date);
// the others only confirm. "&Tamam" accepts, "&Vazgeç" cancels.

#include <QDate>
#include <QDialog>

class QCheckBox;
class QDateEdit;

namespace zadu {

class Gateway;
class Printing;
class ScreenRights;
struct Session;

class TFSorgu : public QDialog
{
    Q_OBJECT
public:
    TFSorgu(const QString &report, bool dated, const QDate &start, QWidget *parent = nullptr);

    // Invalid when the date is switched off.
    QDate from() const;
    QDate to() const;
    QDateEdit *fromEdit() const { return from_; }
    QDateEdit *toEdit() const { return to_; }
    QCheckBox *fromOn() const { return fromOn_; }
    QCheckBox *toOn() const { return toOn_; }

private:
    QDateEdit *from_ = nullptr;
    QDateEdit *to_ = nullptr;
    QCheckBox *fromOn_ = nullptr;
    QCheckBox *toOn_ = nullptr;
};

// The menu entry of a stored report: the guard (list right, "Raporlama Şifresi", the
// definition present), "Sorgu", then the report in the preview. index: position in
// MenuReportDefs().
void RunMenuReportCommand(Gateway &g, Session &s, ScreenRights &rights, Printing &printing,
                          int index, QWidget *parent = nullptr);

} // namespace zadu
