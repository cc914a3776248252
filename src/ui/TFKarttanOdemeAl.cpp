/*
 * Takes the payment of a check: amounts per payment kind, the customer's account, foreign currency
 * and change. The amounts live in the check header of the PaymentSession, and the fields here are
 * a view of it. Buttons made by addButton run through act(), which first reads a field still
 * holding unread input, then calls the session, shows errors and refills the fields through
 * refresh(). busy_ marks a running action, so that focus changes and card readings do not start
 * another. done_ marks a finished session, after which neither refresh() nor a second cancel may
 * follow.
 */
#include "TFKarttanOdemeAl.h"

#include "TFIndirimMenusu.h"
#include "TFIndirimTanimlari.h"
#include "check/checkdiscounts.h"

#include "TFCariKartlar.h"
#include "TFPuanEkstre.h"
#include "TFodaSor2.h"
#include "touchstyle.h"

#include "TFDovizOdeme.h"
#include "keypadentry.h"
#include "screenhelpers.h"

#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "devices/hotellockreader.h"
#include "devices/serialcardreader.h"
#include "payment/amounttext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

QString money(double v)
{
    return formatAmount(v);
}

// Bold is set on each call, so a call without it also clears an earlier bold.
void touchFont(QWidget *w, int pt, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(pt);
    f.setBold(bold);
    w->setFont(f);
}
} // namespace

// Both texts are UTF-8 literals. english_ must be set before the first caption is built, since
// captions are not rebuilt later.
QString TFKarttanOdemeAl::tr2(const char *turkish, const char *english) const
{
    return english_ ? QString::fromUtf8(english) : QString::fromUtf8(turkish);
}

// Creates a button whose click runs fn through act(), so fn need neither catch errors nor refresh
// the fields. The name serves both as object name and as the key for button(), and should be
// unique in the dialog.
QPushButton *TFKarttanOdemeAl::addButton(const QString &name, const QString &text,
                                         const std::function<void()> &fn)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setMinimumHeight(kTouchDialog);
    b->setFocusPolicy(Qt::NoFocus); // the keypad writes into the field that had the focus
    touchFont(b, 12, true);
    connect(b, &QPushButton::clicked, this, [this, fn] { act(fn); });
    buttons_.insert(name, b);
    return b;
}

// Finds action buttons and keypad keys (key_ and the key's text) by object name; an unknown name
// gives null.
QPushButton *TFKarttanOdemeAl::button(const QString &objectName) const
{
    return buttons_.value(objectName);
}

