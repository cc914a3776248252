#include "TFMasaTanim.h"
#include "check/lookups.h"

#include "db/ddset.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "db/secrets.h"
#include "login/session.h"
#include "login/waiters.h"
#include "screenhelpers.h"
#include "touchwidgets.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zadu {

namespace {

// A table number longer than this cannot carry the "Z" of a closed check in
// ADISYON.MASANO (10 characters).
constexpr int kTableNoMax = 9;

// Stores a typed password in its keyed-hash form; an unchanged (already hashed)
// value stays as it is. Empty stays empty: that person then has no password.
void hashSecretField(Gateway &g, TDDSet &ds, const QString &field)
{
    const QString typed = ds.str(field);
    if (typed.isEmpty() || IsHashedSecret(typed))
        return;
    ds.setValue(field, HashSecret(g, typed));
}

// Shows a yes/no number column of a list as a check box.
class FlagColumnDelegate : public QStyledItemDelegate
{
public:
    FlagColumnDelegate(const QString &caption, QObject *parent)
        : QStyledItemDelegate(parent)
        , caption_(caption)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        if (index.model()->headerData(index.column(), Qt::Horizontal).toString() != caption_)
            return;
        o->features |= QStyleOptionViewItem::HasCheckIndicator;
        o->checkState = index.data(Qt::EditRole).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        o->text.clear();
    }

private:
    QString caption_;
};

} // namespace

// ---- one embedded list ---------------------------------------------------------------------

TableDefinitionList::TableDefinitionList(Gateway &g, Session &s, ScreenRights &r,
                                         const QString &caption, const QString &table,
                                         QWidget *parent)
    : TFStdList(g, s, r, caption, table, parent)
{
    // A list screen used as a part of another window.
    setWindowFlags(Qt::Widget);
    setSizeGripEnabled(false);
    hideUnusedActions();
    for (int a = 0; a < kFormActionCount; ++a)
        actionButton(FormAction(a))->setMinimumSize(84, kTouch);
}

void TableDefinitionList::hideUnusedActions()
{
    // Picking, copying, printing and the detail page mean nothing inside this window;
    // the four that do stay, each as the screen rights allow it.
    for (FormAction a :
         {FormAction::Sec, FormAction::Cogalt, FormAction::Yazdir, FormAction::Detay})
        actionButton(a)->hide();
    // Hiding a button that was never shown leaves the layouts' cached sizes as they
    // were, and a list on a page not yet shown would then ask for all eight buttons.
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
}

bool TableDefinitionList::addToActionBar(QWidget *w)
{
    // The bar is the row of the list's own action buttons.
    QWidget *ekle = actionButton(FormAction::Ekle);
    QLayout *root = layout();
    for (int i = 0; root && i < root->count(); ++i)
        if (auto *bar = qobject_cast<QBoxLayout *>(root->itemAt(i)->layout());
            bar && bar->indexOf(ekle) >= 0) {
            bar->addWidget(w);
            return true;
        }
    return false;
}

bool TableDefinitionList::saveRecord()
{
    if (!TFStdList::saveRecord())
        return false;
    pages()->setCurrentIndex(0); // back to the grid, where the saved row is current
    return true;
}

void TableDefinitionList::prepareDataset(TDDSet &ds)
{
    TFMasaTanim::repairTable(gateway(), ds.eTableName);
    if (prepare)
        prepare(ds);
}

void TableDefinitionList::onNewRecord(TDDSet &ds)
{
    if (newRecord)
        newRecord(ds);
}

bool TableDefinitionList::storeEditedValues()
{
    return !store || store(*this);
}

void TableDefinitionList::showEvent(QShowEvent *e)
{
    TFStdList::showEvent(e);
    // A master list may have been opened by its detail before it was shown, and the
    // base applies the rights only together with the first open.
    applyRights();
    hideUnusedActions();
}

void TableDefinitionList::reopen()
{
    if (dataset().isOpen())
        return;
    // The first time this opens the rows; after a page change it finds them closed.
    if (!openData())
        refreshList();
}

// ---- the screen ------------------------------------------------------------------------------

