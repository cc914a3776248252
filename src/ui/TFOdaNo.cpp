#include "TFOdaNo.h"

#include "TFMifareOku.h"
#include "TFPICCKartOku.h"
#include "cardreaderhookup.h"

#include "TFDovizOdeme.h"
#include "TFIndirimTanimlari.h"
#include "TFPuanInd.h"
#include "TFodaSor2.h"
#include "keypadentry.h"
#include "touchstyle.h"

#include "check/checkdiscounts.h"
#include "check/session.h"
#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "devices/hotellockreader.h"
#include "devices/mifarecard.h"
#include "devices/serialcardreader.h"
#include "loyalty/memberpoints.h"
#include "payment/amounttext.h"
#include "payment/paymentsession.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace zadu {

namespace {

void touchFont(QWidget *w, int pt, bool bold = false)
{
    QFont f = w->font();
    f.setPointSize(pt);
    f.setBold(bold);
    w->setFont(f);
}

// The information fields in the order the dialog shows them.
const QStringList &infoCaptions()
{
    static const QStringList c = {QStringLiteral("OdaNo"),          QStringLiteral("KişiNo"),
                                  QStringLiteral("Rez.Sahibi"),     QStringLiteral("Kart Sahibi"),
                                  QStringLiteral("VIP Durumu"),     QStringLiteral("Repeat"),
                                  QStringLiteral("Statu"),          QStringLiteral("Acenta"),
                                  QStringLiteral("Uyruğu"),         QStringLiteral("CIn / Cout "),
                                  QStringLiteral("Cout Saati"),     QStringLiteral("Kalan Kredi"),
                                  QStringLiteral("Adisyon Türü"),   QStringLiteral("Pansiyon"),
                                  QStringLiteral("Cari Hesap Adı"), QStringLiteral("KNo")};
    return c;
}

} // namespace

QPushButton *TFOdaNo::addButton(const QString &name, const QString &text,
                                const std::function<void()> &fn)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setMinimumHeight(kTouchCompact);
    b->setFocusPolicy(Qt::NoFocus); // the keypad writes into the field that had the focus
    touchFont(b, 11, true);
    connect(b, &QPushButton::clicked, this, [this, fn] { act(fn); });
    buttons_.insert(name, b);
    return b;
}

