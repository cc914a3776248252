#pragma once

// Ctrl+Alt+Y on every screen of the terminal: after the system password, the rights
// screen "Yetki Tanımlama" for the caption of the window the key was released in.
// Installed once on the application by the composition root. The list screens keep
// their own handling of the key (their rights screen knows the list), so a key
// released in one of them passes through untouched.

#include <QObject>

namespace zadu {

class Gateway;
class ScreenRights;
struct Session;

class RightsKeyFilter : public QObject
{
public:
    RightsKeyFilter(Gateway &g, Session &s, ScreenRights &rights, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Gateway &g_;
    Session &s_;
    ScreenRights &rights_;
};

} // namespace zadu
