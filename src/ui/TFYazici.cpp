/*
 * Edits the printers of a department, six per department, with a code page and an ESC t value for
 * each printer. Picking a department, or a table group where that setting is on, makes load() read
 * the six names, and each changed name makes loadCodePage() fetch what is stored for that printer.
 * One row is the current one; its printer gets the ESC/POS tick and the test page. Names belong to
 * the department, while code pages and ticks belong to the printer, so save() checks that equal
 * names agree before it writes. Box, caption and tail share one index from 0 to 5, and their
 * orders must stay the same.
 */
#include "TFYazici.h"

#include "screenhelpers.h"
#include "touchstyle.h"

#include "check/lookups.h"
#include "db/gateway.h"
#include "printing/codepage.h"
#include "printing/printers.h"
#include "printing/tranprn.h"
#include "printing/printsink.h"
#include "printing/testpage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

namespace {
const QString kSection = QStringLiteral("Yazici Ayarlari");
}

TFYazici::TFYazici(Gateway &g, QWidget *parent)
    : QDialog(parent)
    , g_(g)
{
    setObjectName(QStringLiteral("TFYazici"));
    setWindowTitle(QStringLiteral("Yazıcı Ayarları"));
    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Departman"), this));
    departments_ = new QListWidget(this);
    for (const DepartmentEntry &d : DepartmentsOfKind(g_, QStringLiteral("B"))) {
        auto *item = new QListWidgetItem(d.code + QStringLiteral(" - ") + d.name);
        // prefix() builds the setting key from this code; the visible text also carries the name.
        item->setData(Qt::UserRole, d.code);
        departments_->addItem(item);
    }
    left->addWidget(departments_);
    // With the setting off groups_ stays unset, which is how prefix() knows to leave the group out
    // of the key.
    if (g_.settingOn(QStringLiteral("Sistem"),
                     QStringLiteral("Siparisler Masagrubuna Gore Gonderilsin"))) {
        left->addWidget(new QLabel(QStringLiteral("Masa Grubu"), this));
        groups_ = new QListWidget(this);
        groups_->addItems(TableGroups(g_));
        left->addWidget(groups_);
        connect(groups_, &QListWidget::currentRowChanged, this, &TFYazici::load);
    }
    h->addLayout(left);

    auto *right = new QVBoxLayout;
    // Any value other than "0" counts as on.
    const bool dos = g_.ReadSetting(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısı Kullan"),
                                    QStringLiteral("0"))
        != QLatin1String("0");
    mode_ = new QLabel(
        dos ? QStringLiteral("Dos Çıktı Modu") : QStringLiteral("Windows Çıktı Modu"), this);
    right->addWidget(mode_);
    auto *form = new QFormLayout;
    const QStringList captions = {QStringLiteral("Adisyon Yazicisi"),
                                  QStringLiteral("Fatura Yazicisi"),
                                  QStringLiteral("I. Siparis Çiktisi Yazicisi "),
                                  QStringLiteral("II. Siparis Çiktisi Yazicisi "),
                                  QStringLiteral("III. Siparis Çiktisi Yazicisi "),
                                  QStringLiteral("IV. Siparis Çiktisi Yazicisi ")};
    // The chooser's printers include direct ones (socket://, file:); the system's are
    // the CUPS queues. Both lists stay editable so a new network printer can be typed.
    const QStringList printers = dos ? availablePrinters(g_) : cupsPrinterNames();
    // Must come before the boxes are filled, since a changed name makes loadCodePage() read the
    // stored code pages.
    ensurePrinterTable(g_);
    for (int i = 0; i < 6; ++i) {
        boxes_[i] = new QComboBox(this);
        boxes_[i]->setEditable(true);
        // The empty entry lets a row have no printer.
        boxes_[i]->addItem(QString());
        boxes_[i]->addItems(printers);
        boxes_[i]->setMinimumWidth(280);
        codePages_[i] = new QComboBox(this);
        codePages_[i]->setObjectName(QStringLiteral("KodSayfasi%1").arg(i));
        codePages_[i]->setToolTip(QStringLiteral("Kod Sayfası (boş: terminalin ayarı)"));
        codePages_[i]->addItem(QString());
        for (const PrinterCodePage &cp : knownCodePages())
            codePages_[i]->addItem(cp.name);
        escT_[i] = new QLineEdit(this);
        escT_[i]->setObjectName(QStringLiteral("EscT%1").arg(i));
        escT_[i]->setToolTip(QStringLiteral("ESC t (boş: gönderilmez)"));
        escT_[i]->setValidator(new QIntValidator(0, 255, escT_[i]));
        escT_[i]->setMaximumWidth(60);
        auto *row = new QHBoxLayout;
        row->addWidget(boxes_[i], 1);
        row->addWidget(codePages_[i]);
        row->addWidget(escT_[i]);
        form->addRow(captions[i], row);
        // The printer's own code page comes with it; choosing a code page proposes the
        // ESC t byte an Epson-compatible printer needs for it.
        connect(boxes_[i], &QComboBox::currentTextChanged, this, [this, i] { loadCodePage(i); });
        // activated comes from the user's choice and not from setCurrentText(). Otherwise
        // loadCodePage() would have its stored ESC t replaced by the proposed one.
        connect(codePages_[i], &QComboBox::activated, this, [this, i] {
            const int t = standardEscT(codePages_[i]->currentText());
            escT_[i]->setText(t < 0 ? QString() : QString::number(t));
        });
    }
    form->insertRow(0, QString(), new QLabel(QStringLiteral("Yazıcı / Kod Sayfası / ESC t"), this));
    right->addLayout(form);

    // The printer of the list last touched: its ESC/POS flag and its test page.
    auto *device = new QGroupBox(QStringLiteral("Seçili Yazıcı"), this);
    auto *dv = new QVBoxLayout(device);
    device_ = new QLabel(device);
    device_->setObjectName(QStringLiteral("seciliYazici"));
    dv->addWidget(device_);
    escPos_ = new QCheckBox(QStringLiteral("ESC/POS (Durum Sorgula)"), device);
    dv->addWidget(escPos_);
    auto *row = new QHBoxLayout;
    testPage_ = makeTouchButton(QStringLiteral("Test Sayfası"), device, kTouchCompact);
    row->addWidget(testPage_);
    status_ = new QLabel(device);
    status_->setObjectName(QStringLiteral("yaziciDurumu"));
    status_->setWordWrap(true);
    row->addWidget(status_, 1);
    dv->addLayout(row);
    right->addWidget(device);
    for (int i = 0; i < 6; ++i) {
        // An editable box has a line edit that takes focus events of its own, so both are watched.
        boxes_[i]->installEventFilter(this);
        if (boxes_[i]->lineEdit())
            boxes_[i]->lineEdit()->installEventFilter(this);
        // The list whose printer is typed or picked is the one touched; loading a
        // department's values touches none.
        connect(boxes_[i], &QComboBox::currentTextChanged, this, [this, i] {
            if (!loading_)
                setCurrent(i);
        });
    }
    // Ticks are collected by printer name and written in save(), so they survive a switch to
    // another row or department.
    connect(escPos_, &QCheckBox::toggled, this, [this](bool on) {
        const QString p = currentPrinter();
        if (!p.isEmpty())
            escPosEdits_.insert(p, on);
    });
    connect(testPage_, &QPushButton::clicked, this, &TFYazici::printTestPage);
    right->addStretch();
    QPushButton *ok
        = addDialogButtons(*this, *right, QStringLiteral("&Kaydet"), 140, kTouchCompact).ok;
    h->addLayout(right, 1);
    connect(ok, &QPushButton::clicked, this, &TFYazici::save);
    // Connected before the first row is chosen below, because that choice is what loads the first
    // department.
    connect(departments_, &QListWidget::currentRowChanged, this, &TFYazici::load);
    if (departments_->count() > 0)
        departments_->setCurrentRow(0);
    // Also needed when there is no department: load() has not run then, and the device panel would
    // stay unset.
    setCurrent(0);
}

