/*
 * Fills the invoice fields of a check header from an account, a member or typing. Each button is
 * made by addButton(), which stores the typed fields in the header with take(), runs the button's
 * action and shows the header again with showFields(). The line edits are thus a view of the
 * header record, and InvoiceDetails must work on that same record for its results to appear.
 */
#include "TFFBilgi.h"

#include "touchstyle.h"

#include "db/errors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zadu {

QPushButton *TFFBilgi::addButton(QWidget *parent, const QString &name, const QString &text,
                                 const std::function<void()> &fn)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumHeight(kTouchCompact);
    connect(b, &QPushButton::clicked, this, [this, fn] {
        // Must come before the action: showFields() at the end refills the fields from the header
        // and would otherwise overwrite what the user typed since the last click.
        take();
        // OperationStopped only ends the action: showFields() still runs and the dialog stays
        // usable. Other exceptions are not caught here.
        try {
            fn();
        } catch (const OperationStopped &) {
        }
        showFields();
    });
    buttons_.insert(name, b);
    return b;
}

TFFBilgi::TFFBilgi(InvoiceDetails &details, Record &header, QWidget *parent)
    : QDialog(parent)
    , d_(details)
    , h_(header)
{
    setObjectName(QStringLiteral("TFFBilgi"));
    setWindowTitle(QStringLiteral("Fatura Bilgisi"));
    auto *root = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);

    auto *accountPage = new QWidget(tabs_);
    auto *av = new QVBoxLayout(accountPage);
    accounts_ = new QListWidget(accountPage);
    accounts_->setObjectName(QStringLiteral("accounts"));
    // accounts_ gets its rows in the order of list_, so a row number finds the account's id.
    // Sorting the widget alone would make the buttons read the wrong account.
    list_ = d_.accounts();
    for (const InvoiceAccount &a : list_)
        accounts_->addItem(a.title);
    av->addWidget(accounts_);
    auto *ab = new QHBoxLayout;
    ab->addWidget(
        addButton(accountPage, QStringLiteral("KarttanOku"), QStringLiteral("Karttan Oku"), [this] {
            const int row = accounts_->currentRow();
            if (row >= 0 && row < list_.size())
                d_.readAccount(list_.at(row).id);
        }));
    ab->addWidget(addButton(accountPage, QStringLiteral("AdresGuncelle"),
                            QStringLiteral("Karttaki Adresi Güncelle veya Ekle"),
                            [this] { d_.saveToAccount(); }));
    av->addLayout(ab);
    // The account's second invoice set, when the installation keeps one.
    auto *second = new QHBoxLayout;
    second->addWidget(addButton(accountPage, QStringLiteral("IkinciFaturaOku"),
                                QStringLiteral("2. Fatura Bilgilerini Oku"), [this] {
                                    const int row = accounts_->currentRow();
                                    if (row >= 0 && row < list_.size())
                                        d_.readSecondSet(list_.at(row).id);
                                }));
    second->addWidget(addButton(accountPage, QStringLiteral("IkinciFaturaGuncelle"),
                                QStringLiteral("2. Fatura Bilgilerini Güncelle"),
                                [this] { d_.saveSecondSet(); }));
    // Both buttons are created in any case and only hidden, so button() finds them even when the
    // second set is not shown.
    const bool secondShown = d_.secondSetShown();
    for (const char *name : {"IkinciFaturaOku", "IkinciFaturaGuncelle"})
        buttons_.value(QString::fromLatin1(name))->setVisible(secondShown);
    av->addLayout(second);
    tabs_->addTab(accountPage, QStringLiteral("Cari"));

    auto *memberPage = new QWidget(tabs_);
    auto *mv = new QVBoxLayout(memberPage);
    mv->addWidget(addButton(memberPage, QStringLiteral("UyeOku"),
                            QStringLiteral("Üye Bilgilerinden Oku"), [this] { d_.readMember(); }));
    mv->addStretch();
    tabs_->addTab(memberPage, QStringLiteral("Üye"));
    root->addWidget(tabs_);

    auto *form = new QFormLayout;
    // The first of each pair is the header column: it names the line edit, keys fields_, and is
    // where take() writes and showFields() reads.
    const QList<QPair<QString, QString>> fields
        = {{QStringLiteral("FUNVANI"), QStringLiteral("Ünvanı")},
           {QStringLiteral("MUSTERIADI"), QStringLiteral("Yetkili")},
           {QStringLiteral("FADRESI1"), QStringLiteral("Adres 1")},
           {QStringLiteral("FADRESI2"), QStringLiteral("Adres 2")},
           {QStringLiteral("FVD"), QStringLiteral("Vergi Dairesi")},
           {QStringLiteral("FVDNO"), QStringLiteral("Vergi No")}};
    for (const auto &[column, caption] : fields) {
        auto *e = new QLineEdit(this);
        e->setObjectName(column);
        e->setMinimumHeight(kTouchCompact - 8);
        // The two tax fields hold 25 characters, the others 50. take() reads the limit back from
        // the field, and setText() cuts to it too, so a 60-character address shows its first 50.
        e->setMaxLength(column == QLatin1String("FVD") || column == QLatin1String("FVDNO") ? 25
                                                                                           : 50);
        fields_.insert(column, e);
        form->addRow(caption, e);
    }
    root->addLayout(form);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(addButton(this, QStringLiteral("Kendim"),
                                QStringLiteral("Bilgileri Kendim Gireceğim"),
                                [this] { d_.clear(); }));
    bottom->addStretch();
    QPushButton *cancel = addButton(this, QStringLiteral("Vazgec"), QStringLiteral("&Vazgeç"),
                                    [this] { reject(); });
    cancel->setVisible(d_.cancelShown());
    bottom->addWidget(cancel);
    bottom->addWidget(
        addButton(this, QStringLiteral("FaturaKes"), QStringLiteral("&Fatura Kes"), [this] {
            // addButton() has already run take(), so the typed fields are in the header before
            // mayIssue() is asked; if it returns false, the dialog stays open.
            if (d_.mayIssue())
                accept();
        }));
    root->addLayout(bottom);

    // Page 0 is "Cari" and page 1 "Üye", in the order of the addTab() calls.
    tabs_->setCurrentIndex(d_.memberTab() ? 1 : 0);
    // An id of 0 means no default account. The account is read before showFields(), so the fields
    // open with its details.
    if (const qint64 def = d_.defaultAccount())
        d_.readAccount(def);
    showFields();
    resize(640, 560);
}

void TFFBilgi::showFields()
{
    for (auto it = fields_.constBegin(); it != fields_.constEnd(); ++it)
        it.value()->setText(h_.str(it.key()));
}

void TFFBilgi::take()
{
    // Surrounding blanks are dropped, so "  12 34 " is stored as "12 34".
    for (auto it = fields_.constBegin(); it != fields_.constEnd(); ++it)
        h_.set(it.key(), it.value()->text().trimmed().left(it.value()->maxLength()));
}

} // namespace zadu
