#include "TFKasaHesap.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "payment/amounttext.h"
#include "payment/closebutton.h"
#include "printing/checkoutput.h"
#include "printing/printers.h"
#include "printing/textprint.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

namespace {
// Turkish number format with grouping: 1234.5 becomes "1.234,50".
QString money(double v)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2);
}
} // namespace

TFKasaHesap::TFKasaHesap(Gateway &db, const Session &login, Rights &rights, Printing &printing,
                         QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , login_(login)
    , rights_(rights)
    , printing_(printing)
    , desk_(db, login)
{
    setObjectName(QStringLiteral("TFKasaHesap"));
    setWindowTitle(QStringLiteral("Kasa Hesap"));
    setMinimumSize(560, 440);
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    dep_ = new QLabel(this);
    cashierName_ = new QLabel(this);
    head->addWidget(new QLabel(QStringLiteral("Departman"), this));
    head->addWidget(dep_);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("Kasiyer"), this));
    head->addWidget(cashierName_);
    root->addLayout(head);
    // Hotel mode shows the rooms and persons in house.
    rooms_ = new QLabel(this);
    rooms_->setObjectName(QStringLiteral("oda"));
    persons_ = new QLabel(this);
    persons_->setObjectName(QStringLiteral("kisi"));
    auto *house = new QHBoxLayout;
    house->addWidget(rooms_);
    house->addWidget(persons_);
    house->addStretch();
    root->addLayout(house);
    if (integrationMode(db, login.department) == QLatin1String("0")) {
        const QPair<qint64, qint64> n = desk_.roomsAndPersons();
        rooms_->setText(QStringLiteral("Oda:") + QString::number(n.first));
        persons_->setText(QStringLiteral("Kişi:") + QString::number(n.second));
    } else {
        rooms_->hide();
        persons_->hide();
    }

    auto *boxes = new QHBoxLayout;
    open_ = new QCheckBox(QStringLiteral("Açık Masalar Dahil"), this);
    cashier_ = new QCheckBox(QStringLiteral("Sadece Kasiyer Toplamı"), this);
    fiscal_ = new QCheckBox(QStringLiteral("Fişli"), this);
    open_->setChecked(db.ReadSetting(QStringLiteral("Kasa Hesap"),
                                     QStringLiteral("Acik Masalar Dahil"), QStringLiteral("0"))
                      == QLatin1String("1"));
    fiscal_->setChecked(db.ReadSetting(QStringLiteral("Gorunum"),
                                       QStringLiteral("Fisli Sistem Devrede"), QStringLiteral("0"))
                        == QLatin1String("1"));
    for (QCheckBox *b : {open_, cashier_, fiscal_})
        boxes->addWidget(b);
    root->addLayout(boxes);
    connect(open_, &QCheckBox::clicked, this, [this] { recompute(); });
    connect(cashier_, &QCheckBox::clicked, this, [this] { recompute(); });
    connect(fiscal_, &QCheckBox::clicked, this, [this](bool on) {
        if (on && !desk_.allowFiscalFilter(rights_)) {
            fiscal_->setChecked(false);
            return;
        }
        recompute();
    });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Adet"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tutar"), this), 0, 2);
    const QStringList rows = {QStringLiteral("Nakit"),         QStringLiteral("Kredi Kartı"),
                              QStringLiteral("Kredili"),       QStringLiteral("Açık Adisyon"),
                              QStringLiteral("Cariden Gelen"), QStringLiteral("Toplam")};
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i], this), i + 1, 0);
        for (const char *col : {"Adet", "Tutar"}) {
            auto *l = new QLabel(this);
            l->setAlignment(Qt::AlignRight);
            QFont f = l->font();
            f.setPointSize(14);
            f.setBold(true);
            l->setFont(f);
            values_.insert(rows[i] + QLatin1Char('/') + QLatin1String(col), l);
            grid->addWidget(l, i + 1, QLatin1String(col) == QLatin1String("Adet") ? 1 : 2);
        }
    }
    root->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    const auto add = [&](const QString &text, const std::function<void()> &fn) {
        auto *b = new QPushButton(text, this);
        b->setMinimumHeight(kTouchDialog);
        connect(b, &QPushButton::clicked, this,
                [this, fn] { runShowingErrors(db_, fn, StopShown::ErrorBox, SqlShown::Reported); });
        buttons->addWidget(b);
    };
    add(QStringLiteral("Ödeme"), [this] { tillEntry(true); });
    add(QStringLiteral("Tahsilat"), [this] { tillEntry(false); });
    buttons->addStretch();
    add(QStringLiteral("&Yazdır"), [this] { printSummary(); });
    add(QStringLiteral("&Kapat"), [this] { accept(); });
    root->addStretch(1);
    root->addLayout(buttons);

    runShowingErrors(
        db_, [this] { desk_.prepareSummary(); }, StopShown::ErrorBox, SqlShown::PassedOn);
    recompute();
}

