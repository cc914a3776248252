/*
 * Runs dialog handlers so that the two expected kinds of failure become messages, finds buttons by
 * caption and shows text reports. The helpers keep no state; the error texts go out through the
 * Gateway's Ui or its ReportError.
 */
#include "screenhelpers.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/ui.h"

#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace zadu {

// Only OperationStopped and SqlFailure are caught; other exceptions pass through. Work that fn
// finished before the failure is not undone here.
bool runShowingErrors(Gateway &g, const std::function<void()> &fn, StopShown stop, SqlShown sql)
{
    try {
        fn();
        return true;
    } catch (const OperationStopped &e) {
        switch (stop) {
        case StopShown::ErrorBox:
            g.ui().ShowError(e.message());
            break;
        case StopShown::InfoBox:
            g.ui().ShowInfo(e.message());
            break;
        case StopShown::PosMessage:
            g.ui().ShowPosMessage(e.message(), false, 16, QStringLiteral("red"));
            break;
        }
    } catch (const SqlFailure &e) {
        // The bare throw passes on the same exception, so in this case the function does not
        // return false.
        if (sql == SqlShown::PassedOn)
            throw;
        if (sql == SqlShown::Reported)
            g.ReportError(e.message());
        else
            g.ui().ShowError(e.message());
    }
    return false;
}

// Searches nested children too and compares the whole text, so "&Kapat" is not found by "Kapat".
QPushButton *buttonByCaption(const QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void showTextReport(QWidget *parent, const QStringList &lines, int width, int height)
{
    QDialog d(parent);
    // value(0) gives an empty title for an empty list, where indexing would fail.
    d.setWindowTitle(lines.value(0));
    auto *text = new QPlainTextEdit(lines.join(QLatin1Char('\n')));
    text->setObjectName(QStringLiteral("report"));
    text->setReadOnly(true);
    text->setFont(QFont(QStringLiteral("Monospace")));
    auto *ok = new QPushButton(QStringLiteral("&Kapat"));
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    auto *l = new QVBoxLayout(&d);
    l->addWidget(text);
    l->addWidget(ok, 0, Qt::AlignRight);
    d.resize(width, height);
    d.exec();
}

} // namespace zadu
