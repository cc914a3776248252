/*
 * Loads the open check's table number, person count and name into a touch dialog and holds the
 * edits there until the save key is pressed. On-screen keys and the clearing key act on whichever
 * text field has focus, or else on the one remembered in lastFocus_. Saving passes all three
 * values to renameCheck in one call, and only a true result closes the dialog as accepted.
 */
#include "TFMasaNo.h"

#include "check/tfdm.h"
#include "checkdialogkeys.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFMasaNo::TFMasaNo(Gateway &g, TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , ops_(g, dm.login())
{
    setWindowTitle(QStringLiteral("Masa No"));
    setTouchFont(this, 14, true);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    table_ = bigEdit(this);
    table_->setObjectName(QStringLiteral("masaNo"));
    table_->setText(dm.tableNo());
    persons_ = new QComboBox(this);
    setTouchFont(persons_, 16);
    persons_->setMinimumHeight(kTouchCompact);
    for (int i = 1; i <= 20; ++i)
        persons_->addItem(QString::number(i));
    const int kisi = int(dm.header().integer(QStringLiteral("KISI")));
    // List index 0 is one person, so KISI 4 selects index 3. Counts outside the list are clamped:
    // 0 gives index 0 ("1") and 25 gives index 19 ("20").
    persons_->setCurrentIndex(qBound(0, kisi - 1, 19));
    name_ = bigEdit(this);
    name_->setObjectName(QStringLiteral("adi"));
    name_->setMaxLength(15);
    name_->setText(dm.header().str(QStringLiteral("ADISYONNO")));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(name_);
    QPushButton *sil = makeTouchButton(QStringLiteral("Sil"), this, 90, kTouchCompact, 14);
    sil->setObjectName(QStringLiteral("adiSil"));
    connect(sil, &QPushButton::clicked, name_, &QLineEdit::clear);
    nameRow->addWidget(sil);
    f->addRow(QStringLiteral("&Masa No"), table_);
    f->addRow(QStringLiteral("Kişi"), persons_);
    f->addRow(QStringLiteral("Adı"), nameRow);
    v->addLayout(f);
    // Set before any key can be pressed, so the fallback below never reads an unset pointer.
    lastFocus_ = table_;
    for (QLineEdit *e : {table_, name_}) {
        connect(e, &QLineEdit::selectionChanged, this, [this, e] { lastFocus_ = e; });
        connect(e, &QLineEdit::cursorPositionChanged, this, [this, e] { lastFocus_ = e; });
    }
    // Touching a key may take the focus from both fields; the last one whose cursor or selection
    // changed then receives the text. Keys append at the end, wherever the cursor stands, and
    // setText cuts the name at 15 characters.
    v->addWidget(makeLetterKeyboard(this, true, [this](const QString &k) {
        QLineEdit *e = name_->hasFocus() ? name_ : table_->hasFocus() ? table_ : lastFocus_;
        e->setText(e->text() + k);
    }));
    const DialogButtons row = addDialogButtons(*this, *v, QStringLiteral("&Kaydet"), 160,
                                               kTouchLarge, QStringLiteral("&Vazgeç"));
    // The key that empties the focused field.
    QPushButton *clear = makeTouchButton(QStringLiteral("SİL"), this, 120);
    clear->setObjectName(QStringLiteral("sil"));
    row.row->insertWidget(0, clear);
    connect(clear, &QPushButton::clicked, this, [this] {
        (name_->hasFocus() ? name_ : table_->hasFocus() ? table_ : lastFocus_)->clear();
    });
    connect(row.ok, &QPushButton::clicked, this, [this] { kaydet(); });
}

void TFMasaNo::kaydet()
{
    // Table number loses its outer spaces, the name is passed as typed.
    if (ops_.renameCheck(dm_, table_->text().trimmed(), persons_->currentText().toInt(),
                         name_->text()))
        accept();
}

} // namespace zadu