TFOdaNo::TFOdaNo(RoomCharge &charge, const QString &room, const QString &card, QWidget *parent)
    : QDialog(parent)
    , c_(charge)
{
    setObjectName(QStringLiteral("TFOdaNo"));
    setWindowTitle(QStringLiteral("Oda No"));
    touchFont(this, 11);
    entry_ = new KeypadEntry(this);
    connect(entry_, &KeypadEntry::left, this, [this](QLineEdit *) {
        if (!busy_)
            act([] {});
    });
    Gateway &db = c_.dm().db();
    const auto shown = [&db](const QString &section, const QString &key, const QString &def) {
        return db.ReadSetting(section, key, def) == QLatin1String("1");
    };

    auto *root = new QVBoxLayout(this);

    // Who pays: room, person, card.
    auto *who = new QGridLayout;
    auto *roomLabel = new QLabel(QStringLiteral("Oda No"), this);
    room_ = new QLineEdit(room, this);
    room_->setObjectName(QStringLiteral("OdaNo"));
    auto *cardLabel = new QLabel(QStringLiteral("Kart No"), this);
    card_ = new QLineEdit(card, this);
    card_->setObjectName(QStringLiteral("KartNo"));
    card_->setEchoMode(QLineEdit::Password); // a card number read or typed is not shown
    person_ = new QLineEdit(this);
    person_->setObjectName(QStringLiteral("FKISINO"));
    person_->setReadOnly(true);
    person_->setMaximumWidth(50);
    for (QLineEdit *e : {room_, card_, person_}) {
        e->setMinimumHeight(kTouchCompact);
        touchFont(e, 14, true);
    }
    entry_->watch(room_);
    entry_->watch(card_);
    // Typing only changes the close buttons: the fields keep what is being typed.
    connect(room_, &QLineEdit::textEdited, this, [this] {
        c_.roomEdited();
        updateButtons();
    });
    connect(card_, &QLineEdit::textEdited, this, [this] {
        c_.cardEdited();
        updateButtons();
    });
    connect(room_, &QLineEdit::returnPressed, this, [this] { act([this] { runFind(); }); });
    connect(card_, &QLineEdit::returnPressed, this, [this] {
        act([this] {
            room_->clear();
            card_->setText(c_.cleanCardNumber(card_->text()));
            runFind();
        });
    });
    QPushButton *prev = addButton(QStringLiteral("KisiOnceki"), QStringLiteral("<"), [this] {
        QString r = room_->text();
        c_.stepPerson(-1, &r, card_->text());
        room_->setText(r);
    });
    QPushButton *next = addButton(QStringLiteral("KisiSonraki"), QStringLiteral(">"), [this] {
        QString r = room_->text();
        c_.stepPerson(+1, &r, card_->text());
        room_->setText(r);
    });
    who->addWidget(roomLabel, 0, 0);
    who->addWidget(room_, 0, 1);
    who->addWidget(prev, 0, 2);
    who->addWidget(person_, 0, 3);
    who->addWidget(next, 0, 4);
    who->addWidget(cardLabel, 1, 0);
    who->addWidget(card_, 1, 1, 1, 4);
    who->addWidget(
        addButton(QStringLiteral("OdaBul"), QStringLiteral("Oda &Bul"), [this] { runFind(); }), 0,
        5, 2, 1);
    QPushButton *cash
        = addButton(QStringLiteral("PesinAl"), QStringLiteral("Peşin Al"), [this] { pesinAl(); });
    cash->setVisible(shown(QStringLiteral("Gorunum"), QStringLiteral("Peşin Al Tusu Aktif"),
                           QStringLiteral("1")));
    who->addWidget(cash, 0, 6);
    auto *docLabel = new QLabel(QStringLiteral("Adisyon No"), this);
    docNo_ = new QLineEdit(this);
    docNo_->setObjectName(QStringLiteral("ADISYONNO"));
    entry_->watch(docNo_);
    const bool docShown
        = shown(QStringLiteral("Adisyon"), QStringLiteral("Evrak No Zorunlu"), QStringLiteral("0"));
    docLabel->setVisible(docShown);
    docNo_->setVisible(docShown);
    who->addWidget(docLabel, 2, 6);
    who->addWidget(docNo_, 2, 7);
    // "Kart Oku" is only a sign for the cashier: the number comes through the card field.
    QPushButton *read = addButton(QStringLiteral("KartOku"), QStringLiteral("Kart Oku"), [this] {
        card_->setFocus();
        card_->selectAll();
    });
    read->setVisible(db.ReadSetting(QStringLiteral("Okuyucu"),
                                    QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"),
                                    QStringLiteral("0"))
                         .trimmed()
                     == QLatin1String("3"));
    who->addWidget(read, 1, 6);
    readerStatus_ = new QLabel(this);
    readerStatus_->setObjectName(QStringLiteral("readerStatus"));
    readerStatus_->setStyleSheet(QStringLiteral("color: #0d47a1; font-weight: bold"));
    who->addWidget(readerStatus_, 2, 0, 1, 5);
    mark_ = new QLabel(QStringLiteral("★"), this);
    mark_->setObjectName(QStringLiteral("OzelIsaret"));
    mark_->setStyleSheet(QStringLiteral("color: #b00000; font-size: 24pt"));
    mark_->hide();
    who->addWidget(mark_, 0, 7);
    // The card field follows "Kart No Kullan" and then "Tanımlama Butonu Kullan": the
    // second decides.
    bool cardShown
        = shown(QStringLiteral("Odeme"), QStringLiteral("Kart No Kullan"), QStringLiteral("1"));
    cardShown = shown(QStringLiteral("Odeme"), QStringLiteral("Tanımlama Butonu Kullan"),
                      QStringLiteral("1"));
    cardLabel->setVisible(cardShown);
    card_->setVisible(cardShown);
    const bool roomShown
        = shown(QStringLiteral("Odeme"), QStringLiteral("Oda No Kullan"), QStringLiteral("1"));
    for (QWidget *w : std::initializer_list<QWidget *> {roomLabel, room_, person_, prev, next})
        w->setVisible(roomShown);
    root->addLayout(who);

    // Fields the settings add: the invoice title, the number of persons, and the payer's
    // name typed by hand (the account or the stay holder; both are MUSTERIADI).
    auto *extra = new QHBoxLayout;
    const auto addField
        = [&](QLineEdit *&field, const QString &name, const QString &caption, bool visible) {
              auto *label = new QLabel(caption, this);
              field = new QLineEdit(this);
              field->setObjectName(name);
              field->setMinimumHeight(kTouchCompact);
              entry_->watch(field);
              connect(field, &QLineEdit::editingFinished, this, [this, f = field] {
                  if (!busy_)
                      act([this, f] { readField(f); });
              });
              label->setVisible(visible);
              field->setVisible(visible);
              extra->addWidget(label);
              extra->addWidget(field, 1);
          };
    addField(invoiceTitle_, QStringLiteral("FUNVANI"), QStringLiteral("Fatura Ünvanı"),
             shown(QStringLiteral("Gorunum"), QStringLiteral("Odeme Al da Fatura Unvani Goster"),
                   QStringLiteral("0")));
    invoiceTitle_->setMaxLength(50);
    addField(persons_, QStringLiteral("KISI"), QStringLiteral("Kişi Sayısı"),
             shown(QStringLiteral("Gorunum"), QStringLiteral("Odeme Al da Kisi Sayisi Goster"),
                   QStringLiteral("0")));
    persons_->setMaximumWidth(80);
    addField(accountName_, QStringLiteral("MUSTERIADI_cari"), QStringLiteral("Cari Hesap Adı"),
             shown(QStringLiteral("Gorunum"),
                   QStringLiteral("Cari Hesap Adi Alanina Elle Giris Yapilabilsin"),
                   QStringLiteral("0")));
    accountName_->setMaxLength(50);
    addField(stayHolder_, QStringLiteral("MUSTERIADI_rez"), QStringLiteral("Rez.Sahibi"),
             shown(QStringLiteral("Gorunum"),
                   QStringLiteral("Rezervasyon Sahibi Alanina Elle Giris Yapilabilsin"),
                   QStringLiteral("0")));
    stayHolder_->setMaxLength(50);
    root->addLayout(extra);

    // The stay.
    auto *infoBox = new QGroupBox(QStringLiteral("Bilgi"), this);
    auto *ig = new QGridLayout(infoBox);
    int i = 0;
    for (const QString &caption : infoCaptions()) {
        auto *value = new QLabel(infoBox);
        value->setObjectName(QStringLiteral("info_") + caption);
        value->setMinimumWidth(160);
        value->setStyleSheet(QStringLiteral("color: #0d47a1; font-weight: bold"));
        info_.insert(caption, value);
        ig->addWidget(new QLabel(caption, infoBox), i / 2, (i % 2) * 2);
        ig->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    root->addWidget(infoBox);

    // The payment.
    auto *middle = new QHBoxLayout;
    auto *payBox = new QGroupBox(QStringLiteral("Ödeme Şekli"), this);
    auto *pg = new QGridLayout(payBox);
    struct Row
    {
        PayColumn c;
        QString name, caption;
    };
    const QList<Row> rows
        = {{PayColumn::Nakit, QStringLiteral("Nakit"), QStringLiteral("Nakit")},
           {PayColumn::KrediKarti, QStringLiteral("KKarti"), QStringLiteral("K.Kartı")},
           {PayColumn::Acik, QStringLiteral("Folyo"), QStringLiteral("Folyo")}};
    int r = 0;
    for (const Row &row : rows) {
        const PayColumn col = row.c;
        pg->addWidget(addButton(QStringLiteral("full_") + row.name, row.caption,
                                [this, col] { c_.fullAmount(col); }),
                      r, 0);
        auto *edit = new QLineEdit(payBox);
        edit->setObjectName(payColumnName(col));
        edit->setAlignment(Qt::AlignRight);
        edit->setMinimumHeight(kTouchCompact);
        touchFont(edit, 14);
        entry_->watch(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (!busy_)
                act([this, edit] { readField(edit); });
        });
        amounts_.insert(int(col), edit);
        pg->addWidget(edit, r, 1);
        pg->addWidget(addButton(QStringLiteral("rest_") + row.name, QStringLiteral("Kalan"),
                                [this, col] { c_.rest(col); }),
                      r, 2);
        ++r;
    }
    total_ = new QLabel(payBox);
    total_->setObjectName(QStringLiteral("net"));
    touchFont(total_, 16, true);
    total_->setStyleSheet(QStringLiteral("color: #b00000"));
    pg->addWidget(total_, r, 0, 1, 3);
    payBox->setVisible(shown(QStringLiteral("Gorunum"),
                             QStringLiteral("Hesap Al da Odeme Sekilleri Aktif"),
                             QStringLiteral("1")));
    middle->addWidget(payBox, 3);

    // Keypad: digits, the decimal mark, "Sil".
    auto *pad = new QWidget(this);
    auto *kg = new QGridLayout(pad);
    kg->setSpacing(2);
    const QString mark = db.ReadSetting(
        QStringLiteral("Klavye"), QStringLiteral("Rakamda Kusurat Isareti"), QStringLiteral(","));
    const QStringList keys
        = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"),
           QStringLiteral("3"), QStringLiteral("0"), QStringLiteral(","), QStringLiteral("Sil")};
    for (int k = 0; k < keys.size(); ++k) {
        const QString key = keys.at(k);
        auto *b = new QPushButton(key, pad);
        b->setObjectName(QStringLiteral("key_") + key);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(56, kTouchCompact);
        touchFont(b, 14, true);
        connect(b, &QPushButton::clicked, this, [this, key, mark] {
            entry_->press(key == QLatin1String(",") ? (mark.isEmpty() ? key : mark.left(1)) : key);
        });
        kg->addWidget(b, k / 3, k % 3);
    }
    middle->addWidget(pad, 2);
    root->addLayout(middle);

    auto *tools = new QHBoxLayout;
    tools->addWidget(
        addButton(QStringLiteral("Ara"), QStringLiteral("İsim/Oda/Personel Ara"), [this] {
            if (!c_.rights().hasOperationRight(QStringLiteral("HESAP ALIRKEN ODA SOR")))
                return;
            RoomSearch search(c_.dm().db());
            TFodaSor2 d(search, c_.rights(), true, true, this);
            d.chosen = [this](const SearchHit &hit, RoomSearch::Tab tab) {
                room_->clear();
                card_->clear();
                if (tab == RoomSearch::Tab::Account) {
                    card_->setText(hit.cardNo);
                } else {
                    room_->setText(hit.room);
                    c_.header().set(QStringLiteral("FKISINO"), hit.person.left(1));
                }
                runFind();
                return true;
            };
            d.exec();
        }));
    tools->addWidget(addButton(QStringLiteral("PuanIptal"), QStringLiteral("İptal"),
                               [this] { c_.cancelPoints(); }));
    // The member's discount or points; then the whole amount goes where the payer pays.
    tools->addWidget(addButton(QStringLiteral("UyeInd"), QStringLiteral("&UyeInd"), [this] {
        if (!c_.rights().hasOperationRight(QStringLiteral("PUAN KULLAN")))
            return;
        MemberPoints members(c_.dm().db());
        TFPuanInd d(members, c_.dm(), c_.rights(), this);
        if (prepareMemberDialog)
            prepareMemberDialog(d);
        d.exec();
        c_.afterMemberDialog();
    }));
    // A discount definition chosen (or removed) by hand, then the search again, which
    // puts it onto the lines.
    tools->addWidget(
        addButton(QStringLiteral("IndirimSec"), QStringLiteral("İndirim Seç/Sil"), [this] {
            if (!c_.rights().hasOperationRight(QStringLiteral("INDIRIM SEC")))
                return;
            CheckDiscounts discounts(c_.dm(), c_.rights());
            TFIndirimTanimlari d(discounts, this);
            d.exec();
            if (c_.dm().hasCheck())
                runFind();
        }));
    tools->addStretch();
    root->addLayout(tools);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(addButton(QStringLiteral("Vazgec"), QStringLiteral("&Vazgeç"), [this] {
        c_.cancel();
        done_ = true;
        reject();
    }));
    bottom->addStretch();
    // The interim copy, as the payment dialog prints it.
    QPushButton *interim = addButton(QStringLiteral("AraCikti"), QStringLiteral("&Ara Çıktı"), [this] {
        PaymentSession session(c_.dm(), c_.rights(), c_.services());
        if (session.interimPrint()) {
            done_ = true;
            accept();
        }
    });
    interim->setVisible(shown(QStringLiteral("Gorunum"), QStringLiteral("Ara Cıktı Aktif"), QStringLiteral("0")));
    bottom->addWidget(interim);
    QPushButton *printExit
        = addButton(QStringLiteral("YazdirCik"), QStringLiteral("&Yazdır && Çık"), [this] {
              if (c_.close(true)) {
                  logoff_ = true;
                  done_ = true;
                  accept();
              }
          });
    printExit->setVisible(shown(QStringLiteral("Gorunum"),
                                QStringLiteral("Odeme Alda Yazdir Cik Aktif"),
                                QStringLiteral("0")));
    bottom->addWidget(printExit);
    QPushButton *printClose
        = addButton(QStringLiteral("YazdirKapat"), QStringLiteral("&Yazdır+Kapat"), [this] {
              if (c_.close(false)) {
                  done_ = true;
                  accept();
              }
          });
    printClose->setMinimumWidth(200);
    printClose->setStyleSheet(
        QStringLiteral("QPushButton:enabled { background: #2e7d32; color: white }"));
    printClose->setVisible(shown(QStringLiteral("Gorunum"),
                                 c_.dm().login().department
                                     + QStringLiteral(" Kodlu Departmanda Odeme Alda Yazdir Aktif"),
                                 QStringLiteral("1")));
    bottom->addWidget(printClose);
    root->addLayout(bottom);
    resize(1000, 680);

    startReaders();
    act([this] {
        c_.open();
        // A preloaded room, or else card, looks the payer up at once.
        if (!room_->text().trimmed().isEmpty() || !card_->text().trimmed().isEmpty())
            runFind();
    });
    // The focus goes to the room field, then to the card field when that is shown.
    room_->setFocus();
    if (cardShown)
        card_->setFocus();
}

