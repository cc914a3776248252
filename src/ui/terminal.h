#pragma once

class QApplication;

namespace zadu {

// Opens the terminal window on the configured database (command line as in
// QApplication::arguments()) and runs the event loop until the program is closed.
int runTerminal(QApplication &app);

} // namespace zadu
