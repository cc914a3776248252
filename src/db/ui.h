#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zadu {

// Everything the logic asks or tells a person goes through this interface. The
// terminal implements it with modal Qt dialogs; tests implement it with a scripted
// double that answers from a queue and records every text, so logic never opens a
// window itself.
class Ui
{
public:
    virtual ~Ui() = default;

    virtual void ShowInfo(const QString &message) = 0;
    virtual bool AskConfirm(const QString &message) = 0;
    virtual void ShowWarning(const QString &message) = 0;
    virtual void ShowError(const QString &message) = 0;
    // True only for Yes.
    virtual bool AskYesNoCancel(const QString &message) = 0;
    virtual void ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds,
                             const QString &kind, const QString &text)
        = 0;
    virtual void ShowStatus(const QString &text, int panel) = 0;
    // A short notice that does not stop the user ("... Adlı Yazıcıya Gönderildi."): the
    // terminal shows it over its main window and lets it fade. Without one of its own,
    // an implementation puts it on the first panel of the status line.
    virtual void ShowNotice(const QString &text) { ShowStatus(text, 0); }
    // A plain message box without title decoration ("SQL Loga Kaydedilemedi", ...).
    virtual void ShowPlain(const QString &message) = 0;

    // A text in the program language (the language tables), or the text itself. Logic
    // that puts a caption into printed output or a window of its own calls this; the
    // messages given to the operations of this interface are translated by them.
    virtual QString Translate(const QString &text) { return text; }

    // The busy mouse pointer while a statement runs: SetBusy(true) before, SetBusy(false)
    // after, always in pairs and never nested by the caller (the connection counts its
    // own nesting). No message is shown between the two calls. A Ui without a pointer
    // (console, tests) ignores it.
    virtual void SetBusy(bool on) { Q_UNUSED(on); }

    // Progress of long work done in one go (the day end): title names the work, step
    // what is under way, done of total the count (total 0: no count known). The terminal
    // shows a progress window above its windows, repaints it and lets events other than
    // the user's input through (timers, repaints), so the window stays alive while the
    // work holds its transaction; EndProgress closes it. A run is any number of
    // ShowProgress calls followed by one EndProgress (ProgressRun below keeps the pair).
    // A Ui without such a window ignores both.
    virtual void ShowProgress(const QString &title, const QString &step, qint64 done, qint64 total)
    {
        Q_UNUSED(title);
        Q_UNUSED(step);
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    virtual void EndProgress() { }

    // The large message window of the check screens. colour is a name such as "red";
    // returns false when the user chose cancel in a window that offers it.
    virtual bool ShowPosMessage(const QString &text, bool withCancel = false, int fontSize = 16,
                                const QString &colour = QString())
        = 0;

    // An input box; nullopt when cancelled. secret hides what is typed.
    virtual std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                           const QString &initial = QString(), bool secret = false)
        = 0;
    // A pick list; the chosen index or -1 when cancelled.
    virtual int AskChoice(const QString &caption, const QStringList &items) = 0;

    // The password dialog "Şifre Giriş" (window caption, panel text): the typed text, or
    // nullopt unless it was confirmed. Without a dialog of its own, a masked input box.
    virtual std::optional<QString> AskPassword(const QString &caption, const QString &panel)
    {
        return AskText(caption, panel, QString(), true);
    }

    // The override dialog "Kasiyer Şifre" of a refused operation, with the text and the
    // operation name. Each confirmed entry goes to tryPassword: true accepts, false
    // empties the field and the dialog stays. True when accepted, false when cancelled.
    // Without a dialog of its own a refused operation stays refused.
    using PasswordCheck = std::function<bool(const QString &password)>;
    virtual bool AskOverride(const QString &text, const QString &operation,
                             const PasswordCheck &tryPassword)
    {
        return false;
    }
};

// One progress run: ShowProgress through step(), EndProgress when the object goes out
// of scope (also when the work throws).
class ProgressRun
{
public:
    ProgressRun(Ui &ui, QString title)
        : ui_(ui)
        , title_(std::move(title))
    {
    }
    ~ProgressRun() { ui_.EndProgress(); }
    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;
    void step(const QString &text, qint64 done, qint64 total)
    {
        ui_.ShowProgress(title_, text, done, total);
    }

private:
    Ui &ui_;
    QString title_;
};

} // namespace zadu