// Builds the widgets first, then starts the card reader and opens the session. The order counts:
// entry_ must exist before a field is watched, english_ before a caption is made, and the fields
// before act() runs, because act() ends in refresh(), which writes to them.
TFKarttanOdemeAl::TFKarttanOdemeAl(PaymentSession &session, const QString &preloadCardNo,
                                   QWidget *parent)
    : QDialog(parent)
    , s_(session)
{
    setObjectName(QStringLiteral("TFKarttanOdemeAl"));
    entry_ = new KeypadEntry(this);
    // A field left with unread input is read as a confirmation would read it.
    connect(entry_, &KeypadEntry::left, this, [this](QLineEdit *) {
        // The empty action is enough, since act() itself reads the pending field. While an action
        // runs nothing is started, as it has read the input already.
        if (!busy_)
            act([] {});
    });
    english_ = s_.englishCaptions();
    setWindowTitle(tr2("Ödeme Al", "Payment"));
    touchFont(this, 12);
    Gateway &db = s_.dm().db();

    auto *root = new QVBoxLayout(this);
    // The totals.
    auto *top = new QHBoxLayout;
    gross_ = new QLabel(this);
    discount_ = new QLabel(this);
    net_ = new QLabel(this);
    net_->setObjectName(QStringLiteral("net"));
    for (QLabel *l : {gross_, discount_, net_})
        touchFont(l, 16, true);
    net_->setStyleSheet(QStringLiteral("color: #b00000"));
    top->addWidget(gross_);
    top->addWidget(discount_);
    top->addWidget(net_);
    top->addStretch();
    auto *docLabel = new QLabel(QStringLiteral("A. No"), this);
    docNo_ = new QLineEdit(this);
    docNo_->setObjectName(QStringLiteral("ADISYONNO"));
    watchField(docNo_);
    // The field is only hidden when the setting is off; it still exists, so readField and refresh
    // can use it without asking.
    const bool docShown = db.ReadSetting(QStringLiteral("Adisyon"),
                                         QStringLiteral("Evrak No Zorunlu"), QStringLiteral("0"))
        == QLatin1String("1");
    docLabel->setVisible(docShown);
    docNo_->setVisible(docShown);
    top->addWidget(docLabel);
    top->addWidget(docNo_);
    root->addLayout(top);

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildColumns(), 3);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildAccountPage(), tr2("Açık Hesap", "Account"));
    tabs_->addTab(buildCurrencyPage(), tr2("Döviz", "Currency"));
    tabs_->addTab(buildChangePage(), tr2("Para Üstü", "Money"));
    // Connected after the tabs are added: the first addTab already makes a tab current, and
    // recomputeCurrency would then run before the currency page is built.
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int) { act([this] { recomputeCurrency(); }); });
    middle->addWidget(tabs_, 4);
    root->addLayout(middle, 1);
    root->addWidget(buildKeypad());

    // The close buttons.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(addButton(QStringLiteral("Vazgec"), tr2("&Vazgeç", "Cancel"), [this] {
        s_.cancel();
        // Set before reject(), so that act() skips the refresh and closeEvent does not cancel a
        // second time. If cancel() throws, the flag stays unset and the dialog stays open.
        done_ = true;
        reject();
    }));
    bottom->addStretch();
    QPushButton *interim
        = addButton(QStringLiteral("AraCikti"), tr2("&Ara Çıktı", "Print"), [this] {
              // No result is asked for here: unless interimPrint throws, the dialog closes.
              s_.interimPrint();
              done_ = true;
              accept();
          });
    interim->setVisible(db.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Ara Cıktı Aktif"),
                                       QStringLiteral("0"))
                        == QLatin1String("1"));
    bottom->addWidget(interim);
    QPushButton *printExit
        = addButton(QStringLiteral("YazdirCik"), tr2("&Yazdır && Çık", "Print2"), [this] {
              // Does the same as YazdirKapat below and also sets logoff_. When printAndClose
              // returns false the dialog stays open and act() shows the current state of the
              // check.
              if (s_.printAndClose()) {
                  logoff_ = true;
                  done_ = true;
                  accept();
              }
          });
    printExit->setVisible(db.ReadSetting(QStringLiteral("Gorunum"),
                                         QStringLiteral("Odeme Alda Yazdir Cik Aktif"),
                                         QStringLiteral("0"))
                          == QLatin1String("1"));
    bottom->addWidget(printExit);
    QPushButton *printClose
        = addButton(QStringLiteral("YazdirKapat"), tr2("&Yazdır+Kapat", "Print"), [this] {
              if (s_.printAndClose()) {
                  done_ = true;
                  accept();
              }
          });
    printClose->setMinimumWidth(200);
    printClose->setStyleSheet(QStringLiteral("background: #2e7d32; color: white"));
    // The department code is part of the setting's name, so each department has its own switch.
    // For code 01 it reads "01 Kodlu Departmanda Odeme Alda Yazdir Aktif"; without an entry the
    // button is shown.
    printClose->setVisible(
        db.ReadSetting(QStringLiteral("Gorunum"),
                       s_.dm().login().department
                           + QStringLiteral(" Kodlu Departmanda Odeme Alda Yazdir Aktif"),
                       QStringLiteral("1"))
        == QLatin1String("1"));
    bottom->addWidget(printClose);
    root->addLayout(bottom);

    resize(1024, 700);
    startReaders();
    tabs_->setCurrentIndex(s_.defaultTab());
    // Opened through act(), so an error is shown as for a button. The card number is filled in
    // after open(), so a failing open leaves the field empty.
    act([this, preloadCardNo] {
        s_.open(preloadCardNo);
        cardNo_->setText(preloadCardNo);
    });
    if (tabs_->currentIndex() == 0)
        cardNo_->setFocus();
    refresh();
}

