/*
 * Builds the generic list screen: a toolbar, a filter box, a read-only grid and a record form over
 * one dataset. openData stacks a table model and a sort/filter proxy on that dataset, so grid rows
 * must be mapped through the proxy before they can be used as dataset rows. The editing_ flag ties
 * the rest together: adding, editing or copying sets it, saving or cancelling clears it, and while
 * it is set the row-change and reset handlers leave the editors alone. The editors are loose
 * copies of the current row; loadEditors fills them and saveRecord writes them back. setFields has
 * to run before the data is opened, because openData reads the field list for captions, masking
 * and column visibility.
 */
#include "TFStdList.h"

#include "ddsetmodel.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "login/passwords.h"
#include "login/session.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include <xlsxwriter.h>

namespace zadu {

// The constructor only creates the dataset object and the widgets. The table is opened later by
// openData, once a derived screen is fully constructed and its overrides of prepareDataset and the
// other hooks can be reached.
TFStdList::TFStdList(Gateway &g, Session &s, ScreenRights &rights, const QString &caption,
                     const QString &table, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , s_(s)
    , rightsLogic_(rights)
    , caption_(caption)
    , ds_(std::make_unique<TDDSet>(g, table))
{
    setWindowTitle(caption);
    setObjectName(caption);
    // The lambda goes through the virtual onNewRecord when it is called, so a derived screen's
    // override runs even though the callback is installed from the base constructor.
    ds_->onNewRecord = [this](TDDSet &d) { onNewRecord(d); };
    buildUi();
    resize(1024, 700);
}

// The dataset is a member and the models are QObject children of this dialog. Left alone, the
// children would be deleted by the base destructor, after ds_ is already gone. The body therefore
// takes them down by hand while the dataset still exists.
TFStdList::~TFStdList()
{
    // The models watch the dataset: they go before it does.
    if (observer_)
        ds_->removeObserver(observer_);
    // The grid lets go of the proxy first, then the proxy goes before the source model it reads
    // from. On a screen that was not opened both pointers are null and deleting them does nothing.
    grid_->setModel(nullptr);
    delete proxy_;
    delete model_;
}

void TFStdList::buildUi()
{
    setTouchFont(this, 12);
    auto *root = new QVBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    root->setMenuBar(menuBar_);

    auto *bar = new QHBoxLayout;
    const QStringList captions = FormActionCaptions();
    // Button i takes caption i and later right i, and the handlers below find their button by
    // casting a FormAction to an index. The captions, the enum and the rights array must therefore
    // keep one order.
    for (int i = 0; i < kFormActionCount; ++i) {
        actions_[i] = makeTouchButton(captions[i], this, 96);
        setTouchFont(actions_[i], 12, true);
        bar->addWidget(actions_[i]);
    }
    // Connecting to a pointer to a virtual method still dispatches virtually, so a screen that
    // overrides addRecord or printList gets the click without connecting anything itself.
    connect(actions_[int(FormAction::Ekle)], &QPushButton::clicked, this, &TFStdList::addRecord);
    connect(actions_[int(FormAction::Yenile)], &QPushButton::clicked, this, &TFStdList::editRecord);
    connect(actions_[int(FormAction::Sil)], &QPushButton::clicked, this,
            [this] { deleteRecord(); });
    connect(actions_[int(FormAction::Sec)], &QPushButton::clicked, this, &TFStdList::pickRecord);
    connect(actions_[int(FormAction::Cogalt)], &QPushButton::clicked, this, &TFStdList::copyRecord);
    connect(actions_[int(FormAction::Yazdir)], &QPushButton::clicked, this, &TFStdList::printList);
    connect(actions_[int(FormAction::Listele)], &QPushButton::clicked, this,
            &TFStdList::refreshList);
    connect(actions_[int(FormAction::Detay)], &QPushButton::clicked, this, &TFStdList::showDetail);
    root->addLayout(bar);

    auto *filterRow = new QHBoxLayout;
    auto *fl = new QLabel(QStringLiteral("Filtre"), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("filter"));
    filter_->setClearButtonEnabled(true);
    filter_->setMinimumHeight(40);
    filterRow->addWidget(fl);
    filterRow->addWidget(filter_, 1);
    root->addLayout(filterRow);

    // Page order matters: the list becomes index 0 and the record page index 1, which leaves 2 for
    // the first page added by addDetailPage. showDetail relies on these numbers.
    pages_ = new QTabWidget(this);
    grid_ = new QTableView(this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->setSortingEnabled(true);
    grid_->verticalHeader()->setDefaultSectionSize(36);
    grid_->horizontalHeader()->setStretchLastSection(true);
    pages_->addTab(grid_, QStringLiteral("Liste"));
    recordPage_ = new QWidget;
    auto *rl = new QVBoxLayout(recordPage_);
    recordForm_ = new QFormLayout;
    rl->addLayout(recordForm_);
    rl->addStretch(1);
    auto *saveRow = new QHBoxLayout;
    save_ = makeTouchButton(QStringLiteral("&Kaydet"), recordPage_, 140);
    cancel_ = makeTouchButton(QStringLiteral("İ&ptal"), recordPage_, 140);
    saveRow->addStretch(1);
    saveRow->addWidget(save_);
    saveRow->addWidget(cancel_);
    rl->addLayout(saveRow);
    connect(save_, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(cancel_, &QPushButton::clicked, this, &TFStdList::cancelRecord);
    // A long record page scrolls rather than squeezing its rows.
    recordTab_ = new QScrollArea(this);
    recordTab_->setWidgetResizable(true);
    recordTab_->setWidget(recordPage_);
    pages_->addTab(recordTab_, QStringLiteral("Kayıt"));
    root->addWidget(pages_, 1);

    status_ = new QLabel(this);
    root->addWidget(status_);

    // Menus every list screen has; concrete screens add theirs after these.
    QMenu *list = menuBar_->addMenu(QStringLiteral("&Liste"));
    list->addAction(QStringLiteral("Excel'e Aktar..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Excel'e Aktar"),
                                                          caption_ + QStringLiteral(".xlsx"),
                                                          QStringLiteral("Excel (*.xlsx)"));
        QString error;
        if (!path.isEmpty() && !exportXlsx(path, &error))
            g_.ui().ShowError(error);
    });
    list->addAction(QStringLiteral("Yenile"), this, &TFStdList::refreshList);
    QMenu *rights = menuBar_->addMenu(QStringLiteral("&Yetki"));
    rights->addAction(QStringLiteral("Yetki Tanımları"), this, [this] { openRightsScreen(true); });
    rights->addAction(QStringLiteral("Form Yetki Tanımları"), this,
                      [this] { openRightsScreen(false); });

    // The parts every list screen has are translated once for all of them: their rows
    // are kept under the shared screen name (see formtranslation.h).
    setProperty("listScreen", true);
    // These names run parallel to the buttons in actions_, so a new action needs its name at the
    // same position here.
    static const char *const actionNames[kFormActionCount]
        = {"actEkle", "actYenile", "actSil", "actSec", "actCogalt", "actYazdir", "actListele", "actDetay"};
    const auto share = [](QObject *o, const QString &name) {
        o->setObjectName(name);
        o->setProperty("sharedPart", true);
    };
    for (int i = 0; i < kFormActionCount; ++i)
        share(actions_[i], QString::fromLatin1(actionNames[i]));
    share(fl, QStringLiteral("lblFiltre"));
    share(save_, QStringLiteral("btnKaydet"));
    share(cancel_, QStringLiteral("btnIptal"));
    share(list, QStringLiteral("mnuListe"));
    share(rights, QStringLiteral("mnuYetki"));
    // The menu entries are picked by position, in the order they were added above. An entry
    // inserted ahead of them would take over the wrong shared name unless these indexes move too.
    const QList<QAction *> listActions = list->actions();
    share(listActions.value(0), QStringLiteral("mnuExcel"));
    share(listActions.value(1), QStringLiteral("mnuYenile"));
    const QList<QAction *> rightsActions = rights->actions();
    share(rightsActions.value(0), QStringLiteral("mnuYetkiTanimlari"));
    share(rightsActions.value(1), QStringLiteral("mnuFormYetki"));

    // The proxy does not exist until openData has succeeded, hence the check. The text is matched
    // literally, so characters such as * or . have no pattern meaning.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (proxy_)
            proxy_->setFilterFixedString(t);
    });
    // Outside pick mode a double click is a shortcut for the edit button. It asks whether that
    // button is enabled, so a login without the edit right cannot get round it with the mouse.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (pickMode_)
            pickRecord();
        else if (actions_[int(FormAction::Yenile)]->isEnabled())
            editRecord();
    });
    // Nothing is being edited yet, so the editors, save and cancel start disabled and wait for an
    // add, edit or copy.
    setEditorsEnabled(false);
}

