#pragma once

#include "db/ui.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace zadu::test {

// A Ui double: every text is recorded with its kind; questions take their answers
// from a queue (bool for AskConfirm/AskYesNoCancel/ShowPosMessage, QString or
// invalid QVariant for AskText, int for AskChoice). A question asked with an empty
// queue is answered "no"/cancel and recorded in `unanswered`.
class ScriptedUi : public Ui
{
public:
    struct Message
    {
        QString kind; // "info", "confirm", "warning", "error", "yesno", "balloon", "status",
                      // "notice", "plain", "pos", "text", "choice"
        QString text;
    };

    void ShowInfo(const QString &m) override { record("info", m); }
    bool AskConfirm(const QString &m) override { return answerBool("confirm", m); }
    void ShowWarning(const QString &m) override { record("warning", m); }
    void ShowError(const QString &m) override { record("error", m); }
    bool AskYesNoCancel(const QString &m) override { return answerBool("yesno", m); }
    void ShowBalloon(int, int, const QString &, int, int, const QString &, const QString &text) override
    {
        record("balloon", text);
    }
    void ShowStatus(const QString &text, int) override { record("status", text); }
    void ShowNotice(const QString &text) override { record("notice", text); }
    void ShowPlain(const QString &m) override { record("plain", m); }
    // The busy pointer: how often it went on, whether it is on now, and every text
    // shown while it was on (a message under a wait cursor is a fault).
    void SetBusy(bool on) override
    {
        busyNow = on;
        if (on)
            ++busyCount;
    }
    // Progress runs: "title|step|done/total" per call, "end" for each EndProgress.
    void ShowProgress(const QString &title, const QString &step, qint64 done, qint64 total) override
    {
        progress << QStringLiteral("%1|%2|%3/%4").arg(title, step).arg(done).arg(total);
        if (onProgress)
            onProgress(step);
    }
    std::function<void(const QString &step)> onProgress;
    void EndProgress() override { progress << QStringLiteral("end"); }
    QStringList progress;
    int busyCount = 0;
    bool busyNow = false;
    QStringList shownWhileBusy;
    bool ShowPosMessage(const QString &text, bool withCancel, int, const QString &colour) override
    {
        record("pos", text);
        lastPosColour = colour;
        if (!withCancel)
            return true;
        return answerBool("pos?", text);
    }
    std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                   const QString &value, bool) override
    {
        record("text", caption + QStringLiteral(" / ") + prompt);
        textValues << value;
        if (answers.isEmpty()) {
            unanswered << prompt;
            return std::nullopt;
        }
        const QVariant a = answers.takeFirst();
        if (!a.isValid())
            return std::nullopt;
        return a.toString();
    }
    int AskChoice(const QString &caption, const QStringList &items) override
    {
        record("choice", caption + QStringLiteral(": ") + items.join(QLatin1Char('|')));
        if (answers.isEmpty()) {
            unanswered << caption;
            return -1;
        }
        return answers.takeFirst().toInt();
    }

    // The override dialog: recorded, then answered by onOverride (refused without it).
    bool AskOverride(const QString &text, const QString &operation, const PasswordCheck &tryPassword) override
    {
        record("override", text + QStringLiteral(" / ") + operation);
        return onOverride ? onOverride(text, operation, tryPassword) : false;
    }
    std::function<bool(const QString &, const QString &, const PasswordCheck &)> onOverride;

    // The value each AskText offered, in order.
    QStringList textValues;

    // Texts of one kind (or all when kind is empty).
    QStringList texts(const QString &kind = QString()) const
    {
        QStringList r;
        for (const auto &m : messages)
            if (kind.isEmpty() || m.kind == kind)
                r << m.text;
        return r;
    }
    bool saw(const QString &text) const
    {
        for (const auto &m : messages)
            if (m.text == text)
                return true;
        return false;
    }
    bool sawContaining(const QString &part) const
    {
        for (const auto &m : messages)
            if (m.text.contains(part))
                return true;
        return false;
    }
    void clear()
    {
        messages.clear();
        unanswered.clear();
    }

    QList<Message> messages;
    QVariantList answers;
    QStringList unanswered;
    QString lastPosColour;

private:
    void record(const char *kind, const QString &text)
    {
        messages.append({QString::fromLatin1(kind), text});
        if (busyNow)
            shownWhileBusy << text;
    }
    bool answerBool(const char *kind, const QString &text)
    {
        record(kind, text);
        if (answers.isEmpty()) {
            unanswered << text;
            return false;
        }
        return answers.takeFirst().toBool();
    }
};

} // namespace zadu::test