// Builds one grid row per payment column: a button for the full amount, the field, and one for the
// rest. Columns switched off by a setting are hidden, not left out, so amounts_ holds a field for
// each column and refresh() can fill them all.
QWidget *TFKarttanOdemeAl::buildColumns()
{
    auto *box = new QGroupBox(tr2("Ödeme", "Payment"), this);
    auto *g = new QGridLayout(box);
    Gateway &db = s_.dm().db();
    const bool cardShown
        = db.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Kredi Karti Kısmı Aktif"),
                         QStringLiteral("1"))
        == QLatin1String("1");
    const bool ticketShown
        = db.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Ticket Kısmı Aktif"),
                         QStringLiteral("1"))
        == QLatin1String("1");
    const bool points = s_.pointsActive();
    struct Row
    {
        PayColumn c;
        QString caption;
        bool shown;
    };
    const QList<Row> rows = {
        {PayColumn::Nakit, tr2("&Nakit", "Cash"), true},
        {PayColumn::KrediKarti, QStringLiteral("&K.Kartı"), cardShown},
        {PayColumn::Ticket1, QStringLiteral("&") + s_.ticketCaption(1), ticketShown},
        {PayColumn::Ticket2, s_.ticketCaption(2), ticketShown},
        {PayColumn::Ticket3, s_.ticketCaption(3), ticketShown},
        {PayColumn::Puan, points ? QStringLiteral("Bonus Kullan") : QStringLiteral("Puan Kullan"),
         points},
        {PayColumn::Acik, tr2("A&çık", "Account"), true},
    };
    int r = 0;
    for (const Row &row : rows) {
        // Copied for the lambdas below, because rows no longer exists when a button is clicked.
        const PayColumn c = row.c;
        const QString col = payColumnName(c);
        QPushButton *full = addButton(QStringLiteral("full_") + col, row.caption, [this, c] {
            // Ticket1 and Puan have session calls of their own; the other columns share
            // fullAmount.
            if (c == PayColumn::Ticket1)
                s_.ticketOne();
            else if (c == PayColumn::Puan)
                s_.usePoints();
            else
                s_.fullAmount(c);
        });
        full->setMinimumWidth(150);
        auto *edit = new QLineEdit(box);
        edit->setObjectName(col);
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumHeight(kTouchDialog - 8);
        touchFont(edit, 16);
        watchField(edit);
        g->addWidget(full, r, 0);
        g->addWidget(edit, r, 1);
        fulls_.insert(int(c), full);
        amounts_.insert(int(c), edit);
        // Points have no button for the rest, so rests_ has no entry for Puan.
        if (c != PayColumn::Puan) {
            QPushButton *rest = addButton(QStringLiteral("rest_") + col, tr2("Kalan", "Left"),
                                          [this, c] { s_.rest(c); });
            g->addWidget(rest, r, 2);
            rests_.insert(int(c), rest);
            rest->setVisible(row.shown);
        }
        full->setVisible(row.shown);
        edit->setVisible(row.shown);
        ++r;
    }
    if (points) {
        QPushButton *statement
            = addButton(QStringLiteral("PuanEkstre"), QStringLiteral("Puan Ekstre"), [this] {
                  // An empty result means that there is nothing to show, and no window opens.
                  if (const std::optional<Rows> rows = s_.pointsStatement()) {
                      TFPuanEkstre w(*rows, this);
                      w.exec();
                  }
              });
        // r is 7 after the seven columns, hidden ones included, so the button gets a row of its
        // own across the grid.
        g->addWidget(statement, r, 0, 1, 3);
    }
    return box;
}

