#pragma once

// The check number screen, opened by touching the table number of the open check: its
// "&Masa No", "Kişi" (1 to 20) and "Adı" ("Sil" empties it), an on-screen keypad that
// appends to the focused field and a key that empties it, and "&Kaydet", which saves
// through TableTransfer::renameCheck (its refusals keep the screen open).

#include "check/tabletransfer.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zadu {

class Gateway;
class TFDM;

class TFMasaNo : public QDialog
{
    Q_OBJECT
public:
    TFMasaNo(Gateway &g, TFDM &dm, QWidget *parent = nullptr);
    QLineEdit *tableField() const { return table_; }
    QComboBox *personsField() const { return persons_; }
    QLineEdit *nameField() const { return name_; }
    void kaydet();

private:
    TFDM &dm_;
    TableTransfer ops_;
    QLineEdit *table_, *name_, *lastFocus_;
    QComboBox *persons_;
};

} // namespace zadu
