/*
 * Takes an X report from the choice of hours to the finished text. OpenXReport() asks for the time
 * window first and passes it on in an XReportRequest; the report window then asks for a password
 * in prepare() and builds the text. The text view is the shared state: printing, preview, saving
 * and the Z report work on lines(), that is, on what the view shows. The remaining functions are
 * the menu and start-up commands, which put their right, password or question in front of the
 * work.
 */
#include "TFXRapor.h"

#include "login/operationright.h"
#include "login/passwords.h"
#include "login/session.h"
#include "printing/printers.h"
#include "reports/dayend.h"
#include "reports/xreportprint.h"
#include "reports/zreport.h"
#include "touchstyle.h"

#include "db/gateway.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zadu {

namespace {
// Compares the whole caption, ampersand included: "&Kapat" finds the button, "Kapat" does not.
// Gives nullptr when no caption matches.
QPushButton *findButton(const QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

// ---- time window ---------------------------------------------------------------------

XReportHoursDialog::XReportHoursDialog(const QString &departmentName, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("X Raporu Saat Aralığını Giriniz..."));
    auto *root = new QVBoxLayout(this);
    auto *dep = new QLabel(departmentName, this);
    QFont big = dep->font();
    big.setPointSize(16);
    big.setBold(true);
    dep->setFont(big);
    dep->setAlignment(Qt::AlignCenter);
    root->addWidget(dep);
    auto *times = new QGridLayout;
    startEdit_ = new QLineEdit(QStringLiteral("00:00:00"), this);
    endEdit_ = new QLineEdit(QStringLiteral("23:59:59"), this);
    for (QLineEdit *e : {startEdit_, endEdit_}) {
        e->setFont(big);
        e->setAlignment(Qt::AlignCenter);
        // The filter tells key() which of the two fields was used last.
        e->installEventFilter(this);
    }
    times->addWidget(new QLabel(QStringLiteral("Başlangıç"), this), 0, 0);
    times->addWidget(startEdit_, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Bitiş"), this), 1, 0);
    times->addWidget(endEdit_, 1, 1);
    root->addLayout(times);
    auto *pad = new QGridLayout;
    const QStringList keys
        = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
           QStringLiteral("9"), QStringLiteral(":"), QStringLiteral("0"), QStringLiteral("Sil")};
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = makeTouchButton(keys[i], this, 72, kTouch, 12);
        // Without this a tap on the keypad would take the focus, and with it the cursor, out of
        // the time field.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, k = keys[i]] { key(k); });
        // Three keys to a row: index 10, the "0", lands in row 3, column 1, below the "8".
        pad->addWidget(b, i / 3, i % 3);
    }
    root->addLayout(pad);
    const DialogButtons row
        = addDialogButtons(*this, *root, QStringLiteral("&Raporu Hazırla"), 72, kTouch);
    QPushButton *ok = row.ok;
    delete row.row->takeAt(0); // the two buttons share the width
    ok->setDefault(true); // Enter in a time field prepares the report
    connect(ok, &QPushButton::clicked, this, [this] {
        // The flag tells the start (false) from the end (true) of the window. Both texts are set
        // before accept(), so a caller may read them once exec() has returned Accepted; after a
        // cancel they are still empty.
        start_ = normaliseWindowTime(startEdit_->text(), false);
        end_ = normaliseWindowTime(endEdit_->text(), true);
        accept();
    });
    // Lets the keypad write to the start field before either field has had the focus.
    lastFocused_ = startEdit_;
}

bool XReportHoursDialog::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && (o == startEdit_ || o == endEdit_))
        lastFocused_ = static_cast<QLineEdit *>(o);
    // The event is noted and not consumed, so the field still gets its focus.
    return QDialog::eventFilter(o, e);
}

// insert() writes at the cursor and replaces a selection; "Sil" empties the whole field rather
// than removing one character.
void XReportHoursDialog::key(const QString &text)
{
    QLineEdit *e = lastFocused_ ? lastFocused_ : startEdit_;
    if (text == QLatin1String("Sil"))
        e->clear();
    else
        e->insert(text);
}

