#pragma once

#include "db/ui.h"

namespace zadu {

// The Ui of the command-line verbs: messages go to standard error, questions take
// their default answer (no verb waits for input).
class ConsoleUi : public Ui
{
public:
    void ShowInfo(const QString &message) override;
    bool AskConfirm(const QString &message) override;
    void ShowWarning(const QString &message) override;
    void ShowError(const QString &message) override;
    bool AskYesNoCancel(const QString &message) override;
    void ShowBalloon(int, int, const QString &caption, int, int, const QString &, const QString &text) override;
    void ShowStatus(const QString &text, int panel) override;
    void ShowPlain(const QString &message) override;
    bool ShowPosMessage(const QString &text, bool withCancel, int fontSize, const QString &colour) override;
    std::optional<QString> AskText(const QString &caption, const QString &prompt, const QString &initial,
                                   bool secret) override;
    int AskChoice(const QString &caption, const QStringList &items) override;

    int errors = 0;
    bool quietStatus = true;
};

} // namespace zadu
