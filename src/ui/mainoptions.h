#pragma once

// The options of the main window and its menu bar: the built-in options ("Prog.
// &Kapat", "Adisyon &No Yaz", "&Yeni Çek Aç", "&Masa Çağır", "Çek &Çağır", "Ka&palı Çek",
// "Kapalı Ç&ek İptal"), the options the other parts of the program add, the check
// pickers they share, and the "Sistem" menu with "Log Listesi".
//
// Options are never removed: addOption appends, and the options dialog lists the
// built-in ones first. An option runs only after its operation right was granted (the
// options dialog asks it); its work runs through the context's guarded runner.
//
// Caller duty: the window outlives its MainOptions and is the parent of every dialog
// and the context of every menu action it makes.

#include "check/checkpicker.h"
#include "check/tablemap.h"
#include "mainpanes.h"

#include <QList>
#include <QString>
#include <functional>

namespace zadu {

class TFMain;
class TFStdList;

class MainOptions : private PaneContext
{
public:
    MainOptions(const MainContext &ctx, TFMain &window, TableClick &click);

    // An entry of the options dialogs: the caption in the first and in the second
    // dialog (empty = not in that dialog), the operation right it needs (empty = none).
    void addOption(const QString &first, const QString &second, const QString &right,
                   std::function<void()> fn);
    // Which options dialog "&Opsiyonlar" opens: the second ("İşlem Seçiniz") or the first.
    bool optionsUseSecond() const;
    void openOptions();
    // Whether an option shows the till summary ("KASA TOPLAM"); runTillSummary runs it
    // after its right is granted.
    bool hasTillSummary() const { return tillSummaryOption() != nullptr; }
    void runTillSummary();
    // Makes a closed check of the department current: the current check when it is
    // closed, else the one picked from "Açık Adisyon Listesi" with "Sadece Kapalılar"
    // ticked (an open current check is saved and put away first). False when none was
    // picked.
    bool pickClosedCheck();
    void fillMainMenu();
    // "Log Listesi": the audit rows, newest first, read only. drive, when given, gets the
    // shown list instead of a modal run.
    int openLogList(const std::function<void(TFStdList &)> &drive = {});

private:
    struct Option
    {
        QString first, second, right;
        std::function<void()> fn;
    };
    void builtInOptions();
    // Picks one of checks (title over the list) and makes it the current check; an open
    // current check is saved and put away first. False when none was loaded.
    bool loadPickedCheck(const QString &title, const QList<TableCheck> &checks);
    // Makes the check current (an open current check is saved and put away first);
    // false, with no check current, when it could not be loaded.
    bool loadCheck(qint64 fisCounter);
    // The check picker "Açık Adisyon Listesi" over the department's checks; true when
    // a check was loaded from it.
    bool pickFromList(PickerScope scope, bool tableList);
    // The option that shows the till summary ("KASA TOPLAM"), when one was added.
    const Option *tillSummaryOption() const;

    TFMain &w_;
    TableClick &click_;
    QList<Option> options_;
    QList<Option> builtIn_;
};

} // namespace zadu
