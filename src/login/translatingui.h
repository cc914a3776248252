#pragma once

// The terminal's Ui in the program language: every message, question, input box and
// pick list that the logic shows goes through the translator first, then to the inner
// Ui. Texts that are already translations, and texts shown while a translation is
// being looked up (the gateway's own report of a failing lookup), pass unchanged.
//
// Wiring: the gateway is built on this Ui before the translator exists (the translator
// works on the gateway), so the composition root attaches the translator afterwards;
// until then, and after detach(nullptr), texts pass unchanged.

#include "db/ui.h"

namespace zadu {

class Translator;

class TranslatingUi : public Ui
{
public:
    explicit TranslatingUi(Ui &inner)
        : inner_(inner)
    {
    }
    void attach(Translator *t) { t_ = t; }

    QString Translate(const QString &text) override;

    void ShowInfo(const QString &m) override { inner_.ShowInfo(Translate(m)); }
    bool AskConfirm(const QString &m) override { return inner_.AskConfirm(Translate(m)); }
    void ShowWarning(const QString &m) override { inner_.ShowWarning(Translate(m)); }
    void ShowError(const QString &m) override { inner_.ShowError(Translate(m)); }
    bool AskYesNoCancel(const QString &m) override { return inner_.AskYesNoCancel(Translate(m)); }
    void ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds,
                     const QString &kind, const QString &text) override
    {
        inner_.ShowBalloon(x, y, Translate(caption), maxWidth, seconds, kind, Translate(text));
    }
    // Status lines pass as they are: they carry counts and names that change with
    // every call and would each become a sentence row.
    void ShowStatus(const QString &text, int panel) override { inner_.ShowStatus(text, panel); }
    void ShowNotice(const QString &text) override { inner_.ShowNotice(Translate(text)); }
    void ShowPlain(const QString &m) override { inner_.ShowPlain(Translate(m)); }
    void SetBusy(bool on) override { inner_.SetBusy(on); }
    void ShowProgress(const QString &title, const QString &step, qint64 done, qint64 total) override
    {
        inner_.ShowProgress(Translate(title), Translate(step), done, total);
    }
    void EndProgress() override { inner_.EndProgress(); }
    bool ShowPosMessage(const QString &text, bool withCancel, int fontSize,
                        const QString &colour) override
    {
        return inner_.ShowPosMessage(Translate(text), withCancel, fontSize, colour);
    }
    std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                   const QString &initial, bool secret) override
    {
        return inner_.AskText(Translate(caption), Translate(prompt), initial, secret);
    }
    int AskChoice(const QString &caption, const QStringList &items) override
    {
        return inner_.AskChoice(Translate(caption), items);
    }
    std::optional<QString> AskPassword(const QString &caption, const QString &panel) override
    {
        return inner_.AskPassword(Translate(caption), Translate(panel));
    }
    bool AskOverride(const QString &text, const QString &operation,
                     const PasswordCheck &tryPassword) override
    {
        return inner_.AskOverride(Translate(text), operation, tryPassword);
    }

private:
    Ui &inner_;
    Translator *t_ = nullptr;
    bool inside_ = false;
};

} // namespace zadu
