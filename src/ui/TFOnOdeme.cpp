#include "TFOnOdeme.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "payment/amounttext.h"
#include "payment/prepayment.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

namespace {
QString money(double v)
{
    return formatAmount(v);
}
} // namespace

TFOnOdeme::TFOnOdeme(TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("TFOnOdeme"));
    setWindowTitle(QStringLiteral("Ara Ödeme"));
    Gateway &db = dm.db();
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *total = new QLabel(money(dm.header().num(QStringLiteral("TOPLAM"))), this);
    QFont f = total->font();
    f.setPointSize(16);
    f.setBold(true);
    total->setFont(f);
    form->addRow(QStringLiteral("Adisyon Toplamı :"), total);
    const std::optional<Prepayment> p = loadPrepayment(db, dm.fisCounter());
    const QList<QPair<QString, QString>> rows
        = {{QStringLiteral("ONAKIT"), QStringLiteral("Nakit")},
           {QStringLiteral("OKK"), QStringLiteral("K.Kartı")},
           {QStringLiteral("OTICKET"),
            db.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Ticket 1 Tusun Adi"),
                           QStringLiteral("Sodexho"))},
           {QStringLiteral("OTICKET2"),
            db.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Ticket 2 Tusun Adi"),
                           QStringLiteral("Ticket"))},
           {QStringLiteral("OTICKET3"),
            db.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Ticket 3 Tusun Adi"),
                           QStringLiteral("Multinet"))}};
    const QList<double> values = p
        ? QList<double> {p->nakit, p->kk, p->ticket1, p->ticket2, p->ticket3}
        : QList<double> {0, 0, 0, 0, 0};
    for (int i = 0; i < rows.size(); ++i) {
        auto *e = new QLineEdit(money(values[i]), this);
        e->setObjectName(rows[i].first);
        e->setMinimumHeight(48);
        e->setAlignment(Qt::AlignRight);
        // Shown formatted once left; an unreadable entry is kept for the cashier to
        // correct and refused by "Kaydet".
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (const std::optional<double> v = parseAmount(e->text()))
                e->setText(money(*v));
        });
        fields_.insert(rows[i].first, e);
        form->addRow(rows[i].second, e);
    }
    root->addLayout(form);
    QPushButton *save = addDialogButtons(*this, *root, QStringLiteral("Kaydet"), 140, kTouchDialog,
                                         QStringLiteral("Vazgeç"))
                            .ok;
    connect(save, &QPushButton::clicked, this, [this] {
        if (this->save())
            accept();
    });
}

bool TFOnOdeme::save()
{
    Gateway &db = dm_.db();
    std::optional<Prepayment> old = loadPrepayment(db, dm_.fisCounter());
    Prepayment p = old.value_or(Prepayment {});
    const QList<QPair<QString, double *>> columns = {{QStringLiteral("ONAKIT"), &p.nakit},
                                                     {QStringLiteral("OKK"), &p.kk},
                                                     {QStringLiteral("OTICKET"), &p.ticket1},
                                                     {QStringLiteral("OTICKET2"), &p.ticket2},
                                                     {QStringLiteral("OTICKET3"), &p.ticket3}};
    for (const auto &c : columns) {
        QLineEdit *e = fields_.value(c.first);
        const std::optional<double> v = parseAmount(e->text());
        if (!v) {
            e->setFocus();
            db.ui().ShowError(amountUnreadableText(e->text()));
            return false;
        }
        *c.second = *v;
    }
    return runShowingErrors(
        db,
        [&] {
            savePrepayment(db, dm_.fisCounter(), dm_.header().num(QStringLiteral("TOPLAM")), p);
        },
        StopShown::ErrorBox, SqlShown::Reported);
}

} // namespace zadu
