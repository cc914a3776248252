// The printing screens driven offscreen: the report preview "Rapor Çiktisi" with its
// keys, the setup screen, the printer definitions and the choosers.

#include "printing/printing.h"
#include "support/dbtest.h"

#include "ui/printingchooser.h"
#include "ui/TFDosCikti.h"
#include "ui/TFFormSec.h"
#include "ui/TFCikti.h"
#include "ui/TFPrnSetup.h"
#include "ui/TFYazici.h"

#include "printing/codepage.h"
#include "printing/printers.h"
#include "printing/socketlistener.h"
#include "support/shots.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrlQuery>

using namespace zadu;

namespace {


// Runs the printing screens against a test database and checks the files, settings and printer
// jobs they produce. The fixture adds the Printing object the screens share and a sample report of
// adjustable length. File, mail and printer dialogs are replaced by callbacks set on the preview,
// and confirmations take their answers from ui.answers, so no test waits for a person. Settings
// and department rows are written before the screen that reads them is built, and saved values are
// read back through the same functions that printing uses.
class PrintingScreens : public zadu::test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
    }
    // GoogleTest builds a new fixture for each test, so an output type chosen in one test does not
    // carry over to the next.
    Printing printing;
    // Gives n + 5 lines: four heading lines, n products and a closing rule. The page tests rely on
    // this count, so report(200) has 205 lines.
    QStringList report(int n)
    {
        QStringList l = {QStringLiteral("        GÜNLÜK SATIŞ RAPORU"), QString(), QStringLiteral(" Ürün            Adet     Tutar"),
                         QStringLiteral(" --------------- ---- ---------")};
        // The products differ in number and amount, so a lost, doubled or swapped line shows up in
        // a comparison. Row 10, for example, has quantity 2 and amount 30,00.
        for (int i = 0; i < n; ++i)
            l << QStringLiteral(" ÜRÜN %1           %2    %3,00").arg(i, 3).arg(i % 9 + 1).arg(i * 3, 5);
        l << QStringLiteral(" ===============================");
        return l;
    }
};

