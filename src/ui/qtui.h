#pragma once

#include "db/ui.h"

#include <QList>
#include <QPointer>

class QLabel;
class QMainWindow;
class QWidget;

namespace zadu {

// The terminal's Ui: modal Qt dialogs sized for touch. The status line panels and the
// balloon position come from the main window once it exists.
class QtUi : public Ui
{
public:
    void ShowInfo(const QString &message) override;
    bool AskConfirm(const QString &message) override;
    void ShowWarning(const QString &message) override;
    void ShowError(const QString &message) override;
    bool AskYesNoCancel(const QString &message) override;
    void ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &kind,
                     const QString &text) override;
    void ShowStatus(const QString &text, int panel) override;
    void ShowPlain(const QString &message) override;
    bool ShowPosMessage(const QString &text, bool withCancel, int fontSize, const QString &colour) override;
    std::optional<QString> AskText(const QString &caption, const QString &prompt, const QString &initial,
                                   bool secret) override;
    int AskChoice(const QString &caption, const QStringList &items) override;

    // The window whose status line and size the messages use; panels are the labels of
    // its status line, counted from 0.
    void setMainWindow(QMainWindow *w, const QList<QLabel *> &statusPanels);

    static constexpr const char *programName = "ZADU";

private:
    bool messageWindow(const QString &message, bool withNo);
    QWidget *parent() const;

    QPointer<QMainWindow> main_;
    QList<QPointer<QLabel>> panels_;
};

} // namespace zadu
