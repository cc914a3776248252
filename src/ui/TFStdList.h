#pragma once

// The list screen base: one table (a TDDSet) shown as a grid on the "Liste" page, the
// current row on a record page, and, where a screen has one, a detail page. The eight
// actions "&Ekle", "&Yenile", "&Sil", "Se&ç", "Ç&oğalt", "Ya&zdır", "&Listele" and
// "&Detay" and the top-level menu items are enabled by the screen rights of the login.
//
// Pages: 0 list, 1 record, 2 detail (when present). Editing happens on the record
// page only; the grid is read-only because every list screen here has a record page.
//
// Opened by the screen openers (OpenForm, ShowFormModal, PickFromForm), which check the
// right first. In pick mode "Se&ç" (or a double click) closes the screen with 99 and
// leaves the chosen row current in dataset().

#include "db/ddset.h"
#include "login/formrights.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace zadu {

class Gateway;
class TDDSetModel;
struct Session;

struct ListField
{
    QString name;    // column
    QString caption; // grid header and record-page label
    bool inGrid = true;
    bool inRecord = true;
    bool secret = false; // masked on the record page, never in the grid
    bool check = false;  // a yes/no flag stored as a number: a check box
    QStringList choices; // not empty: a list of these values (a level 0 to 7)
    bool card = false;   // a card number: its last four characters in the grid, masked on the record page
};

class TFStdList : public QDialog
{
    Q_OBJECT
public:
    TFStdList(Gateway &g, Session &s, ScreenRights &rights, const QString &caption, const QString &table,
              QWidget *parent = nullptr);
    ~TFStdList() override;

    static constexpr int kPicked = 99;

    TDDSet &dataset() { return *ds_; }
    Gateway &gateway() const { return g_; }
    Session &session() const { return s_; }
    QString caption() const { return caption_; }

    // Columns shown; call before the screen is shown.
    void setFields(const QList<ListField> &fields);
    // A further filter joined to the screen's own by AND (OpenForm); SQL text whose
    // values the caller has quoted with Gateway::QuoteSql.
    void setExtraFilter(const QString &filter) { extraFilter_ = filter; }
    void setPickMode(bool on) { pickMode_ = on; }
    bool pickMode() const { return pickMode_; }
    // OpenForm's mode: 1 open the filtered record for editing, -1 a new record.
    void setOpenMode(int mode) { openMode_ = mode; }

    // A page after the record page; returns its index.
    int addDetailPage(const QString &title, QWidget *page);
    QWidget *recordPage() const { return recordPage_; }
    QFormLayout *recordForm() const { return recordForm_; }
    QTabWidget *pages() const { return pages_; }
    QTableView *grid() const { return grid_; }
    QLineEdit *filterField() const { return filter_; }
    QMenuBar *menuBar() const { return menuBar_; }
    QPushButton *actionButton(FormAction a) const { return actions_[int(a)]; }
    QLineEdit *editor(const QString &field) const;
    QCheckBox *checkEditor(const QString &field) const;
    QComboBox *choiceEditor(const QString &field) const;

    // Rights applied when shown (and by tests): the eight actions and the menu.
    void applyRights();
    const FormRights &formRights() const { return rights_; }

    // The actions.
    virtual void addRecord();
    virtual void editRecord();
    virtual bool deleteRecord();
    virtual void pickRecord();
    virtual void copyRecord();
    virtual void printList();
    virtual void refreshList();
    virtual void showDetail();
    // "Kaydet" of the record page: editors into the row, then post. False when refused.
    virtual bool saveRecord();
    void cancelRecord();

    // Writes the grid as it is shown (filter applied) into an .xlsx file.
    bool exportXlsx(const QString &path, QString *error = nullptr);

    // The row of the grid that is current, as a row of the dataset (-1 when none).
    int currentDatasetRow() const;
    void selectDatasetRow(int row);

    // Opens the dataset and the pages (done when shown; callable earlier by openers).
    bool openData();

signals:
    void currentRowChanged();

protected:
    void showEvent(QShowEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

    // Hooks of the concrete screens.
    virtual void prepareDataset(TDDSet &ds) { Q_UNUSED(ds); }
    virtual void onNewRecord(TDDSet &ds) { Q_UNUSED(ds); }
    // Asks before a row is deleted; a screen with its own question overrides it.
    virtual bool beforeDelete();
    // Values that the record page keeps outside the plain editors (a password that is
    // stored in another form); called before the row is posted. False stops the save.
    virtual bool storeEditedValues() { return true; }
    virtual void afterRowLoaded() {}
    // Extra top-level menus of a screen (after "Liste" and "Yetki").
    virtual void buildMenus(QMenuBar *bar) { Q_UNUSED(bar); }
    // The rights screen for this caption (Ctrl+Alt+Y and the menu); installed by the
    // screens module so that the base does not depend on the rights screen.
    void openRightsScreen(bool listVariant);

    void loadEditors();
    void setEditorsEnabled(bool on);

private:
    void buildUi();
    void buildRecordPage();
    void applyColumns();
    void datasetChanged();

    Gateway &g_;
    Session &s_;
    ScreenRights &rightsLogic_;
    QString caption_;
    std::unique_ptr<TDDSet> ds_;
    TDDSetModel *model_ = nullptr;
    QSortFilterProxyModel *proxy_ = nullptr;
    QList<ListField> fields_;
    QString extraFilter_;
    bool pickMode_ = false;
    int openMode_ = 0;
    bool opened_ = false;
    bool editing_ = false;
    int observer_ = 0;

    QMenuBar *menuBar_ = nullptr;
    QLineEdit *filter_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QTableView *grid_ = nullptr;
    QWidget *recordPage_ = nullptr;
    QScrollArea *recordTab_ = nullptr;
    QFormLayout *recordForm_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *actions_[kFormActionCount] = {};
    QList<QPair<QString, QWidget *>> editors_;
    FormRights rights_;
    QLabel *status_ = nullptr;
};

} // namespace zadu