QPushButton *XReportHoursDialog::button(const QString &text) const
{
    return findButton(this, text);
}

// ---- report window -------------------------------------------------------------------

TFXRapor::TFXRapor(Gateway &g, Session &s, Printing &printing, XReportRequest request, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , s_(s)
    , printing_(printing)
    , req_(std::move(request))
{
    setWindowTitle(req_.general ? QStringLiteral("Toplu X Raporu") : QStringLiteral("X Raporu"));
    resize(520, 720);
    auto *root = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    QMenu *ops = menuBar->addMenu(QStringLiteral("İşlemler"));
    root->setMenuBar(menuBar);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(11);
    text_->setFont(mono);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(text_, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu m(this);
        m.addAction(QStringLiteral("Eski Z Raporu"), this, [this] { loadOldZReport(); });
        m.exec(text_->mapToGlobal(p));
    });
    root->addWidget(text_, 1);

    auto *row = new QHBoxLayout;
    // Buttons made here also go into buttons_, the list setButtonsEnabled() switches.
    auto add = [&](const QString &caption, auto fn) {
        QPushButton *b = makeTouchButton(caption, this, 72, kTouch, 12);
        connect(b, &QPushButton::clicked, this, fn);
        row->addWidget(b);
        buttons_ << b;
        return b;
    };
    // Enter runs the report, as the first button always did.
    add(QStringLiteral("&X Raporu"), [this] {
        buildReport();
        accept();
    })->setDefault(true);
    add(QStringLiteral("&Yazdır"), [this] { printReport(); });
    add(QStringLiteral("&Dosyala"), [this] { saveReport(); });
    add(QStringLiteral("Z Raporu"), [this] { takeZReport(); });
    // Made outside add() on purpose of access: it is not in buttons_, so the window can still be
    // closed with it after a refused password.
    QPushButton *close = makeTouchButton(QStringLiteral("&Kapat"), this, 72, kTouch, 12);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    root->addLayout(row);

    ops->addAction(QStringLiteral("X Raporu Ac"), this, [this] {
        printing_.preview(g_, QStringLiteral("X RAPORU"), lines());
    });
    ops->addAction(QStringLiteral("X Raporu Yazdır"), this, [this] { printReport(); });
    ops->addAction(QStringLiteral("Dosyaya kaydet"), this, [this] { saveReport(); });
    ops->addAction(QStringLiteral("Z Raporu Al"), this, [this] { takeZReport(); });
    ops->addAction(QStringLiteral("Kapat"), this, &QDialog::reject);
}

QPushButton *TFXRapor::button(const QString &text) const
{
    return findButton(this, text);
}

void TFXRapor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once; the flag keeps the password question to the first
    // time. The zero timer puts the question off until the show event has been handled and the
    // event loop runs again.
    if (!prepared_) {
        prepared_ = true;
        QTimer::singleShot(0, this, [this] { prepare(); });
    }
}

void TFXRapor::setButtonsEnabled(bool on)
{
    for (QPushButton *b : buttons_)
        b->setEnabled(on);
}

void TFXRapor::prepare()
{
    prepared_ = true;
    // The answer has three outcomes here: refused stops before any text is built, fiscal-only
    // narrows the request, and anything else builds the full report.
    const XReportAccess a = AskXReportPassword(g_);
    if (a == XReportAccess::Denied) {
        setButtonsEnabled(false);
        return;
    }
    // Must be set before buildReport(), which hands req_ to the report.
    req_.fiscalOnly = a == XReportAccess::FiscalOnly;
    buildReport();
}

// The view is replaced even when the build fails, so the text then shows whatever the report
// object holds; the result tells the two cases apart.
bool TFXRapor::buildReport()
{
    XReport x(g_, req_);
    const bool ok = x.build();
    text_->setPlainText(x.text());
    return ok;
}

