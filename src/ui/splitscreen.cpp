/*
 * Holds the shared parts of the screens that split a check: the closing of a source left without
 * lines, the texts of the line lists, the header box and the arrow buttons. The widgets only
 * display, and what the arrows do is connected by their user. closeEmptiedSource loads the check
 * into the TFDM it is given and leaves it unloaded once the load has succeeded.
 */
#include "splitscreen.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "mainpanes.h"
#include "touchstyle.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

// True means the check was empty and has been closed off; false means it could not be loaded or
// still has lines. parts appears only in the texts.
bool closeEmptiedSource(Gateway &g, TFDM &dm, const TableOpSteps &steps, qint64 fis, int parts)
{
    // The check is loaded again by its number, so the line count below is that of a fresh load.
    dm.UnloadCheck();
    if (!dm.LoadCheck(QString(), fis))
        return false;
    if (dm.lineCount() > 0) {
        dm.UnloadCheck();
        return false;
    }
    g.ui().ShowPosMessage(QStringLiteral("Adisyon %1 Adede Bölündü, Eski Çeki Takınız").arg(parts),
                          false, 16, QStringLiteral("red"));
    // The header must be read while the check is loaded. With YAZCOUNT 2, two empty notes are
    // written, then the one that names the split.
    const int prints = int(dm.header().integer(QStringLiteral("YAZCOUNT")));
    for (int i = 0; i < prints; ++i)
        dm.WriteCheckNote(QString());
    dm.WriteCheckNote(QStringLiteral("Adisyon %1 Adede Bölündü").arg(parts));
    dm.UnloadCheck();
    // The step is optional and runs after the unload, so it gets the number and not a loaded
    // check.
    if (steps.payEmptied)
        steps.payEmptied(fis);
    return true;
}

// The Turkish locale writes a quantity of 1.5 as "1,5"; at a unit price of 10 the line ends with
// the price and then the total of 15. The note in brackets appears only when there is one.
QString splitLineText(const Record &line)
{
    const double adet = line.num(QStringLiteral("ADET"));
    const double price = line.num(QStringLiteral("BIRIMFIYAT"));
    QString text = QLocale(QLocale::Turkish).toString(adet, 'g', 6) + QStringLiteral(" x ")
        + line.str(QStringLiteral("URUNADI"));
    if (!line.str(QStringLiteral("ACIKLAMA")).isEmpty())
        text += QStringLiteral(" (") + line.str(QStringLiteral("ACIKLAMA")) + QLatin1Char(')');
    return text + QStringLiteral("   ") + mainpane::money(price) + QStringLiteral("   ")
        + mainpane::money(adet * price);
}

void fillLineList(QListWidget *list, const QList<Record> &lines)
{
    // clear() loses the current row, so it is saved first. The position is kept, not the record:
    // row 3 in a list shrunk to three lines becomes row 2, and -1 becomes 0.
    const int row = list->currentRow();
    list->clear();
    for (const Record &l : lines)
        list->addItem(splitLineText(l));
    if (list->count() > 0)
        list->setCurrentRow(qBound(0, row, list->count() - 1));
}

CheckHeaderBox::CheckHeaderBox(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(title, this);
    setTouchFont(box, 12, true);
    v->addWidget(box);
    auto *f = new QFormLayout(box);
    fis_ = new QLabel(box);
    table_ = new QLabel(box);
    waiter_ = new QLabel(box);
    opened_ = new QLabel(box);
    f->addRow(QStringLiteral("ÇekNo"), fis_);
    f->addRow(QStringLiteral("Masano"), table_);
    f->addRow(QStringLiteral("Garson"), waiter_);
    f->addRow(QStringLiteral("Açılış "), opened_);
}

void CheckHeaderBox::show(const Record &h, const QString &waiterName)
{
    fis_->setText(QString::number(h.integer(QStringLiteral("FISCOUNTER"))));
    table_->setText(h.str(QStringLiteral("MASANO")));
    waiter_->setText(waiterName);
    opened_->setText(
        h.dateTime(QStringLiteral("ASAATI")).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

void CheckHeaderBox::clear()
{
    for (QLabel *l : {fis_, table_, waiter_, opened_})
        l->clear();
}

// Joins check and table number, such as "120|7"; a cleared box gives just "|".
QString CheckHeaderBox::text() const
{
    return fis_->text() + QLatin1Char('|') + table_->text();
}

// The returned struct only points at the widgets: parent owns the box, and the box owns the
// buttons.
SplitArrows makeSplitArrows(QWidget *parent)
{
    SplitArrows a;
    a.box = new QWidget(parent);
    auto *v = new QVBoxLayout(a.box);
    v->addStretch();
    // Each call adds its button to the layout, so the order of the calls is the order on the
    // screen, from top to bottom.
    auto make = [&](const QString &text, const char *name) {
        QPushButton *b = makeTouchButton(text, a.box, 70, kTouch, 18);
        b->setObjectName(QString::fromLatin1(name));
        v->addWidget(b);
        return b;
    };
    a.oneToNew = make(QStringLiteral(">"), "oneToNew");
    a.lineToNew = make(QStringLiteral(">>"), "lineToNew");
    v->addSpacing(20);
    a.oneBack = make(QStringLiteral("<"), "oneBack");
    a.lineBack = make(QStringLiteral("<<"), "lineBack");
    v->addStretch();
    return a;
}

} // namespace zadu
