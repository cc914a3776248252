#pragma once

// The program date change and the closing rules of the terminal.

#include <QDate>
#include <QString>
#include <functional>

namespace zadu {

class Gateway;
struct Session;

// "&Değiştir" of "Program Tarihi": asks both questions, sets the date, tells the user
// and writes TARIH.ACT. True when the date was changed.
bool ChangeProgramDate(Gateway &g, const QString &userCode, const QDate &newDate);

// Closing the program (menu "Kapat" or the window's close): needs the right
// "PROGRAM KAPATMA" and the confirmation; then, outside table mode and when ("Adisyon",
// "Cikarken Bos Adisyonlari Sil") is "1", the empty open checks of this department and
// waiter are deleted. True when the program may close.
bool MayCloseProgram(Gateway &g, Session &s);

// After the main window closed (its check unloaded): the deletion of MayCloseProgram
// once more, under the same conditions.
void AfterProgramClosed(Gateway &g, const Session &s);

// The open checks (MASANO not beginning with "Z") of the department and waiter that
// have no lines. Returns how many were deleted.
int DeleteEmptyChecks(Gateway &g, const QString &department, const QString &waiter);

// The one-time work of the start-up: the column GUNSONUALINIYOR of OTEL (checked when a
// check is opened) and the POS schema maintenance behind ("Guncelleme", "Tablo ve View
// Guncelleme Yapildi 6"). maintenance may be empty while no maintenance exists.
void RunStartupSchemaWork(Gateway &g, const std::function<bool(Gateway &)> &maintenance);

} // namespace zadu
