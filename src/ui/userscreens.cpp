/*
 * Holds the list screens for users, user groups, the rights of one screen and the settings, and
 * the functions that open them. Each screen is a TFStdList over one table: its constructor names
 * the fields, prepareDataset sets filter and order, and overridden hooks add defaults, checks and
 * extra writes. Users and groups share the USER table and are told apart by YGRUBU; a group's
 * rights are USERD rows in a second dataset that follows the group row. OpenForm and PickFromForm
 * ask for the right first, then set filter, mode and page before the screen is shown.
 */
#include "userscreens.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "ddsetmodel.h"
#include "db/secrets.h"
#include "login/passwordcipher.h"
#include "login/passwords.h"
#include "login/session.h"
#include "login/usersrights.h"
#include "screenhelpers.h"
#include "touchwidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zadu {

namespace {
// Runs an action of a screen and shows the message of a stopped one: the event boundary.
template<typename F> void guarded(Gateway &g, F &&f)
{
    runShowingErrors(g, f, StopShown::InfoBox, SqlShown::PassedOn);
}

// PickCodes: a check list of items ("code text"); returns the ticked codes as a code
// list, or the current list when cancelled.
QString PickCodes(const QStringList &items, const QString &current, QWidget *parent)
{
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Liste"));
    auto *lay = new QVBoxLayout(&d);
    auto *list = new QListWidget(&d);
    setTouchFont(list, 14);
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticks are set by comparing codes, not whole item texts, so a changed description does
        // not lose a tick.
        item->setCheckState(CodeListContains(current, ItemCode(text)) ? Qt::Checked
                                                                      : Qt::Unchecked);
        item->setSizeHint(QSize(0, kTouchCompact));
    }
    lay->addWidget(list);
    auto *buttons = new QDialogButtonBox(&d);
    auto *ok = buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole);
    auto *cancel = buttons->addButton(QStringLiteral("&Vazgeç"), QDialogButtonBox::RejectRole);
    ok->setMinimumHeight(kTouchLarge);
    cancel->setMinimumHeight(kTouchLarge);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    lay->addWidget(buttons);
    if (d.exec() != QDialog::Accepted)
        return current;
    // The result is built anew from the ticked items, in the order of items; a code in current
    // that has no item is therefore not carried over.
    QStringList codes;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            codes << ItemCode(list->item(i)->text());
    return MakeCodeList(codes);
}
} // namespace

// ---- users ----------------------------------------------------------------------------

UserList::UserList(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("USER"), parent)
{
    setFields({{"KODU", QStringLiteral("Kodu")},
               {"SIFRESI", QStringLiteral("Şifresi"), false, true, true},
               {"GOREVI", QStringLiteral("Görevi")},
               {"ADI", QStringLiteral("Adı")},
               {"DEPT", QStringLiteral("Departman")},
               {"YETKISI", QStringLiteral("Yetki"), true, false},
               {"DIL", QStringLiteral("Dil")},
               {"GRUBU", QStringLiteral("Yetki Grubu")},
               {"SKODU", QStringLiteral("Çalışabildiği Şubeler")},
               {"DEPOID", QStringLiteral("Depo")},
               {"SUBEID", QStringLiteral("Varsayılan Şube")},
               {"YGRUBU", QStringLiteral("Grup Kartı")}});
    // "Grup" beside the group code, with the group's name.
    auto *row = new QWidget(recordPage());
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *groupBtn = makeTouchButton(QStringLiteral("Grup"), row, 100);
    groupName_ = new QLabel(row);
    h->addWidget(groupBtn);
    h->addWidget(groupName_, 1);
    auto *branches = makeTouchButton(QStringLiteral("Şubeler..."), row, 120);
    h->addWidget(branches);
    recordForm()->addRow(QString(), row);
    connect(groupBtn, &QPushButton::clicked, this, &UserList::groupButton);
    connect(branches, &QPushButton::clicked, this, &UserList::pickBranches);
}