TFYazici::~TFYazici() = default;

bool TFYazici::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn)
        for (int i = 0; i < 6; ++i)
            if (o == boxes_[i] || o == boxes_[i]->lineEdit())
                setCurrent(i);
    return QDialog::eventFilter(o, e);
}

QString TFYazici::currentPrinter() const
{
    return boxes_[current_]->currentText().trimmed();
}

// Makes one row the current one and brings the device panel in line with its printer. Also called
// with the same row to refresh the panel after a load or a test page.
void TFYazici::setCurrent(int box)
{
    current_ = box;
    const QString p = currentPrinter();
    device_->setText(p.isEmpty() ? QStringLiteral("(yazıcı yok)") : p);
    // Only a network printer is asked its status; the others print without it.
    const bool direct = p.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive);
    // Without the blocker setChecked() would fire toggled and record the stored value as if the
    // user had ticked it.
    const QSignalBlocker block(escPos_);
    escPos_->setEnabled(direct);
    // An unsaved tick wins over the stored flag. A printer that is not a socket shows an empty,
    // disabled box.
    escPos_->setChecked(direct && escPosEdits_.value(p, printerSpeaksEscPos(g_, p)));
    testPage_->setEnabled(!p.isEmpty() && !testSink_);
}

// Sends one page to the current row's printer with the settings on the screen. testSink_ doubles
// as the busy mark: while it is set, a second call returns at once and the button stays disabled.
void TFYazici::printTestPage()
{
    const QString p = currentPrinter();
    if (p.isEmpty() || testSink_)
        return;
    SinkOptions o = sinkOptionsFromSettings(g_);
    o.escPosStatus = escPos_->isEnabled() && escPos_->isChecked();
    testSink_ = makePrintSink(p, o);
    testPage_->setEnabled(false);
    status_->setText(QStringLiteral("Test Sayfası gönderiliyor..."));
    // The screen stays live while the printer takes its time; the outcome comes back
    // on this thread. The sink goes once its one job has reported.
    // The code page shown on the screen, saved or not: the page is there to try it.
    PrinterCodePage cp = defaultCodePage(g_);
    if (const QString shown = codePages_[current_]->currentText().trimmed(); !shown.isEmpty()) {
        bool ok = false;
        // An empty field fails the conversion and becomes -1, the value loadCodePage() shows as an
        // empty field; "19" becomes 19.
        const int t = escT_[current_]->text().trimmed().toInt(&ok);
        cp = PrinterCodePage {shown, ok ? t : -1};
    }
    testSink_->send(testPageBytes(cp, p), QStringLiteral("Test Sayfası"),
                    [this](const PrintResult &r) {
                        status_->setText(testPageOutcome(r));
                        // Queued because the sink is still running this callback: resetting it
                        // here would destroy it during its own call. The reset must precede
                        // setCurrent(), which enables the button only when testSink_ is empty.
                        QMetaObject::invokeMethod(
                            this,
                            [this] {
                                testSink_.reset();
                                setCurrent(current_);
                            },
                            Qt::QueuedConnection);
                    });
}

