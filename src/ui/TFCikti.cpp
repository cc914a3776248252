/*
 * Shows a report as plain text and passes it on to a file, a printer or the mail program. The text
 * edit is the single store: lines() splits its content anew for each output, so edits and opened
 * files are what gets saved, printed and mailed. Stored settings supply fonts, page length and
 * limits; applySettings() loads them at the start and again when the setup dialog saves. Graphic
 * printing runs from printPages(), which settles the orientation, to paintPages(), which draws the
 * rows that pageLines() has laid out.
 */
#include "TFCikti.h"

#include "TFPrnSetup.h"

#include "db/gateway.h"
#include "printing/printers.h"
#include "printing/textprint.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace zadu {

namespace {
const QString kPrinter = QStringLiteral("Printer");

// Recognises ruler lines: "--- ---" passes for '-', while a blank line does not, since at least
// one character other than white space is required.
bool onlyOf(const QString &line, QChar c)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar x : line)
        if (x != QLatin1Char(' ') && x != c)
            return false;
    return true;
}
} // namespace

TFCikti::TFCikti(Gateway &g, Printing &printing, const QString &caption, const QStringList &lines,
                 QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , printing_(printing)
{
    setObjectName(QStringLiteral("TFCikti"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Rapor Çiktisi") : caption);
    auto *v = new QVBoxLayout(this);
    bar_ = new QToolBar(this);
    bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar's counterpart to keyPressEvent(); a new function needs an entry in both. F6 is
    // missing here because that key just shows a hint.
    const struct
    {
        const char *text;
        void (TFCikti::*fn)();
    } buttons[] = {
        {"F1 : Kaydet", &TFCikti::saveText},    {"F2 : Büyüt", &TFCikti::chooseFont},
        {"F3 : Aç", &TFCikti::openText},        {"F4 : Grafik", &TFCikti::printPages},
        {"F5 : Text", &TFCikti::printText},     {"F7 EMail...", &TFCikti::sendMail},
        {"F8 : Ayarlar", &TFCikti::openSetup},
    };
    for (const auto &b : buttons)
        bar_->addAction(QString::fromUtf8(b.text), this, b.fn);
    bar_->addAction(QStringLiteral("F9 : Kapat"), this, &QDialog::reject);
    bar_->installEventFilter(this);
    v->addWidget(bar_);

    auto *group = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), this);
    auto *gl = new QHBoxLayout(group);
    gl->addWidget(new QLabel(QStringLiteral("Satir"), group));
    linesBox_ = new QSpinBox(group);
    // The range also limits stored values: setValue() turns 500 into 200, and an unreadable
    // setting, which toInt() makes 0, into 10.
    linesBox_->setRange(10, 200);
    gl->addWidget(linesBox_);
    gl->addWidget(new QLabel(QStringLiteral("Font"), group));
    fontBox_ = new QSpinBox(group);
    fontBox_->setRange(5, 30);
    gl->addWidget(fontBox_);
    gl->addStretch();
    v->addWidget(group);

    edit_ = new QPlainTextEdit(this);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(edit_, 1);
    setLines(lines);
    applySettings();
    resize(900, 650);

    // The three dialogs and the URL call sit in replaceable function members, with these as
    // defaults. A false result or an empty path means the user cancelled.
    askPrinter = [this](QPrinter &p) {
        QPrintDialog d(&p, this);
        return d.exec() == QDialog::Accepted;
    };
    askFile = [this](const QString &folder, bool save) {
        return save ? QFileDialog::getSaveFileName(this, QString(), folder, QStringLiteral("Text (*.TXT *.txt)"))
                    : QFileDialog::getOpenFileName(this, QString(), folder, QStringLiteral("Text (*.TXT *.txt)"));
    };
    openUrl = [](const QUrl &u) { return QDesktopServices::openUrl(u); };
}

QStringList TFCikti::lines() const
{
    // An empty edit yields one empty line, not an empty list.
    QStringList l = edit_->toPlainText().split(QLatin1Char('\n'));
    return l;
}

void TFCikti::setLines(const QStringList &lines)
{
    edit_->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFCikti::applySettings()
{
    // The text is locked unless the setting holds something other than "1"; a missing setting
    // locks it as well.
    edit_->setReadOnly(g_.ReadSetting(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"),
                                      QStringLiteral("1"))
                       == QLatin1String("1"));
    QFont f(g_.ReadTerminalSetting(kPrinter, QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // An unreadable size becomes 0, which setPointSize() does not accept, so 5 is the lower limit.
    f.setPointSize(std::max(5, g_.ReadTerminalSetting(kPrinter, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")).toInt()));
    edit_->setFont(f);
    linesBox_->setValue(g_.ReadTerminalSetting(kPrinter, QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")).toInt());
    fontBox_->setValue(g_.ReadTerminalSetting(kPrinter, QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")).toInt());
}

void TFCikti::keyPressEvent(QKeyEvent *e)
{
    // Combinations with Alt go to the base class, so that Alt+F4 does not start a print as plain
    // F4 does.
    if (!(e->modifiers() & Qt::AltModifier)) {
        switch (e->key()) {
        case Qt::Key_F1:
            saveText();
            return;
        case Qt::Key_F2:
            chooseFont();
            return;
        case Qt::Key_F3:
            openText();
            return;
        case Qt::Key_F4:
            printPages();
            return;
        case Qt::Key_F5:
            printText();
            return;
        case Qt::Key_F6:
            g_.ui().ShowInfo(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz"));
            return;
        case Qt::Key_F7:
            sendMail();
            return;
        case Qt::Key_F8:
            openSetup();
            return;
        case Qt::Key_F9:
            reject();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(e);
}

bool TFCikti::eventFilter(QObject *o, QEvent *e)
{
    if (o == bar_ && e->type() == QEvent::MouseButtonDblClick) {
        const int n = int(lines().size());
        const int p = g_.ReadTerminalSetting(kPrinter, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")).toInt();
        // Two lines per page are taken off for the page footer. The division rounds down: 200
        // lines at a setting of 55 give 200 / 53 = 3 pages, and 40 lines give 0. Settings of 2 or
        // less would divide by zero or a negative number, so they show "0".
        const QString pages = p > 2 ? QString::number(n / (p - 2)) : QStringLiteral("0");
        g_.ui().ShowInfo(QStringLiteral("Satir Sayisi: %1\nYaklaşık Sayfa Sayısı: %2").arg(n).arg(pages));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFCikti::saveText()
{
    const QString folder = g_.homePath(QStringLiteral("Text"));
    QDir().mkpath(folder);
    QString path = askFile(folder, true);
    if (path.isEmpty())
        return;
    // Added before the question, so the user confirms the name that is really written: "rapor"
    // becomes "rapor.TXT".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".TXT");
    if (!g_.ui().AskConfirm(path + QStringLiteral(" Kaydedilsin mi ?")))
        return;
    QFile f(path);
    // openText() reverses this: it turns CRLF back into LF and drops one final line end, so a
    // saved report opens with the same lines.
    const QByteArray bytes = lines().join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    // A short write counts as a failure too, hence the comparison with the full size.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        g_.ui().ShowError(f.errorString());
}

void TFCikti::chooseFont()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, edit_->font(), this);
    if (!ok)
        return;
    // Stored under the keys applySettings() reads, so the choice lasts beyond this dialog.
    g_.WriteTerminalSetting(kPrinter, QStringLiteral("Ekran Çıktı Font Adı"), f.family());
    g_.WriteTerminalSetting(kPrinter, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QString::number(f.pointSize()));
    edit_->setFont(f);
}

void TFCikti::openText()
{
    const QString folder = g_.homePath(QStringLiteral("Text"));
    const QString path = askFile(folder, false);
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        g_.ui().ShowError(f.errorString());
        return;
    }
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    edit_->setPlainText(text);
}

int TFCikti::reportWidth() const
{
    int w = 0;
    const QStringList l = lines();
    // Just the first 16 lines are measured; a wider line further down does not affect the
    // orientation question.
    for (int i = 0; i < l.size() && i < 16; ++i)
        w = std::max(w, int(l[i].size()));
    return w;
}

void TFCikti::printPages()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer))
        return;
    const int limit = g_.ReadTerminalSetting(kPrinter, QStringLiteral("Windows Çıktısında Yatay Baskıya Geçiş Sınırı"),
                                             QStringLiteral("105"))
                          .toInt();
    const int width = reportWidth();
    const QString w = QString::number(width);
    // With a limit of 105, a width of 120 on portrait offers landscape, and 90 on landscape offers
    // portrait if the font is smaller than 10. A width of exactly 105 raises no question.
    // Declining keeps the orientation from the printer dialog.
    if (printer.pageLayout().orientation() == QPageLayout::Portrait && width > limit) {
        if (g_.ui().AskConfirm(w + QStringLiteral(" : ") + QStringLiteral("Rapor genişliği çok fazla, yatay baskı yapılsın mı ?")))
            printer.setPageOrientation(QPageLayout::Landscape);
    } else if (printer.pageLayout().orientation() == QPageLayout::Landscape && width < limit && fontBox_->value() < 10) {
        if (g_.ui().AskConfirm(w + QStringLiteral(" : ")
                               + QStringLiteral("Rapor genişliği dikey baskı için uygun , dikey baskı yapılsın mı ? ")))
            printer.setPageOrientation(QPageLayout::Portrait);
    }
    // In this mode Qt breaks the pages itself, so the line count, repeated headings and page
    // numbers of pageLines() do not apply.
    if (g_.ReadTerminalSetting(kPrinter, QStringLiteral("Rich Editten Direk Yazdır"), QStringLiteral("0")) == QLatin1String("1")) {
        printer.setDocName(QStringLiteral("Ekrandan Yazıcıya"));
        edit_->print(&printer);
        return;
    }
    paintPages(printer);
}

void TFCikti::paintPages(QPrinter &printer)
{
    QFont font(g_.ReadTerminalSetting(kPrinter, QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("Courier New")));
    font.setPointSize(fontBox_->value());
    if (g_.ReadTerminalSetting(kPrinter, QStringLiteral("Font Genişliğini Sabitle"), QStringLiteral("1")) == QLatin1String("1")) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    QFont bold = font;
    bold.setBold(true);
    int perPage = linesBox_->value();
    // Scales by the side ratio of A4: 75 lines become 75 * 210 / 297 = 53. Multiplying first
    // matters, since 210 / 297 alone is 0 in integers.
    if (printer.pageLayout().orientation() == QPageLayout::Landscape)
        perPage = perPage * 210 / 297;
    // The smallest box value, 10, gives 7 on landscape and is raised to 8 here.
    perPage = std::max(perPage, 8);

    QPainter p(&printer);
    // The painter is inactive when printing could not be started; lastPages_ then keeps its old
    // value.
    if (!p.isActive()) {
        g_.ui().ShowError(QStringLiteral("Yazıcı açılamadı"));
        return;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The row height comes from the page height and not from the font, so perPage rows fill the
    // page exactly. A font too large for it makes rows overlap.
    const qreal lh = page.height() / perPage;
    const QList<QList<PageLine>> pages = pageLines(lines(), perPage);
    for (int n = 0; n < pages.size(); ++n) {
        if (n > 0)
            printer.newPage();
        for (const PageLine &l : pages[n]) {
            p.setFont(l.bold ? bold : font);
            // drawText() takes the baseline. It lies a fifth of a row above the row's lower edge,
            // which leaves room for descenders; row 0 is drawn at 0.8 of a row height.
            p.drawText(QPointF(0, lh * (l.row + 1) - lh * 0.2), l.text);
        }
    }
    p.end();
    lastPages_ = int(pages.size());
}

// Lays the report out in numbered rows without touching a printer. With perPage 20, page one takes
// 18 report lines in rows 0 to 17 and its footer in rows 18 and 19. After that perPage is 17: a
// page starts at row 3, repeats the heading in rows 3 and 4, takes 10 lines in rows 5 to 14 and
// ends with the footer in rows 15 and 16.
QList<QList<TFCikti::PageLine>> TFCikti::pageLines(const QStringList &all, int perPage)
{
    QList<QList<PageLine>> pages(1);
    QString head1, head2;
    int row = 0;
    bool shortened = false;
    auto out = [&](const QString &text, bool isBold) {
        pages.last().append({row++, text, isBold});
    };
    for (int i = 0; i < all.size(); ++i) {
        const QString &line = all[i];
        // A dashed ruler and the line above it become the heading repeated on later pages, until
        // another ruler replaces them. Index 0 is left out because it has no line above.
        if (i > 0 && onlyOf(line, QLatin1Char('-'))) {
            head1 = all[i - 1];
            head2 = line;
        }
        if (row >= perPage - 2) {
            out(QStringLiteral(" ___________"), false);
            // pages.size() is the number of the page being closed, so this must come before the
            // new page is appended. The last page gets no footer, as nothing overflows it.
            out(QStringLiteral(" Sayfa : %1").arg(pages.size()), false);
            pages.append(QList<PageLine>());
            row = 3;
            if (!head1.isEmpty() || !head2.isEmpty()) {
                out(head1, true);
                out(head2, true);
            }
            // The pages after the first lose three lines to the page number block, once.
            if (!shortened) {
                // At the lower limit of 8 a page with a heading still holds one report line, in
                // row 5.
                perPage = std::max(8, perPage - 3);
                shortened = true;
            }
        }
        // Headings are matched by text, so a report that repeats its current heading further down
        // gets it in bold there too.
        const bool isHeader = (!head2.isEmpty() && (line == head1 || line == head2)) || onlyOf(line, QLatin1Char('='));
        out(line, isHeader);
    }
    return pages;
}

void TFCikti::printText()
{
    const std::optional<QString> printer = ChoosePrinter(g_, printing_, QString());
    if (!printer)
        return;
    // The two header texts come from the shared print state and not from this dialog.
    const PrintState &st = printing_.state();
    PrintTextLines(g_, *printer, lines(), st.pageHeader1, st.pageHeader2);
}

void TFCikti::sendMail()
{
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), windowTitle());
    // The whole report travels as the message body inside the mailto URL, not as an attached file.
    q.addQueryItem(QStringLiteral("body"), lines().join(QStringLiteral("\r\n")));
    url.setQuery(q);
    if (!openUrl(url))
        g_.ui().ShowWarning(QStringLiteral("E-posta programı açılamadı"));
}

void TFCikti::openSetup()
{
    TFPrnSetup setup(g_, printing_, this);
    // The settings are applied on the signal, while the setup dialog may still be open. Values
    // typed into the two number boxes are not stored by this screen, so the stored ones replace
    // them here.
    connect(&setup, &TFPrnSetup::saved, this, &TFCikti::applySettings);
    setup.exec();
}

} // namespace zadu