// Builds the page for the card and its account: the card field, the search, cash and discount
// buttons and the account's data. The labels stay empty until refresh() finds an account in the
// session.
QWidget *TFKarttanOdemeAl::buildAccountPage()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    cardNo_ = new QLineEdit(w);
    cardNo_->setObjectName(QStringLiteral("KartNo"));
    cardNo_->setEchoMode(QLineEdit::Password); // a card number read or typed is not shown
    cardNo_->setMinimumHeight(kTouchDialog - 8);
    // Watched by entry_ directly and not by watchField, so that leaving the field does not read
    // the card; that takes Enter or the button.
    entry_->watch(cardNo_);
    touchFont(cardNo_, 16);
    // The text is taken inside the action and not at connect time, so it is what the field holds
    // at that moment. Enter passes true as second argument, the button leaves it at its default.
    connect(cardNo_, &QLineEdit::returnPressed, this,
            [this] { act([this] { s_.readCard(cardNo_->text(), true); }); });
    g->addWidget(new QLabel(tr2("Kart No", "Card No"), w), 0, 0);
    g->addWidget(cardNo_, 0, 1, 1, 2);
    g->addWidget(addButton(QStringLiteral("KartOku"), tr2("Kart Ok&u", "Read CardNo"),
                           [this] { s_.readCard(cardNo_->text()); }),
                 1, 1);
    // The account search: the chosen account's card is read as if typed.
    g->addWidget(
        addButton(QStringLiteral("OdaAra"), QStringLiteral("İsim/&Oda/Personel Ara"),
                  [this] {
                      if (!s_.rights().hasOperationRight(QStringLiteral("HESAP ALIRKEN ODA SOR")))
                          return;
                      RoomSearch search(s_.dm().db());
                      TFodaSor2 d(search, s_.rights(), false, true, this);
                      d.chosen = [this](const SearchHit &hit, RoomSearch::Tab) {
                          cardNo_->setText(hit.cardNo);
                          s_.readCard(hit.cardNo);
                          return true;
                      };
                      d.exec();
                  }),
        2, 0);
    QPushButton *cash = addButton(QStringLiteral("Pesin"), tr2("Pe&şin", "Cash"), [this] {
        cardNo_->clear();
        s_.pesin();
        // Cash may be taken in a foreign currency.
        if (s_.foreignCashOffered()) {
            // act() refreshes only after this function returns, so without this call the old
            // amounts would stand behind the currency dialog while it is open.
            refresh();
            TFDovizOdeme d(s_, this);
            d.exec();
        }
    });
    cash->setVisible(s_.dm().db().ReadSetting(QStringLiteral("Gorunum"),
                                              QStringLiteral("Peşin Al Tusu Aktif"),
                                              QStringLiteral("1"))
                     == QLatin1String("1"));
    g->addWidget(cash, 1, 2);
    // The check's discount from the payment: "İndirim" behind its right (the definitions
    // or the discount menu, as on the main screen), "İndirim Seç" behind "INDIRIM SEC".
    // A definition chosen goes onto the lines at once.
    g->addWidget(
        addButton(QStringLiteral("Indirim"), QStringLiteral("İndirim"),
                  [this] {
                      if (!s_.rights().hasOperationRight(
                              QStringLiteral("Adisyonda Indirim Oranı Secme")))
                          return;
                      // Lives on the stack next to the dialog, which keeps a reference to it, and
                      // so must be declared before it.
                      CheckDiscounts discounts(s_.dm(), s_.rights());
                      if (s_.dm().db().ReadSetting(QStringLiteral("Adisyon"),
                                                   QStringLiteral("Tanimli Indirimleri Kullan"),
                                                   QStringLiteral("0"))
                          == QLatin1String("1")) {
                          TFIndirimTanimlari d(discounts, this);
                          d.exec();
                          // Run whatever way the dialog was closed: "İndirimi Sil" removes a
                          // definition without closing it, so even a dialog left by "Vazgeç" may
                          // have changed the check.
                          s_.IndirimleriBulveUygula();
                      } else {
                          TFIndirimMenusu d(s_.dm(), discounts, this);
                          d.exec();
                      }
                  }),
        2, 1);
    // Opens the definitions directly, without asking "Tanimli Indirimleri Kullan" as the button
    // above does. Hidden unless its setting is 1.
    QPushButton *choose
        = addButton(QStringLiteral("IndirimSec"), QStringLiteral("İndirim Seç"), [this] {
              if (!s_.rights().hasOperationRight(QStringLiteral("INDIRIM SEC")))
                  return;
              CheckDiscounts discounts(s_.dm(), s_.rights());
              TFIndirimTanimlari d(discounts, this);
              d.exec();
              s_.IndirimleriBulveUygula();
          });
    choose->setVisible(s_.dm().db().ReadSetting(QStringLiteral("Gorunum"),
                                                QStringLiteral("Manual Indirim Aktif"),
                                                QStringLiteral("0"))
                       == QLatin1String("1"));
    g->addWidget(choose, 2, 2);
    // The account list; its named password is asked each time.
    g->addWidget(
        addButton(QStringLiteral("Kartlar"), QStringLiteral("Ka&rtlar"),
                  [this] {
                      if (!s_.rights().askNamedPassword(QStringLiteral("Cari Kartlar Listesi")))
                          return;
                      OpenCariKartlar(s_.dm().db(), s_.dm().login(), this,
                                      QStringLiteral("TIP='CARI' "));
                  }),
        1, 0);
    accName_ = new QLabel(w);
    accName_->setObjectName(QStringLiteral("accountName"));
    accLimit_ = new QLabel(w);
    accKind_ = new QLabel(w);
    accKind_->setObjectName(QStringLiteral("accountKind"));
    accBalance_ = new QLabel(w);
    accRate_ = new QLabel(w);
    const QList<QPair<QString, QLabel *>> rows = {{tr2("Adı", "Name"), accName_},
                                                  {tr2("Kart Limiti", "Limit"), accLimit_},
                                                  {tr2("Kart Türü", "Card Kind"), accKind_},
                                                  {tr2("Kart Bakiyesi", "Balance"), accBalance_},
                                                  {tr2("İndirim %", "Disc%"), accRate_}};
    // Rows 0 to 2 hold the card field and the buttons. The five labels take rows 3 to 7, which
    // leaves r at 8 for the stretch.
    int r = 3;
    for (const auto &row : rows) {
        g->addWidget(new QLabel(row.first, w), r, 0);
        touchFont(row.second, 14, true);
        g->addWidget(row.second, r++, 1, 1, 2);
    }
    g->setRowStretch(r, 1);
    return w;
}

