#include "TFOdaNoSorgu.h"

#include "TFUyeOdemeAl.h"
#include "touchstyle.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "payment/amounttext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

namespace {
const QStringList &captions()
{
    static const QStringList c = {
        QStringLiteral("Tür"),        QStringLiteral("Oda No"), QStringLiteral("Kişi No"),
        QStringLiteral("Adı"),        QStringLiteral("VIP"),    QStringLiteral("Acenta"),
        QStringLiteral("Repeat"),     QStringLiteral("Statu"),  QStringLiteral("Cout Saati"),
        QStringLiteral("CIn / Cout"), QStringLiteral("Limit"),  QStringLiteral("Uyruk / Pansiyon"),
        QStringLiteral("Not"),        QStringLiteral("Pax"),    QStringLiteral("Kodu"),
        QStringLiteral("İndirim"),    QStringLiteral("Bakiye")};
    return c;
}
} // namespace

QPushButton *TFOdaNoSorgu::addButton(const QString &name, const QString &text,
                                     const std::function<void()> &fn)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setMinimumHeight(kTouchCompact);
    connect(b, &QPushButton::clicked, this, [this, fn] {
        try {
            fn();
        } catch (const OperationStopped &e) {
            db_.ui().ShowError(e.message());
        } catch (const SqlFailure &e) {
            db_.ReportError(e.message());
        }
    });
    buttons_.insert(name, b);
    return b;
}

TFOdaNoSorgu::TFOdaNoSorgu(Gateway &db, const Session &login, Rights &rights, bool hotelMode,
                           QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , login_(login)
    , rights_(rights)
    , inquiry_(db, login)
{
    setObjectName(QStringLiteral("TFOdaNoSorgu"));
    setWindowTitle(QStringLiteral("Oda Sorgula"));
    auto *root = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    auto *roomLabel
        = new QLabel(hotelMode ? QStringLiteral("Oda No") : QStringLiteral("Cari Kodu"), this);
    room_ = new QLineEdit(this);
    room_->setObjectName(QStringLiteral("OdaNo"));
    auto *cardLabel = new QLabel(QStringLiteral("Kart No"), this);
    card_ = new QLineEdit(this);
    card_->setObjectName(QStringLiteral("KartNo"));
    card_->setEchoMode(QLineEdit::Password); // a card number read or typed is not shown
    for (QLineEdit *e : {room_, card_})
        e->setMinimumHeight(kTouchCompact);
    const bool roomShown
        = inquiry_.roomFieldShown(rights.hasOperationRight(QStringLiteral("ODANO AKTIF")));
    roomLabel->setVisible(roomShown);
    room_->setVisible(roomShown);
    const bool cardShown = inquiry_.cardFieldShown();
    cardLabel->setVisible(cardShown);
    card_->setVisible(cardShown);
    // Enter in the card field strips the card reader's configured texts.
    connect(card_, &QLineEdit::returnPressed, this, [this] {
        QString c = card_->text();
        for (const char *key : {" 1. Temizlenecek Karakter", " 2. Temizlenecek Karakter"}) {
            const QString strip = db_.ReadTerminalSetting(QStringLiteral("Kart Okuyucu"),
                                                          QString::fromUtf8(key), QString());
            if (!strip.isEmpty())
                c.remove(strip);
        }
        card_->setText(c.trimmed());
        room_->clear();
        find();
    });
    connect(room_, &QLineEdit::returnPressed, this, [this] { find(); });
    top->addWidget(roomLabel, 0, 0);
    top->addWidget(room_, 0, 1);
    top->addWidget(cardLabel, 1, 0);
    top->addWidget(card_, 1, 1);
    top->addWidget(addButton(QStringLiteral("Bul"),
                             hotelMode ? QStringLiteral("Oda &Bul") : QStringLiteral("Bul"),
                             [this] { find(); }),
                   0, 2, 2, 1);
    root->addLayout(top);

    auto *grid = new QGridLayout;
    int i = 0;
    for (const QString &c : captions()) {
        QString shown = c;
        if (!hotelMode && c == QLatin1String("Kodu"))
            shown = QStringLiteral("Cari Kodu");
        else if (!hotelMode && c == QLatin1String("Adı"))
            shown = QStringLiteral("Cari Adı");
        auto *v = new QLabel(this);
        v->setObjectName(QStringLiteral("value_") + c);
        v->setStyleSheet(QStringLiteral("color: #0d47a1; font-weight: bold"));
        v->setMinimumWidth(180);
        values_.insert(c, v);
        grid->addWidget(new QLabel(shown, this), i / 2, (i % 2) * 2);
        grid->addWidget(v, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    root->addLayout(grid);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(addButton(QStringLiteral("ParaYukle"), QStringLiteral("Para Yükle"), [this] {
        if (!rights_.hasOperationRight(QStringLiteral("PARA YUKLE"))
            || !inquiry_.mayLoadMoney(last_))
            return;
        TFUyeOdemeAl d(db_, login_, last_->accountId, this);
        d.exec();
        find();
    }));
    bottom->addStretch();
    bottom->addWidget(
        addButton(QStringLiteral("Kapat"), QStringLiteral("&Kapat"), [this] { reject(); }));
    root->addLayout(bottom);
    resize(760, 520);
}

void TFOdaNoSorgu::clearValues()
{
    last_.reset();
    for (QLabel *l : values_)
        l->clear();
}

void TFOdaNoSorgu::takeLockCard(const QString &number)
{
    if (card_->text() == number)
        return;
    card_->setText(number);
    clearValues();
    try {
        last_ = inquiry_.byCard(number);
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
        return;
    }
    if (!last_)
        return;
    show(*last_);
    if (last_->guest
        && (last_->person == QLatin1String("1") || last_->person == QLatin1String("2")))
        room_->clear();
}

void TFOdaNoSorgu::find()
{
    clearValues();
    if (room_->isVisible() && !room_->text().trimmed().isEmpty()) {
        last_ = inquiry_.byRoom(room_->text());
        if (!last_)
            room_->clear();
    } else {
        last_ = inquiry_.byCard(card_->text());
    }
    if (last_)
        show(*last_);
}

void TFOdaNoSorgu::show(const InquiryResult &r)
{
    const QHash<QString, QString> v = {
        {QStringLiteral("Tür"), r.kind},
        {QStringLiteral("Oda No"), r.room},
        {QStringLiteral("Kişi No"), r.person},
        {QStringLiteral("Adı"), r.guest ? r.stayName : r.title},
        {QStringLiteral("VIP"), r.vip},
        {QStringLiteral("Acenta"), r.agency},
        {QStringLiteral("Repeat"), r.guest ? r.repeat : QString()},
        {QStringLiteral("Statu"), r.stayKind},
        {QStringLiteral("Cout Saati"), r.checkOutTime},
        {QStringLiteral("CIn / Cout"), r.guest ? r.stayDates : QString()},
        {QStringLiteral("Limit"), r.guest ? r.limit : formatAmount(r.accountLimit)},
        {QStringLiteral("Uyruk / Pansiyon"), r.guest ? r.nationalityBoard : QString()},
        {QStringLiteral("Not"), r.note},
        {QStringLiteral("Pax"), r.guest ? r.pax : QString()},
        {QStringLiteral("Kodu"), r.code},
        {QStringLiteral("İndirim"), r.guest ? QString() : r.discount},
        {QStringLiteral("Bakiye"), r.balance ? formatAmount(*r.balance) : QString()},
    };
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        it.value()->setText(v.value(it.key()));
}

} // namespace zadu
