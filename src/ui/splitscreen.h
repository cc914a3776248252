#pragma once

// What the two split screens (TFAdisyonBol, TFMasaBol) and the table-operation dialogs
// share: the line lists with their four arrow keys, the check header box, and the steps
// of the main screen that a table operation runs at its end.

#include "check/record.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;
class TFDM;

// Steps of the main screen (connected by the terminal's composition).
struct TableOpSteps
{
    // Loads the check and runs the "&Sipariş" step on it (send, save, unload).
    std::function<void(qint64 fis)> send;
    // Loads the check and opens the payment close of the main screen.
    std::function<void(qint64 fis)> pay;
    // The same for the check a split left without lines (closed at what remains on it).
    std::function<void(qint64 fis)> payEmptied;
    // The persons / waiter / table change of the current check.
    std::function<void()> changePersonsWaiterTable;
};

// The end of a split whose source check lost every line: when fis (reloaded; another
// terminal may have added a line meanwhile) has no lines, "Adisyon n Adede Bölündü,
// Eski Çeki Takınız" is shown, as many empty notes as the check was printed and the
// note "Adisyon n Adede Bölündü" are written, and the emptied-check close runs.
// Returns whether it ran; dm has no check loaded afterwards unless the close left one.
bool closeEmptiedSource(Gateway &g, TFDM &dm, const TableOpSteps &steps, qint64 fis, int parts);

// One line of a check as the lists show it: quantity, product, price, amount.
QString splitLineText(const Record &line);
void fillLineList(QListWidget *list, const QList<Record> &lines);

// The header of a check in a split screen: "ÇekNo", "Masano", "Garson", "Açılış ".
class CheckHeaderBox : public QWidget
{
public:
    CheckHeaderBox(const QString &title, QWidget *parent);
    void show(const Record &header, const QString &waiterName);
    void clear();
    QString text() const;

private:
    QLabel *fis_, *table_, *waiter_, *opened_;
};

// The four arrow keys between the two lists, top to bottom: one unit to the new check,
// the whole line to it, one unit back, the whole line back.
struct SplitArrows
{
    QWidget *box = nullptr;
    QPushButton *oneToNew = nullptr, *lineToNew = nullptr, *oneBack = nullptr, *lineBack = nullptr;
};
SplitArrows makeSplitArrows(QWidget *parent);

} // namespace zadu