// Builds the first part of the setting key: group "Salon" and department "B1" give "Salon B1", and
// without groups just "B1". An empty result means no department is chosen, which load() and save()
// take as nothing to do.
QString TFYazici::prefix() const
{
    const QListWidgetItem *d = departments_->currentItem();
    if (!d)
        return {};
    const QString dep = d->data(Qt::UserRole).toString();
    if (groups_) {
        const QListWidgetItem *t = groups_->currentItem();
        return (t ? t->text() : QString()) + QLatin1Char(' ') + dep;
    }
    return dep;
}

// The order is that of the captions in the constructor: check, invoice, then the four order
// printers. A swap would store a name under another printer's key.
QStringList TFYazici::tails() const
{
    return {checkPrinterTail(),  invoicePrinterTail(), groupPrinterTail(1),
            groupPrinterTail(2), groupPrinterTail(3),  groupPrinterTail(4)};
}

void TFYazici::load()
{
    const QString p = prefix();
    if (p.isEmpty())
        return;
    const QStringList t = tails();
    // Keeps the six changes below from moving the current row; loadCodePage() still runs for each
    // changed name.
    loading_ = true;
    for (int i = 0; i < 6; ++i) {
        // The value shown now is the default of the read, so a missing definition is
        // stored with it.
        const QString v = g_.ReadSetting(kSection, p + t[i], boxes_[i]->currentText());
        boxes_[i]->setCurrentText(v);
    }
    loading_ = false;
    // The row is the same but its printer may have changed, so the panel is refreshed.
    if (escPos_)
        setCurrent(current_);
}