void TFStdList::setFields(const QList<ListField> &fields)
{
    fields_ = fields;
    buildRecordPage();
}

// Rebuilds the form from fields_, choosing each widget from the field's own flags and from the
// column type in the schema. It empties the whole form first, so rows a screen adds itself through
// recordForm() must come after setFields.
void TFStdList::buildRecordPage()
{
    // The editors are deleted before the list is cleared, then the remaining rows are removed with
    // their labels. Index 0 is removed repeatedly because the later rows move up after each
    // removal.
    for (auto &e : editors_)
        delete e.second;
    editors_.clear();
    while (recordForm_->rowCount() > 0)
        recordForm_->removeRow(0);
    // The table or the column may be unknown to the schema. Both pointers are checked for that,
    // and such a field falls back to a plain line edit unless its choices or check flag say
    // otherwise.
    const TableDef *def = SchemaRegistry::instance().table(ds_->eTableName);
    for (const ListField &f : fields_) {
        if (!f.inRecord)
            continue;
        const Column *c = def ? def->column(f.name) : nullptr;
        QWidget *w;
        // The choices win over the column type: a numeric column with a list of values becomes a
        // combo box, and saveRecord then hands back the chosen text.
        if (!f.choices.isEmpty()) {
            auto *cb = new QComboBox(recordPage_);
            cb->addItems(f.choices);
            cb->setMinimumHeight(40);
            w = cb;
        } else if ((c && c->type == ColType::Bit) || f.check) {
            w = new QCheckBox(recordPage_);
        } else {
            auto *e = new QLineEdit(recordPage_);
            e->setMinimumHeight(40);
            // The limit applies to text columns with a known size only. A column of size 20 stops
            // typing at 20 characters, while numbers and memos get no limit here.
            if (c && c->size > 0 && (c->type == ColType::Text))
                e->setMaxLength(c->size);
            if (f.secret)
                e->setEchoMode(QLineEdit::Password);
            else if (f.card)
                e->setEchoMode(QLineEdit::PasswordEchoOnEdit);
            // The identity value is shown but cannot be typed over, and saveRecord skips the
            // column as well.
            if (c && c->type == ColType::Identity)
                e->setReadOnly(true);
            w = e;
        }
        w->setObjectName(f.name);
        // Names are stored in upper case and the lookup methods upper-case their argument too, so
        // "StokId" and "STOKID" find the same editor.
        editors_.append({f.name.toUpper(), w});
        // The field's display label: the same row translates it here and in the grid.
        auto *label = new QLabel(f.caption, recordPage_);
        label->setObjectName(FieldComponentName(f.name));
        recordForm_->addRow(label, w);
    }
    // Newly created widgets start enabled, so the current editing state is applied to them again.
    setEditorsEnabled(editing_);
}

