/*
 * Lays out the action buttons and the note field of the main window and sends each press either to
 * the check in dm_ or to a handler supplied from outside. The arrays actions_ and handlers_ share
 * the MainAction value as index, which ties a program button to its work. setActionHandler() works
 * out whether a program button shows, applySettings() sets captions, and refresh() brings the
 * enabled state and the note in line with the loaded check.
 */
#include "actionpane.h"

#include "check/mainscreen.h"
#include "check/tfdm.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zadu {

using namespace mainpane;
using Action = MainAction;

ActionPane::ActionPane(const MainContext &ctx, QWidget *parent)
    : QWidget(parent)
    , PaneContext(ctx)
{
    QWidget *left = this;
    auto *ab = new QGridLayout(this);
    ab->setContentsMargins(0, 0, 0, 0);
    ab->setSpacing(3);
    sil_
        = makeTouchButton(QStringLiteral("Sil"), left, 48, kLeftTouch, kMainPt, TouchCaption::Wrap);
    azalt_ = makeTouchButton(QStringLiteral("A&zalt"), left, 48, kLeftTouch, kMainPt,
                             TouchCaption::Wrap);
    artir_ = makeTouchButton(QStringLiteral("A&rtır"), left, 48, kLeftTouch, kMainPt,
                             TouchCaption::Wrap);
    ekIstek_ = makeTouchButton(QStringLiteral("Ek İstek"), left, 48, kLeftTouch, kMainPt,
                               TouchCaption::Wrap);
    iade_ = makeTouchButton(QStringLiteral("İade"), left, 48, kLeftTouch, kMainPt,
                            TouchCaption::Wrap);
    vazgec_ = makeTouchButton(QStringLiteral("&Vazgeç"), left, 48, kLeftTouch, kMainPt,
                              TouchCaption::Wrap);
    actions_[int(Action::Siparis)] = makeTouchButton(QStringLiteral("&Sipariş"), left, 48,
                                                     kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Kapat)] = makeTouchButton(QStringLiteral("&Kapat"), left, 48, kLeftTouch,
                                                   kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Adisyon)] = makeTouchButton(QStringLiteral("&Adisyon"), left, 48,
                                                     kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::F)]
        = makeTouchButton(QStringLiteral("&F"), left, 48, kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Paket)]
        = makeTouchButton(QStringLiteral("P"), left, 48, kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Siparis)]->setStyleSheet(QStringLiteral("background:#2e7d32;color:white"));
    actions_[int(Action::Kapat)]->setStyleSheet(QStringLiteral("background:#1565c0;color:white"));
    vazgec_->setStyleSheet(QStringLiteral("background:#b71c1c;color:white"));
    // The 5 is the number of MainAction values and the size of both arrays; a new action must
    // raise all of them and get its button created above, or this loop meets a null pointer. The
    // handler is looked up at the click, so setActionHandler() can replace it without connecting
    // again.
    for (int a = 0; a < 5; ++a) {
        actions_[a]->hide();
        connect(actions_[a], &QPushButton::clicked, this, [this, a] {
            if (handlers_[a])
                guarded(handlers_[a]);
        });
    }
    // The line operation runs while the argument is evaluated, so the redraw in afterLineAction()
    // already sees its result. The other line buttons work the same way.
    connect(sil_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.DeleteLine()); });
    connect(azalt_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.DecreaseLine()); });
    connect(artir_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.IncreaseLine()); });
    connect(ekIstek_, &QPushButton::clicked, this,
            [this] { afterLineAction(dm_.OpenExtraRequests()); });
    connect(iade_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.ReturnLine()); });
    connect(vazgec_, &QPushButton::clicked, this, [this] {
        // The redraw is part of the guarded work, so an exception from Vazgec() skips it.
        guarded([&] {
            dm_.Vazgec();
            refreshCheck();
        });
    });
    // Four columns, so that every line operation stays on the screen and the line grid
    // keeps its share of the column at 1024 x 768.
    ab->addWidget(sil_, 0, 0);
    ab->addWidget(azalt_, 0, 1);
    ab->addWidget(artir_, 0, 2);
    ab->addWidget(ekIstek_, 0, 3);
    ab->addWidget(actions_[int(Action::Paket)], 1, 0);
    ab->addWidget(iade_, 1, 3);
    lineText_ = new QLineEdit(left);
    lineText_->setObjectName(QStringLiteral("lineText"));
    lineText_->setMinimumHeight(kLeftTouch);
    lineText_->setPlaceholderText(QStringLiteral("Açıklama"));
    // editingFinished comes on Enter and also when the field loses focus. Comparing with the
    // stored ACIKLAMA avoids a write and a redraw when the user only passed through the field. The
    // tests before it must come first, since line() needs a check and a current line.
    connect(lineText_, &QLineEdit::editingFinished, this, [this] {
        if (dm_.hasCheck() && dm_.currentLine() >= 0
            && lineText_->text() != dm_.line(dm_.currentLine()).str(QStringLiteral("ACIKLAMA")))
            guarded([&] {
                dm_.setCurrentLineText(lineText_->text());
                refreshCheck();
            });
    });
    // The note spans columns 1 and 2, between the package button and "İade".
    ab->addWidget(lineText_, 1, 1, 1, 2);
    ab->addWidget(actions_[int(Action::Siparis)], 2, 0);
    ab->addWidget(actions_[int(Action::Kapat)], 2, 1);
    ab->addWidget(vazgec_, 2, 2);
    ab->addWidget(actions_[int(Action::Adisyon)], 2, 3);
    ab->addWidget(actions_[int(Action::F)], 3, 0);
    for (int c = 0; c < 4; ++c)
        ab->setColumnStretch(c, 1);
}