// Replaces s_ as a whole before the labels are written, so reportLines called afterwards matches
// the screen.
void TFKasaHesap::recompute()
{
    TillSummaryFilter f;
    f.includeOpen = open_->isChecked();
    f.cashierOnly = cashier_->isChecked();
    f.fiscalOnly = fiscal_->isChecked();
    s_ = desk_.summary(f);
    dep_->setText(s_.depName.isEmpty() ? login_.departmentName : s_.depName);
    cashierName_->setText(s_.cashierName);
    const auto set = [&](const QString &row, int n, double v) {
        values_.value(row + QStringLiteral("/Adet"))->setText(QString::number(n));
        values_.value(row + QStringLiteral("/Tutar"))->setText(money(v));
    };
    set(QStringLiteral("Nakit"), s_.nAdet, s_.nToplam);
    set(QStringLiteral("Kredi Kartı"), s_.kkAdet, s_.kkToplam);
    set(QStringLiteral("Kredili"), s_.oAdet, s_.oToplam);
    set(QStringLiteral("Açık Adisyon"), s_.acikAdet, s_.acikToplam);
    set(QStringLiteral("Cariden Gelen"), s_.tillRows.count(), s_.kasaToplam);
    set(QStringLiteral("Toplam"), s_.tAdet, s_.gToplam);
}

void TFKasaHesap::printSummary()
{
    const QString depName = s_.depName.isEmpty() ? login_.departmentName : s_.depName;
    if (!desk_.printDirectly(depName) && printing_.screens()) {
        printing_.preview(db_, windowTitle(), reportLines());
        return;
    }
    const QString printer
        = resolvePrinterName(db_, ResolveCheckPrinter(db_, login_.department, QString()));
    PrintTextLines(db_, printer, reportLines());
}

QStringList TFKasaHesap::reportLines() const
{
    QStringList out {QStringLiteral("KASA HESAP"),
                     s_.depName + QStringLiteral(" / ") + s_.cashierName,
                     db_.ProgramDate().toString(QStringLiteral("dd.MM.yyyy")), QString()};
    const auto line = [&](const QString &name, int n, double v) {
        out << name.leftJustified(16) + QString::number(n).rightJustified(5)
                + money(v).rightJustified(12);
    };
    line(QStringLiteral("Nakit"), s_.nAdet, s_.nToplam);
    line(QStringLiteral("Kredi Kartı"), s_.kkAdet, s_.kkToplam);
    line(QStringLiteral("Kredili"), s_.oAdet, s_.oToplam);
    line(QStringLiteral("Açık Adisyon"), s_.acikAdet, s_.acikToplam);
    line(QStringLiteral("Cariden Gelen"), s_.tillRows.count(), s_.kasaToplam);
    line(QStringLiteral("Toplam"), s_.tAdet, s_.gToplam);
    return out;
}

void TFKasaHesap::tillEntry(bool payment)
{
    Ui &ui = db_.ui();
    const QList<TillAccount> accounts = TillAccounts(db_);
    QStringList names;
    for (const TillAccount &a : accounts)
        names << a.title;
    const QString title
        = payment ? QStringLiteral("Cari Hesaba Ödeme") : QStringLiteral("Cari Hesaptan Tahsilat");
    const int pick = ui.AskChoice(title + QStringLiteral(" - Hesap"), names);
    if (pick < 0 || pick >= accounts.size())
        return;
    const std::optional<QString> amount
        = ui.AskText(title, payment ? QStringLiteral("Borç") : QStringLiteral("Alacak"));
    if (!amount)
        return;
    const std::optional<double> a = parseAmount(*amount);
    if (!a) {
        ui.ShowError(amountUnreadableText(*amount));
        return;
    }
    const std::optional<QString> doc = ui.AskText(title, QStringLiteral("Evrak  No"));
    if (!doc)
        return;
    const std::optional<QString> text = ui.AskText(title, QStringLiteral("Açıklama"));
    if (!text)
        return;
    desk_.tillEntry(payment, accounts[pick].id, *a, *doc, *text);
    recompute();
}

} // namespace zadu