// Returns null both when the field has no editor and when its editor is another kind of widget,
// such as a check box. The two sibling lookups below behave the same way, so callers must test the
// result.
QLineEdit *TFStdList::editor(const QString &field) const
{
    for (const auto &e : editors_)
        if (e.first == field.toUpper())
            return qobject_cast<QLineEdit *>(e.second);
    return nullptr;
}

QCheckBox *TFStdList::checkEditor(const QString &field) const
{
    for (const auto &e : editors_)
        if (e.first == field.toUpper())
            return qobject_cast<QCheckBox *>(e.second);
    return nullptr;
}

QComboBox *TFStdList::choiceEditor(const QString &field) const
{
    for (const auto &e : editors_)
        if (e.first == field.toUpper())
            return qobject_cast<QComboBox *>(e.second);
    return nullptr;
}

// The list and record pages are already in place, so the first page added gets index 2, the one
// showDetail jumps to.
int TFStdList::addDetailPage(const QString &title, QWidget *page)
{
    return pages_->addTab(page, title);
}

// Opens the dataset once and connects it to the grid. Later calls only report whether it is open:
// opened_ is set before the attempt, so a failed open is not retried by calling again.
bool TFStdList::openData()
{
    if (opened_)
        return ds_->isOpen();
    opened_ = true;
    prepareDataset(*ds_);
    // The brackets keep an OR inside one filter from swallowing the other. With "A = 1 OR B = 2"
    // and "C = 3" the result is "(A = 1 OR B = 2) AND (C = 3)"; without them the last condition
    // would bind to B alone.
    if (!extraFilter_.isEmpty())
        ds_->eFilter = ds_->eFilter.isEmpty() ? extraFilter_
                                              : QLatin1Char('(') + ds_->eFilter
                + QStringLiteral(") AND (") + extraFilter_ + QLatin1Char(')');
    // A screen opened for a new record needs no existing rows. This condition replaces the whole
    // filter, the extra one included, and the dataset opens empty.
    if (openMode_ == -1)
        ds_->eFilter = QStringLiteral("1 = 0");
    if (!ds_->open())
        return false;
    model_ = new TDDSetModel(*ds_, this);
    for (const ListField &f : fields_) {
        model_->setCaption(f.name.toUpper(), f.caption);
        if (f.card)
            model_->setMaskedColumn(f.name);
    }
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Column -1 makes the proxy look for the filter text in every column instead of a single one.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    grid_->setModel(proxy_);
    applyColumns();
    // A reset of the model (the dataset reopened) shows every column again.
    connect(proxy_, &QAbstractItemModel::modelReset, this, &TFStdList::applyColumns);
    // setModel gives the grid a new selection model, so this connection has to come after it.
    // During an edit a move in the grid is ignored; otherwise the dataset would leave the row
    // whose values are in the editors.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int row = currentDatasetRow();
        if (row >= 0 && !editing_) {
            ds_->seek(row);
            loadEditors();
            emit currentRowChanged();
        }
    });
    // A reset while editing must not reload the editors, or what the user has typed would be
    // overwritten. The returned id is kept for the destructor.
    observer_ = ds_->addObserver([this](TDDSet::Change c, int) {
        if (c == TDDSet::Change::Reset && !editing_)
            loadEditors();
    });
    if (!ds_->isEmpty())
        selectDatasetRow(0);
    // selectDatasetRow is skipped for an empty table, so this call is what blanks the editors and
    // runs afterRowLoaded in that case.
    loadEditors();
    return true;
}