TFMasaTanim::TFMasaTanim(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , s_(s)
{
    setWindowTitle(QStringLiteral("Salon Masa ve Garson Tanımları"));
    setObjectName(QStringLiteral("TFMasaTanim"));
    setTouchFont(this, 12);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    pages_ = new QTabWidget(this);
    setTouchFont(pages_->tabBar(), 14, true);
    pages_->setStyleSheet(QStringLiteral("QTabBar::tab{min-height:44px;min-width:200px}"));
    root->addWidget(pages_, 1);
    // "&Kapat" sits beside the page tabs, so the lists keep the height.
    auto *corner = new QWidget(this);
    auto *cl = new QHBoxLayout(corner);
    cl->setContentsMargins(0, 2, 6, 2);
    auto *close = makeTouchButton(QStringLiteral("&Kapat"), corner, 130);
    close->setFixedSize(130, kTouchCompact);
    setTouchFont(close, 14, true);
    cl->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    pages_->setCornerWidget(corner, Qt::TopRightCorner);

    // Page "Salon ve Masa": the halls above, the tables of the selected hall below.
    auto *hallPage = new QSplitter(Qt::Vertical);
    halls_ = new TableDefinitionList(g, s, r, QStringLiteral("Salonlar"), QStringLiteral("DEPART"),
                                     hallPage);
    tables_ = new TableDefinitionList(g, s, r, QStringLiteral("Masalar"), QStringLiteral("MASALAR"),
                                      hallPage);
    hallPage->addWidget(halls_);
    hallPage->addWidget(tables_);
    pages_->addTab(hallPage, QStringLiteral("Salon ve Masa"));

    halls_->setFields({{"KODU", QStringLiteral("Kodu")},
                       {"ADI", QStringLiteral("Adı")},
                       {"YI", QStringLiteral("YI")},
                       {"TUR", QStringLiteral("Tür")}});
    halls_->prepare = [](TDDSet &ds) {
        // Halls are the selling outlets; the other DEPART rows (tills, card types) are
        // defined elsewhere.
        ds.eFilter = QStringLiteral("TUR = 'B'");
        ds.eOrder = QStringLiteral("KODU");
    };
    halls_->newRecord = [](TDDSet &ds) {
        ds.setValue(QStringLiteral("TUR"), QStringLiteral("B"));
        ds.setValue(QStringLiteral("YI"), 1);
    };
    halls_->store = [this](TableDefinitionList &l) {
        TDDSet &ds = l.dataset();
        const QString code = ds.str(QStringLiteral("KODU")).trimmed();
        if (code.isEmpty()) {
            g_.ui().ShowWarning(QStringLiteral("Salon Kodu Boş Olamaz"));
            return false;
        }
        ds.setValue(QStringLiteral("KODU"), code);
        return true;
    };

    tables_->setFields({{"MASANO", QStringLiteral("Masa No")},
                        {"KISIS", QStringLiteral("Kişi Sayısı")},
                        {"STATU", QStringLiteral("Statü")},
                        {"XPOS", QStringLiteral("X")},
                        {"YPOS", QStringLiteral("Y")},
                        {"MASAGRUP", QStringLiteral("Masa Grubu")}});
    if (QLineEdit *no = tables_->editor(QStringLiteral("MASANO")))
        no->setMaxLength(kTableNoMax);
    tables_->prepare = [this](TDDSet &ds) {
        halls_->openData(); // the master first, whichever list is shown first
        ds.eFilter = QStringLiteral("DEPART = :KODU");
        ds.eOrder = QStringLiteral("MASANO");
        ds.setMaster(&halls_->dataset());
    };
    tables_->newRecord = [this](TDDSet &ds) {
        ds.setValue(QStringLiteral("DEPART"), halls_->dataset().value(QStringLiteral("KODU")));
        ds.setValue(QStringLiteral("STATU"), 0);
        ds.setValue(QStringLiteral("XPOS"), 0);
        ds.setValue(QStringLiteral("YPOS"), 0);
    };
    tables_->store = [this](TableDefinitionList &l) {
        TDDSet &ds = l.dataset();
        const QString no = ds.str(QStringLiteral("MASANO")).trimmed();
        const QString dep = ds.str(QStringLiteral("DEPART"));
        if (dep.isEmpty()) {
            g_.ui().ShowWarning(QStringLiteral("Önce Salon Seçiniz"));
            return false;
        }
        if (no.isEmpty() || no.size() > kTableNoMax) {
            g_.ui().ShowWarning(QStringLiteral("Masa No 1 ile 9 Karakter Arası Olmalıdır"));
            return false;
        }
        // A check on "Z5" would read as closed the moment it opens, and "5/1" is how a
        // split table names its sub-checks.
        if (no.startsWith(QLatin1Char('Z'), Qt::CaseInsensitive) || no.contains(QLatin1Char('/'))) {
            g_.ui().ShowWarning(QStringLiteral("Masa No Z ile Başlayamaz ve / İçeremez"));
            return false;
        }
        // One table number per department: checks find their table by it.
        const qint64 id = ds.integer(QStringLiteral("MASAID"));
        if (TableNumberTaken(g_, dep, no, ds.state() == TDDSet::State::Insert ? qint64(-1) : id)) {
            g_.ui().ShowWarning(no + QStringLiteral(" Nolu Masa Bu Salonda Zaten Tanımlı"));
            return false;
        }
        ds.setValue(QStringLiteral("MASANO"), no);
        return true;
    };

    // Page "Garson ve Yetkileri": the groups above the selected group's rights on the
    // left, the waiters on the right.
    auto *waiterPage = new QSplitter(Qt::Horizontal);
    auto *left = new QSplitter(Qt::Vertical, waiterPage);
    groups_ = new TableDefinitionList(g, s, r, QStringLiteral("Gruplar"),
                                      QStringLiteral("GARSONGRUP"), left);
    auto *rightsBox = new QWidget(left);
    auto *rb = new QVBoxLayout(rightsBox);
    rb->setContentsMargins(0, 0, 0, 0);
    rights_ = new TableDefinitionList(g, s, r, QStringLiteral("Grubun Yetkileri"),
                                      QStringLiteral("GARSONGRUPYETKI"), rightsBox);
    rb->addWidget(rights_, 1);
    transfer_ = makeTouchButton(QStringLiteral("Tüm Yetkileri Aktar"), rightsBox, 170);
    transfer_->setMinimumHeight(kTouch);
    setTouchFont(transfer_, 12, true);
    // A right is given or taken by touching its box, where the screen rights allow
    // changing rows.
    rights_->grid()->setItemDelegate(
        new FlagColumnDelegate(QStringLiteral("Yetki"), rights_->grid()));
    connect(rights_->grid(), &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (rights_->grid()->model()->headerData(i.column(), Qt::Horizontal).toString()
            == QLatin1String("Yetki"))
            toggleRight(rights_->currentDatasetRow());
    });
    if (!rights_->addToActionBar(transfer_))
        rb->addWidget(transfer_);
    connect(transfer_, &QPushButton::clicked, this, [this] { transferAllRights(); });
    left->addWidget(groups_);
    left->addWidget(rightsBox);
    left->setStretchFactor(0, 2);
    left->setStretchFactor(1, 3);
    waiters_ = new TableDefinitionList(g, s, r, QStringLiteral("Garsonlar"),
                                       QStringLiteral("GARSON"), waiterPage);
    waiterPage->addWidget(left);
    waiterPage->addWidget(waiters_);
    waiterPage->setSizes({600, 410});
    pages_->addTab(waiterPage, QStringLiteral("Garson ve Yetkileri"));

    groups_->setFields({{"GGRUPID", QStringLiteral("No")},
                        {"GRUPADI", QStringLiteral("Grup Adı")},
                        {"SIFRE", QStringLiteral("Grup Şifresi"), false, true, true}});
    groups_->prepare = [](TDDSet &ds) { ds.eOrder = QStringLiteral("GRUPADI"); };
    groups_->store = [this](TableDefinitionList &l) {
        hashSecretField(g_, l.dataset(), QStringLiteral("SIFRE"));
        return true;
    };

    rights_->setFields({{"ISLEMADI", QStringLiteral("İşlem Adı")},
                        {"YETKIVAR", QStringLiteral("Yetki"), true, true, false, true}});
    rights_->prepare = [this](TDDSet &ds) {
        groups_->openData();
        ds.eFilter = QStringLiteral("GGRUPID = :GGRUPID");
        ds.eOrder = QStringLiteral("ISLEMADI");
        ds.setMaster(&groups_->dataset());
    };
    rights_->newRecord = [this](TDDSet &ds) {
        ds.setValue(QStringLiteral("GGRUPID"), groups_->dataset().value(QStringLiteral("GGRUPID")));
        ds.setValue(QStringLiteral("YETKIVAR"), 0);
    };
    rights_->store = [this](TableDefinitionList &l) {
        if (l.dataset().value(QStringLiteral("GGRUPID")).isNull()) {
            g_.ui().ShowWarning(QStringLiteral("Önce Grup Seçiniz"));
            return false;
        }
        return true;
    };

    waiters_->setFields({{"GKODU", QStringLiteral("Garson Kodu")},
                         {"GADI", QStringLiteral("Adı")},
                         {"GSIFRE", QStringLiteral("Şifre"), false, true, true},
                         {"DEPKODU", QStringLiteral("Dept. Kodu")},
                         {"GYETKI", QStringLiteral("Yetki")},
                         {"GGRUPID", QStringLiteral("Yetki Grubu")},
                         {"NORVA", QStringLiteral("NORVA Aktif")},
                         {"POS", QStringLiteral("POS Aktif")}});
    waiters_->prepare = [](TDDSet &ds) { ds.eOrder = QStringLiteral("GKODU"); };
    waiters_->newRecord = [](TDDSet &ds) {
        ds.setValue(QStringLiteral("POS"), 1);
        ds.setValue(QStringLiteral("NORVA"), 0);
    };
    waiters_->store = [this](TableDefinitionList &l) {
        TDDSet &ds = l.dataset();
        const QString code = ds.str(QStringLiteral("GKODU")).trimmed();
        if (code.isEmpty()) {
            g_.ui().ShowWarning(QStringLiteral("Garson Kodu Boş Olamaz"));
            return false;
        }
        ds.setValue(QStringLiteral("GKODU"), code);
        hashSecretField(g_, ds, QStringLiteral("GSIFRE"));
        return true;
    };

    // The first page opens its lists as they are shown.
    shownPage_ = 0;
    connect(pages_, &QTabWidget::currentChanged, this, &TFMasaTanim::pageChanged);
    resize(1024, 720);
}