void TFOdaNo::startReaders()
{
    Gateway &db = c_.dm().db();
    const QString kind
        = db.ReadSetting(QStringLiteral("Okuyucu"),
                         QStringLiteral("Yok:0/Hafele:1/Mifare:2/RfID:3"), QStringLiteral("0"))
              .trimmed();
    const bool magnetic
        = db.ReadTerminalSetting(QStringLiteral("Manyetik"),
                                 QStringLiteral(" Manyetik Okuyucu Aktif"), QStringLiteral("0"))
        == QLatin1String("1");
    if (kind == QLatin1String("1") && !magnetic
        && db.ReadSetting(QStringLiteral("Hafele"), QStringLiteral(" Okuyucu Aktif"),
                          QStringLiteral("0"))
                .trimmed()
            != QLatin1String("0")) {
        HotelLockReader *r = HotelLockReader::fromSettings(db, this);
        connect(r, &HotelLockReader::rejected, this,
                [&db](const QString &message) { db.ui().ShowError(message); });
        readerStatus_->setText(r->open()
                                   ? QStringLiteral("Kart Okuyucu Aktif")
                                   : QStringLiteral("Kart okuyucu açılamadı: ") + r->errorString());
        attachReader(r, CardSource::HotelLock);
    } else if (kind == QLatin1String("2")) {
        MifareCardReader *r = MifareCardReader::fromSettings(db, this);
        // The cashier sees the port as the setting names it ("COM" + number), whatever
        // device it is on this machine.
        const QString number = db.ReadTerminalSetting(QStringLiteral("MFReader"),
                                                      QStringLiteral("Terminaldeki Seri Port Nosu"),
                                                      QStringLiteral("4"))
                                   .trimmed();
        bool numeric = false;
        number.toInt(&numeric);
        const QString port = numeric ? QStringLiteral("COM") + number : r->portName();
        // Its hidden window (Ctrl+Alt+M) connects it and has "Connect" and "Disconnect".
        auto *window = new TFMifareOku(r, this);
        readerStatus_->setText(window->connectReader()
                                   ? port + QStringLiteral(" Aktif")
                                   : port + QStringLiteral(" Çalıştırılamadı !"));
        attachReader(r, CardSource::Mifare);
    } else if (TFPICCKartOku *picc = openPiccFor(db, this)) {
        // The contactless reader lives in its window beside the dialog and closes with it.
        connect(picc->reader(), &CardReader::cardRead, this,
                [this](const QString &number) { deliverCard(number, CardSource::Contactless); });
    }
    if (magnetic) {
        SerialCardReader *r = SerialCardReader::fromSettings(db, this);
        if (!r->open())
            db.ui().ShowStatus(QStringLiteral("Kart okuyucu açılamadı: ") + r->errorString(), 0);
        attachReader(r, CardSource::Magnetic);
    }
}