// Shows a column only when a field lists it for the grid and it is not secret. With no field list
// at all, every column is shown. If a column is listed twice, the later entry decides.
void TFStdList::applyColumns()
{
    // Only the listed columns appear, secrets never.
    for (int c = 0; c < ds_->columns().size(); ++c) {
        const QString name = ds_->columns().at(c);
        bool shown = fields_.isEmpty();
        for (const ListField &f : fields_)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                shown = f.inGrid && !f.secret;
        grid_->setColumnHidden(c, !shown);
    }
    grid_->resizeColumnsToContents();
    // Columns are sized to their contents and then capped: one that needs 900 pixels is cut to
    // 320, one that needs 150 keeps 150.
    for (int c = 0; c < proxy_->columnCount(); ++c)
        if (grid_->columnWidth(c) > 320)
            grid_->setColumnWidth(c, 320);
}

// Translates the grid's current row into a dataset row. With three rows sorted in reverse, the top
// grid row is dataset row 2, not 0. When the grid has no current cell, the dataset's own position
// is used, and an empty or unopened list gives -1.
int TFStdList::currentDatasetRow() const
{
    if (!proxy_)
        return -1;
    const QModelIndex idx = grid_->currentIndex();
    if (!idx.isValid())
        return ds_->isEmpty() ? -1 : ds_->recNo();
    return proxy_->mapToSource(idx).row();
}

// Moves dataset, grid and editors together to one dataset row; a row out of range is ignored. A
// row hidden by the filter has no proxy index, so then the dataset and the editors move while the
// grid keeps its cell.
void TFStdList::selectDatasetRow(int row)
{
    if (!proxy_ || row < 0 || row >= ds_->recordCount())
        return;
    ds_->seek(row);
    const QModelIndex p = proxy_->mapFromSource(model_->index(row, 0));
    if (p.isValid()) {
        // The current cell is put in the first visible column. If columns 0 and 1 are hidden,
        // column 2 is used.
        int col = 0;
        while (col < proxy_->columnCount() && grid_->isColumnHidden(col))
            ++col;
        grid_->setCurrentIndex(p.siblingAtColumn(col));
    }
    loadEditors();
    emit currentRowChanged();
}