QStringList TFXRapor::lines() const
{
    const QString t = text_->toPlainText();
    // Splitting an empty text would give one empty line, and printReport() would take that for a
    // report. Blank lines inside the text are kept: "A", a blank line and "B" give three entries.
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

void TFXRapor::printReport()
{
    if (!lines().isEmpty())
        PrintReportText(g_, lines(), req_.department);
}

QString TFXRapor::saveReport()
{
    return SaveReportFile(g_, lines(), req_.department, req_.general);
}

bool TFXRapor::takeZReport()
{
    // toInt() gives 0 for a branch that is empty or not a number.
    ZReportRequest r {req_.department, s_.userName, s_.defaultBranch.toInt(), req_.general};
    ZReport z(g_, r, printing_.layouts());
    // Handed over as a callback, so the right is asked for when the Z report calls it and not
    // here.
    z.hasRight = [this] { return HasOperationRight(g_, s_, QStringLiteral("Z RAPORU")); };
    const bool ok = z.run(lines());
    // Success closes the window; otherwise it stays open with its text.
    if (ok)
        accept();
    return ok;
}

void TFXRapor::loadOldZReport()
{
    const auto typed
        = g_.ui().AskText(QStringLiteral("Şifre"),
                          QStringLiteral("Eski Z Raporları Şifresini Giriniz"), QString(), true);
    // A cancelled question is tested first, because *typed may be read only when there is a value.
    if (!typed
        || !MatchStoredPassword(g_, QStringLiteral("Sistem"),
                                QStringLiteral("Eski Z Raporları Şifresi"), *typed))
        return;
    const QString folder = g_.homePath(QStringLiteral("ZRAP"));
    // mkpath() creates missing parent folders too and succeeds when the folder is already there,
    // so the file dialog has a place to open in.
    QDir().mkpath(folder);
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Eski Z Raporu"), folder,
                                                      QStringLiteral("Z Raporlari (*.ZRP)"));
    if (path.isEmpty())
        return;
    QFile f(path);
    // The last character is dropped unless the file is empty: "A" and "B", each ended by a line
    // break, become two entries in lines() instead of three. The loaded text replaces the report
    // in the view, so printing now prints it. A file that cannot be opened leaves the view as it
    // was.
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        text_->setPlainText(QString::fromUtf8(f.readAll()).chopped(f.size() > 0 ? 1 : 0));
}

// ---- entry points ----------------------------------------------------------------------

void OpenXReport(Gateway &g, Session &s, Printing &printing, bool general, QWidget *parent)
{
    XReportHoursDialog window(s.departmentName, parent);
    if (window.exec() != QDialog::Accepted)
        return;
    // fiscalOnly is not decided here; prepare() sets it from the password answer.
    XReportRequest r;
    r.department = s.department;
    r.general = general;
    r.start = window.start();
    r.end = window.end();
    TFXRapor report(g, s, printing, r, parent);
    report.exec();
}

// Without the right nothing opens, not even the time window.
void XReportCommand(Gateway &g, Session &s, Printing &printing, bool general, QWidget *parent)
{
    if (HasOperationRight(g, s, QString::fromUtf8(kXReportRight)))
        OpenXReport(g, s, printing, general, parent);
}

void OpenOldXReports(Gateway &g, Printing &printing, QWidget *parent)
{
    const QString folder = g.homePath(QStringLiteral("ZRAP"));
    QDir().mkpath(folder);
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Eski X Raporları"), folder, QStringLiteral("X Raporlari (*.ZRP)"));
    if (path.isEmpty())
        return;
    // Without print screens the file goes to the program the desktop has set for it.
    if (PrintScreens *screens = printing.screens())
        screens->editFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ArchiveOldChecksCommand(Gateway &g)
{
    if (AskSystemPassword(g))
        ArchiveOldChecks(g);
}

void OfferDayEndAtStartup(Gateway &g, Session &s, Printing &printing, QWidget *parent)
{
    // Asks for the current department alone, hence general is false. The right tested in
    // XReportCommand() is not asked for on this path; the password in prepare() still is.
    if (OfferDayEnd(g, s.department))
        OpenXReport(g, s, printing, false, parent);
}

} // namespace zadu