void TFOdaNo::attachReader(CardReader *reader, CardSource source)
{
    if (!reader)
        return;
    reader->setParent(this);
    connect(reader, &CardReader::cardRead, this,
            [this, source](const QString &number) { deliverCard(number, source); });
}

void TFOdaNo::deliverCard(const QString &number, CardSource source)
{
    // A card shown while the dialog is busy (a question, a nested dialog) is not taken:
    // the cashier shows it again.
    if (done_ || busy_ || !c_.dm().hasCheck() || number.trimmed().isEmpty())
        return;
    act([this, number, source] {
        if (source == CardSource::HotelLock || source == CardSource::Magnetic) {
            if (card_->text() == number)
                return;
            card_->setText(number);
            QString r = room_->text();
            c_.find(&r, number, false);
            room_->setText(r);
            return;
        }
        card_->setText(number);
        runFind();
    });
}

void TFOdaNo::pesinAl()
{
    card_->clear();
    QString r;
    const bool found = c_.pesinAl(&r);
    room_->setText(r);
    if (!found)
        return;
    // Cash may be taken in a foreign currency. Its "&Vazgeç" drops only what that dialog
    // changed: the payer just found stays.
    PaymentSession session(c_.dm(), c_.rights(), c_.services());
    if (!session.foreignCashOffered())
        return;
    refresh();
    const TFDM::Snapshot before = c_.dm().snapshot();
    TFDovizOdeme d(session, this);
    if (d.exec() != QDialog::Accepted && c_.dm().hasCheck())
        c_.dm().restore(before);
}