// Only a first show with unopened data does this work; hiding and showing the dialog again changes
// nothing. The rights are applied before the open mode starts an edit or a new record. When the
// record to edit was not found, the user is told and a new one is started instead.
void TFStdList::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!opened_) {
        openData();
        rightsLogic_.RecordFormName(caption_);
        applyRights();
        if (openMode_ == 1) {
            if (ds_->isEmpty()) {
                g_.ui().ShowWarning(
                    QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!"));
                addRecord();
            } else {
                editRecord();
            }
        } else if (openMode_ == -1) {
            addRecord();
        }
    }
}

// Asks for the rights of this login and caption, passing how many top-level menus there are at
// this moment. Menus added later are not covered until it runs again.
void TFStdList::applyRights()
{
    rights_ = rightsLogic_.ApplyFormRights(s_.rightsSubject, caption_, s_.rightsLevel,
                                           int(menuBar_->actions().size()));
    for (int i = 0; i < kFormActionCount; ++i)
        actions_[i]->setEnabled(rights_.actions[i]);
    const auto menus = menuBar_->actions();
    // Rights are matched to menus by position, and the loop stops at the shorter list, so a menu
    // without an entry keeps its present state.
    for (int i = 0; i < menus.size() && i < rights_.menu.size(); ++i)
        menus[i]->setEnabled(rights_.menu[i]);
    // The pick button stays visible outside pick mode too, where a click has no effect because
    // pickRecord returns at once.
    actions_[int(FormAction::Sec)]->setVisible(true);
    status_->setText(QStringLiteral("User : ") + s_.rightsSubject + QStringLiteral("    Form : ")
                     + caption_);
}

// Copies the current row into the editors. Without a usable row, each editor is given a null value
// and so becomes blank or unchecked. The hook comes last, so a screen that adjusts the record page
// finds the editors already filled.
void TFStdList::loadEditors()
{
    const bool has = ds_->isOpen() && !ds_->isEmpty() && !ds_->eof();
    for (const auto &e : editors_) {
        const QVariant v = has ? ds_->value(e.first) : QVariant();
        // Null has its own look in each widget: unchecked, no selection, or empty text. A combo
        // box without a selection is turned back into null by saveRecord.
        if (auto *cb = qobject_cast<QCheckBox *>(e.second))
            cb->setChecked(v.toInt() != 0);
        else if (auto *co = qobject_cast<QComboBox *>(e.second))
            co->setCurrentIndex(v.isNull() ? -1 : co->findText(v.toString()));
        else if (auto *le = qobject_cast<QLineEdit *>(e.second)) {
            // The echo mode is worked out again for each row, since one column can hold a secret
            // in one row and plain text in the next. A secret row sets Password, a card field gets
            // its own mode, and the last branch returns to Normal. A field marked secret is left
            // out of that branch and keeps the Password mode from buildRecordPage.
            le->setText(v.isNull() ? QString() : v.toString());
            // A secret of this row (a password setting) is never shown in the clear.
            if (has && ds_->isSecret(ds_->recNo(), int(ds_->columns().indexOf(e.first))))
                le->setEchoMode(QLineEdit::Password);
            else if (std::any_of(fields_.cbegin(), fields_.cend(), [&](const auto &f) {
                         return f.card && f.name.toUpper() == e.first;
                     }))
                le->setEchoMode(QLineEdit::PasswordEchoOnEdit);
            else if (std::none_of(fields_.cbegin(), fields_.cend(), [&](const auto &f) {
                         return f.secret && f.name.toUpper() == e.first;
                     }))
                le->setEchoMode(QLineEdit::Normal);
        }
    }
    afterRowLoaded();
}

void TFStdList::setEditorsEnabled(bool on)
{
    for (const auto &e : editors_)
        e.second->setEnabled(on);
    save_->setEnabled(on);
    cancel_->setEnabled(on);
}

// Opens the data first when needed, so it also works before the screen is shown. If the insert is
// refused, the screen stays out of edit mode. The editors are loaded after the insert so that they
// show the new row, not the one before it.
void TFStdList::addRecord()
{
    if (!ds_->isOpen() && !openData())
        return;
    if (!ds_->insert())
        return;
    editing_ = true;
    loadEditors();
    setEditorsEnabled(true);
    pages_->setCurrentWidget(recordTab_);
}

