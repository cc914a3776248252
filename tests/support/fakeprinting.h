#pragma once

// A stand-in for the screens that printing borrows: it records what would have been
// shown and answers with what the test set.

#include "printing/printing.h"

#include <QList>
#include <QPair>
#include <functional>

namespace zadu {

struct FakePrintScreens : PrintScreens
{
    QList<QPair<QString, QStringList>> previews;
    QStringList edited;
    QStringList rightsAsked;
    QString savePath;
    std::optional<QString> chosenPrinter;
    bool grant = false;
    // When set, answers the right instead of grant (a test may ask a real dialog).
    std::function<bool(const QString &)> rightAnswer;

    void preview(Printing &, const QString &caption, const QStringList &lines) override
    {
        previews.append({caption, lines});
    }
    QString askSavePath(const QString &, const QString &, const QString &) override
    {
        return savePath;
    }
    std::optional<QString> choosePrinter(const QStringList &, const QString &) override
    {
        return chosenPrinter;
    }
    void editFile(const QString &path) override { edited << path; }
    bool hasRight(const QString &right) override
    {
        rightsAsked << right;
        return rightAnswer ? rightAnswer(right) : grant;
    }
    QStringList previewCaptions() const
    {
        QStringList out;
        for (const auto &p : previews)
            out << p.first;
        return out;
    }
};

} // namespace zadu
