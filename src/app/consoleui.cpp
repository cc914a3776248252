/*
 * Stands in for the windows when a verb runs: messages go to standard error, and questions return
 * at once with false, no text or -1, so nothing waits for a user. ShowError also counts its calls,
 * and verbs read that count to choose their exit code.
 */
#include "consoleui.h"

#include <cstdio>

namespace zadu {

namespace {
void err(const QString &prefix, const QString &text)
{
    std::fprintf(stderr, "%s%s\n", prefix.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}
} // namespace

void ConsoleUi::ShowInfo(const QString &m) { err(QString(), m); }
bool ConsoleUi::AskConfirm(const QString &m)
{
    err(QStringLiteral("? "), m);
    return false;
}
void ConsoleUi::ShowWarning(const QString &m) { err(QStringLiteral("uyarı: "), m); }
void ConsoleUi::ShowError(const QString &m)
{
    ++errors;
    err(QStringLiteral("hata: "), m);
}
bool ConsoleUi::AskYesNoCancel(const QString &m)
{
    err(QStringLiteral("? "), m);
    return false;
}
void ConsoleUi::ShowBalloon(int, int, const QString &caption, int, int, const QString &, const QString &text)
{
    err(caption + QStringLiteral(": "), text);
}
void ConsoleUi::ShowStatus(const QString &text, int)
{
    // Status texts are dropped by default; clearing quietStatus lets them through.
    if (!quietStatus)
        err(QString(), text);
}
void ConsoleUi::ShowPlain(const QString &m) { err(QString(), m); }
bool ConsoleUi::ShowPosMessage(const QString &text, bool, int, const QString &)
{
    err(QString(), text);
    return false;
}
std::optional<QString> ConsoleUi::AskText(const QString &, const QString &, const QString &, bool)
{
    // No text is different from an empty text: the caller sees that nothing was entered.
    return std::nullopt;
}
int ConsoleUi::AskChoice(const QString &, const QStringList &) { return -1; }

} // namespace zadu