// Builds the page that shows the amounts in a foreign currency and takes the foreign money given.
// The tab texts are the codes passed to DovizHesapla, so they must not be translated.
QWidget *TFKarttanOdemeAl::buildCurrencyPage()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    currencies_ = new QTabBar(w);
    currencies_->setObjectName(QStringLiteral("currencies"));
    for (const char *c : {"TL", "EURO", "USD", "GBP", "SEK", "JPY", "CAD", "DKK"})
        currencies_->addTab(QString::fromLatin1(c));
    // Connected after the tabs are added, since the first one would otherwise call
    // recomputeCurrency before the value labels exist.
    connect(currencies_, &QTabBar::currentChanged, this,
            [this](int) { act([this] { recomputeCurrency(); }); });
    v->addWidget(currencies_);
    auto *g = new QGridLayout;
    // The order must match the list of values in recomputeCurrency, which fills the labels by
    // index. The four captions take rows 0 to 3; the given money and the change follow in rows 4
    // and 5.
    const QStringList captions = {tr2("Nakit", "Cash"), QStringLiteral("K.Kartı"),
                                  QStringLiteral("Ticket"), tr2("Açık", "Account")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *value = new QLabel(w);
        value->setAlignment(Qt::AlignRight);
        touchFont(value, 14, true);
        auto *unit = new QLabel(w);
        g->addWidget(new QLabel(captions[i], w), i, 0);
        g->addWidget(value, i, 1);
        g->addWidget(unit, i, 2);
        currencyValues_ << value;
        currencyUnits_ << unit;
    }
    foreign_ = new QLineEdit(w);
    foreign_->setObjectName(QStringLiteral("DOVIZTOPLAM"));
    watchField(foreign_);
    foreign_->setAlignment(Qt::AlignRight);
    foreign_->setMinimumHeight(kTouchDialog - 8);
    touchFont(foreign_, 16);
    foreignChange_ = new QLabel(w);
    foreignChange_->setObjectName(QStringLiteral("foreignChange"));
    touchFont(foreignChange_, 16, true);
    g->addWidget(new QLabel(tr2("Alınan Döviz", "Given"), w), 4, 0);
    g->addWidget(foreign_, 4, 1);
    g->addWidget(new QLabel(tr2("Para Üstü", "Change"), w), 5, 0);
    g->addWidget(foreignChange_, 5, 1);
    v->addLayout(g);
    v->addStretch();
    return w;
}

