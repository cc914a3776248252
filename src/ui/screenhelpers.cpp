#include "screenhelpers.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/ui.h"

#include <QPushButton>
#include <QWidget>

namespace zadu {

void runShowingErrors(Gateway &g, const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const OperationStopped &e) {
        g.ui().ShowError(e.message());
    } catch (const SqlFailure &e) {
        g.ui().ShowError(e.message());
    }
}

QPushButton *buttonByCaption(const QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace zadu
