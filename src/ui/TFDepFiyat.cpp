#include "TFDepFiyat.h"

#include "db/gateway.h"
#include "masterdata/productcatalog.h"
#include "recordgrid.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace zadu {

TFDepFiyat::TFDepFiyat(Gateway &db, const QString &department, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , catalog_(std::make_unique<ProductCatalog>(db))
{
    setWindowTitle(QStringLiteral("Departman Ürün Fiyat Listesi"));
    setObjectName(QStringLiteral("TFDepFiyat"));
    auto *v = new QVBoxLayout(this);
    menus_ = new QMenuBar(this);
    menus_->addAction(QStringLiteral("Bu Departmana Tüm Ürünleri Ekle"), this,
                      &TFDepFiyat::addAllProducts);
    v->setMenuBar(menus_);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Departman"), this);
    setTouchFont(label, 12, true);
    department_ = new QComboBox(this);
    department_->setObjectName(QStringLiteral("department"));
    setTouchFont(department_, 12);
    department_->setMinimumHeight(kTouchCompact);
    department_->addItem(QStringLiteral("Hepsi"), QString());
    runShowingErrors(db_, [this] {
        const Rows outlets = catalog_->salesOutlets();
        for (int i = 0; i < outlets.count(); ++i) {
            const QString code = outlets.value(i, QStringLiteral("KODU")).toString();
            department_->addItem(code + QStringLiteral(" ")
                                     + outlets.value(i, QStringLiteral("ADI")).toString(),
                                 code);
        }
    });
    const int at = department_->findData(department);
    department_->setCurrentIndex(at >= 0 ? at : 0);
    top->addWidget(label);
    top->addWidget(department_, 1);
    top->addStretch(2);
    v->addLayout(top);
    list_ = new RecordGrid(db, QStringLiteral("Departman Fiyatları"), QStringLiteral("UFIYATID"),
                           this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setFields({{"UFIYATID", QStringLiteral("UFIYATID"), false},
                      {"DEPART", QStringLiteral("Dep Kodu"), false},
                      {"DEPARTMAN", QStringLiteral("Departman Adı"), false},
                      {"FIYAT", QStringLiteral("FIYAT")},
                      {"STOKID", QStringLiteral("STOKID"), false},
                      {"DOVIZK", QStringLiteral("Döviz Kodu")},
                      {"URUNADI", QStringLiteral("Ürün Adı"), false},
                      {"KARTFIYATI", QStringLiteral("Satış Fiyatı"), false},
                      {"SUBEID", QStringLiteral("ŞubeId")},
                      {"GGRUP", QStringLiteral("Gelir Grup Kodu")},
                      {"GGRUPADI", QStringLiteral("Gelir Grubu"), false}});
    // New rows come from the menu item (or the product screen), one per product.
    list_->addButton()->hide();
    list_->reload = [this] { reload(); };
    list_->save = [this](const QVariantMap &o, const QVariantMap &n) {
        catalog_->save(QStringLiteral("UFIYAT"), QStringLiteral("UFIYATID"), o, n);
    };
    list_->remove
        = [this](const QVariantMap &o) { catalog_->removePrice(o.value("UFIYATID").toLongLong()); };
    v->addWidget(list_, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    QPushButton *close = makeTouchButton(QStringLiteral("Kapat"), this, 120, kTouchCompact, 13);
    foot->addWidget(close);
    v->addLayout(foot);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(department_, &QComboBox::currentIndexChanged, this,
            [this] { runShowingErrors(db_, [this] { reload(); }); });
    runShowingErrors(db_, [this] { reload(); });
    resize(1000, 640);
}

TFDepFiyat::~TFDepFiyat() = default;

QString TFDepFiyat::currentDepartment() const
{
    return department_->currentData().toString();
}

void TFDepFiyat::reload()
{
    list_->setRows(catalog_->departmentPrices(currentDepartment()));
}

void TFDepFiyat::addAllProducts()
{
    runShowingErrors(db_, [this] { catalog_->addAllProducts(currentDepartment()); });
    // Reopened in any case, so that a failed insert still shows what is there.
    runShowingErrors(db_, [this] { reload(); });
}

} // namespace zadu
