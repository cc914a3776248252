#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QApplication;
class QMainWindow;

namespace zadu {

class Clock;
class Gateway;
class Printing;
class Ui;
struct Session;

// A started terminal: the gateway, the login values and the main window, alive until
// the program ends.
class Terminal
{
public:
    ~Terminal();
    Gateway &gateway() const;
    Session &session() const;
    Printing &printing() const;
    QMainWindow *window() const;
    // After the main window was really closed: the empty checks of this department and
    // waiter are deleted once more (fast mode), as on the closing question.
    void closed();

private:
    Terminal();
    struct Parts;
    std::unique_ptr<Parts> p_;
    friend std::unique_ptr<Terminal> startTerminal(const QStringList &, Ui *, int *, Clock *);
};

// The start-up up to a logged-in waiter on the main window. args as after the program
// name (--home, --computer-name, --os-user, database arguments); ui replaces the Qt
// dialogs of the gateway when given (tests); clock replaces the system clock (tests move
// it; it must outlive the terminal). Null when the program must end: no database
// (exitCode 1) or nobody logged in (exitCode 0).
std::unique_ptr<Terminal> startTerminal(const QStringList &args, Ui *ui = nullptr,
                                        int *exitCode = nullptr, Clock *clock = nullptr);

// Opens the terminal window on the configured database (command line as in
// QApplication::arguments()) and runs the event loop until the program is closed.
int runTerminal(QApplication &app);

} // namespace zadu
