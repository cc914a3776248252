#pragma once

// The "Garson" page of the main window: the waiter card field, the waiters of the
// department as buttons, and paging.
//
// State: a card read into the field that belongs to a waiter allowed in the department
// arms that waiter; the next waiter button touched then picks the armed waiter instead
// of its own (takeWaiter), and the arming is spent. reload() forgets the arming.

#include "check/mainscreen.h"
#include "mainpanes.h"
#include "pagedbuttongrid.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class WaiterPane : public QWidget, private PaneContext
{
    Q_OBJECT
public:
    WaiterPane(const MainContext &ctx, QWidget *parent = nullptr);

    // A waiter button was touched.
    std::function<void(int index)> waiterTouched;

    // Reads the department's waiters again and shows their first page.
    void reload();
    void waiterPasswordEntered();
    // The code of the waiter a touch on button index picks: the armed one, if any.
    // Empty when there is none.
    QString takeWaiter(int index);

    QList<QPushButton *> waiterButtons() const { return waiterGrid_.buttons(); }
    QLineEdit *waiterPasswordField() const { return waiterPassword_; }

private:
    void fillWaiterGrid();
    // How many waiter buttons the page shows at once, and pages by: the step setting,
    // cut to the grid, since a larger step would skip the waiters between.
    int waiterSlots() const;

    QLineEdit *waiterPassword_ = nullptr;
    PagedButtonGrid waiterGrid_ {4};
    QLabel *waiterMessage_ = nullptr;
    QList<WaiterEntry> waiters_;
    QString armedWaiter_;
};

} // namespace zadu