QWidget *TFKarttanOdemeAl::buildChangePage()
{
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    auto *notes = new QHBoxLayout;
    // The button "Sil" passes 0, the others their face value. A given amount typed before is read
    // into VPARA first, by act().
    for (int note : {0, 10, 20, 50, 100, 200}) {
        const QString caption = note == 0 ? QStringLiteral("Sil") : QString::number(note);
        notes->addWidget(addButton(QStringLiteral("note_") + caption, caption,
                                   [this, note] { s_.addGivenNote(note); }));
    }
    v->addLayout(notes);
    auto *g = new QGridLayout;
    given_ = new QLineEdit(w);
    given_->setObjectName(QStringLiteral("VPARA"));
    given_->setAlignment(Qt::AlignRight);
    watchField(given_);
    given_->setMinimumHeight(kTouchDialog - 8);
    touchFont(given_, 16);
    change_ = new QLabel(w);
    change_->setObjectName(QStringLiteral("PUSTU"));
    touchFont(change_, 20, true);
    g->addWidget(new QLabel(tr2("Verilen", "Given"), w), 0, 0);
    g->addWidget(given_, 0, 1);
    g->addWidget(addButton(QStringLiteral("Hesapla"), tr2("Hesap&la", "Calculate"),
                           [this] {
                               // The given money was read on the way in (act).
                               s_.computeChange();
                           }),
                 0, 2);
    g->addWidget(new QLabel(tr2("Para Üstü", "Change"), w), 1, 0);
    g->addWidget(change_, 1, 1);
    v->addLayout(g);
    v->addStretch();
    return w;
}

QWidget *TFKarttanOdemeAl::buildKeypad()
{
    // Digits with the decimal comma on the first row, the letters and "/" on two more:
    // card numbers and document numbers may hold letters.
    auto *w = new QWidget(this);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    QStringList rows[3];
    for (const char *k : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ",", "Sil"})
        rows[0] << QString::fromLatin1(k);
    // A to M go to the second row, N to Z and the slash to the third, which makes 13 and 14 keys.
    for (char c = 'A'; c <= 'Z'; ++c)
        rows[c <= 'M' ? 1 : 2] << QString(QLatin1Char(c));
    rows[2] << QStringLiteral("/");
    for (const QStringList &keys : rows) {
        auto *h = new QHBoxLayout;
        for (const QString &key : keys) {
            // A key only writes into the field; the field is read when it is left or an
            // action confirms it, so a key does not go through act().
            auto *b = new QPushButton(key, w);
            b->setObjectName(QStringLiteral("key_") + key);
            // The field being typed into must keep the focus, or pressing a key would end its
            // editing and read a half-typed amount.
            b->setFocusPolicy(Qt::NoFocus);
            touchFont(b, 12, true);
            connect(b, &QPushButton::clicked, this, [this, key] { entry_->press(key); });
            buttons_.insert(b->objectName(), b);
            b->setMinimumWidth(key.size() > 1 ? kTouchDialog : 40);
            b->setMinimumHeight(kTouchCompact);
            h->addWidget(b);
        }
        v->addLayout(h);
    }
    return w;
}

// Connects a field to the keypad and has it read when editing ends. act() may already have read
// the same field through readPending; for an amount the second reading then changes nothing,
// because columnEdited finds the value in the header.
void TFKarttanOdemeAl::watchField(QLineEdit *e)
{
    entry_->watch(e);
    // Enter, or leaving a field typed into, reads it.
    // A field losing the focus to a window opened by an action is not read again.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
        if (!busy_)
            act([this, e] { readField(e); });
    });
}

// Reads the field that still holds unread input, if there is one. It is called inside act(), so an
// error raised here also keeps the action itself from running.
void TFKarttanOdemeAl::readPending()
{
    if (QLineEdit *e = entry_->takePending())
        readField(e);
}