void TFYazici::loadCodePage(int i)
{
    const QString printer = boxes_[i]->currentText().trimmed();
    std::optional<PrinterCodePage> cp;
    if (!printer.isEmpty()) {
        // After a failed read cp stays empty, and the lines below handle it like a printer without
        // a stored code page.
        runShowingErrors(g_, [&] { cp = storedPrinterCodePage(g_, printer); });
    }
    codePages_[i]->setCurrentText(cp ? cp->name : QString());
    // 0 is a valid value and is shown; a negative one leaves the field empty.
    escT_[i]->setText(cp && cp->escT >= 0 ? QString::number(cp->escT) : QString());
}

// Checks first, then writes: the question, the department and the code page conflict can each stop
// it before anything is stored. Code pages are written before the names, because emptying the
// boxes at the end also clears the code page fields.
void TFYazici::save()
{
    const bool dos = g_.ReadSetting(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısı Kullan"),
                                    QStringLiteral("0"))
        != QLatin1String("0");
    g_.ui().ShowInfo(
        dos ? QStringLiteral("Çalışma Paremetrelerine Göre Dos Çıktısı Kullanılacaktır")
            : QStringLiteral("Çalışma Paremetrelerine Göre Windows Çıktısı Kullanılacaktır"));
    if (!g_.ui().AskConfirm(QStringLiteral(
            "Yazıcı Ayarları Çalışma Parametrelerine Aktarılacaktır, Emin misiniz ?")))
        return;
    const QString p = prefix();
    if (p.isEmpty())
        return;
    // One code page per printer: two rows naming the same printer must agree.
    QHash<QString, int> first;
    // first maps each printer name to the first row that uses it. If rows 0 and 2 name the same
    // printer, one with ESC t 19 and the other empty, the save stops at row 2; if they agree, row
    // 0 speaks for both.
    for (int i = 0; i < 6; ++i) {
        const QString printer = boxes_[i]->currentText().trimmed();
        if (printer.isEmpty())
            continue;
        const auto it = first.constFind(printer);
        if (it == first.constEnd()) {
            first.insert(printer, i);
        } else if (codePages_[*it]->currentText() != codePages_[i]->currentText()
                   || escT_[*it]->text().trimmed() != escT_[i]->text().trimmed()) {
            g_.ui().ShowError(printer
                              + QStringLiteral(" için iki farklı kod sayfası seçilmiş; "
                                               "aynı yazıcının kod sayfası tektir."));
            return;
        }
    }
    const bool stored = runShowingErrors(g_, [&] {
        // commit() comes after the last printer, so an error on the way skips it and the code
        // pages are not stored in part.
        Transaction tx(g_);
        for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
            const QString t = escT_[*it]->text().trimmed();
            bool ok = false;
            const int n = t.toInt(&ok);
            storePrinterCodePage(
                g_, it.key(),
                PrinterCodePage {codePages_[*it]->currentText().trimmed(), ok ? n : -1});
        }
        tx.commit();
    });
    if (!stored)
        return;
    const QStringList t = tails();
    for (auto it = escPosEdits_.cbegin(); it != escPosEdits_.cend(); ++it)
        if (!runShowingErrors(g_, [&] { storePrinterEscPos(g_, it.key(), it.value()); }))
            return;
    // Reached only when every tick was stored; after a failure the ticks are kept for another
    // save.
    escPosEdits_.clear();
    for (int i = 0; i < 6; ++i) {
        // The name must be written before the next line empties the box.
        g_.WriteSetting(kSection, p + t[i], boxes_[i]->currentText().trimmed());
        boxes_[i]->setCurrentText(QString());
    }
    g_.ui().ShowInfo(QStringLiteral("Yazıcı Ayarları Çalışma Parametrelerine Kaydedilmiştir. "
                                    "Lütfen Konfig den kontrol ediniz."));
    accept();
}

} // namespace zadu
