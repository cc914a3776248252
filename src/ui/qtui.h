#pragma once

#include "db/ui.h"

#include <QList>
#include <QPointer>

class QLabel;
class QMainWindow;
class QProgressDialog;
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
    void ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds,
                     const QString &kind, const QString &text) override;
    void ShowStatus(const QString &text, int panel) override;
    // A band at the foot of the main window that fades after a few seconds; notices
    // that come while it shows are added as lines (the last four stay).
    void ShowNotice(const QString &text) override;
    void ShowPlain(const QString &message) override;
    // The wait cursor over the whole application while a statement runs.
    void SetBusy(bool on) override;
    // An application-modal progress window ("dayEndProgress") without a cancel button:
    // input goes nowhere else while the work runs, timers and repaints go on.
    void ShowProgress(const QString &title, const QString &step, qint64 done,
                      qint64 total) override;
    void EndProgress() override;
    bool ShowPosMessage(const QString &text, bool withCancel, int fontSize,
                        const QString &colour) override;
    std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                   const QString &initial, bool secret) override;
    int AskChoice(const QString &caption, const QStringList &items) override;
    std::optional<QString> AskPassword(const QString &caption, const QString &panel) override;
    bool AskOverride(const QString &text, const QString &operation,
                     const PasswordCheck &tryPassword) override;

    // The window whose status line and size the messages use; panels are the labels of
    // its status line, counted from 0.
    void setMainWindow(QMainWindow *w, const QList<QLabel *> &statusPanels);

    static constexpr const char *programName = "ZADU";

private:
    bool messageWindow(const QString &message, bool withNo);
    QWidget *parent() const;

    QPointer<QMainWindow> main_;
    QPointer<QProgressDialog> progress_;
    QList<QPointer<QLabel>> panels_;
};

// A terminal whose messages and questions go to another Ui (a test's scripted double)
// while the password dialogs stay the terminal's own windows, so that a test drives
// them as the staff would.
class SplitUi : public Ui
{
public:
    SplitUi(Ui &messages, Ui &passwordDialogs)
        : m_(messages)
        , p_(passwordDialogs)
    {
    }
    void ShowInfo(const QString &message) override { m_.ShowInfo(message); }
    bool AskConfirm(const QString &message) override { return m_.AskConfirm(message); }
    void ShowWarning(const QString &message) override { m_.ShowWarning(message); }
    void ShowError(const QString &message) override { m_.ShowError(message); }
    bool AskYesNoCancel(const QString &message) override { return m_.AskYesNoCancel(message); }
    void ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds,
                     const QString &kind, const QString &text) override
    {
        m_.ShowBalloon(x, y, caption, maxWidth, seconds, kind, text);
    }
    void ShowStatus(const QString &text, int panel) override { m_.ShowStatus(text, panel); }
    void ShowNotice(const QString &text) override { m_.ShowNotice(text); }
    void ShowPlain(const QString &message) override { m_.ShowPlain(message); }
    void SetBusy(bool on) override { m_.SetBusy(on); }
    void ShowProgress(const QString &title, const QString &step, qint64 done, qint64 total) override
    {
        m_.ShowProgress(title, step, done, total);
    }
    void EndProgress() override { m_.EndProgress(); }
    bool ShowPosMessage(const QString &text, bool withCancel, int fontSize,
                        const QString &colour) override
    {
        return m_.ShowPosMessage(text, withCancel, fontSize, colour);
    }
    std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                   const QString &initial, bool secret) override
    {
        return m_.AskText(caption, prompt, initial, secret);
    }
    int AskChoice(const QString &caption, const QStringList &items) override
    {
        return m_.AskChoice(caption, items);
    }
    std::optional<QString> AskPassword(const QString &caption, const QString &panel) override
    {
        return p_.AskPassword(caption, panel);
    }
    bool AskOverride(const QString &text, const QString &operation,
                     const PasswordCheck &tryPassword) override
    {
        return p_.AskOverride(text, operation, tryPassword);
    }

private:
    Ui &m_;
    Ui &p_;
};

} // namespace zadu