// The dataset is only positioned here, not put into an edit state. Changes first reach it when
// saveRecord sets values, which is why cancelling may find nothing to undo.
void TFStdList::editRecord()
{
    if (ds_->isEmpty())
        return;
    // The seek comes before editing_ is set and makes sure that the row edited is the one
    // highlighted in the grid.
    const int row = currentDatasetRow();
    if (row >= 0)
        ds_->seek(row);
    editing_ = true;
    loadEditors();
    setEditorsEnabled(true);
    pages_->setCurrentWidget(recordTab_);
}

// Moves the editors into the row, lets the screen add its own values, then posts. If the hook or
// the post refuses, editing_ stays set and the editors stay open, so the user can correct the
// input and save again.
bool TFStdList::saveRecord()
{
    if (!editing_)
        return false;
    const TableDef *def = SchemaRegistry::instance().table(ds_->eTableName);
    for (const auto &e : editors_) {
        const Column *c = def ? def->column(e.first) : nullptr;
        // A column the table lacks (an editor for an optional column) is left alone.
        if ((c && c->type == ColType::Identity) || !ds_->hasField(e.first))
            continue;
        QVariant v;
        if (auto *cb = qobject_cast<QCheckBox *>(e.second)) {
            v = cb->isChecked() ? 1 : 0;
        } else if (auto *co = qobject_cast<QComboBox *>(e.second)) {
            v = co->currentIndex() < 0 ? QVariant() : QVariant(co->currentText());
        } else if (auto *le = qobject_cast<QLineEdit *>(e.second)) {
            const QString t = le->text();
            // Here "number" covers all types except text and memo, dates included. Blanks in such
            // a column are stored as null, while an empty text column gets an empty string.
            const bool number = c && c->type != ColType::Text && c->type != ColType::Memo;
            v = (number && t.trimmed().isEmpty()) ? QVariant() : QVariant(t);
        }
        // Only values that differ are set, so a save without changes need not touch the row.
        if (ds_->value(e.first) != v)
            ds_->setValue(e.first, v);
    }
    if (!storeEditedValues())
        return false;
    // In Browse state there is nothing pending, so post is skipped and the save still counts as
    // successful.
    if (ds_->state() != TDDSet::State::Browse && !ds_->post())
        return false;
    // The flag must be cleared before the row is selected again, because the row-change handler
    // does nothing while it is set. The selection is repeated because the saved value may have
    // moved the row in the sorted grid.
    editing_ = false;
    setEditorsEnabled(false);
    selectDatasetRow(ds_->recNo());
    return true;
}

// The dataset is cancelled only when it has a pending change. Reloading the editors is needed
// either way, since text typed before a save exists in the widgets alone.
void TFStdList::cancelRecord()
{
    if (ds_->state() != TDDSet::State::Browse)
        ds_->cancel();
    editing_ = false;
    setEditorsEnabled(false);
    loadEditors();
}

// The grid's row is made current before the question, so an override of beforeDelete can read the
// row it asks about. False means an empty list, a refusal or a failed removal.
bool TFStdList::deleteRecord()
{
    if (ds_->isEmpty())
        return false;
    const int row = currentDatasetRow();
    if (row >= 0)
        ds_->seek(row);
    if (!beforeDelete())
        return false;
    if (!ds_->remove())
        return false;
    loadEditors();
    return true;
}

bool TFStdList::beforeDelete()
{
    return g_.ui().AskConfirm(QStringLiteral("Kayıt silinecektir; Emin misiniz ?"));
}

// The chosen row is made current first, because the caller reads it from dataset() after the
// dialog ends. The result 99 differs from the usual accepted (1) and rejected (0) codes.
void TFStdList::pickRecord()
{
    if (!pickMode_ || ds_->isEmpty())
        return;
    const int row = currentDatasetRow();
    if (row >= 0)
        ds_->seek(row);
    done(kPicked);
}

// Clone takes no row argument, so the grid's row has to be current before it is called. The copy
// then goes through the same save or cancel as a new record.
void TFStdList::copyRecord()
{
    if (ds_->isEmpty())
        return;
    const int row = currentDatasetRow();
    if (row >= 0)
        ds_->seek(row);
    ds_->Clone();
    editing_ = true;
    loadEditors();
    setEditorsEnabled(true);
    pages_->setCurrentWidget(recordTab_);
}

