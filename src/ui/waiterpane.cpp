#include "waiterpane.h"

#include "db/gateway.h"
#include "login/passwords.h"
#include "login/waiters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zadu {

using namespace mainpane;

namespace {
// Five rows of four waiters fit a 1024 × 768 screen.
constexpr int kWaiterColumns = 4;
constexpr int kWaiterRows = 5;
} // namespace

WaiterPane::WaiterPane(const MainContext &ctx, QWidget *parent)
    : QWidget(parent)
    , PaneContext(ctx)
{
    QWidget *page = this;
    auto *v = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("Lütfen Kartınızı Okutunuz"), page);
    setTouchFont(title, 18, true);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    waiterPassword_ = new QLineEdit(page);
    waiterPassword_->setObjectName(QStringLiteral("waiterPassword"));
    waiterPassword_->setEchoMode(QLineEdit::Password);
    waiterPassword_->setMinimumHeight(kTouch);
    setTouchFont(waiterPassword_, 18);
    connect(waiterPassword_, &QLineEdit::returnPressed, this, &WaiterPane::waiterPasswordEntered);
    v->addWidget(waiterPassword_);
    waiterMessage_ = new QLabel(page);
    setTouchFont(waiterMessage_, 12, true);
    waiterMessage_->setStyleSheet(QStringLiteral("color:#b71c1c"));
    v->addWidget(waiterMessage_);
    v->addLayout(waiterGrid_.layout());
    v->addStretch(1); // the free height below the waiters, not around the title
    auto *nav = new QHBoxLayout;
    auto *prev
        = makeTouchButton(QStringLiteral("Önceki"), page, 120, kTouch, kMainPt, TouchCaption::Wrap);
    auto *next = makeTouchButton(QStringLiteral("Sonraki"), page, 120, kTouch, kMainPt,
                                 TouchCaption::Wrap);
    connect(prev, &QPushButton::clicked, this, [this] {
        waiterGrid_.back(waiterSlots());
        fillWaiterGrid();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        waiterGrid_.forward(waiterSlots(), int(waiters_.size()));
        fillWaiterGrid();
    });
    nav->addWidget(prev);
    nav->addStretch(1);
    nav->addWidget(next);
    v->addLayout(nav);
}

void WaiterPane::reload()
{
    QString message;
    waiters_ = logic_.waiters(&message);
    waiterMessage_->setText(message);
    waiterGrid_.setOffset(0);
    armedWaiter_.clear();
    waiterPassword_->clear();
    fillWaiterGrid();
}

QString WaiterPane::takeWaiter(int index)
{
    const QString code = !armedWaiter_.isEmpty() ? armedWaiter_ : waiters_.value(index).code;
    armedWaiter_.clear();
    return code;
}

int WaiterPane::waiterSlots() const
{
    return std::max(1, std::min(logic_.settings().groupStep, kWaiterColumns * kWaiterRows));
}

void WaiterPane::fillWaiterGrid()
{
    const int step = waiterSlots();
    const int cols = kWaiterColumns;
    waiterGrid_.fill(
        step, cols,
        [&](int wi) -> QPushButton * {
            if (wi >= waiters_.size())
                return nullptr;
            auto *b = makeTouchButton(waiters_[wi].name + QLatin1Char('\n') + waiters_[wi].code,
                                      nullptr, 120, kTouch, kMainPt, TouchCaption::Wrap);
            b->setMinimumHeight(kTouchLarge);
            connect(b, &QPushButton::clicked, this, [this, wi] {
                if (waiterTouched)
                    waiterTouched(wi);
            });
            return b;
        },
        false);
}

void WaiterPane::waiterPasswordEntered()
{
    const QString typed = waiterPassword_->text();
    waiterPassword_->clear();
    armedWaiter_.clear();
    if (typed.isEmpty())
        return;
    const std::optional<Waiter> w = FindWaiterBySecret(db_, CleanPassword(db_, typed));
    if (!w) {
        db_.ui().ShowPosMessage(QStringLiteral("Kart Onaylanmadı..."), false, 16,
                                QStringLiteral("blue"));
        return;
    }
    if (!logic_.mayWorkHere(w->depCodes)) {
        db_.ui().ShowPosMessage(QStringLiteral("Bu Departmanda Çalışma İzniniz Yok ..."), false, 16,
                                QStringLiteral("blue"));
        return;
    }
    armedWaiter_ = w->code;
}

} // namespace zadu
