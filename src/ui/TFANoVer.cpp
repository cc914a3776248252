/*
 * Edits the name and serial number of the check held by the TFDM, using an on-screen keyboard.
 * Both fields start with the values in its header. The keyboard and "SİL" work on the field that
 * focused() returns, and the action button passes both texts to setCheckName, closing the dialog
 * only when that returns true.
 */
#include "TFANoVer.h"

#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "touchwidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFANoVer::TFANoVer(TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Adisyon No Ver"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto *l1 = new QLabel(QStringLiteral("Adisyon No"), this);
    auto *l2 = new QLabel(QStringLiteral("Sipariş Seri No"), this);
    setTouchFont(l1, 16, true);
    setTouchFont(l2, 16, true);
    name_ = bigEdit(this);
    name_->setMaxLength(15);
    name_->setText(dm.header().str(QStringLiteral("ADISYONNO")));
    serial_ = bigEdit(this);
    serial_->setMaxLength(50);
    serial_->setText(dm.header().str(QStringLiteral("ODERSERINO")));
    g->addWidget(l1, 0, 0);
    g->addWidget(name_, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(serial_, 1, 1);
    v->addLayout(g);
    // Gives focused() a valid field before any was touched, so the first key has a target.
    lastFocus_ = name_;
    // Keys do not take the focus, so the field typed into is the one last focused.
    for (QLineEdit *e : {name_, serial_}) {
        connect(e, &QLineEdit::selectionChanged, this, [this, e] { lastFocus_ = e; });
        connect(e, &QLineEdit::cursorPositionChanged, this, [this, e] { lastFocus_ = e; });
    }
    v->addWidget(makeLetterKeyboard(this, true, [this](const QString &k) {
        QLineEdit *e = focused();
        // Adds the key at the end of the text, wherever the cursor stands; past the field's
        // maximum length it has no effect.
        e->setText(e->text() + k);
    }));
    const DialogButtons row = addDialogButtons(*this, *v, QStringLiteral("ANo ya Yaz"), 160,
                                               kTouchLarge, QStringLiteral("Vazgeç"));
    QPushButton *ok = row.ok;
    ok->setObjectName(QStringLiteral("yaz"));
    QPushButton *sil = makeTouchButton(QStringLiteral("SİL"), this, 120);
    sil->setObjectName(QStringLiteral("sil"));
    row.row->insertWidget(0, sil);
    connect(sil, &QPushButton::clicked, this, [this] { focused()->clear(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (dm_.setCheckName(name_->text(), serial_->text()))
            accept();
    });
}

// A field that really has the focus comes first; lastFocus_ decides only when neither has it.
QLineEdit *TFANoVer::focused() const
{
    if (serial_->hasFocus())
        return serial_;
    if (name_->hasFocus())
        return name_;
    return lastFocus_;
}

} // namespace zadu
