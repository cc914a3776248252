/*
 * Maintains products on one screen: the groups, the products of the current group, and the current
 * product's sales departments, extra requests and department prices. The constructor gives each
 * grid its handlers for reading, saving, adding and removing, and these pass the work to one
 * ProductCatalog. The selection drives the reading downwards: a new current group reloads the
 * products, a new current product reloads the details. The sales departments are changed through a
 * chooser panel, whose ticks are written back to the product as one joined list.
 */
#include "TFUrunGiris.h"

#include "db/gateway.h"
#include "db/ui.h"
#include "masterdata/productcatalog.h"
#include "recordgrid.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFUrunGiris::TFUrunGiris(Gateway &db, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , catalog_(std::make_unique<ProductCatalog>(db))
{
    setWindowTitle(QStringLiteral("Ürün Giriş"));
    setObjectName(QStringLiteral("TFUrunGiris"));
    auto *v = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    auto *top = new QSplitter(Qt::Horizontal, split);
    groups_ = new RecordGrid(db, QStringLiteral("Ürün Grupları"), QStringLiteral("KODU"), top);
    groups_->setObjectName(QStringLiteral("groups"));
    groups_->setFields({{"KODU", QStringLiteral("Kodu"), false}, // the products point at it
                        {"ADI", QStringLiteral("Adı")},
                        {"MUHKODU", QStringLiteral("Muh. Kodu")},
                        {"OZELKOD1", QStringLiteral("Özel Kod")},
                        {"SAKLA", QStringLiteral("Sakla")},
                        {"MUHNHESAPID", QStringLiteral("Muh. N Hesap")},
                        {"MUHSHESAPID", QStringLiteral("Muh. S Hesap")},
                        {"MUHGHESAPID", QStringLiteral("Muh. G Hesap")},
                        {"TURU", QStringLiteral("Türü"), false},
                        {"POSAKTIF", QStringLiteral("POS Aktif")}});
    // The key column named for a grid is the one its save handler hands to the catalog with the
    // table; the two must stay the same. No field list is set here for the products, unlike the
    // other three grids.
    products_ = new RecordGrid(db, QStringLiteral("Ürünler"), QStringLiteral("STOKID"), top);
    products_->setObjectName(QStringLiteral("products"));
    top->addWidget(groups_);
    top->addWidget(products_);
    top->setStretchFactor(0, 2);
    top->setStretchFactor(1, 5);

    auto *bottom = new QWidget(split);
    auto *b = new QHBoxLayout(bottom);
    b->setContentsMargins(0, 0, 0, 0);
    auto *deptBox = new QVBoxLayout;
    auto *deptLabel = new QLabel(QStringLiteral("Satış Dept"), bottom);
    setTouchFont(deptLabel, 12, true);
    deptBox->addWidget(deptLabel);
    auto *deptRow = new QHBoxLayout;
    sdepart_ = new QLineEdit(bottom);
    sdepart_->setObjectName(QStringLiteral("sdepart"));
    // Only shows the list: a change goes through the chooser, which builds it from known
    // department codes.
    sdepart_->setReadOnly(true);
    setTouchFont(sdepart_, 12);
    QPushButton *choose = makeTouchButton(QStringLiteral("..."), bottom, 44, kTouchCompact, 12);
    choose->setObjectName(QStringLiteral("chooseSales"));
    QPushButton *chooseAll
        = makeTouchButton(QStringLiteral("Liste"), bottom, 60, kTouchCompact, 11);
    chooseAll->setObjectName(QStringLiteral("chooseAll"));
    deptRow->addWidget(sdepart_, 1);
    deptRow->addWidget(choose);
    deptRow->addWidget(chooseAll);
    deptBox->addLayout(deptRow);
    QPushButton *apply
        = makeTouchButton(QStringLiteral("Satış Departmanlarını Gruptaki Tüm Ürünlere Uygula"),
                          bottom, 200, kTouchCompact, 11, TouchCaption::Wrap);
    deptBox->addWidget(apply);
    // The chooser panel, hidden until asked for.
    chooser_ = new QFrame(bottom);
    chooser_->setObjectName(QStringLiteral("chooser"));
    chooser_->setFrameShape(QFrame::StyledPanel);
    auto *c = new QVBoxLayout(chooser_);
    auto *hint
        = new QLabel(QStringLiteral("      \"Boşluk\" tuşu ile seçebilirsiniz.       "), chooser_);
    c->addWidget(hint);
    auto *chooserLabel = new QLabel(QStringLiteral("Satış Departmanlar"), chooser_);
    setTouchFont(chooserLabel, 12, true);
    c->addWidget(chooserLabel);
    chooserList_ = new QListWidget(chooser_);
    chooserList_->setObjectName(QStringLiteral("chooserList"));
    setTouchFont(chooserList_, 12);
    c->addWidget(chooserList_, 1);
    auto *cb = new QHBoxLayout;
    QPushButton *transfer
        = makeTouchButton(QStringLiteral("Aktar (Enter)"), chooser_, 110, kTouchCompact, 11);
    QPushButton *cancel
        = makeTouchButton(QStringLiteral("Vazgeç (ESC)"), chooser_, 110, kTouchCompact, 11);
    cb->addWidget(transfer);
    cb->addWidget(cancel);
    c->addLayout(cb);
    // Visibility is the chooser's only state: transferChooser() does nothing while the panel is
    // hidden.
    chooser_->hide();
    deptBox->addWidget(chooser_, 1);
    deptBox->addStretch();
    b->addLayout(deptBox, 2);
    extras_
        = new RecordGrid(db, QStringLiteral("Özellikleri"), QStringLiteral("OZELLIKID"), bottom);
    extras_->setObjectName(QStringLiteral("extras"));
    extras_->setFields({{"ADI", QStringLiteral("Özellik")}, {"FIYATI", QStringLiteral("Fiyatı")}});
    b->addWidget(extras_, 3);
    auto *priceBox = new QVBoxLayout;
    prices_ = new RecordGrid(db, QStringLiteral("Fiyatları"), QStringLiteral("UFIYATID"), bottom);
    prices_->setObjectName(QStringLiteral("prices"));
    prices_->setFields({{"DEPART", QStringLiteral("Dep Kodu")},
                        {"DEPARTMAN", QStringLiteral("Departman"), false},
                        {"FIYAT", QStringLiteral("Fiyat")},
                        {"DOVIZK", QStringLiteral("Döviz Kodu")}});
    priceBox->addWidget(prices_, 1);
    QPushButton *allDeps
        = makeTouchButton(QStringLiteral("Tüm Departmanları Ekle"), bottom, 200, kTouchCompact, 11);
    priceBox->addWidget(allDeps);
    b->addLayout(priceBox, 3);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    QPushButton *close = makeTouchButton(QStringLiteral("Kapat"), this, 120, kTouchCompact, 13);
    foot->addWidget(close);
    v->addLayout(foot);

    // Groups.
    groups_->reload = [this] { reloadGroups(); };
    // o is the row as it was, which also carries the key; n holds the new values and need not be
    // complete, as transferChooser() passes a single field.
    groups_->save = [this](const QVariantMap &o, const QVariantMap &n) {
        catalog_->save(QStringLiteral("STOKGRUP"), QStringLiteral("KODU"), o, n);
    };
    groups_->add = [this] {
        const auto code
            = db_.ui().AskText(QStringLiteral("Yeni Grup"), QStringLiteral("Grup Kodu"));
        // A cancelled question gives no value, a blank answer gives one that trims to nothing;
        // neither may create a group.
        if (!code || code->trimmed().isEmpty())
            return;
        const auto name = db_.ui().AskText(QStringLiteral("Yeni Grup"), QStringLiteral("Grup Adı"));
        // Only cancelling stops here; an empty name is passed on to the catalog. Nothing has been
        // written up to this point.
        if (!name)
            return;
        catalog_->addGroup(*code, *name);
        // The grid has to hold the new row before it can be selected. The row is looked up by the
        // trimmed code, so for " 12 " typed the key is "12".
        reloadGroups();
        groups_->selectKey(code->trimmed());
    };
    groups_->remove
        = [this](const QVariantMap &o) { catalog_->removeGroup(o.value("KODU").toString()); };
    // The products follow the current group through this signal. The reading is wrapped because it
    // starts from a signal, where no caller would take the error.
    connect(groups_, &RecordGrid::currentChanged, this,
            [this] { runShowingErrors(db_, [this] { reloadProducts(); }); });
    // Products.
    products_->reload = [this] { reloadProducts(); };
    products_->save = [this](const QVariantMap &o, const QVariantMap &n) {
        catalog_->save(QStringLiteral("STOK"), QStringLiteral("STOKID"), o, n);
    };
    products_->add = [this] {
        const QString group = groups_->currentValue(QStringLiteral("KODU")).toString();
        // A product needs a group to belong to, so without a current one the button has no effect.
        if (group.isEmpty())
            return;
        // Proposed before the name is asked, so that the question can show the code; the same code
        // is then given to addProduct() and not worked out again.
        const QString code = catalog_->proposeCode(group);
        const auto name
            = db_.ui().AskText(QStringLiteral("Yeni Ürün"),
                               QStringLiteral("Ürün Adı (Kodu ") + code + QLatin1Char(')'));
        if (!name)
            return;
        const qint64 id = catalog_->addProduct(group, *name, code);
        reloadProducts();
        // Selects by the id that addProduct() returned, since STOKID is this grid's key, not the
        // product code.
        products_->selectKey(id);
    };
    products_->remove
        = [this](const QVariantMap &o) { catalog_->removeProduct(o.value("STOKID").toLongLong()); };
    connect(products_, &RecordGrid::currentChanged, this,
            [this] { runShowingErrors(db_, [this] { reloadDetails(); }); });
    // Extra requests.
    extras_->reload = [this] { extras_->setRows(catalog_->extras(currentProduct())); };
    extras_->save = [this](const QVariantMap &o, const QVariantMap &n) {
        catalog_->save(QStringLiteral("OZELLIK"), QStringLiteral("OZELLIKID"), o, n);
    };
    extras_->add = [this] {
        // Without a current product the id is 0, and an extra request would belong to nothing.
        if (currentProduct() <= 0)
            return;
        const auto name
            = db_.ui().AskText(QStringLiteral("Yeni Özellik"), QStringLiteral("Özellik"));
        // Stricter than for a new product: a name of blanks alone adds nothing, just like a
        // cancelled question.
        if (name && !name->trimmed().isEmpty())
            catalog_->addExtra(currentProduct(), name->trimmed());
    };
    extras_->remove = [this](const QVariantMap &o) {
        catalog_->removeExtra(o.value("OZELLIKID").toLongLong());
    };
    // Department prices.
    prices_->reload = [this] { prices_->setRows(catalog_->prices(currentProduct())); };
    prices_->save = [this](const QVariantMap &o, const QVariantMap &n) {
        catalog_->save(QStringLiteral("UFIYAT"), QStringLiteral("UFIYATID"), o, n);
    };
    prices_->add = [this] {
        if (currentProduct() <= 0)
            return;
        const Rows outlets = catalog_->salesOutlets();
        // Built in the order of the outlets' rows, so that the position chosen is also the row
        // number: choosing the third entry gives i = 2 and takes the code from row 2. Leaving out
        // or sorting entries here would break that.
        QStringList items;
        for (int i = 0; i < outlets.count(); ++i)
            items << outlets.value(i, QStringLiteral("KODU")).toString() + QStringLiteral(" ")
                    + outlets.value(i, QStringLiteral("ADI")).toString();
        const int i = db_.ui().AskChoice(QStringLiteral("Departman"), items);
        // A negative position means that nothing was chosen.
        if (i < 0)
            return;
        // The new price starts from the product's own SFIYAT1, and from 0 if that field is empty;
        // it can be corrected in the grid afterwards.
        catalog_->addPrice(currentProduct(), outlets.value(i, QStringLiteral("KODU")).toString(),
                           products_->currentValue(QStringLiteral("SFIYAT1")).toDouble());
    };
    prices_->remove
        = [this](const QVariantMap &o) { catalog_->removePrice(o.value("UFIYATID").toLongLong()); };

    // The two buttons open the same panel and differ only in the flag that salesDepartments()
    // receives for its choice of departments.
    connect(choose, &QPushButton::clicked, this, [this] { openChooser(false); });
    connect(chooseAll, &QPushButton::clicked, this, [this] { openChooser(true); });
    connect(transfer, &QPushButton::clicked, this, &TFUrunGiris::transferChooser);
    connect(cancel, &QPushButton::clicked, this, &TFUrunGiris::cancelChooser);
    connect(apply, &QPushButton::clicked, this, &TFUrunGiris::applyToGroup);
    connect(allDeps, &QPushButton::clicked, this, &TFUrunGiris::addAllDepartments);
    // Closing writes nothing: the changes go to the catalog from the handlers and buttons above,
    // each at its own time.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The filter sees the keys before the list does. Without it an Escape in the chooser would
    // travel on to the dialog and close the whole screen instead of the panel.
    chooserList_->installEventFilter(this);
    for (RecordGrid *g : {groups_, products_, extras_, prices_})
        g->table()->installEventFilter(this);
    // Comes last, when the handlers and connections are in place, so that the first group can
    // bring its products and their details with it. The lists are repaired before the first
    // reading; if that fails, the groups are not loaded and the error is shown.
    runShowingErrors(db_, [this] {
        catalog_->repairLists();
        reloadGroups();
    });
    resize(1024, 720);
}

