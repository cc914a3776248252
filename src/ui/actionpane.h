#pragma once

// The main window's action buttons, between the totals and the line grid: the line
// operations ("Sil", "A&zalt", "A&rtır", "Ek İstek", "İade"), "&Vazgeç", the line's note
// and the five buttons whose work belongs to other parts of the program ("&Sipariş",
// "&Kapat", "&Adisyon", "&F", "P").
//
// A program button is visible only while a handler is connected and the settings allow
// it (setActionHandler); applySettings and refresh keep that true after every change.
// Each button runs its work through the context's guarded runner and redraws the check.

#include "mainpanes.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zadu {

struct ScreenSettings;

enum class MainAction { Siparis, Kapat, Adisyon, F, Paket };

class ActionPane : public QWidget, private PaneContext
{
    Q_OBJECT
public:
    ActionPane(const MainContext &ctx, QWidget *parent);

    // Connects a button; an empty function hides it again.
    void setActionHandler(MainAction a, std::function<void()> fn);
    QPushButton *actionButton(MainAction a) const { return actions_[int(a)]; }
    const std::function<void()> &handler(MainAction a) const { return handlers_[int(a)]; }

    void applySettings(const ScreenSettings &s);
    // The line operations and the program buttons that need an open check.
    void NesneKontrol(bool enabled);
    // After the line grid: the enabled buttons and the current line's note.
    void refresh();
    // The note of the line the grid moved to.
    void showLineText(const QString &text);
    // The "Mars" caption of the package button, with the time the course was called.
    void showMars();

private:
    void afterLineAction(bool changed);
    std::function<void()> handlers_[5];
    QPushButton *actions_[5] = {};
    QPushButton *sil_ = nullptr;
    QPushButton *azalt_ = nullptr;
    QPushButton *artir_ = nullptr;
    QPushButton *ekIstek_ = nullptr;
    QPushButton *iade_ = nullptr;
    QPushButton *vazgec_ = nullptr;
    QLineEdit *lineText_ = nullptr;
};

} // namespace zadu