void TFOdaNo::runFind()
{
    QString r = room_->text();
    c_.find(&r, card_->text());
    room_->setText(r);
}

void TFOdaNo::act(const std::function<void()> &fn)
{
    QScopedValueRollback<bool> busy(busy_, true);
    try {
        readPending();
        fn();
    } catch (const OperationStopped &e) {
        c_.dm().db().ui().ShowError(e.message());
    } catch (const SqlFailure &e) {
        c_.dm().db().ReportError(e.message());
    }
    if (!done_)
        refresh();
}

void TFOdaNo::readPending()
{
    if (QLineEdit *e = entry_->takePending())
        readField(e);
}

void TFOdaNo::readField(QLineEdit *e)
{
    if (!c_.dm().hasCheck())
        return;
    if (e == docNo_) {
        c_.header().set(QStringLiteral("ADISYONNO"), docNo_->text().trimmed().left(25));
        return;
    }
    if (e == invoiceTitle_) {
        c_.header().set(QStringLiteral("FUNVANI"), e->text().trimmed().left(50));
        return;
    }
    if (e == accountName_ || e == stayHolder_) {
        c_.header().set(QStringLiteral("MUSTERIADI"), e->text().trimmed().left(50));
        return;
    }
    if (e == persons_) {
        bool ok = false;
        const int n = e->text().trimmed().toInt(&ok);
        if (ok && n >= 0 && n <= 9999)
            c_.header().set(QStringLiteral("KISI"), n);
        return;
    }
    for (auto it = amounts_.constBegin(); it != amounts_.constEnd(); ++it) {
        if (it.value() != e)
            continue;
        const std::optional<double> v = parseAmount(e->text());
        if (!v) {
            c_.dm().db().ui().ShowPosMessage(amountUnreadableText(e->text()), false, 20,
                                             QStringLiteral("red"));
            return;
        }
        c_.setColumn(PayColumn(it.key()), *v);
    }
}