// Defined here because deleting the catalog needs the full ProductCatalog type, which the include
// above provides; a mere forward declaration would not do.
TFUrunGiris::~TFUrunGiris() = default;

// Gives 0 when no product is current, as a missing value converts to 0. Callers therefore test for
// an id above 0 before they act on a product.
qint64 TFUrunGiris::currentProduct() const
{
    return products_->currentValue(QStringLiteral("STOKID")).toLongLong();
}

// Fills just the groups; the products are left to the currentChanged connection.
void TFUrunGiris::reloadGroups()
{
    groups_->setRows(catalog_->groups());
}

void TFUrunGiris::reloadProducts()
{
    const QString group = groups_->currentValue(QStringLiteral("KODU")).toString();
    // Without a group the grid is emptied and the catalog is not asked.
    products_->setRows(group.isEmpty() ? Rows() : catalog_->products(group));
    // With no product left there is no new current row to lead to the details, so they are cleared
    // directly; otherwise those of the previous product would stay on screen.
    if (products_->rowCount() == 0)
        reloadDetails();
}

// Shows what belongs to the current product. Without one, the department box and both grids become
// empty.
void TFUrunGiris::reloadDetails()
{
    const qint64 id = currentProduct();
    sdepart_->setText(products_->currentValue(QStringLiteral("SDEPART")).toString());
    extras_->setRows(id > 0 ? catalog_->extras(id) : Rows());
    prices_->setRows(id > 0 ? catalog_->prices(id) : Rows());
}

