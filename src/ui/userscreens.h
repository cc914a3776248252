#pragma once

// The list screens of users, groups and rights, the settings list, and the screen
// openers that check a right before a screen is shown.

#include "TFStdList.h"

class QLabel;
class QGroupBox;

namespace zadu {

class TDDSetModel;

// "Kullanıcı Tanımları": USER rows that are users (YGRUBU null or 0).
class UserList : public TFStdList
{
    Q_OBJECT
public:
    UserList(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);
    void printList() override;
    // "Grup": the user's group screen, or the group list to pick one.
    void groupButton();
    // The button of "Çalışabildiği Şubeler".
    void pickBranches();

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    bool beforeDelete() override;
    bool storeEditedValues() override;
    void afterRowLoaded() override;

private:
    QLabel *groupName_ = nullptr;
};

// "Grup Tanımları": USER rows that are groups, with their USERD rows on the detail page.
class UserGroupList : public TFStdList
{
    Q_OBJECT
public:
    UserGroupList(Gateway &g, Session &s, ScreenRights &r, QWidget *parent = nullptr);
    ~UserGroupList() override;
    TDDSet &details() { return *details_; }
    QTableView *detailGrid() const { return detailGrid_; }
    // The four maintenance buttons of the detail page.
    void setAllRights(bool on);
    void addAllModules();
    void copyFromGroup();
    QGroupBox *entryBox() const { return entryBox_; }
    bool saveRecord() override;

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<TDDSet> details_;
    TDDSetModel *detailModel_ = nullptr;
    QTableView *detailGrid_ = nullptr;
    QGroupBox *entryBox_ = nullptr;
    QLabel *entryLabel_ = nullptr;
    QLabel *levelLabel_ = nullptr;
};

// "Yetki Tanımlama": the USERD rows of one screen caption (and its menu).
class RightsDefinitionList : public TFStdList
{
    Q_OBJECT
public:
    RightsDefinitionList(Gateway &g, Session &s, ScreenRights &r, const QString &formCaption,
                         bool listVariant, QWidget *parent = nullptr);
    void addGroups();
    void addUsers();
    void giveAll(bool on);
    // The list variant: the right (one of the nine columns) turns over in every
    // selected row. Returns the rows changed.
    int flipRight(const QString &column);
    QLabel *panel() const { return panel_; }

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;
    void buildMenus(QMenuBar *bar) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QString form_;
    bool listVariant_;
    QLabel *panel_ = nullptr;
};

// "Konfigürasyon Tablosu": the settings of this program, all or this terminal's own.
class ConfigurationList : public TFStdList
{
    Q_OBJECT
public:
    ConfigurationList(Gateway &g, Session &s, ScreenRights &r, bool terminalOnly,
                      QWidget *parent = nullptr);

protected:
    void prepareDataset(TDDSet &ds) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int r) override;

private:
    bool terminalOnly_;
};

// ---- the screen openers -------------------------------------------------------------
// Each checks the right of the login, shows the refusal and returns 0 when refused.

int OpenForm(TFStdList *screen, ScreenRights &r, Session &s, int mode, const QString &filter, bool modal = true);
int PickFromForm(TFStdList *screen, ScreenRights &r, Session &s, const QString &filter);
int ShowFormModal(QDialog *screen, ScreenKind kind, ScreenRights &r, Session &s, int page = 0);

// "Yetki Tanımlama" for the screen with that caption (Ctrl+Alt+Y, behind the system
// password the caller asked).
void OpenRightsScreen(Gateway &g, Session &s, ScreenRights &r, const QString &caption, QWidget *parent);

// Menu entries of the terminal: each asks what its Part asks before opening.
void OpenUsersScreen(Gateway &g, Session &s, ScreenRights &r, QWidget *parent);
void OpenGroupsScreen(Gateway &g, Session &s, ScreenRights &r, QWidget *parent);
void OpenSettingsList(Gateway &g, Session &s, ScreenRights &r, QWidget *parent);

} // namespace zadu
