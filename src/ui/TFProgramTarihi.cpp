/*
 * A small dialog that starts on the current program date and hands the picked one to
 * ChangeProgramDate together with the user code. The dialog itself stores nothing: that call does
 * the work, and its result decides whether the dialog closes. "&Kapat" rejects without calling it.
 */
#include "TFProgramTarihi.h"

#include "db/gateway.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "touchwidgets.h"

#include "db/errors.h"
#include "login/usersrights.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFProgramTarihi::TFProgramTarihi(Gateway &g, const QString &userCode, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , user_(userCode)
{
    setWindowTitle(QStringLiteral("Program Tarihi"));
    setTouchFont(this);
    auto *lay = new QVBoxLayout(this);
    date_ = new QDateEdit(g.ProgramDate(), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->setMinimumHeight(kTouchLarge);
    lay->addWidget(date_);
    auto *row = new QHBoxLayout;
    auto *change = makeTouchButton(QStringLiteral("&Değiştir"), this, 160);
    auto *close = makeTouchButton(QStringLiteral("&Kapat"), this, 140);
    row->addStretch(1);
    row->addWidget(change);
    row->addWidget(close);
    lay->addLayout(row);
    connect(change, &QPushButton::clicked, this, &TFProgramTarihi::change);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFProgramTarihi::change()
{
    // Accepting only on true lets the caller read an accepted dialog as a changed date; on false
    // the dialog stays open with the picked date still in the field.
    if (ChangeProgramDate(g_, user_, date_->date()))
        accept();
}

} // namespace zadu