// Prints what the grid shows: the proxy supplies the filtered rows in sorted order and hidden
// columns are left out. Captions and values are escaped, so a text such as R&D is printed as typed
// and cannot break the table.
void TFStdList::printList()
{
    QString html = QStringLiteral("<h3>") + caption_.toHtmlEscaped()
        + QStringLiteral("</h3><table border=1 cellspacing=0><tr>");
    for (int c = 0; c < proxy_->columnCount(); ++c)
        if (!grid_->isColumnHidden(c))
            html += QStringLiteral("<th>")
                + proxy_->headerData(c, Qt::Horizontal).toString().toHtmlEscaped()
                + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < proxy_->columnCount(); ++c)
            if (!grid_->isColumnHidden(c))
                html += QStringLiteral("<td>")
                    + proxy_->index(r, c).data().toString().toHtmlEscaped()
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}

// Drops an unfinished edit before reopening, so the reset handler and the row selection may load
// the editors again. The selection returns to the first dataset row, not to the one that was
// current before.
void TFStdList::refreshList()
{
    if (editing_)
        cancelRecord();
    ds_->CloseOpen();
    if (!ds_->isEmpty())
        selectDatasetRow(0);
    loadEditors();
}

// Without a detail page there are two tabs and the record page (1) is shown; with one or more the
// first detail page (2) is.
void TFStdList::showDetail()
{
    pages_->setCurrentIndex(pages_->count() > 2 ? 2 : 1);
}

// Writes the visible columns and filtered rows in grid order, with captions in sheet row 0 and
// data from row 1. On failure it returns false and fills error if one was given.
bool TFStdList::exportXlsx(const QString &path, QString *error)
{
    if (!proxy_) {
        if (error)
            *error = QStringLiteral("Liste açık değil");
        return false;
    }
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    if (!wb) {
        if (error)
            *error = path + QStringLiteral(" yazılamadı");
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Sheet columns are counted apart from grid columns so that hidden ones leave no gap: with
    // column 1 of three hidden, grid columns 0 and 2 go to sheet columns 0 and 1.
    lxw_col_t out = 0;
    QList<int> shown;
    for (int c = 0; c < proxy_->columnCount(); ++c)
        if (!grid_->isColumnHidden(c))
            shown << c;
    for (int c : shown)
        worksheet_write_string(
            ws, 0, out++, proxy_->headerData(c, Qt::Horizontal).toString().toUtf8().constData(),
            bold);
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        out = 0;
        for (int c : shown) {
            // The edit value keeps its type, so integers and doubles become numeric cells that can
            // be summed. A null only advances the column, leaving the cell empty and the following
            // values in their places.
            const QVariant v = proxy_->index(r, c).data(Qt::EditRole);
            const auto t = v.typeId();
            if (v.isNull())
                ++out;
            else if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double)
                worksheet_write_number(ws, lxw_row_t(r + 1), out++, v.toDouble(), nullptr);
            else
                worksheet_write_string(ws, lxw_row_t(r + 1), out++,
                                       v.toString().toUtf8().constData(), nullptr);
        }
    }
    // Closing is what writes the file and frees the workbook, so a bad path or a full disk is
    // reported here and not by workbook_new.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

// Ctrl+Alt+Y opens the form's rights screen. The key is consumed here; other keys go on to the
// dialog.
void TFStdList::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Y && (e->modifiers() & Qt::ControlModifier)
        && (e->modifiers() & Qt::AltModifier)) {
        openRightsScreen(false);
        return;
    }
    QDialog::keyReleaseEvent(e);
}

// Both menu entries and the keyboard shortcut come through here, so the system password is asked
// on each of these ways in.
void TFStdList::openRightsScreen(bool listVariant)
{
    if (!AskSystemPassword(g_))
        return;
    RightsDefinitionList screen(g_, s_, rightsLogic_, caption_, listVariant, this);
    screen.exec();
}

// Closing the window discards an unfinished edit without asking.
void TFStdList::closeEvent(QCloseEvent *e)
{
    if (editing_)
        cancelRecord();
    QDialog::closeEvent(e);
}

} // namespace zadu
