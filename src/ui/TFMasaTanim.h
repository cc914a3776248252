#pragma once

// "Salon Masa ve Garson Tanımları": the departments (halls) and their tables on the
// page "Salon ve Masa"; the waiter groups, the waiters and the operation rights of the
// selected group on the page "Garson ve Yetkileri".
//
// Each of the five lists is a list screen (TFStdList) used as a widget, so every one
// has its grid, record page, filter and the actions its screen rights allow. Only the
// lists of the visible page hold their rows: switching pages closes the other page's
// datasets and opens (after a structure check) the shown page's.
//
// Callers ask the named password "Salon Masa Garson" before they open it.

#include "TFStdList.h"

#include <QDialog>

class QTabWidget;
class QPushButton;

namespace zadu {

// One list of the definitions screen: a list screen embedded as a widget, whose
// dataset rules come from the owner.
class TableDefinitionList : public TFStdList
{
    Q_OBJECT
public:
    TableDefinitionList(Gateway &g, Session &s, ScreenRights &r, const QString &caption,
                        const QString &table, QWidget *parent);

    std::function<void(TDDSet &)> prepare;
    std::function<void(TDDSet &)> newRecord;
    // Before a row is posted; false refuses the save (the message is shown by it).
    std::function<bool(TableDefinitionList &)> store;

    // Opens the rows again when the list was closed by a page change.
    void reopen();
    // Puts a button of the owner beside the list's actions; false when it found no bar.
    bool addToActionBar(QWidget *w);
    // Saves, then shows the grid again.
    bool saveRecord() override;

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    bool storeEditedValues() override;
    void showEvent(QShowEvent *e) override;

private:
    void hideUnusedActions();
};

class TFMasaTanim : public QDialog
{
    Q_OBJECT
public:
    TFMasaTanim(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);

    TableDefinitionList *halls() const { return halls_; }
    TableDefinitionList *tables() const { return tables_; }
    TableDefinitionList *groups() const { return groups_; }
    TableDefinitionList *waiters() const { return waiters_; }
    TableDefinitionList *groupRights() const { return rights_; }
    QTabWidget *pages() const { return pages_; }
    QPushButton *transferButton() const { return transfer_; }

    // "Tüm Yetkileri Aktar": every operation name some group has and the selected group
    // lacks is added to it, not granted. Returns the number of rows added.
    int transferAllRights();
    // Touching the "Yetki" box of a right: gives or takes it at once (row of the
    // dataset). False when the list may not be changed.
    bool toggleRight(int row);

    // The rows of a list that would not open are repaired from the table registry
    // (missing table created, missing columns added) before the list opens.
    static void repairTable(Gateway &g, const QString &table);

private:
    void pageChanged(int page);

    Gateway &g_;
    Session &s_;
    QTabWidget *pages_ = nullptr;
    TableDefinitionList *halls_ = nullptr;
    TableDefinitionList *tables_ = nullptr;
    TableDefinitionList *groups_ = nullptr;
    TableDefinitionList *waiters_ = nullptr;
    TableDefinitionList *rights_ = nullptr;
    QPushButton *transfer_ = nullptr;
    int shownPage_ = -1;
};

// Shows the screen modally; the caller has asked the named password.
void ShowHallDefinitions(Gateway &g, Session &s, ScreenRights &r, QWidget *parent);

} // namespace zadu
