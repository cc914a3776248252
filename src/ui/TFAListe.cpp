/*
 * Shows a department's checks as pages of tiles and hands the chosen one to a callback. reload
 * fills rows_ through CheckPicker, and current_ is an index into rows_, or -1 when there are none.
 * The page is not stored but worked out from current_, so the marked tile and the visible page
 * cannot drift apart. Tiles, paging buttons, search text and keys change the position through
 * moveTo, which ignores a row outside the list and otherwise redraws with showPage.
 */
#include "TFAListe.h"

#include "db/gateway.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFAListe::TFAListe(Gateway &db, const QString &department, PickerScope scope, bool tableList,
                   std::function<bool(qint64)> load, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , picker_(db)
    , department_(department)
    , load_(std::move(load))
{
    setWindowTitle(QStringLiteral("Açık Adisyon Listesi"));
    setObjectName(QStringLiteral("TFAListe"));
    auto *h = new QHBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int i = 0; i < kPage; ++i) {
        QPushButton *b = makeTouchButton(QString(), this, 120, 80, 11, TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("tile%1").arg(i));
        // A click toggles a checkable button by itself. showPage sets the mark of every tile again
        // afterwards, so touching the current tile does not leave it unmarked.
        b->setCheckable(true);
        // The current check stands out from across the counter.
        b->setStyleSheet(
            QStringLiteral("QPushButton:checked { background: #2f7dd1; color: white; }"));
        // The tile number is relative to the visible page: with current_ at 30 the page starts at
        // 30 / 24 * 24 = 24, so tile 3 means row 27.
        connect(b, &QPushButton::clicked, this,
                [this, i] { moveTo((current_ < 0 ? 0 : current_ / kPage * kPage) + i); });
        grid->addWidget(b, i / 6, i % 6);
        tiles_ << b;
    }
    h->addLayout(grid, 4);
    auto *side = new QVBoxLayout;
    label_ = new QLabel(picker_.startLabel(tableList), this);
    label_->setObjectName(QStringLiteral("searchLabel"));
    setTouchFont(label_, 13, true);
    side->addWidget(label_);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    setTouchFont(search_, 16);
    search_->setMinimumHeight(kTouch);
    side->addWidget(search_);
    auto *keys = new QGridLayout;
    const QStringList captions
        = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "Z", "0", QStringLiteral("SİL")};
    for (int i = 0; i < captions.size(); ++i) {
        const QString c = captions[i];
        QPushButton *k = makeTouchButton(c, this, kTouch, kTouch, 14);
        k->setObjectName(QStringLiteral("key_") + c);
        connect(k, &QPushButton::clicked, this, [this, c] {
            if (c == QStringLiteral("SİL"))
                search_->clear();
            else
                search_->setText(search_->text() + c);
        });
        keys->addWidget(k, i / 3, i % 3);
    }
    side->addLayout(keys);
    fiscal_ = new QCheckBox(QStringLiteral("&F"), this);
    withClosed_ = new QCheckBox(QStringLiteral("Kapalılar Dahil"), this);
    onlyClosed_ = new QCheckBox(QStringLiteral("Sadece Kapalılar"), this);
    for (QCheckBox *c : {fiscal_, withClosed_, onlyClosed_}) {
        setTouchFont(c, 12);
        side->addWidget(c);
    }
    // Set before the toggled signals are connected, so the starting filter does not trigger a
    // reload of its own; the one at the end of the constructor reads it.
    withClosed_->setChecked(scope == PickerScope::WithClosed);
    onlyClosed_->setChecked(scope == PickerScope::OnlyClosed);
    auto *paging = new QHBoxLayout;
    QPushButton *prev = makeTouchButton(QStringLiteral("Önceki"), this, 90, kTouch, 12);
    QPushButton *next = makeTouchButton(QStringLiteral("Sonraki"), this, 90, kTouch, 12);
    paging->addWidget(prev);
    paging->addWidget(next);
    side->addLayout(paging);
    side->addStretch();
    auto *ends = new QHBoxLayout;
    QPushButton *pick = makeTouchButton(QStringLiteral("&Seç"), this, 90, kTouchDialog, 13);
    pick->setObjectName(QStringLiteral("choose"));
    QPushButton *close = makeTouchButton(QStringLiteral("Kapa&t"), this, 90, kTouchDialog, 13);
    close->setObjectName(QStringLiteral("close"));
    ends->addWidget(pick);
    ends->addWidget(close);
    side->addLayout(ends);
    h->addLayout(side, 1);

    // The index that find returns passes the range check in moveTo, so one outside the list leaves
    // the current check as it is.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        moveTo(CheckPicker::find(rows_, label_->text(), text, current_));
    });
    for (QCheckBox *c : {fiscal_, withClosed_, onlyClosed_})
        connect(c, &QCheckBox::toggled, this, [this] { reload(); });
    // Paging moves the current check by 24 and stops at the ends: of 30 rows, "Sonraki" on row 10
    // goes to row 29, and "Önceki" on row 10 goes to row 0. With no rows moveTo refuses both
    // results.
    connect(prev, &QPushButton::clicked, this, [this] { moveTo(std::max(0, current_ - kPage)); });
    connect(next, &QPushButton::clicked, this,
            [this] { moveTo(std::min(int(rows_.size()) - 1, current_ + kPage)); });
    connect(pick, &QPushButton::clicked, this, &TFAListe::choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    reload();
    resize(1000, 600);
}