TEST_P(PrintingScreens, PreviewKeysSaveMailAndLineCount)
{
    TFCikti w(*db, printing, QStringLiteral("SATIS.LST"), report(40));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("SATIS.LST"));
    EXPECT_TRUE(w.editor()->isReadOnly()); // "Ekran Ciktisina Mudahale Edilemesin" defaults to 1
    zadu::test::saveShot(w, QStringLiteral("printing_preview"));

    // F1: saved under Text/ after the confirmation.
    const QString path = home.path() + QStringLiteral("/Text/rapor");
    QString askedFolder;
    // Stands in for the file dialog and records the folder the screen proposes.
    w.askFile = [&](const QString &folder, bool save) {
        askedFolder = folder;
        EXPECT_TRUE(save);
        return path;
    };
    // Has to be queued before the key press, as the question comes up while F1 is being handled.
    ui.answers << true;
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(askedFolder, home.path() + QStringLiteral("/Text"));
    EXPECT_TRUE(ui.saw(path + QStringLiteral(".TXT Kaydedilsin mi ?")));
    QFile f(path + QStringLiteral(".TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is UTF-8 with CR LF after every line, the last one included.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), report(40).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // F3 opens it again.
    w.setLines({QStringLiteral("x")});
    // The file to open comes back with its full name, so no extension has to be added this time.
    w.askFile = [&](const QString &, bool) { return path + QStringLiteral(".TXT"); };
    QTest::keyClick(&w, Qt::Key_F3);
    // The line end at the end of the file must not turn into an additional empty line when it is
    // read back.
    EXPECT_EQ(w.lines(), report(40));

    // F7: a mailto with the report as body.
    QUrl mail;
    // Catches the address, so that no mail program starts; returning true reports success to the
    // screen.
    w.openUrl = [&](const QUrl &u) {
        mail = u;
        return true;
    };
    QTest::keyClick(&w, Qt::Key_F7);
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // Decoded fully, because the Turkish letters and line breaks are escaped in the address.
    // Unlike the saved file, the body has no line end after its last line.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              report(40).join(QStringLiteral("\r\n")));

    // F6 and the tool bar's double click.
    QTest::keyClick(&w, Qt::Key_F6);
    EXPECT_TRUE(ui.saw(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")));
    QToolBar *bar = w.findChild<QToolBar *>();
    // Aims close to the right edge, to hit the bar itself and not one of the buttons on it.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, bar->height() / 2));
    // The count includes headings and closing rule: 4 + 40 + 1 = 45. The page figure is an
    // estimate and is 0 for a report this short.
    EXPECT_TRUE(ui.saw(QStringLiteral("Satir Sayisi: 45\nYaklaşık Sayfa Sayısı: 0")));

    // F9 closes.
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_FALSE(w.isVisible());
}

TEST_P(PrintingScreens, PreviewPagePrintingIntoPdf)
{
    // Stored for the terminal before the preview is built; the page count below depends on this
    // value of 50.
    db->WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("50"));
    TFCikti w(*db, printing, QString(), report(120));
    QPrinter printer(QPrinter::HighResolution);
    // PDF output makes the test independent of installed printers.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = home.path() + QStringLiteral("/rapor.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Portrait);
    w.paintPages(printer);
    // 125 lines at 50 a page: the first page holds 48, later ones three lines fewer.
    EXPECT_EQ(w.lastPageCount(), 3);
    // A rough check that something was drawn; for a missing file QFileInfo reports size 0 and the
    // test fails too.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    // A report wider than the limit asks for landscape printing.
    QStringList wide = report(5);
    wide[0] = QString(130, QLatin1Char('X'));
    w.setLines(wide);
    // Takes the place of the printer dialog: it points the printer at a file, and true means the
    // user accepted.
    w.askPrinter = [&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(home.path() + QStringLiteral("/genis.pdf"));
        return true;
    };
    // Answers yes to the landscape question, whose text starts with the measured width of 130
    // characters.
    ui.answers << true;
    w.printPages();
    EXPECT_TRUE(ui.saw(QStringLiteral("130 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?")));
}

TEST_P(PrintingScreens, PreviewPagesShortenOnceAndTheLastHasNoPageNumber)
{
    // 205 lines at 50 a page: the first page holds 48 and the page number block; every
    // later page the header and 40 lines (three fewer, once); the last one ends with the
    // report's own last line.
    const QStringList all = report(200);
    // Splits the lines without a printer, so the layout can be checked line by line.
    const auto pages = TFCikti::pageLines(all, 50);
    // 48 + 3 x 40 + 37 = 205 lines on five pages. Fatal on failure, as the loop below expects
    // exactly this layout.
    ASSERT_EQ(pages.size(), 5);
    QStringList printed;
    for (int n = 0; n < pages.size(); ++n) {
        const auto &pg = pages[n];
        const bool last = n == pages.size() - 1;
        if (!last) {
            // Guards the index pg.size() - 2 on the next line, which would be out of range on a
            // shorter page.
            ASSERT_GE(pg.size(), 2);
            EXPECT_EQ(pg[pg.size() - 2].text, QStringLiteral(" ___________")) << n;
            EXPECT_EQ(pg.last().text, QStringLiteral(" Sayfa : %1").arg(n + 1)) << n;
            // The page number is the lowest line, so if it stays below row 50 the page as a whole
            // fits.
            EXPECT_LE(pg.last().row, 49) << n;
        } else {
            EXPECT_EQ(pg.last().text, all.last());
        }
        if (n > 0) {
            // Later pages start at row 3 and repeat two lines of the report in bold: the column
            // titles, all[2], and the rule below them.
            EXPECT_EQ(pg[0].row, 3) << n;
            EXPECT_EQ(pg[0].text, all[2]) << n;
            EXPECT_TRUE(pg[0].bold && pg[1].bold) << n;
        }
        // Takes away what was added to the report: two repeated heading lines after the first page
        // and two page number lines before the last. A middle page of 44 entries thus has 40 of
        // its own.
        const int body = int(pg.size()) - (n > 0 ? 2 : 0) - (last ? 0 : 2);
        if (n == 0)
            EXPECT_EQ(body, 48);
        else if (!last)
            EXPECT_EQ(body, 40) << n;
        // Leaves out the same added lines, so what is collected over all pages can be compared
        // with the report as it was.
        for (int i = (n > 0 ? 2 : 0); i < pg.size() - (last ? 0 : 2); ++i)
            printed << pg[i].text;
    }
    EXPECT_EQ(printed, all) << "every line once, in order";
}

TEST_P(PrintingScreens, SetupScreenWritesChosenValuesAndOutputType)
{
    TFCikti preview(*db, printing, QString(), report(3));
    // Gets the open preview as well, so both screens are alive while the settings change.
    TFPrnSetup s(*db, printing, &preview);
    s.show();
    zadu::test::saveShot(s, QStringLiteral("printing_setup"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Ekran ve Yazici Ayarlari"));
    s.box(QStringLiteral("DOS Çıktı Satır Sayısı"))->setCurrentText(QStringLiteral("60"));
    s.box(QStringLiteral("Ekran Çıktı Font Büyüklüğü"))->setCurrentText(QStringLiteral("14"));
    s.box(QStringLiteral("Windows Çıktısındaki Font Adı"))->setCurrentText(QString()); // empty: not written
    // Id 2 in the button group stands for spreadsheet output, as the check of printing.state()
    // below shows.
    s.outputType()->button(2)->setChecked(true);
    // Connected before save(), which sends the signal. Both objects live in one thread, so the
    // preview has its new font by the time save() returns.
    QObject::connect(&s, &TFPrnSetup::saved, &preview, &TFCikti::applySettings);
    s.save();
    EXPECT_EQ(db->ReadTerminalSetting(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"), QString()), QStringLiteral("60"));
    // The fallback "yok" differs from the expected name, which proves that a stored font name was
    // found and that the empty choice did not overwrite it.
    EXPECT_EQ(db->ReadTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısındaki Font Adı"), QStringLiteral("yok")),
              QStringLiteral("Courier New"));
    EXPECT_EQ(printing.state().outputType, OutputSpreadsheet);
    EXPECT_EQ(preview.editor()->font().pointSize(), 14); // the open preview took the new font
}

TEST_P(PrintingScreens, PrinterDefinitionsPerDepartment)
{
    db->exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES (?, ?, ?)"), {QStringLiteral("01"), QStringLiteral("RESTORAN"), QStringLiteral("B")});
    db->exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES (?, ?, ?)"), {QStringLiteral("02"), QStringLiteral("BAR"), QStringLiteral("B")});
    // Differs from the other two in TUR and must not appear in the list, which therefore has two
    // entries.
    db->exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES (?, ?, ?)"), {QStringLiteral("99"), QStringLiteral("DEPO"), QStringLiteral("D")});
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("02 Nolu Departman 1.GrupYazicisi"), QStringLiteral("socket://10.0.0.9:9100"));
    TFYazici w(*db);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Yazıcı Ayarları"));
    EXPECT_EQ(w.departments()->count(), 2);
    EXPECT_EQ(w.modeLabel()->text(), QStringLiteral("Windows Çıktı Modu"));
    // Row 1 is department 02. The boxes have to change to the printers of the chosen department.
    w.departments()->setCurrentRow(1);
    // Box 2 belongs to the first group printer, while box 0, set below, is the check printer.
    EXPECT_EQ(w.printerBox(2)->currentText(), QStringLiteral("socket://10.0.0.9:9100"));
    zadu::test::saveShot(w, QStringLiteral("printing_definitions"));
    w.printerBox(0)->setCurrentText(QStringLiteral("file:/tmp/bar-adisyon"));
    ui.answers << true;
    w.save();
    EXPECT_TRUE(ui.saw(QStringLiteral("Yazıcı Ayarları Çalışma Parametrelerine Aktarılacaktır, Emin misiniz ?")));
    EXPECT_TRUE(ui.saw(QStringLiteral("Yazıcı Ayarları Çalışma Parametrelerine Kaydedilmiştir. Lütfen Konfig den kontrol ediniz.")));
    // Makes the two lookups below read from the database and not from values remembered before the
    // save.
    db->ClearSettingsCache();
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("02"), QStringLiteral("SATIS")), QStringLiteral("file:/tmp/bar-adisyon"));
    // A printer that was not edited has to survive the save unchanged.
    EXPECT_EQ(ResolveGroupPrinter(*db, QStringLiteral("02"), 1), QStringLiteral("socket://10.0.0.9:9100"));
}

// The code page belongs to the printer: shown with it, proposed with its ESC t byte,
// saved once per printer, and two rows naming one printer must agree.
TEST_P(PrintingScreens, DefinitionsCarryEachPrintersCodePage)
{
    db->exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('01', 'RESTORAN', 'B')"));
    const QString kasa = QStringLiteral("file:") + home.path() + QStringLiteral("/kasa");
    const QString mutfak = QStringLiteral("socket://10.0.0.9:9100");
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"),
                     QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"), kasa);
    // Uses 48 for ESC t and is stored before the screen opens, so the first row has something to
    // show.
    storePrinterCodePage(*db, kasa, PrinterCodePage {QStringLiteral("CP1254"), 48});
    // The ASSERT inside leaves the lambda and not the test, and it needs a lambda that returns
    // nothing.
    auto choose = [](QComboBox *box, const QString &name) {
        const int i = box->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        box->setCurrentIndex(i);
        // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so
        // without this line the screen would not propose the ESC t byte.
        emit box->activated(i); // as the waiter's pick
    };

    TFYazici w(*db);
    w.show();
    EXPECT_EQ(w.codePageBox(0)->currentText(), QStringLiteral("CP1254"));
    EXPECT_EQ(w.escTEdit(0)->text(), QStringLiteral("48"));
    w.printerBox(2)->setCurrentText(mutfak);
    EXPECT_EQ(w.codePageBox(2)->currentText(), QString()); // no entry: the terminal's
    choose(w.codePageBox(2), QStringLiteral("UTF-8"));
    // UTF-8 has no ESC t byte to propose, so the field has to stay empty.
    EXPECT_EQ(w.escTEdit(2)->text(), QString());
    choose(w.codePageBox(2), QStringLiteral("CP857"));
    // The proposal follows the new choice: CP857 brings 13 although the field was empty before.
    EXPECT_EQ(w.escTEdit(2)->text(), QStringLiteral("13"));
    zadu::test::saveShot(w, QStringLiteral("printing_definitions_codepages"));

    // The same printer in a second row with another code page: refused, nothing saved.
    w.printerBox(3)->setCurrentText(mutfak);
    // Row 2 already gives this printer CP857, and one device cannot keep two code pages.
    choose(w.codePageBox(3), QStringLiteral("CP437"));
    ui.answers << true;
    w.save();
    EXPECT_TRUE(ui.sawContaining(QStringLiteral("iki farklı kod sayfası")));
    // Not even the first of the two rows may be stored, or the printer would end up with whichever
    // code page was written first.
    EXPECT_FALSE(storedPrinterCodePage(*db, mutfak).has_value());

    // With the same code page in both rows the conflict is gone, and the save stores one entry for
    // the printer.
    choose(w.codePageBox(3), QStringLiteral("CP857"));
    ui.answers << true;
    w.save();
    EXPECT_TRUE(ui.saw(QStringLiteral("Yazıcı Ayarları Çalışma Parametrelerine Kaydedilmiştir. "
                                      "Lütfen Konfig den kontrol ediniz.")));
    const std::optional<PrinterCodePage> saved = storedPrinterCodePage(*db, mutfak);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->name, QStringLiteral("CP857"));
    EXPECT_EQ(saved->escT, 13);
    // The entry of the check printer, which was not edited, keeps its name and its byte.
    EXPECT_EQ(printerCodePage(*db, kasa).name, QStringLiteral("CP1254"));
    EXPECT_EQ(printerCodePage(*db, kasa).escT, 48);
}

TEST_P(PrintingScreens, ChoosersPreselectAndCancel)
{
    TFDosCikti d({QStringLiteral("Kasa"), QStringLiteral("Mutfak")}, QStringLiteral("Mutfak"));
    d.show();
    zadu::test::saveShot(d, QStringLiteral("printing_chooser"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Yazici Seçimi"));
    // The printer handed in as the current one is selected, although it is second in the list.
    EXPECT_EQ(d.printer(), QStringLiteral("Mutfak"));

    QDir().mkpath(home.path() + QStringLiteral("/Tsr"));
    // Two form files and one other file; the chooser must list ADISYON.RPF and SATIS.LST and leave
    // out notlar.txt.
    for (const char *n : {"ADISYON.RPF", "SATIS.LST", "notlar.txt"}) {
        QFile f(home.path() + QStringLiteral("/Tsr/") + QString::fromLatin1(n));
        // Opening for writing is enough to create an empty file, and the destructor closes it at
        // the end of each round.
        f.open(QIODevice::WriteOnly);
    }
    // Built after the files exist; the last argument withholds the design right, so the add button
    // is disabled.
    TFFormSec s(*db, printing, false);
    s.show();
    zadu::test::saveShot(s, QStringLiteral("printing_formsec"));
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Formu Seçiniz"));
    EXPECT_EQ(s.list()->count(), 2);
    EXPECT_FALSE(s.addButton()->isEnabled()); // no design right
    s.list()->setCurrentRow(1);
    EXPECT_EQ(s.chosen(), QStringLiteral("SATIS.LST"));
}

// GoogleTest instantiates a whole suite, so the test page test further down runs too, although it
// is defined after this line.
ZADU_DB_TEST_SUITE(PrintingScreens);

} // namespace

namespace {

// "Test Sayfası" on the printer definition screen, through the real button: the page
// reaches the printer with every Turkish letter in the printer's code page (and the
// command that selects it), and the screen shows what the printer said.
TEST_P(PrintingScreens, TestPagePrintsTheTurkishLettersInThePrintersCodePage)
{
    using zadu::test::SocketListener;
    db->exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('01', 'RESTORAN', 'B')"));
    struct Case
    {
        const char *codePage;
        // A value of 0 is still a real ESC t command; -1 means that there is none to send.
        int escT;
        QByteArray letters; // ÇĞİÖŞÜçğıöşü as the printer must get them
    };
    const Case cases[] = {
        {"CP857", 13, QByteArray("\x80\xa6\x98\x99\x9e\x9a\x87\xa7\x8d\x94\x9f\x81")},
        {"CP1254", 48, QByteArray("\xc7\xd0\xdd\xd6\xde\xdc\xe7\xf0\xfd\xf6\xfe\xfc")},
        {"CP437", 0, QByteArray("CGIOSUcgiosu")},
        {"UTF-8", -1, QStringLiteral("ÇĞİÖŞÜçğıöşü").toUtf8()},
    };
    for (const Case &c : cases) {
        // A listener per case has its own address and an empty job list, so exactly one job can be
        // expected below.
        SocketListener printer;
        printer.setEscPos(true);
        ASSERT_TRUE(printer.ok());
        storePrinterCodePage(*db, printer.url(), {QString::fromLatin1(c.codePage), c.escT});
        TFYazici w(*db);
        w.show();
        // The test page goes to the printer of the focused row, which the check of
        // currentPrinter() confirms before anything is sent.
        w.printerBox(2)->setFocus();
        w.printerBox(2)->setCurrentText(printer.url());
        ASSERT_EQ(w.currentPrinter(), printer.url());
        ASSERT_TRUE(w.escPosBox()->isEnabled());
        w.escPosBox()->setChecked(true);
        QTest::mouseClick(w.testPageButton(), Qt::LeftButton);
        // The prefix fits both "yazdırıldı" and "yazdırılamadı", so the wait also ends on a
        // failure and the exact comparison below then shows the message.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.printerStatus()->text().startsWith(QStringLiteral("Test Sayfası y")); },
                                    10000))
            << w.printerStatus()->text().toStdString();
        EXPECT_EQ(w.printerStatus()->text(), QStringLiteral("Test Sayfası yazdırıldı (Hazır)")) << c.codePage;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.testPageButton()->isEnabled(); }, 10000)); // ready for another
        // Fatal, because the next line takes the first job from the list.
        ASSERT_EQ(printer.jobs().size(), 1) << c.codePage;
        const QByteArray page = printer.jobs()[0];
        EXPECT_TRUE(page.contains(c.letters)) << c.codePage << ": " << page.toHex().toStdString();
        EXPECT_TRUE(page.contains("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789")) << c.codePage;
        // For CP437 the bytes looked for are 1B 74 00. QByteArray keeps the zero byte, where a
        // plain C string would end before it.
        EXPECT_EQ(page.contains(QByteArray("\x1bt") + char(c.escT)), c.escT >= 0) << c.codePage;
        if (QString::fromLatin1(c.codePage) == QLatin1String("CP857"))
            zadu::test::saveShot(w, QStringLiteral("printing_testpage"));
    }

    // Out of paper: nothing printed, the screen says why; the flag ticked is stored.
    SocketListener empty;
    empty.setEscPos(true);
    // A state that has to lead to the message "Kağıt Bitti" and to no job at all.
    empty.setState({true, false, true});
    TFYazici w(*db);
    w.show();
    w.printerBox(0)->setCurrentText(empty.url());
    w.escPosBox()->setChecked(true);
    QTest::mouseClick(w.testPageButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.printerStatus()->text().startsWith(QStringLiteral("Test Sayfası y")); },
                                10000));
    EXPECT_EQ(w.printerStatus()->text(), QStringLiteral("Test Sayfası yazdırılamadı: Kağıt Bitti"));
    EXPECT_TRUE(empty.jobs().isEmpty());
    // Ticking the box counts for the test page at once, but it is stored for the printer only by
    // save().
    EXPECT_FALSE(printerSpeaksEscPos(*db, empty.url()));
    ui.answers << true;
    w.save();
    EXPECT_TRUE(printerSpeaksEscPos(*db, empty.url()));
    // The printer's code page entry, if any, is not touched by the flag and vice versa.
    storePrinterCodePage(*db, empty.url(), {QString(), -1});
    EXPECT_TRUE(printerSpeaksEscPos(*db, empty.url()));
}

} // namespace
