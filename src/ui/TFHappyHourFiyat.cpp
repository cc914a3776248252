#include "TFHappyHourFiyat.h"

#include "check/happyhourprices.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/ui.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zadu {

TFHappyHourFiyat::TFHappyHourFiyat(Gateway &db, QWidget *parent)
    : QDialog(parent)
    , db_(db)
{
    setWindowTitle(QStringLiteral("Happy Hour Fiyat Bilgileri"));
    setObjectName(QStringLiteral("TFHappyHourFiyat"));
    auto *v = new QVBoxLayout(this);
    menus_ = new QMenuBar(this);
    menus_->addAction(QStringLiteral("Ürünleri Aktar"), this, &TFHappyHourFiyat::transferProducts);
    menus_->addAction(QStringLiteral("Seçili Ürünleri Update Et"), this,
                      &TFHappyHourFiyat::updateSelected);
    menus_->addAction(QStringLiteral("Seçili Ürünleri &Başka Departmana Kopyala"), this,
                      &TFHappyHourFiyat::copySelected);
    v->setMenuBar(menus_);
    list_ = new QTableWidget(0, 11, this);
    list_->setObjectName(QStringLiteral("rows"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("STOKID"), QStringLiteral("Stok Kodu"), QStringLiteral("Stok Adı"),
         QStringLiteral("Fiyat"), QStringLiteral("Depart"), QStringLiteral("Depart Adı"),
         QStringLiteral("HH Fiyat"), QStringLiteral("Oran"), QStringLiteral("Baş"),
         QStringLiteral("Bitiş"), QStringLiteral("Günler")});
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(list_, 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *add = makeTouchButton(QStringLiteral("Ekle"), this, 120, kTouchCompact, 13);
    QPushButton *edit = makeTouchButton(QStringLiteral("Düzelt"), this, 120, kTouchCompact, 13);
    edit->setObjectName(QStringLiteral("edit"));
    QPushButton *del = makeTouchButton(QStringLiteral("Sil"), this, 120, kTouchCompact, 13);
    QPushButton *close = makeTouchButton(QStringLiteral("Kapat"), this, 120, kTouchCompact, 13);
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(del);
    buttons->addStretch();
    buttons->addWidget(close);
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TFHappyHourFiyat::addRow);
    connect(edit, &QPushButton::clicked, this, &TFHappyHourFiyat::editCurrent);
    connect(list_, &QTableWidget::cellDoubleClicked, this, &TFHappyHourFiyat::editCurrent);
    connect(del, &QPushButton::clicked, this, &TFHappyHourFiyat::deleteSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    reload();
    resize(1000, 640);
}

void TFHappyHourFiyat::reload()
{
    const Rows r = HappyHourPrices(db_).rows();
    list_->setRowCount(r.count());
    const auto time = [](const QVariant &v) {
        return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("HH:mm"));
    };
    for (int i = 0; i < r.count(); ++i) {
        const auto v = [&](const char *c) { return r.value(i, QString::fromLatin1(c)); };
        const QStringList cells
            = {v("STOKID").toString(),  v("KODU").toString(),   v("ADI").toString(),
               v("SFIYAT1").toString(), v("DEPART").toString(), v("DEPADI").toString(),
               v("HFIYAT").toString(),  v("HORAN").toString(),  time(v("HBASSAAT")),
               time(v("HBITSAAT")),     v("GUNLER").toString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 0)
                item->setData(Qt::UserRole, v("HHOURID"));
            list_->setItem(i, c, item);
        }
    }
}

QList<qint64> TFHappyHourFiyat::selectedIds() const
{
    QSet<int> rows;
    for (const QModelIndex &i : list_->selectionModel()->selectedRows())
        rows.insert(i.row());
    if (list_->currentRow() >= 0)
        rows.insert(list_->currentRow()); // the focused row joins the selection
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    QList<qint64> ids;
    for (const int r : sorted)
        if (QTableWidgetItem *it = list_->item(r, 0))
            ids << it->data(Qt::UserRole).toLongLong();
    return ids;
}

void TFHappyHourFiyat::transferProducts()
{
    if (!db_.ui().AskConfirm(QStringLiteral(
            "Ürünler Tüm Departmanlar için Ürün Listesinden Aktarılacaktır.Emin misiniz?")))
        return;
    HappyHourPrices p(db_);
    if (p.transferProducts())
        db_.ui().ShowInfo(
            QStringLiteral("Ürün Bilgileri tüm Departmanlar için Başarı ile aktarıldı."));
    reload();
}

void TFHappyHourFiyat::updateSelected()
{
    HappyHourUpdateDialog d(this);
    if (d.exec() != QDialog::Accepted)
        return;
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty())
        return;
    HappyHourPrices p(db_);
    if (p.update(ids, d.fromField()->time(), d.toField()->time(), d.rateField()->text(),
                 d.daysField()->text()))
        reload();
}

void TFHappyHourFiyat::copySelected()
{
    Ui &ui = db_.ui();
    const std::optional<QString> code
        = ui.AskText(QStringLiteral("Departman Seçim"),
                     QStringLiteral("Kopyalanacak Departmanın Kodunu Giriniz"));
    if (!code || code->trimmed().isEmpty())
        return;
    HappyHourPrices p(db_);
    const QString name = p.departmentName(*code);
    if (name.isEmpty()) {
        ui.ShowError(code->trimmed() + QStringLiteral(" Nolu Departman Sistemde Tanımlı Değil!"));
        return;
    }
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty()
        || !ui.AskConfirm(QStringLiteral("<") + QString::number(ids.size())
                          + QStringLiteral("> Adet HappyHour Ürünü <") + code->trimmed()
                          + QStringLiteral("> Nolu ") + name
                          + QStringLiteral(" a Kopyalanacak Emin misiniz?")))
        return;
    if (!p.copy(ids, *code))
        return;
    list_->clearSelection();
    ui.ShowInfo(QStringLiteral("Kopyalama Tamamlandı."));
    reload();
}