void TFOdaNo::refresh()
{
    if (!c_.dm().hasCheck())
        return;
    const Record &h = c_.header();
    const RoomPayerView &v = c_.view();
    // The payer's fields stay shown until the next search clears them.
    const bool payer = !v.cardHolder.isEmpty() || !v.stayKey.isEmpty();
    const QHash<QString, QString> values = {
        {QStringLiteral("OdaNo"), v.room},
        {QStringLiteral("KişiNo"), payer ? h.str(QStringLiteral("FKISINO")) : QString()},
        {QStringLiteral("Rez.Sahibi"), v.stayHolder},
        {QStringLiteral("Kart Sahibi"), v.cardHolder},
        {QStringLiteral("VIP Durumu"), v.vip},
        {QStringLiteral("Repeat"), v.repeat},
        {QStringLiteral("Statu"), v.status},
        {QStringLiteral("Acenta"), v.agency},
        {QStringLiteral("Uyruğu"), v.nationality},
        {QStringLiteral("CIn / Cout "), v.stayDates},
        {QStringLiteral("Cout Saati"), v.checkOutTime},
        {QStringLiteral("Kalan Kredi"),
         payer ? formatAmount(h.num(QStringLiteral("KALANKREDI"))) : QString()},
        {QStringLiteral("Adisyon Türü"), h.str(QStringLiteral("TUR"))},
        {QStringLiteral("Pansiyon"), v.board},
        {QStringLiteral("Cari Hesap Adı"), v.accountName},
        {QStringLiteral("KNo"), v.stayKey},
    };
    for (auto it = info_.constBegin(); it != info_.constEnd(); ++it)
        it.value()->setText(values.value(it.key()));
    person_->setText(h.str(QStringLiteral("FKISINO")));
    invoiceTitle_->setText(h.str(QStringLiteral("FUNVANI")));
    persons_->setText(QString::number(h.integer(QStringLiteral("KISI"))));
    accountName_->setText(h.str(QStringLiteral("MUSTERIADI")));
    stayHolder_->setText(h.str(QStringLiteral("MUSTERIADI")));
    buttons_.value(QStringLiteral("IndirimSec"))->setVisible(c_.manualDiscountOffered());
    mark_->setVisible(v.specialMark);
    for (auto it = amounts_.constBegin(); it != amounts_.constEnd(); ++it)
        it.value()->setText(formatAmount(h.num(payColumnName(PayColumn(it.key())))));
    entry_->filled();
    total_->setText(QStringLiteral("Net: ") + formatAmount(h.num(QStringLiteral("TOPLAM"))));
    updateButtons();
}

void TFOdaNo::updateButtons()
{
    buttons_.value(QStringLiteral("YazdirKapat"))->setEnabled(c_.found());
    buttons_.value(QStringLiteral("YazdirCik"))->setEnabled(c_.exitAllowed());
    // The cash room takes no folio amount.
    const bool folio = !(c_.found() && c_.cashRoomPayer());
    buttons_.value(QStringLiteral("full_Folyo"))->setEnabled(folio);
    buttons_.value(QStringLiteral("rest_Folyo"))->setEnabled(folio);
    amounts_.value(int(PayColumn::Acik))->setEnabled(folio);
}

void TFOdaNo::closeEvent(QCloseEvent *e)
{
    done_ = true;
    QDialog::closeEvent(e);
}

} // namespace zadu