void TFMasaTanim::pageChanged(int page)
{
    if (page == shownPage_)
        return;
    const QList<TableDefinitionList *> first = {halls_, tables_};
    const QList<TableDefinitionList *> second = {groups_, rights_, waiters_};
    // The hidden page lets go of its rows (masters close their details with them).
    for (TableDefinitionList *l : page == 0 ? second : first)
        if (l->dataset().isOpen()) {
            l->cancelRecord();
            l->dataset().close();
        }
    static const char *const tables0[] = {"DEPART", "MASALAR"};
    static const char *const tables1[] = {"GARSONGRUP", "GARSONGRUPYETKI", "GARSON"};
    if (page == 0)
        for (const char *t : tables0)
            repairTable(g_, QString::fromLatin1(t));
    else
        for (const char *t : tables1)
            repairTable(g_, QString::fromLatin1(t));
    // Masters before their details, so a detail opens on its master's current row.
    for (TableDefinitionList *l : page == 0 ? first : second)
        l->reopen();
    shownPage_ = page;
}

void TFMasaTanim::repairTable(Gateway &g, const QString &table)
{
    if (!SchemaRegistry::instance().table(table))
        return;
    // The list then opens on what there is; the error is shown once.
    runShowingErrors(
        g, [&] { ensureTable(g, table); }, StopShown::ErrorBox, SqlShown::Reported);
}

bool TFMasaTanim::toggleRight(int row)
{
    TDDSet &ds = rights_->dataset();
    if (row < 0 || row >= ds.recordCount()
        || !rights_->actionButton(FormAction::Yenile)->isEnabled())
        return false;
    if (ds.state() != TDDSet::State::Browse)
        return false; // the record page is editing this list
    ds.seek(row);
    if (!ds.setValue(QStringLiteral("YETKIVAR"),
                     ds.integer(QStringLiteral("YETKIVAR")) != 0 ? 0 : 1)
        || !ds.post())
        return false;
    rights_->selectDatasetRow(row);
    return true;
}

int TFMasaTanim::transferAllRights()
{
    TDDSet &group = groups_->dataset();
    if (!group.isOpen() || group.isEmpty() || group.value(QStringLiteral("GGRUPID")).isNull())
        return 0;
    const int added = AddMissingGroupRights(g_, group.integer(QStringLiteral("GGRUPID")));
    rights_->refreshList();
    return added;
}

void ShowHallDefinitions(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
{
    TFMasaTanim screen(g, s, r, parent);
    screen.exec();
}

} // namespace zadu