// Fills the panel anew at each opening, from the departments now stored with the product, so ticks
// left by a cancelled choice do not come back.
void TFUrunGiris::openChooser(bool allDepartments)
{
    if (currentProduct() <= 0)
        return;
    runShowingErrors(db_, [&] {
        const QString current = products_->currentValue(QStringLiteral("SDEPART")).toString();
        chooserList_->clear();
        // Cleared together with the list, because the code at position i belongs to list row i;
        // transferChooser() relies on this.
        chooserCodes_.clear();
        // Read before the panel is shown: if the reading fails, a hidden panel stays hidden.
        const QList<DepartmentChoice> choices = catalog_->salesDepartments(current, allDepartments);
        for (const DepartmentChoice &d : choices) {
            auto *item = new QListWidgetItem(d.shown, chooserList_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(d.ticked ? Qt::Checked : Qt::Unchecked);
            chooserCodes_ << d.code;
        }
        chooser_->show();
        // The focus goes to the list so that Space, Enter and Escape work at once, without a
        // click.
        chooserList_->setFocus();
        if (chooserList_->count() > 0)
            chooserList_->setCurrentRow(0);
    });
}

// Writes the ticked departments to the product. For rows with the codes "01", "05" and "07", of
// which the first and the last are ticked, codes becomes "01", "07" in list order. With no tick it
// stays empty, and the joined empty list is saved.
void TFUrunGiris::transferChooser()
{
    if (!chooser_->isVisible())
        return;
    QStringList codes;
    for (int i = 0; i < chooserList_->count(); ++i)
        if (chooserList_->item(i)->checkState() == Qt::Checked)
            codes << chooserCodes_.value(i);
    // Taken before saving: the catalog needs the row as it was, with its STOKID, while only
    // SDEPART is given as a new value.
    const QVariantMap original = products_->current();
    runShowingErrors(db_, [&] {
        catalog_->save(QStringLiteral("STOK"), QStringLiteral("STOKID"), original,
                       {{QStringLiteral("SDEPART"), departmentListJoin(codes)}});
    });
    // The panel closes even after a failed save. The reload runs separately for the same reason,
    // so the grid then shows the departments that are really stored.
    chooser_->hide();
    runShowingErrors(db_, [this] { reloadProducts(); });
}

// Leaves the ticks where they are; they count for nothing, because the next opening rebuilds the
// list.
void TFUrunGiris::cancelChooser()
{
    chooser_->hide();
}

// Only the current product is named; the catalog takes the group and the departments from it. The
// reload is in the same run, so a failure in the catalog skips it and the grid stays as it is.
void TFUrunGiris::applyToGroup()
{
    if (currentProduct() <= 0)
        return;
    runShowingErrors(db_, [this] {
        catalog_->applyDepartmentsToGroup(currentProduct());
        reloadProducts();
    });
}

void TFUrunGiris::addAllDepartments()
{
    if (currentProduct() <= 0)
        return;
    // Two separate runs, so that the prices are read again even if adding broke off, and the grid
    // shows those that were added.
    runShowingErrors(db_, [this] { catalog_->addAllDepartments(currentProduct()); });
    runShowingErrors(db_, [this] { prices_->setRows(catalog_->prices(currentProduct())); });
}

// Handles the keys of the chooser list and of the four grids' tables. Returning true ends the
// key's journey; other events go on to QDialog.
bool TFUrunGiris::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == chooserList_) {
            // Return is the key of the main block, Enter that of the number pad; both must
            // transfer.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                transferChooser();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                cancelChooser();
                return true;
            }
            // The tick is turned here and the key is swallowed. A list with checkable items turns
            // the tick on Space by itself, so passing the key on would turn it back.
            if (k->key() == Qt::Key_Space && chooserList_->currentItem()) {
                QListWidgetItem *it = chooserList_->currentItem();
                it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return true;
            }
        } else if (k->key() == Qt::Key_F11) {
            // Reached from the four grids, not from the chooser list, whose keys are dealt with in
            // the branch above. It does the same as the "..." button.
            openChooser(false);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zadu
