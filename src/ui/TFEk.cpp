/*
 * Edits the extra requests and the free text of the check's current line. The dialog keeps no text
 * of its own: its buttons change the line through TFDM, then refresh() reads it back into the
 * read-only field. The product's requests are loaded at the start and again after
 * storeTextAsExtraRequest() succeeds, and their order ties the list rows to requests_. Closing
 * goes through done(), which TFDM can hold back.
 */
#include "TFEk.h"

#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "touchwidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zadu {

TFEk::TFEk(TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Ek"));
    auto *v = new QVBoxLayout(this);
    const int row = dm.currentLine();
    // A negative row means there is no current line; the title and the text field are then empty.
    v->addWidget(
        titleLabel(row >= 0 ? dm.line(row).str(QStringLiteral("URUNADI")) : QString(), this));
    auto *trow = new QHBoxLayout;
    auto *lbl = new QLabel(QStringLiteral("Açıklama"), this);
    setTouchFont(lbl, 16, true);
    text_ = bigEdit(this);
    text_->setReadOnly(true);
    QPushButton *store = makeTouchButton(QStringLiteral("+"), this, kTouchLarge);
    store->setObjectName(QStringLiteral("store"));
    trow->addWidget(lbl);
    trow->addWidget(text_, 1);
    trow->addWidget(store);
    v->addLayout(trow);

    pages_ = new QTabWidget(this);
    setTouchFont(pages_->tabBar(), 16, true);
    auto *listPage = new QWidget(pages_);
    auto *lv = new QHBoxLayout(listPage);
    list_ = new QListWidget(listPage);
    setTouchFont(list_, 18);
    lv->addWidget(list_, 1);
    auto *lb = new QVBoxLayout;
    QPushButton *add = makeTouchButton(QStringLiteral("Ekle"), listPage, 140);
    add->setObjectName(QStringLiteral("ekle"));
    QPushButton *remove = makeTouchButton(QStringLiteral("Çıkar"), listPage, 140);
    remove->setObjectName(QStringLiteral("cikar"));
    QPushButton *reset = makeTouchButton(QStringLiteral("Sıfırla"), listPage, 140);
    reset->setObjectName(QStringLiteral("sifirla"));
    lb->addWidget(add);
    lb->addWidget(remove);
    lb->addWidget(reset);
    lb->addStretch();
    lv->addLayout(lb);
    pages_->addTab(listPage, QStringLiteral("Listeden Seç"));

    auto *manual = new QWidget(pages_);
    auto *mv = new QVBoxLayout(manual);
    // A key is appended to the text shown; refresh() then displays what the line holds, and the
    // next key builds on that.
    mv->addWidget(makeLetterKeyboard(manual, true, [this](const QString &k) {
        dm_.setCurrentLineText(text_->text() + k);
        refresh();
    }));
    auto *mrow = new QHBoxLayout;
    for (const QString &k :
         {QStringLiteral("Boşluk"), QStringLiteral("<-"), QStringLiteral("Sil")}) {
        QPushButton *b = makeTouchButton(k, manual, 120);
        b->setObjectName(QStringLiteral("key_") + k);
        connect(b, &QPushButton::clicked, this, [this, k] {
            // Works on a copy: "<-" drops the last character, so "az" becomes "a", and leaves an
            // empty text as it is; "Sil", the remaining case, empties it.
            QString t = text_->text();
            if (k == QStringLiteral("Boşluk"))
                t += QLatin1Char(' ');
            else if (k == QLatin1String("<-"))
                t.chop(1);
            else
                t.clear();
            dm_.setCurrentLineText(t);
            refresh();
        });
        mrow->addWidget(b);
    }
    mv->addLayout(mrow);
    pages_->addTab(manual, QStringLiteral("Manuel Giriş"));
    v->addWidget(pages_);

    QPushButton *close = makeTouchButton(QStringLiteral("&Kapat"), this, 160);
    close->setObjectName(QStringLiteral("kapat"));
    v->addWidget(close, 0, Qt::AlignRight);

    connect(add, &QPushButton::clicked, this, [this] {
        if (list_->currentRow() >= 0) {
            dm_.extraAdd(chosen());
            refresh();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (list_->currentRow() >= 0) {
            dm_.extraRemove(chosen());
            refresh();
        }
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        dm_.extraReset();
        refresh();
    });
    connect(store, &QPushButton::clicked, this, [this] {
        // The list is read again only on success, so that a newly stored request can be chosen at
        // once.
        if (dm_.storeTextAsExtraRequest()) {
            requests_ = dm_.extraRequestsOfCurrentProduct();
            refresh();
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    requests_ = dm.extraRequestsOfCurrentProduct();
    refresh();
}

// The list row is the index into requests_. Without a selection the row is -1 and value() returns
// a default request, which is why the add and remove buttons check the row first.
TFDM::ExtraRequest TFEk::chosen() const
{
    return requests_.value(list_->currentRow());
}

void TFEk::refresh()
{
    // clear() drops the selection, so the row is remembered first and restored if it still exists;
    // the same request can then be added several times in a row.
    const int keep = list_->currentRow();
    list_->clear();
    // A price of 5 is shown after the name as "(5.00)"; a price of 0 shows the name alone.
    for (const auto &r : requests_)
        list_->addItem(r.price != 0 ? r.name + QStringLiteral("  (")
                               + QString::number(r.price, 'f', 2) + QLatin1Char(')')
                                    : r.name);
    if (keep >= 0 && keep < list_->count())
        list_->setCurrentRow(keep);
    const int row = dm_.currentLine();
    text_->setText(row >= 0 ? dm_.line(row).str(QStringLiteral("ACIKLAMA")) : QString());
}

// accept() and reject() both end here, so the check covers the close button, Escape and closing
// the window alike.
void TFEk::done(int r)
{
    // A product that needs an extra request keeps the dialog open until one is given.
    if (!dm_.extraRequestsMayClose())
        return;
    QDialog::done(r);
}

} // namespace zadu
