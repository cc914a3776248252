#include "TFMusteriCari.h"
#include "screenhelpers.h"

#include "TFTAdisyonL.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "delivery/customerledger.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFMusteriCari::TFMusteriCari(Gateway &g, CustomerLedger &ledger,
                             std::function<bool()> mayDeleteCheck, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , ledger_(ledger)
    , mayDeleteCheck_(std::move(mayDeleteCheck))
{
    setWindowTitle(QStringLiteral("Müşteri Cari"));
    const auto table = [](const QString &name, const QStringList &headers) {
        auto *t = new QTableWidget;
        t->setObjectName(name);
        t->setColumnCount(int(headers.size()));
        t->setHorizontalHeaderLabels(headers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        t->horizontalHeader()->setStretchLastSection(true);
        return t;
    };
    customers_ = table(QStringLiteral("customers"),
                       {QStringLiteral("Kodu"), QStringLiteral("Ünvan"), QStringLiteral("Tür"),
                        QStringLiteral("Başlangıç"), QStringLiteral("Bitiş")});
    entries_ = table(QStringLiteral("entries"),
                     {QStringLiteral("Tarih"), QStringLiteral("Dept"), QStringLiteral("Evrak"),
                      QStringLiteral("Borç"), QStringLiteral("Alacak")});
    entries_->installEventFilter(this);
    connect(entries_, &QTableWidget::cellDoubleClicked, this, [this] {
        g_.ui().ShowPosMessage(CustomerLedger::changeRefused(), false, 16, QStringLiteral("red"));
    });
    connect(customers_, &QTableWidget::currentCellChanged, this,
            [this] { run([this] { showEntries(); }); });
    balance_ = new QLabel;
    balance_->setObjectName(QStringLiteral("balance"));
    balance_->setStyleSheet(QStringLiteral("font-weight: bold;"));

    code_ = new QLineEdit;
    code_->setObjectName(QStringLiteral("KODU"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("UNVAN"));
    debit_ = new QLineEdit;
    debit_->setObjectName(QStringLiteral("BORC"));
    credit_ = new QLineEdit;
    credit_->setObjectName(QStringLiteral("ALACAK"));
    const auto button = [this](const QString &caption, const std::function<void()> &fn) {
        auto *b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, [this, fn] { run(fn); });
        return b;
    };
    const auto amount = [](QLineEdit *e) {
        bool ok = false;
        const double v = QLocale(QLocale::Turkish).toDouble(e->text().trimmed(), &ok);
        return ok ? v : e->text().trimmed().toDouble();
    };
    auto *customerForm = new QFormLayout;
    customerForm->addRow(QStringLiteral("Kodu"), code_);
    customerForm->addRow(QStringLiteral("Ünvan"), name_);
    auto *customerButtons = new QHBoxLayout;
    customerButtons->addWidget(button(QStringLiteral("&Yeni Müşteri"), [this] {
        refresh(ledger_.addCustomer(code_->text(), name_->text()));
    }));
    customerButtons->addWidget(button(QStringLiteral("Ünvanı &Kaydet"), [this] {
        if (const qint64 id = currentId()) {
            ledger_.renameCustomer(id, name_->text());
            refresh(id);
        }
    }));
    customerButtons->addWidget(button(QStringLiteral("Müşteriyi &Sil"), [this] {
        if (const qint64 id = currentId();
            id && g_.ui().AskConfirm(QStringLiteral("Kayıt Silinsin mi ?"))) {
            ledger_.removeCustomer(id);
            refresh();
        }
    }));
    auto *entryForm = new QFormLayout;
    entryForm->addRow(QStringLiteral("Borç"), debit_);
    entryForm->addRow(QStringLiteral("Alacak"), credit_);
    auto *entryButton = button(QStringLiteral("İşlem &Ekle"), [this, amount] {
        const QString code = currentCode();
        if (code.isEmpty())
            return;
        ledger_.addEntry(code, amount(debit_), amount(credit_));
        debit_->clear();
        credit_->clear();
        showEntries();
    });
    auto *checkButton = button(QStringLiteral("Adisyon"), [this] { showEntryCheck(); });
    checkButton->setObjectName(QStringLiteral("entryCheck"));
    auto *close = new QPushButton(QStringLiteral("&Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *menu = new QMenuBar(this);
    menu->addAction(QStringLiteral("Ayrıntılı Adisyon Listesi"), this,
                    [this] { run([this] { showDetailedList(); }); });

    auto *left = new QVBoxLayout;
    left->addWidget(customers_, 1);
    left->addLayout(customerForm);
    left->addLayout(customerButtons);
    auto *right = new QVBoxLayout;
    right->addWidget(entries_, 1);
    right->addWidget(balance_);
    right->addLayout(entryForm);
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addWidget(entryButton);
    entryButtons->addWidget(checkButton);
    right->addLayout(entryButtons);
    right->addWidget(close, 0, Qt::AlignRight);
    auto *lay = new QHBoxLayout(this);
    lay->setMenuBar(menu);
    lay->addLayout(left, 1);
    lay->addLayout(right, 1);
    resize(980, 560);
    run([this] { refresh(); });
}

void TFMusteriCari::run(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const OperationStopped &e) {
        g_.ui().ShowPosMessage(e.message(), false, 16, QStringLiteral("red"));
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        g_.ui().ShowError(e.message());
    }
}

bool TFMusteriCari::eventFilter(QObject *o, QEvent *e)
{
    if (o == entries_ && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        if (entries_->currentRow() >= 0)
            g_.ui().ShowPosMessage(CustomerLedger::deleteRefused(), false, 16,
                                   QStringLiteral("red"));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

QString TFMusteriCari::currentCode() const
{
    const int row = customers_->currentRow();
    return row >= 0 && customers_->item(row, 0) ? customers_->item(row, 0)->text() : QString();
}

qint64 TFMusteriCari::currentId() const
{
    const int row = customers_->currentRow();
    return row >= 0 && customers_->item(row, 0)
        ? customers_->item(row, 0)->data(Qt::UserRole).toLongLong()
        : 0;
}

void TFMusteriCari::refresh(qint64 select)
{
    const QLocale tr(QLocale::Turkish);
    const QList<LedgerCustomer> list = ledger_.customers();
    {
        const QSignalBlocker block(customers_);
        customers_->setRowCount(int(list.size()));
        for (int i = 0; i < list.size(); ++i) {
            const LedgerCustomer &c = list[i];
            const QStringList cells {c.code, c.name, c.kind,
                                     tr.toString(c.from.date(), QStringLiteral("dd.MM.yyyy")),
                                     tr.toString(c.to.date(), QStringLiteral("dd.MM.yyyy"))};
            for (int k = 0; k < cells.size(); ++k) {
                auto *item = new QTableWidgetItem(cells[k]);
                item->setData(Qt::UserRole, c.id);
                customers_->setItem(i, k, item);
            }
            if (c.id == select)
                customers_->setCurrentCell(i, 0);
        }
    }
    customers_->resizeColumnsToContents();
    showEntries();
}

void TFMusteriCari::showEntries()
{
    const QString code = currentCode();
    const QList<LedgerEntry> list = code.isEmpty() ? QList<LedgerEntry>() : ledger_.entries(code);
    const QLocale tr(QLocale::Turkish);
    entries_->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const LedgerEntry &e = list[i];
        const QStringList cells {tr.toString(e.date.date(), QStringLiteral("dd.MM.yyyy")),
                                 e.department, e.document, tr.toString(e.debit, 'f', 2),
                                 tr.toString(e.credit, 'f', 2)};
        for (int k = 0; k < cells.size(); ++k) {
            auto *item = new QTableWidgetItem(cells[k]);
            item->setData(Qt::UserRole, qint64(e.checkCounter));
            entries_->setItem(i, k, item);
        }
    }
    balance_->setText(code.isEmpty() ? QString() : ledger_.balanceText(code));
    if (const int row = customers_->currentRow(); row >= 0) {
        code_->setText(code);
        name_->setText(customers_->item(row, 1)->text());
    }
}

void TFMusteriCari::showEntryCheck()
{
    const int row = entries_->currentRow();
    if (row < 0 || !entries_->item(row, 0)) {
        g_.ui().ShowPosMessage(QStringLiteral("Lütfen Bir İşlem Seçiniz"), false, 16,
                               QStringLiteral("red"));
        return;
    }
    const qint64 fis = entries_->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (fis <= 0) {
        g_.ui().ShowPosMessage(QStringLiteral("Bu İşlemin Adisyonu Yok"), false, 16,
                               QStringLiteral("red"));
        return;
    }
    TFTAdisyonL list(g_, mayDeleteCheck_, this);
    list.showOnly(fis);
    list.exec();
}

void TFMusteriCari::showDetailedList()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    const int row = customers_->currentRow();
    showTextReport(this, ledger_.detailedCheckList(code, customers_->item(row, 1)->text()), 640, 480);
}

} // namespace zadu