void TFHappyHourFiyat::addRow()
{
    Ui &ui = db_.ui();
    const std::optional<QString> product
        = ui.AskText(QStringLiteral("Happy Hour Ürünü"), QStringLiteral("Stok Kodu"));
    if (!product || product->trimmed().isEmpty())
        return;
    const std::optional<QString> dep
        = ui.AskText(QStringLiteral("Happy Hour Ürünü"), QStringLiteral("Departman Kodu"));
    if (!dep || dep->trimmed().isEmpty())
        return;
    if (HappyHourPrices(db_).addRow(product->trimmed(), dep->trimmed()))
        reload();
}

void TFHappyHourFiyat::deleteSelected()
{
    const QList<qint64> ids = selectedIds();
    if (ids.isEmpty() || !db_.ui().AskConfirm(QStringLiteral("Seçili Satırlar Silinsin mi?")))
        return;
    runShowingErrors(
        db_, [&] { HappyHourPrices(db_).remove(ids); }, StopShown::ErrorBox, SqlShown::Reported);
    reload();
}

void TFHappyHourFiyat::editCurrent()
{
    const int row = list_->currentRow();
    if (row < 0)
        return;
    const qint64 id = list_->item(row, 0)->data(Qt::UserRole).toLongLong();
    HappyHourRecordDialog d(db_, id,
                            list_->item(row, 1)->text() + QStringLiteral(" ")
                                + list_->item(row, 2)->text() + QStringLiteral(" / ")
                                + list_->item(row, 4)->text(),
                            this);
    d.priceField()->setText(list_->item(row, 6)->text());
    d.rateField()->setText(list_->item(row, 7)->text());
    const auto time = [](const QString &t, const QTime &def) {
        const QTime v = QTime::fromString(t, QStringLiteral("HH:mm"));
        return v.isValid() ? v : def;
    };
    d.fromField()->setTime(time(list_->item(row, 8)->text(), QTime(17, 0)));
    d.toField()->setTime(time(list_->item(row, 9)->text(), QTime(19, 0)));
    const QString days = list_->item(row, 10)->text();
    d.daysField()->setText(days.isEmpty() ? QStringLiteral("1234567") : days);
    if (d.exec() == QDialog::Accepted) {
        reload();
        list_->setCurrentCell(row, 0);
    }
}

HappyHourRecordDialog::HappyHourRecordDialog(Gateway &db, qint64 rowId, const QString &caption,
                                             QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , id_(rowId)
{
    setWindowTitle(QStringLiteral("Happy Hour Fiyat Bilgileri"));
    auto *f = new QFormLayout(this);
    f->addRow(new QLabel(caption, this));
    price_ = new QLineEdit(this);
    price_->setObjectName(QStringLiteral("price"));
    rate_ = new QLineEdit(this);
    rate_->setObjectName(QStringLiteral("rate"));
    const auto numeric = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), this);
    price_->setValidator(numeric);
    rate_->setValidator(numeric);
    from_ = new QTimeEdit(this);
    to_ = new QTimeEdit(this);
    for (QTimeEdit *t : {from_, to_})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    days_ = new QLineEdit(this);
    days_->setObjectName(QStringLiteral("days"));
    days_->setMaxLength(7);
    f->addRow(QStringLiteral("HH Fiyat"), price_);
    f->addRow(QStringLiteral("Oran"), rate_);
    f->addRow(QStringLiteral("Baş"), from_);
    f->addRow(QStringLiteral("Bitiş"), to_);
    f->addRow(QStringLiteral("Günler"), days_);
    f->addRow(QString(), new QLabel(QStringLiteral("(Pzt=1,Sali=2,Çrş=3)"), this));
    auto *row = new QHBoxLayout;
    auto *save = new QPushButton(QStringLiteral("&Kaydet"), this);
    save->setObjectName(QStringLiteral("save"));
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    row->addWidget(save);
    row->addWidget(cancel);
    f->addRow(row);
    connect(save, &QPushButton::clicked, this, [this] {
        if (this->save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool HappyHourRecordDialog::save()
{
    return HappyHourPrices(db_).editRow(id_, price_->text(), from_->time(), to_->time(),
                                        rate_->text(), days_->text());
}

HappyHourUpdateDialog::HappyHourUpdateDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seçili Ürünleri Update Et"));
    auto *f = new QFormLayout(this);
    from_ = new QTimeEdit(QTime(17, 0), this);
    to_ = new QTimeEdit(QTime(19, 0), this);
    for (QTimeEdit *t : {from_, to_})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    rate_ = new QLineEdit(this);
    rate_->setObjectName(QStringLiteral("rate"));
    days_ = new QLineEdit(QStringLiteral("1234567"), this);
    days_->setObjectName(QStringLiteral("days"));
    days_->setMaxLength(7);
    f->addRow(QStringLiteral("Başlangıç Saati  :"), from_);
    f->addRow(QStringLiteral("Bitiş Saati  :"), to_);
    f->addRow(QStringLiteral("Happy Hour İndirim Oranı"), rate_);
    f->addRow(QStringLiteral("Geçerli Olduğu Günler"), days_);
    f->addRow(QString(), new QLabel(QStringLiteral("(Pzt=1,Sali=2,Çrş=3)"), this));
    auto *save = new QPushButton(QStringLiteral("&Kaydet"), this);
    save->setObjectName(QStringLiteral("save"));
    f->addRow(QString(), save);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace zadu