// Moves the text of one field into the check, choosing the target by comparing the pointer. The
// document and card numbers are dealt with before parseAmount because they may hold letters. A
// field that belongs to none of the cases is passed over.
void TFKarttanOdemeAl::readField(QLineEdit *e)
{
    if (e == docNo_) {
        // Stored without outer blanks and cut to 25 characters; refresh() then shows the text as
        // stored.
        s_.header().set(QStringLiteral("ADISYONNO"), docNo_->text().trimmed().left(25));
        return;
    }
    if (e == cardNo_)
        return; // read by "Kart Ok&u" or Enter
    const std::optional<double> v = parseAmount(e->text());
    // Nothing is written to the header here, and it is the refresh at the end of act() that
    // restores the old value.
    if (!v) {
        // Unreadable: the field shows the check's value again.
        s_.dm().db().ui().ShowPosMessage(amountUnreadableText(e->text()), false, 20,
                                         QStringLiteral("red"));
        return;
    }
    if (e == given_) {
        s_.header().set(QStringLiteral("VPARA"), *v);
        s_.computeChange();
        return;
    }
    if (e == foreign_) {
        // With DTURU still empty, DovizHesapla is first run for the selected tab. It has to come
        // before the next line, because recomputeCurrency clears the change label that the line
        // fills.
        if (s_.header().str(QStringLiteral("DTURU")).isEmpty())
            recomputeCurrency();
        foreignChange_->setText(s_.setForeignAmount(*v));
        return;
    }
    for (auto it = amounts_.constBegin(); it != amounts_.constEnd(); ++it)
        if (it.value() == e)
            columnEdited(PayColumn(it.key()), *v);
}

// Compares the formatted texts and not the numbers, because the field shows the amount as
// formatAmount writes it. A stored amount with more decimals than that is therefore not replaced
// by its own rounded display.
void TFKarttanOdemeAl::columnEdited(PayColumn c, double v)
{
    // A field read again without a change leaves the column alone (its limit checks
    // and the points refusal run only for a new value).
    if (formatAmount(v) == formatAmount(s_.header().num(payColumnName(c))))
        return;
    s_.setColumn(c, v);
}

// Has the session convert the amounts to the currency of the selected tab and shows them with its
// code. The change label is emptied, as its text belonged to the currency and amount before.
void TFKarttanOdemeAl::recomputeCurrency()
{
    const QString code = currencies_->tabText(currencies_->currentIndex());
    const CurrencyView v = s_.DovizHesapla(code);
    const QList<double> values = {v.cash, v.card, v.ticket, v.account};
    for (int i = 0; i < currencyValues_.size(); ++i) {
        currencyValues_[i]->setText(money(values[i]));
        currencyUnits_[i]->setText(code);
    }
    foreignChange_->clear();
}

// Runs an action of the dialog: pending input first, then fn, then a refresh, which also follows
// an error so that the fields show what the check really holds. After an action that closed the
// dialog the refresh is left out, since the session is finished.
void TFKarttanOdemeAl::act(const std::function<void()> &fn)
{
    // Restores the former value rather than false, so an action started inside another leaves
    // busy_ set for the outer one. It stays set during the refresh as well.
    QScopedValueRollback<bool> busy(busy_, true);
    runShowingErrors(
        s_.dm().db(),
        [&] {
            // What was typed is confirmed by any action before the action runs.
            readPending();
            fn();
        },
        StopShown::ErrorBox, SqlShown::Reported);
    if (!done_)
        refresh();
}