// The result is ignored: the check is redrawn even when the operation changed nothing.
void ActionPane::afterLineAction(bool)
{
    refreshCheck();
}

void ActionPane::setActionHandler(Action a, std::function<void()> fn)
{
    handlers_[int(a)] = std::move(fn);
    QPushButton *b = actions_[int(a)];
    // A handler is the first condition, and the settings can only take visibility away. For
    // example, Paket with a handler stays hidden while hidePackageAndReturn is set. Kapat and F
    // depend on the handler alone.
    bool visible = bool(handlers_[int(a)]);
    const ScreenSettings &s = logic_.settings();
    if (a == Action::Siparis)
        visible = visible && logic_.siparisVisible();
    if (a == Action::Adisyon)
        visible = visible && logic_.adisyonVisible();
    if (a == Action::Paket)
        visible = visible && !s.hidePackageAndReturn;
    b->setVisible(visible);
}

void ActionPane::applySettings(const ScreenSettings &s)
{
    // printAndLeave takes precedence over the configured caption.
    actions_[int(Action::Siparis)]->setText(s.printAndLeave ? QStringLiteral("Ara &Hesap")
                                                            : s.araHesapCaption);
    actions_[int(Action::Kapat)]->setText(s.odemeAlCaption);
    actions_[int(Action::Adisyon)]->setText(s.adisyonCaption);
    // With this setting refresh() hides the separate "İade" button, so the delete button carries
    // both names.
    if (s.hidePackageAndReturn)
        sil_->setText(QStringLiteral("İade / Sil"));
    else
        sil_->setText(QStringLiteral("Sil"));
    if (s.mars)
        actions_[int(Action::Paket)]->setText(QStringLiteral("Mars"));
}

// Covers only the buttons that share one condition. "Vazgeç", "Ek İstek", "İade" and the note get
// their own in refresh(), so a call to this method alone leaves them as they are.
void ActionPane::NesneKontrol(bool enabled)
{
    for (QPushButton *b : {artir_, azalt_, sil_, actions_[int(Action::Siparis)],
                           actions_[int(Action::Adisyon)], actions_[int(Action::Kapat)]})
        b->setEnabled(enabled);
}

void ActionPane::refresh()
{
    const bool has = dm_.hasCheck();
    // Needs a check that is loaded and not closed; for a closed check these six buttons go grey.
    NesneKontrol(has && !dm_.isClosed());
    vazgec_->setEnabled(dm_.checkButtonsEnabled());
    const ScreenSettings &s = logic_.settings();
    ekIstek_->setVisible(dm_.dialogs != nullptr);
    // Shown only when dialogs are connected and none of the three settings is on; one of them is
    // enough to hide it.
    iade_->setVisible(dm_.dialogs != nullptr && !s.hidePackageAndReturn && !s.mars
                      && !s.printAndLeave);
    ekIstek_->setEnabled(has);
    iade_->setEnabled(has);
    lineText_->setEnabled(has);
    // A redraw while the user is typing must not overwrite the unfinished note. Without a check or
    // a current line the field is emptied.
    if (!lineText_->hasFocus())
        lineText_->setText(has && dm_.currentLine() >= 0
                               ? dm_.line(dm_.currentLine()).str(QStringLiteral("ACIKLAMA"))
                               : QString());
}

void ActionPane::showLineText(const QString &text)
{
    // Unlike refresh(), this replaces the text even while the field has focus. setText() does not
    // emit editingFinished, so showing a note does not write it back.
    lineText_->setText(text);
}

void ActionPane::showMars()
{
    QPushButton *p = actions_[int(Action::Paket)];
    const int mars = int(dm_.header().integer(QStringLiteral("MARS")));
    // A positive MARS adds the time on a second line: MARS 1 with MARSSAATI 19:05 gives "Mars"
    // above "19:05". The font drops from 14 to 12 to make room for it.
    p->setText(mars > 0 ? QStringLiteral("Mars\n")
                       + dm_.header()
                             .dateTime(QStringLiteral("MARSSAATI"))
                             .toString(QStringLiteral("HH:mm"))
                        : QStringLiteral("Mars"));
    setTouchFont(p, mars > 0 ? 12 : 14, true);
}

} // namespace zadu
