/*
 * Sets up the general list screen for customer accounts: the field table, a row filter, the values
 * of a new record and a question before saving are supplied through the base class's hooks. Two
 * extra buttons are added to the layouts the base class has already built. The booking is a free
 * function that needs just an account key and gathers its input through a chain of questions, so
 * it works without the screen as well.
 */
#include "TFCariKartlar.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "login/session.h"
#include "payment/amounttext.h"
#include "payment/tilldesk.h"
#include "screenhelpers.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zadu {

TFCariKartlar::TFCariKartlar(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Cari Kartlar"), QStringLiteral("MVX_CARI"), parent)
{
    setFields({{"CARIID", QStringLiteral("Cari No"), true, false},
               {"KODU", QStringLiteral("Cari Kodu")},
               {"UNVANI", QStringLiteral("Ünvanı")},
               {"KARTNO", QStringLiteral("Kart No"), true, true, false, false, {}, true},
               {"KARTTURU", QStringLiteral("Kart Türü")},
               {"CGRUBU", QStringLiteral("Cari Grubu")},
               {"KLIMITI", QStringLiteral("Kredi Limiti")},
               {"ASIMORAN", QStringLiteral("Aşım Oranı %"), false},
               {"STDIND", QStringLiteral("Standart İndirim %"), false},
               {"INDORAN", QStringLiteral("İndirim Oranı"), false},
               {"YETKILI", QStringLiteral("Yetkili"), false},
               {"ADRES1", QStringLiteral("Adres 1"), false},
               {"ADRES2", QStringLiteral("Adres 2"), false},
               {"SEHIR", QStringLiteral("Şehir"), false},
               {"TEL1", QStringLiteral("Telefon"), true},
               {"CEPTEL", QStringLiteral("Cep Telefonu"), false},
               {"EMAIL", QStringLiteral("E-Posta"), false},
               {"VD", QStringLiteral("Vergi Dairesi"), false},
               {"VDNO", QStringLiteral("Vergi No"), false}});

    // The group button sits in the row below the group field.
    groupButton_ = makeTouchButton(QStringLiteral("Cari Grupları..."), recordPage(), 180);
    setTouchFont(groupButton_, 12, true);
    groupButton_->setMinimumHeight(40);
    groupButton_->setMaximumHeight(kTouchCompact);
    groupButton_->setObjectName(QStringLiteral("CariGruplari"));
    connect(groupButton_, &QPushButton::clicked, this, &TFCariKartlar::pickGroup);
    // The group editor's row is looked up, so the button follows the field when the field table
    // above is reordered. Without a position row is -1 and the button goes in at row 0, the top of
    // the form.
    int row = -1;
    QFormLayout::ItemRole role;
    recordForm()->getWidgetPosition(editor(QStringLiteral("CGRUBU")), &row, &role);
    // The holder with its trailing stretch keeps the button at the left in its own width instead
    // of letting it fill the form's field column.
    auto *holder = new QWidget(recordPage());
    auto *hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(groupButton_);
    hl->addStretch();
    recordForm()->insertRow(row + 1, QString(), holder);

    entry_ = makeTouchButton(QStringLiteral("Cari İşlem"), this, 160);
    entry_->setObjectName(QStringLiteral("CariIslem"));
    connect(entry_, &QPushButton::clicked, this, [this] { accountEntry(); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(entry_);
    bottom->addStretch();
    // The cast is unchecked: the base class's top layout has to be a box layout.
    static_cast<QBoxLayout *>(layout())->addLayout(bottom);
}

void TFCariKartlar::prepareDataset(TDDSet &ds)
{
    // Must match the TIP that onNewRecord() writes, or a new card would not show up in its own
    // list.
    ds.eFilter = QStringLiteral("TIP = 'CARI'");
    ds.eOrder = QStringLiteral("UNVANI");
}

void TFCariKartlar::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("CARIID"), gateway().NextCounter(QStringLiteral("CARI")));
    ds.setValue(QStringLiteral("TIP"), QStringLiteral("CARI"));
}

bool TFCariKartlar::storeEditedValues()
{
    // A number made of blanks counts as missing. Declining the question returns true and the card
    // stays without a number; agreeing returns false and puts the cursor into the number field.
    if (!dataset().str(QStringLiteral("KARTNO")).trimmed().isEmpty())
        return true;
    if (!gateway().ui().AskConfirm(
            QStringLiteral("POS sisteminde kullanmak için KartNosunu vermek ister misiniz ?")))
        return true;
    if (QLineEdit *e = editor(QStringLiteral("KARTNO")))
        e->setFocus();
    return false;
}

void TFCariKartlar::pickGroup()
{
    QLineEdit *e = editor(QStringLiteral("CGRUBU"));
    // A disabled group field cannot be edited at the moment, so the button must not change it
    // either.
    if (!e || !e->isEnabled())
        return;
    const QStringList groups = CustomerGroups(gateway());
    const int pick = gateway().ui().AskChoice(QStringLiteral("Cari Grupları"), groups);
    // A pick outside the list leaves the field as it was; this also covers an empty list of
    // groups.
    if (pick >= 0 && pick < groups.size())
        e->setText(groups.at(pick));
}

bool TFCariKartlar::accountEntry()
{
    TDDSet &ds = dataset();
    const int row = currentDatasetRow();
    if (row < 0 || ds.isEmpty())
        return false;
    // The dataset is moved to the row selected on the screen first, so that CARIID is read from
    // that account and not from wherever the dataset stood.
    ds.seek(row);
    return AccountPaymentEntry(gateway(), session(), ds.value(QStringLiteral("CARIID")).toLongLong());
}

bool AccountPaymentEntry(Gateway &g, Session &session, qint64 account)
{
    Ui &ui = g.ui();
    const int kind = ui.AskChoice(
        QStringLiteral("Cari İşlem"),
        {QStringLiteral("Cari Hesaba Ödeme"), QStringLiteral("Cari Hesaptan Tahsilat")});
    if (kind < 0)
        return false;
    // The position in the choice list decides the direction: 0 is the payment, 1 the collection.
    // Reordering the two choices would swap them.
    const bool payment = kind == 0;
    const QString title
        = payment ? QStringLiteral("Cari Hesaba Ödeme") : QStringLiteral("Cari Hesaptan Tahsilat");
    const std::optional<QString> amount
        = ui.AskText(title, payment ? QStringLiteral("Borç") : QStringLiteral("Alacak"));
    // An absent answer ends the entry, here and at the questions below. Booking is the last step,
    // so stopping at any question leaves nothing half written. An empty but given answer goes on
    // to parseAmount().
    if (!amount)
        return false;
    const std::optional<double> a = parseAmount(*amount);
    if (!a) {
        ui.ShowError(amountUnreadableText(*amount));
        return false;
    }
    const std::optional<QString> doc = ui.AskText(title, QStringLiteral("Evrak  No"));
    if (!doc)
        return false;
    const std::optional<QString> text = ui.AskText(title, QStringLiteral("Açıklama"));
    if (!text)
        return false;
    // The optionals dereferenced here were all checked above.
    return runShowingErrors(
        g, [&] { TillDesk(g, session).tillEntry(payment, account, *a, *doc, *text); },
        StopShown::ErrorBox, SqlShown::Reported);
}

void OpenCariKartlar(Gateway &g, Session &session, QWidget *parent, const QString &filter)
{
    // Declared before the screen, which gets a reference to it: locals are destroyed in reverse
    // order, so the rights outlive the screen.
    ScreenRights rights(g);
    TFCariKartlar screen(g, session, rights, parent);
    OpenForm(&screen, rights, session, 0, filter);
}

} // namespace zadu