PickerScope TFAListe::scope() const
{
    // Both boxes can be ticked at once; "Sadece Kapalılar" then wins.
    if (onlyClosed_->isChecked())
        return PickerScope::OnlyClosed;
    return withClosed_->isChecked() ? PickerScope::WithClosed : PickerScope::Open;
}

void TFAListe::reload()
{
    // If the query throws, the assignment does not happen and rows_ keeps its previous list.
    runShowingErrors(db_,
                     [this] { rows_ = picker_.rows(department_, scope(), fiscal_->isChecked()); });
    // A new filter starts at the first check again; the search text is not applied anew.
    current_ = rows_.isEmpty() ? -1 : 0;
    showPage();
}

void TFAListe::moveTo(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    current_ = row;
    showPage();
}

void TFAListe::showPage()
{
    const int start = current_ < 0 ? 0 : current_ / kPage * kPage;
    const QLocale tr(QLocale::Turkish);
    for (int i = 0; i < kPage; ++i) {
        QPushButton *b = tiles_[i];
        const int row = start + i;
        // Tiles are reused from page to page, so those behind the last check have to lose their
        // text and mark and stop taking clicks.
        if (row >= rows_.size()) {
            b->setText(QString());
            b->setChecked(false);
            b->setEnabled(false);
            continue;
        }
        const PickerRow &r = rows_[row];
        // Three lines, with the room as a fourth when there is one. The total has two decimals in
        // Turkish style, so 1234.5 reads "1.234,50".
        QString text = r.tableNo + QLatin1Char('\n') + CheckPicker::secondLine(r, label_->text())
            + QLatin1Char('\n') + tr.toString(r.total, 'f', 2);
        if (!r.room.isEmpty())
            text += QLatin1Char('\n') + r.room;
        b->setText(text);
        b->setEnabled(true);
        b->setChecked(row == current_);
    }
}

void TFAListe::choose()
{
    if (rows_.isEmpty()) {
        reject();
        return;
    }
    // Stays false when load_ is empty or throws, so the list remains open for another choice.
    bool loaded = false;
    runShowingErrors(db_, [&] { loaded = load_ && load_(currentCheck()); });
    if (loaded)
        accept();
}

void TFAListe::keyPressEvent(QKeyEvent *e)
{
    // Only keys that the focused widget has not taken arrive here. Up and Down step one check
    // through the list, not one row of six tiles, and at either end moveTo ignores the step.
    switch (e->key()) {
    case Qt::Key_End:
        moveTo(int(rows_.size()) - 1);
        return;
    case Qt::Key_Home:
        moveTo(0);
        return;
    case Qt::Key_Up:
        moveTo(current_ - 1);
        return;
    case Qt::Key_Down:
        moveTo(current_ + 1);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace zadu
