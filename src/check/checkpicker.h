#pragma once

// The checks of the check picker ("Açık Adisyon Listesi"): the terminal department's
// checks, newest first, with the search that moves the current row.
//
// Scope: Open = not closed (MASANO not beginning with "Z"), WithClosed = all,
// OnlyClosed = closed only. fiscalOnly keeps the checks with FISLI <> 0.
//
// Caller guarantees: used from the user-interface thread; the gateway outlives it.

#include <QList>
#include <QString>

namespace zadu {

class Gateway;

struct PickerRow
{
    qint64 fisCounter = 0;
    QString tableNo; // MASANO
    double total = 0; // TOPLAM
    QString room; // MODANO
    QString name; // ADISYONNO
    QString cardNo; // MUSKARTNO
};

enum class PickerScope { Open, WithClosed, OnlyClosed };

class CheckPicker
{
public:
    explicit CheckPicker(Gateway &db);

    QList<PickerRow> rows(const QString &department, PickerScope scope, bool fiscalOnly);
    // The search label the picker starts with: "AdisyonNo" or "Kart No" when the
    // settings say so, else "MasaNo" when opened as the table list, else "ÇekNo".
    QString startLabel(bool tableList);
    // What the tiles show on their second line for the label.
    static QString secondLine(const PickerRow &r, const QString &label);
    // The first row matching text for the label, or current when none matches:
    // "ÇekNo" a part of FISCOUNTER, "AdisyonNo" the whole ADISYONNO, "Kart No" the whole
    // MUSKARTNO, any other label a part of MASANO; all without regard to case.
    static int find(const QList<PickerRow> &rows, const QString &label, const QString &text,
                    int current);

private:
    Gateway &db_;
};

} // namespace zadu