void UserList::prepareDataset(TDDSet &ds)
{
    // The counterpart of the filter in UserGroupList, which takes YGRUBU <> 0. A null value counts
    // as a user, so each USER row shows up in exactly one of the two lists.
    ds.eFilter = QStringLiteral("YGRUBU IS NULL OR YGRUBU = 0");
    ds.eOrder = QStringLiteral("KODU");
}

void UserList::onNewRecord(TDDSet &ds)
{
    // Puts the new row on the user side of the filter above; UserGroupList writes 1 here instead.
    ds.setValue(QStringLiteral("YGRUBU"), 0);
    ds.setValue(QStringLiteral("YETKISI"), 7);
}

void UserList::printList()
{
    gateway().ui().ShowInfo(QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz"));
}

bool UserList::beforeDelete()
{
    Gateway &g = gateway();
    if (!g.ui().AskConfirm(
            QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?"))) {
        g.ui().ShowInfo(QStringLiteral("İşlem iptal Edildi"));
        return false;
    }
    // The rights go first, while the current row still supplies the code they are found by.
    // Returning true lets the base class go on to delete the user; a refused question returns
    // before anything is touched.
    DeleteUserRights(g, dataset().str(QStringLiteral("KODU")));
    return true;
}

bool UserList::storeEditedValues()
{
    // SIFRESI is kept enciphered, as the suite's other modules read it, never as typed.
    TDDSet &ds = dataset();
    QLineEdit *pw = editor(QStringLiteral("SIFRESI"));
    if (!pw)
        return true;
    const QString typed = pw->text();
    // The editor starts out with the stored, enciphered text. If it is unchanged, there is nothing
    // to do, and enciphering it again would spoil the password. A new record goes on even with an
    // empty field, so that the flag column is written too.
    if (typed == ds.oldValue(QStringLiteral("SIFRESI")).toString()
        && ds.state() != TDDSet::State::Insert)
        return true;
    // Without the flag column a reader could not tell an enciphered password from a plain one, so
    // the save is refused. This is reached only for a new record or a changed password; other
    // edits of an existing user still save.
    if (!ds.hasField(QStringLiteral("SIFRESIFRELI"))) {
        gateway().ui().ShowInfo(QStringLiteral("Kullanıcı tablosunda SIFRESIFRELI alanı yok; şifre güvenli "
                                               "saklanamaz. Veritabanı bakımını çalıştırınız."));
        return false;
    }
    QString stored;
    try {
        // An empty password is stored empty and flagged 0, without calling the cipher.
        stored = typed.isEmpty() ? QString() : EncipherPassword(gateway(), typed);
    } catch (const SqlFailure &e) {
        gateway().ui().ShowError(e.message());
        return false;
    }
    // The limit applies to the enciphered text, not to what was typed. It is tested before either
    // column is set, so a refusal leaves the dataset values alone.
    if (stored.size() > 15) {
        gateway().ui().ShowInfo(
            QStringLiteral("Yeni şifre bu uzunlukta kaydedilemez; daha kısa bir şifre giriniz."));
        return false;
    }
    // The text and its flag must change together, since the flag says how the text is to be read.
    ds.setValue(QStringLiteral("SIFRESI"), stored);
    ds.setValue(QStringLiteral("SIFRESIFRELI"), typed.isEmpty() ? 0 : 1);
    return true;
}

void UserList::afterRowLoaded()
{
    // There is nothing to write the name into until the constructor has made the label.
    if (!groupName_)
        return;
    const QString group = dataset().isOpen() ? dataset().str(QStringLiteral("GRUBU")) : QString();
    groupName_->setText(group.isEmpty() ? QString() : UserRowName(gateway(), group));
}

void UserList::groupButton()
{
    // The button has two uses. With a group code in the row it opens that group's record; without
    // one it opens the group list for picking.
    const QString group = dataset().str(QStringLiteral("GRUBU"));
    ScreenRights rights(gateway());
    UserGroupList screen(gateway(), session(), rights, this);
    if (!group.isEmpty()) {
        OpenForm(&screen, rights, session(), 1, UserRowFilter(group));
    } else if (PickFromForm(&screen, rights, session(), QString()) == kPicked) {
        // The picked code is read from the screen's dataset after the screen has closed, which
        // works because screen is a local that lives to the end of this method. It goes into the
        // editor, as if typed, and is stored when the user record is saved.
        const QString picked = screen.dataset().str(QStringLiteral("KODU"));
        if (auto *e = editor(QStringLiteral("GRUBU")))
            e->setText(picked);
    }
}

void UserList::pickBranches()
{
    QLineEdit *e = editor(QStringLiteral("SKODU"));
    if (!e)
        return;
    // A cancelled choice hands back the text passed in, so setting it again changes nothing.
    const QString list = PickCodes(BranchChoices(gateway()), e->text(), this);
    e->setText(list);
}

// ---- groups ---------------------------------------------------------------------------

UserGroupList::UserGroupList(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Grup Tanımları"), QStringLiteral("USER"), parent)
    , details_(std::make_unique<TDDSet>(g, QStringLiteral("USERD")))
{
    // saveRecord turns the chosen text of a per-module level into a number with toInt, so these
    // entries must stay plain digits.
    const QStringList levels = {"0", "1", "2", "3", "4", "5", "6", "7"};
    setFields(
        {{"KODU", QStringLiteral("Grup Kodu")},
         {"ADI", QStringLiteral("Grup Adı")},
         {"YETKISI", QStringLiteral("Yetki Seviyesi (1 Liste,2 Ekle,3 Yenile, 4 Sil)"), true, true,
          false, false, levels},
         {"YGRUBU", QStringLiteral("Yetki Grubudur")},
         {"SATINALMA", QStringLiteral("Satınalma"), false, true, false, true},
         {"STOK", QStringLiteral("Stok"), false, true, false, true},
         {"RAPORLAR", QStringLiteral("Raporlar"), false, true, false, true},
         {"MUHASEBE", QStringLiteral("Muhasebe"), false, true, false, true},
         {"ONBURO", QStringLiteral("OTEL"), true, true, false, true},
         {"PELINOR", QStringLiteral("PELINOR"), true, true, false, true},
         {"MVX", QStringLiteral("MVX"), true, true, false, true},
         {"PERSONEL", QStringLiteral("PERSONEL"), true, true, false, true},
         {"POS", QStringLiteral("POS"), true, true, false, true},
         // Per-module levels: the columns exist once the one-time addition ran.
         {"YETKISIOTEL", QStringLiteral("OTEL Yetki Seviyesi"), false, true, false, false, levels},
         {"YETKISIMVX", QStringLiteral("MVX Yetki Seviyesi"), false, true, false, false, levels},
         {"YETKISIPOS", QStringLiteral("POS Yetki Seviyesi"), false, true, false, false, levels},
         {"YETKISIPERSONEL", QStringLiteral("PERSONEL Yetki Seviyesi"), false, true, false, false,
          levels}});
    // The two labels say that a feature is switched off; showEvent hides each one when its setting
    // is on.
    entryBox_ = new QGroupBox(recordPage());
    auto *eb = new QVBoxLayout(entryBox_);
    entryLabel_
        = new QLabel(QStringLiteral("Modül Bazında Giriş Sınırlaması Devrede Değil"), entryBox_);
    levelLabel_
        = new QLabel(QStringLiteral("Modül Bazında Yetki Seviyesi Devrede Değil"), entryBox_);
    eb->addWidget(entryLabel_);
    eb->addWidget(levelLabel_);
    recordForm()->addRow(entryBox_);

    // Detail page: the group's USERD rows with the four maintenance buttons.
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    // The grid stays without a model until showEvent finds the detail dataset open.
    detailGrid_ = new QTableView(page);
    detailGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    detailGrid_->verticalHeader()->setDefaultSectionSize(36);
    v->addWidget(detailGrid_, 1);
    auto *h = new QHBoxLayout;
    auto *off = makeTouchButton(QStringLiteral("Seçili Satıdaki Tüm Yetkileri Kaldır"), page, 150);
    auto *on = makeTouchButton(QStringLiteral("Seçili Satıdaki Tüm  Yetkileri Ver"), page, 150);
    auto *all = makeTouchButton(QStringLiteral("Tüm Modülleri Ekle"), page, 150);
    auto *copy = makeTouchButton(QStringLiteral("Başka Grubun Detaylarını Al"), page, 150);
    for (auto *b : {off, on, all, copy}) {
        setTouchFont(b, 10, true);
        h->addWidget(b);
    }
    v->addLayout(h);
    addDetailPage(QStringLiteral("Detay"), page);
    connect(off, &QPushButton::clicked, this, [this] { setAllRights(false); });
    connect(on, &QPushButton::clicked, this, [this] { setAllRights(true); });
    connect(all, &QPushButton::clicked, this, &UserGroupList::addAllModules);
    connect(copy, &QPushButton::clicked, this, &UserGroupList::copyFromGroup);
}

UserGroupList::~UserGroupList()
{
    // The order matters. The model is a child of this screen and would otherwise be deleted by the
    // QObject destructor, after the member details_ it refers to is gone. So the view lets go of
    // it first, then it is deleted while the dataset still exists.
    detailGrid_->setModel(nullptr);
    delete detailModel_;
}

void UserGroupList::prepareDataset(TDDSet &ds)
{
    ds.eFilter = QStringLiteral("YGRUBU <> 0");
    ds.eOrder = QStringLiteral("KODU");
    // The parameter is filled from the master's current row, so moving to another group brings up
    // that group's rights.
    details_->eFilter = QStringLiteral("KODU = :KODU");
    details_->eOrder = QStringLiteral("USERDID");
    details_->setMaster(&ds);
}

void UserGroupList::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("YGRUBU"), 1);
    ds.setValue(QStringLiteral("YETKISI"), 7);
}

void UserGroupList::showEvent(QShowEvent *e)
{
    Gateway &g = gateway();
    const bool entry = g.settingOn(QStringLiteral("Yetkilendirme"),
                                   QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"));
    const bool levels = g.settingOn(QStringLiteral("Yetkilendirme"),
                                    QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"));
    entryBox_->setTitle(entry ? QStringLiteral("Giriş İzinleri")
                              : QStringLiteral("Giriş İzinleri (Şuan AKTİF DEĞİLDİR)"));
    entryLabel_->setVisible(!entry);
    levelLabel_->setVisible(!levels);
    for (const char *c : kModuleLevelColumns)
        if (QComboBox *list = choiceEditor(QString::fromLatin1(c)))
            recordForm()->setRowVisible(list, levels);
    // Runs before the base class's showEvent, so that the level columns have been prepared by the
    // time the screen goes on to show its data.
    PrepareModuleLevels(g);
    TFStdList::showEvent(e);
    // A screen can be shown more than once; the model and its connection are made only the first
    // time the dataset is open. Whether the grid can be edited is settled here by the right Yenile
    // and not asked again.
    if (!detailModel_ && details_->isOpen()) {
        detailModel_ = new TDDSetModel(*details_, this);
        detailModel_->setEditable(formRights().enabled(FormAction::Yenile));
        detailGrid_->setModel(detailModel_);
        // setModel creates the selection model, so this must follow it. The connection keeps the
        // dataset's current row equal to the grid's.
        connect(detailGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &cur) {
                    if (cur.isValid())
                        details_->seek(cur.row());
                });
    }
}

bool UserGroupList::saveRecord()
{
    // The per-module levels are columns the suite adds to USER later, outside the
    // table's registered layout: the dataset does not write them, this screen does.
    QList<QPair<QString, int>> levels;
    for (const char *c : kModuleLevelColumns) {
        const QString col = QString::fromLatin1(c);
        // A level is taken only if something is chosen, the column exists in the table and its row
        // is visible. With the level setting off, showEvent hides the rows and nothing is written
        // for them.
        QComboBox *list = choiceEditor(col);
        if (list && list->currentIndex() >= 0 && dataset().hasField(col)
            && recordForm()->isRowVisible(list))
            levels.append({col, list->currentText().toInt()});
    }
    // The levels were collected before this call, so nothing it does to the editors can alter
    // them. They are written after it, because the row of a new group must exist first; a failed
    // save writes none.
    if (!TFStdList::saveRecord())
        return false;
    SaveModuleLevels(gateway(), dataset().str(QStringLiteral("KODU")), levels);
    return true;
}

void UserGroupList::setAllRights(bool on)
{
    TDDSet &d = *details_;
    if (d.isEmpty())
        return;
    // The grid's current row decides; without one, the dataset's own position is used. After a
    // successful post the position moves on by one: in a list of five rows, row 1 leads to row 2,
    // while row 4 gives min(5, 4) and stays.
    const int row
        = detailGrid_->currentIndex().isValid() ? detailGrid_->currentIndex().row() : d.recNo();
    d.seek(row);
    for (const char *c : kRightColumns)
        d.setValue(QString::fromLatin1(c), on ? 1 : 0);
    if (!d.post())
        return;
    // Walk down so that repeated presses go through the list; the last row stays.
    const int next = std::min(row + 1, d.recordCount() - 1);
    d.seek(next);
    if (detailModel_)
        detailGrid_->setCurrentIndex(detailModel_->index(next, 0));
}

void UserGroupList::addAllModules()
{
    guarded(gateway(), [this] {
        AddAllModules(gateway(), dataset().str(QStringLiteral("KODU")));
        // The rows were added through the gateway and not through details_, so the dataset is read
        // again. If AddAllModules throws, the reload is skipped.
        details_->CloseOpen();
    });
}

void UserGroupList::copyFromGroup()
{
    guarded(gateway(), [this] {
        // Zero or a negative result means nothing was copied, and the open rows stay as they are.
        if (CopyGroupDetails(gateway(), dataset().str(QStringLiteral("KODU"))) > 0)
            details_->CloseOpen();
    });
}

// ---- rights of one screen ---------------------------------------------------------------

RightsDefinitionList::RightsDefinitionList(Gateway &g, Session &s, ScreenRights &r,
                                           const QString &formCaption, bool listVariant,
                                           QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Yetki Tanımlama"), QStringLiteral("USERD"), parent)
    , form_(formCaption)
    , listVariant_(listVariant)
{
    setFields({{"KODU", QStringLiteral("Kodu")},
               {"FORM", QStringLiteral("Form")},
               {"LISTE", QStringLiteral("Liste")},
               {"EKLE", QStringLiteral("Ekle")},
               {"YENILE", QStringLiteral("Yenile")},
               {"SIL", QStringLiteral("Sil")},
               {"SEC", QStringLiteral("Seç")},
               {"COGALT", QStringLiteral("Çoğalt")},
               {"YAZDIR", QStringLiteral("Yazdır")},
               {"DETAY", QStringLiteral("Detay")},
               {"RAPOR", QStringLiteral("Listele")}});
    panel_ = new QLabel(formCaption + QStringLiteral(" Yetkileri"), this);
    panel_->setObjectName(QStringLiteral("panel"));
    setTouchFont(panel_, 14, true);
    // The cast relies on the base class using a QVBoxLayout for the window. Changing that layout's
    // type means changing this line too. Index 0 puts the heading above everything already in it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, panel_);
    buildMenus(menuBar());
}

void RightsDefinitionList::showEvent(QShowEvent *e)
{
    TFStdList::showEvent(e);
    // The list variant selects several rows and turns a right over in all of them
    // when the mouse is released on that right's cell; the other only selects.
    if (listVariant_ && grid()->selectionMode() != QAbstractItemView::ExtendedSelection) {
        // The selection mode also serves as the mark that this has run: a later show finds
        // ExtendedSelection and skips the block.
        grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid()->viewport()->installEventFilter(this);
    }
}

bool RightsDefinitionList::eventFilter(QObject *o, QEvent *e)
{
    if (listVariant_ && o == grid()->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        const QModelIndex idx = grid()->indexAt(me->position().toPoint());
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(grid()->model());
        if (idx.isValid() && proxy && me->button() == Qt::LeftButton) {
            // The grid shows a sorting proxy, so the clicked index is mapped to the dataset's
            // model before its column is used to look up a name.
            const int column = proxy->mapToSource(idx).column();
            if (column >= 0 && column < dataset().columns().size()) {
                // The name is kept rather than the index, because the flip runs later from the
                // event loop, when the index may no longer be valid. With this as the timer's
                // context, no flip runs once the screen is gone.
                const QString name = dataset().columns().at(column);
                // The release ends the click that selected the row: flip after it.
                QTimer::singleShot(0, this, [this, name] { flipRight(name); });
            }
        }
    }
    return TFStdList::eventFilter(o, e);
}

// Turns one right over in each selected row and returns how many rows were changed. A column that
// is not among kRightColumns, such as KODU or FORM, gives 0 and changes nothing, so a release on
// those cells only selects.
int RightsDefinitionList::flipRight(const QString &column)
{
    bool isRight = false;
    for (const char *c : kRightColumns)
        isRight = isRight || column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
    auto *proxy = qobject_cast<QSortFilterProxyModel *>(grid()->model());
    if (!isRight || !proxy || !grid()->selectionModel())
        return 0;
    // All selected rows are turned into dataset rows before the first post, since posting can move
    // rows in the sorted view and make view positions wrong.
    QList<int> rows;
    for (const QModelIndex &i : grid()->selectionModel()->selectedRows())
        rows << proxy->mapToSource(i).row();
    // The selection model does not promise row order; sorting makes the walk run from top to
    // bottom.
    std::sort(rows.begin(), rows.end());
    TDDSet &d = dataset();
    int changed = 0;
    for (int r : rows) {
        if (r < 0 || r >= d.recordCount())
            continue;
        d.seek(r);
        // Each row is turned by its own value, not set to a common one: rows holding 1, 0 and null
        // become 0, 1 and 1. A row that cannot be posted ends the walk, and the rows before it
        // stay changed and counted.
        const int v = d.value(column).toInt();
        // Granted is 1 or -1; anything else turns into granted.
        if (!d.setValue(column, (v == 1 || v == -1) ? 0 : 1) || !d.post())
            break;
        ++changed;
    }
    // The rows stay selected so that the next release turns them back.
    for (int r : rows) {
        const QModelIndex p = proxy->mapFromSource(proxy->sourceModel()->index(r, 0));
        if (p.isValid())
            grid()->selectionModel()->select(
                p, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return changed;
}

void RightsDefinitionList::prepareDataset(TDDSet &ds)
{
    ds.eFilter = RightsScreenFilter(form_);
    ds.eOrder = QStringLiteral("KODU, FORM");
}

void RightsDefinitionList::onNewRecord(TDDSet &ds)
{
    // The list is filtered by this form, so a new row starts with it filled in.
    ds.setValue(QStringLiteral("FORM"), form_);
}

void RightsDefinitionList::buildMenus(QMenuBar *bar)
{
    QMenu *m = bar->addMenu(QStringLiteral("&İşlemler"));
    m->addAction(QStringLiteral("Grupları Ekle"), this, &RightsDefinitionList::addGroups);
    QAction *users
        = m->addAction(QStringLiteral("Kullanıcıları Ekle"), this, &RightsDefinitionList::addUsers);
    users->setVisible(false);
    m->addAction(QStringLiteral("Kullanıcıya Tüm Yetkileri Ver"), this, [this] { giveAll(true); });
    m->addAction(QStringLiteral("Kullanıcıdan Tüm Yetkileri Al"), this, [this] { giveAll(false); });
    QAction *form = m->addAction(QStringLiteral("Kullanıcı Tanımları Formu"), this, [this] {
        ScreenRights r(gateway());
        UserList users(gateway(), session(), r, this);
        OpenForm(&users, r, session(), 0, QString());
    });
    form->setVisible(listVariant_);
}

void RightsDefinitionList::addGroups()
{
    // The flag true asks for groups, and false in addUsers for users. An open list is refreshed
    // even when nothing was added; a closed one only when there are new rows.
    if (AddSubjectsForForm(gateway(), form_, true) > 0 || dataset().isOpen())
        refreshList();
}

void RightsDefinitionList::addUsers()
{
    if (AddSubjectsForForm(gateway(), form_, false) > 0 || dataset().isOpen())
        refreshList();
}

void RightsDefinitionList::giveAll(bool on)
{
    TDDSet &d = dataset();
    if (d.isEmpty()) {
        gateway().ui().ShowInfo(on ? QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz...")
                                   : QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
        return;
    }
    // Works on the one current row, even in the list variant where several can be selected;
    // flipRight is the one that goes through the selection. Without a current grid row the
    // dataset's position is used.
    const int row = currentDatasetRow() >= 0 ? currentDatasetRow() : d.recNo();
    d.seek(row);
    for (const char *c : kRightColumns)
        d.setValue(QString::fromLatin1(c), on ? 1 : 0);
    if (!d.post())
        return;
    // Moves to the next row so that repeated use walks down the list. With three rows, row 2 gives
    // min(3, 2) and stays on the last.
    selectDatasetRow(std::min(row + 1, d.recordCount() - 1));
}

// ---- settings list ----------------------------------------------------------------------

ConfigurationList::ConfigurationList(Gateway &g, Session &s, ScreenRights &r, bool terminalOnly,
                                     QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Konfigürasyon Tablosu"), QStringLiteral("CONFIG"), parent)
    , terminalOnly_(terminalOnly)
{
    setFields({{"SECTIONSTR", QStringLiteral("Bölüm")},
               {"KEYNAME", QStringLiteral("Parametre Adı")},
               {"VALUESTR", QStringLiteral("Değeri")}});
    // Shows which database the settings belong to: its name in server mode, otherwise the path of
    // the file.
    auto *db
        = new QLabel(g.config().serverMode ? g.config().databaseName : g.config().filePath, this);
    db->setObjectName(QStringLiteral("databaseName"));
    layout()->addWidget(db);
}

void ConfigurationList::prepareDataset(TDDSet &ds)
{
    ds.eFilter = SettingsListFilter(gateway(), terminalOnly_);
    ds.eOrder = QStringLiteral("SECTIONSTR, KEYNAME");
    // Passwords, the pass phrase and hashed values are masked and kept out of LOG.
    ds.secretValue = [&ds](const QString &column, const QVariantList &values) {
        // Only the value column can hold a secret, but whether it does depends on the section and
        // key of the same row, so all three are looked up below.
        if (column != QLatin1String("VALUESTR"))
            return false;
        const QStringList &cols = ds.columns();
        // Finds a value by column name, so the order of the columns does not matter. For an
        // unknown column indexOf gives -1, and value(-1) turns into an empty string instead of
        // failing.
        const auto at = [&](const char *name) { return values.value(int(cols.indexOf(QLatin1String(name)))).toString(); };
        return IsSecretSetting(at("SECTIONSTR"), at("KEYNAME"), at("VALUESTR"));
    };
    // A password typed here is stored as its keyed hash at once.
    ds.beforePost = [this](TDDSet &d) {
        const QString value = d.str(QStringLiteral("VALUESTR"));
        // A value already hashed is left alone; otherwise posting the row again for some other
        // change would hash the hash. Empty values and settings that are not passwords pass
        // through as typed.
        if (value.isEmpty() || IsHashedSecret(value)
            || !IsPasswordSetting(d.str(QStringLiteral("SECTIONSTR")), d.str(QStringLiteral("KEYNAME"))))
            return;
        try {
            d.setValue(QStringLiteral("VALUESTR"),
                       SafeSettingForm(gateway(), d.str(QStringLiteral("SECTIONSTR")),
                                       d.str(QStringLiteral("KEYNAME")), value));
        } catch (const SqlFailure &e) {
            gateway().ui().ShowError(QStringLiteral("Şifre güvenli biçimde saklanamadı; eski değer kalıyor. ")
                                     + e.message());
            // Replaces the typed password before the post goes on, so that it does not reach the
            // table in plain form.
            d.setValue(QStringLiteral("VALUESTR"), d.originalValue(QStringLiteral("VALUESTR")));
        }
    };
}

void ConfigurationList::closeEvent(QCloseEvent *e)
{
    // The cache is cleared after the base class has finished, so that values written while closing
    // are covered too. done does the same for the ways a dialog ends without a close event;
    // clearing twice only costs another read.
    TFStdList::closeEvent(e);
    gateway().ClearSettingsCache();
}

void ConfigurationList::done(int r)
{
    TFStdList::done(r);
    gateway().ClearSettingsCache();
}

// ---- openers ------------------------------------------------------------------------------

int OpenForm(TFStdList *screen, ScreenRights &r, Session &s, int mode, const QString &filter,
             bool modal)
{
    // The right is looked up by the screen's caption, so changing a caption also changes which
    // rights rows apply. A refusal returns 0, the same value as a rejected dialog and as a screen
    // shown without waiting.
    if (!r.MayOpenForm(ScreenKind::ListScreen, mode, s.rightsSubject, screen->caption(),
                       s.rightsLevel))
        return 0;
    screen->setExtraFilter(filter);
    screen->setOpenMode(mode);
    // The mode also picks the page, by its absolute value and at most the last one. With two
    // pages, mode 0 opens page 0, modes 1 and -1 open page 1, and mode 3 is cut to page 1.
    screen->pages()->setCurrentIndex(std::min(std::abs(mode), screen->pages()->count() - 1));
    if (!modal) {
        // show returns at once, so a screen opened this way must outlive the caller; one that is a
        // local variable has to be opened modally.
        screen->show();
        return 0;
    }
    return screen->exec();
}

int PickFromForm(TFStdList *screen, ScreenRights &r, Session &s, const QString &filter)
{
    if (!r.MayPickFromForm(ScreenKind::ListScreen, s.rightsSubject, screen->caption(),
                           s.rightsLevel))
        return 0;
    screen->setExtraFilter(filter);
    // Pick mode always starts on the first page. The caller reads the chosen row from the screen's
    // dataset afterwards, so it must keep the screen alive past this call.
    screen->setPickMode(true);
    screen->pages()->setCurrentIndex(0);
    return screen->exec();
}

int ShowFormModal(QDialog *screen, ScreenKind kind, ScreenRights &r, Session &s, int page)
{
    if (!r.MayShowFormModal(kind, page, s.rightsSubject, screen->windowTitle(), s.rightsLevel))
        return 0;
    // Accepts any dialog; the page is set only where the dialog turns out to be a list screen, and
    // is limited to its last page. For other dialogs page only takes part in the rights question.
    if (auto *list = qobject_cast<TFStdList *>(screen))
        list->pages()->setCurrentIndex(std::min(page, list->pages()->count() - 1));
    return screen->exec();
}

void OpenRightsScreen(Gateway &g, Session &s, ScreenRights &r, const QString &caption,
                      QWidget *parent)
{
    // The false selects the variant in which a click on a right's cell only selects the row and
    // the menu entry for the user list is hidden.
    RightsDefinitionList screen(g, s, r, caption, false, parent);
    screen.exec();
}

void OpenUsersScreen(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
{
    UserList screen(g, s, r, parent);
    OpenForm(&screen, r, s, 0, QString());
}

void OpenGroupsScreen(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
{
    UserGroupList screen(g, s, r, parent);
    OpenForm(&screen, r, s, 0, QString());
}

void OpenSettingsList(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
{
    if (!AskSystemPassword(g))
        return;
    // The answer is the position in this list, and 1 is compared below to mean this terminal only,
    // so the two entries must keep their order. A negative answer means nothing was chosen.
    const int choice = g.ui().AskChoice(
        QStringLiteral("Konfigürasyon Tablosu"),
        {QStringLiteral("Tüm Parametreler"), QStringLiteral("Bu Terminalin Parametreleri")});
    if (choice < 0)
        return;
    ConfigurationList screen(g, s, r, choice == 1, parent);
    OpenForm(&screen, r, s, 0, QString());
}

} // namespace zadu
