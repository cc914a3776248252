/*
 * Asks for a report's date range and runs menu reports. RunMenuReportCommand() picks the
 * definition by index, checks the user's rights, opens the dialog and passes its dates to the
 * report. The dialog has date fields only for dated reports. An absent or switched-off date
 * travels as a null QDate.
 */
#include "TFSorgu.h"

#include "screenhelpers.h"
#include "touchstyle.h"

#include "db/gateway.h"
#include "login/formrights.h"
#include "login/reportguard.h"
#include "login/session.h"
#include "reports/menureports.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFSorgu::TFSorgu(const QString &report, bool dated, const QDate &start, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFSorgu"));
    setWindowTitle(QStringLiteral("Sorgu"));
    auto *v = new QVBoxLayout(this);
    auto *title = new QLabel(report, this);
    title->setObjectName(QStringLiteral("lblRapor"));
    // The report's name is data here, not a caption of the screen.
    title->setProperty("noTranslate", true);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    v->addWidget(title);
    if (dated) {
        auto *form = new QFormLayout;
        // Builds one date row: a check box, ticked at first, that enables its date edit. The box
        // goes back through the pointer, the edit and the row as a pair. Object names come from
        // the given name, so "from" also yields "fromOn".
        auto makeDate = [&](const QString &name, QCheckBox **on) {
            auto *row = new QHBoxLayout;
            *on = new QCheckBox(this);
            (*on)->setObjectName(name + QStringLiteral("On"));
            (*on)->setChecked(true);
            auto *e = new QDateEdit(start, this);
            e->setObjectName(name);
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            e->setMinimumHeight(kTouchCompact);
            connect(*on, &QCheckBox::toggled, e, &QWidget::setEnabled);
            row->addWidget(*on);
            row->addWidget(e, 1);
            return std::pair {e, row};
        };
        auto [fromEdit, fromRow] = makeDate(QStringLiteral("from"), &fromOn_);
        auto [toEdit, toRow] = makeDate(QStringLiteral("to"), &toOn_);
        from_ = fromEdit;
        to_ = toEdit;
        form->addRow(QStringLiteral("Başlangıç"), fromRow);
        form->addRow(QStringLiteral("Bitiş"), toRow);
        v->addLayout(form);
    }
    const DialogButtons b = addDialogButtons(*this, *v, QStringLiteral("&Tamam"));
    connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, dated ? 240 : 160);
}

// The pointer is tested first because an undated dialog has no check box to ask. Unticking the box
// gives a null date even though the edit still holds one.
QDate TFSorgu::from() const
{
    return from_ && fromOn_->isChecked() ? from_->date() : QDate();
}

QDate TFSorgu::to() const
{
    return to_ && toOn_->isChecked() ? to_->date() : QDate();
}

void RunMenuReportCommand(Gateway &g, Session &s, ScreenRights &rights, Printing &printing,
                          int index, QWidget *parent)
{
    // An index outside the definitions is ignored silently.
    if (index < 0 || index >= MenuReportDefs().size())
        return;
    const MenuReportDef def = MenuReportDefs().at(index);
    runShowingErrors(g, [&] {
        // The rights check comes before the dialog, so a refused user is not asked for dates
        // first.
        if (!GuardMenuReport(g, rights, s.rightsSubject, s.rightsLevel, def.file,
                             ReportDefinitionFolder(g)))
            return;
        TFSorgu q(def.caption, def.dated, g.ProgramDate(), parent);
        // Closing the dialog in another way than "&Tamam" ends the command without running the
        // report.
        if (q.exec() != QDialog::Accepted)
            return;
        RunMenuReport(g, printing, def.report, q.from(), q.to());
    });
}

} // namespace zadu
