#pragma once

#include <functional>

class QApplication;
class QMainWindow;

namespace zadu {

class Gateway;
struct Session;

// Steps of the start-up that belong to other parts of the program. Each is optional:
// the terminal comes up and works without it.
struct TerminalHooks
{
    std::function<void(Gateway &, Session &)> readTerminalSettings;   // main screen, not by department
    std::function<void(Gateway &, Session &)> translateForms;         // program language
    std::function<void(Gateway &, Session &)> applyDepartmentSettings; // main screen, by department
    std::function<void(Gateway &, Session &)> readExchangeRates;
    std::function<void(Gateway &, Session &)> openEndOfDayReport;      // X report of the day
    std::function<void(Gateway &, Session &)> openHallDefinitions;     // "Salon Masa Garson"
};
TerminalHooks &terminalHooks();

// Opens the terminal window on the configured database (command line as in
// QApplication::arguments()) and runs the event loop until the program is closed.
int runTerminal(QApplication &app);

} // namespace zadu