// Copies the header, the account and the change into the widgets. It overwrites whatever the
// fields contain, so typed input must have been read before. The card number is not touched.
void TFKarttanOdemeAl::refresh()
{
    // There may be no check, for instance when opening it failed, and then there is no header to
    // read.
    if (!s_.dm().hasCheck())
        return;
    const Record &h = s_.header();
    gross_->setText(tr2("Toplam", "Total") + QStringLiteral(": ")
                    + money(h.num(QStringLiteral("STOPLAM"))));
    // The discount shown is the sum of two header fields: with INDTOPLAM 10 and INDTUTAR 5 it is
    // 15.
    discount_->setText(
        tr2("İndirim", "Disc") + QStringLiteral(": ")
        + money(h.num(QStringLiteral("INDTOPLAM")) + h.num(QStringLiteral("INDTUTAR"))));
    net_->setText(tr2("Net", "Net") + QStringLiteral(": ")
                  + money(h.num(QStringLiteral("TOPLAM"))));
    // The keys are payment columns stored as int; hidden fields are filled too.
    for (auto it = amounts_.constBegin(); it != amounts_.constEnd(); ++it)
        it.value()->setText(money(h.num(payColumnName(PayColumn(it.key())))));
    if (const auto &a = s_.account()) {
        accName_->setText(a->name);
        accLimit_->setText(money(a->limit));
        accKind_->setText(a->cardKind);
        accBalance_->setText(money(a->balance));
        accRate_->setText(QString::number(a->discountRate));
    } else {
        accName_->clear();
        accLimit_->clear();
        accKind_->clear();
        accBalance_->clear();
        accRate_->clear();
    }
    given_->setText(money(h.num(QStringLiteral("VPARA"))));
    change_->setText(money(s_.change()));
    // NULL leaves the field blank, so that no foreign money entered can be told from an entered 0.
    foreign_->setText(h.isNull(QStringLiteral("DOVIZTOPLAM"))
                          ? QString()
                          : money(h.num(QStringLiteral("DOVIZTOPLAM"))));
    docNo_->setText(h.str(QStringLiteral("ADISYONNO")));
    entry_->filled();
}

// Starts at most one card reader: the serial one if the terminal's setting is 1, otherwise the
// hotel lock reader if its settings ask for it. A reader that cannot be opened only gives a status
// line, and the dialog goes on with typed card numbers.
void TFKarttanOdemeAl::startReaders()
{
    Gateway &db = s_.dm().db();
    // The blank at the start of the setting's name belongs to the key and must be kept.
    if (db.ReadTerminalSetting(QStringLiteral("Manyetik"),
                               QStringLiteral(" Manyetik Okuyucu Aktif"), QStringLiteral("0"))
        == QLatin1String("1")) {
        SerialCardReader *r = SerialCardReader::fromSettings(db, this);
        if (!r->open())
            db.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + r->errorString(), 0);
        attachReader(r);
        return;
    }
    // The lock reader needs both settings: the reader kind must be 1, and the second must be
    // something other than 0. Both default to 0, so it is off without an entry.
    if (db.ReadSetting(QStringLiteral("Okuyucu"), QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                       QStringLiteral("0"))
                .trimmed()
            != QLatin1String("1")
        || db.ReadSetting(QStringLiteral("Hafele"), QStringLiteral(" Okuyucu Aktif"),
                          QStringLiteral("0"))
                .trimmed()
            == QLatin1String("0"))
        return;
    HotelLockReader *r = HotelLockReader::fromSettings(db, this);
    // db refers to the session's gateway and not to a local object, so the lambda may use it after
    // this method has returned.
    connect(r, &HotelLockReader::rejected, this,
            [&db](const QString &message) { db.ui().ShowError(message); });
    if (!r->open())
        db.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + r->errorString(), 0);
    attachReader(r);
}

// Makes the dialog the owner, so the reader is destroyed with it, and routes its readings to
// deliverCard.
void TFKarttanOdemeAl::attachReader(CardReader *reader)
{
    reader->setParent(this);
    connect(reader, &CardReader::cardRead, this, &TFKarttanOdemeAl::deliverCard);
}

// Puts a number read by the device into the card field without calling readCard; Enter or the
// button does that. A reading is dropped when it is blank, when the session is finished, or while
// an action runs, which includes the time a window opened by one is on screen.
void TFKarttanOdemeAl::deliverCard(const QString &number)
{
    if (done_ || busy_ || number.trimmed().isEmpty())
        return;
    if (cardNo_->text() != number)
        cardNo_->setText(number);
}

// Closing the window by its frame counts as "Vazgeç": the session is cancelled unless a button has
// already finished it.
void TFKarttanOdemeAl::closeEvent(QCloseEvent *e)
{
    if (!done_) {
        s_.cancel();
        done_ = true;
    }
    QDialog::closeEvent(e);
}

} // namespace zadu
