// Printing against a real database on both engines: the printer definitions, the
// query marker through the gateway, whole template prints into a file printer and
// the technicians' render verb.

#include "support/dbtest.h"
#include "templatetestenv.h"

#include "printing/checkoutput.h"
#include "printing/codepage.h"
#include "printing/printers.h"
#include "printing/printing.h"
#include "printing/reporttemplate.h"
#include "printing/templatefiles.h"
#include "printing/textprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zadu;

namespace {

// Fixture for the print tests. It adds a Printing object and file helpers to DbTest's database,
// fake ui and home folder. The tests follow one pattern: write settings or a template, run one
// printing function, then compare the returned lines, the bytes of a "file:" printer or the
// messages kept in ui.
class PrintingDb : public zadu::test::DbTest
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked for here. Set-up that needs the database belongs after this check.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }
    // Handed to ChoosePrinter and PrintReportTemplate; the check template test reads its state()
    // afterwards to see where the output went.
    Printing printing;
    // Decodes one character per byte, so it suits ASCII content. A file that cannot be opened
    // reads as an empty string, the same as an empty file; use readBytes where code page bytes
    // matter.
    QString readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // Returns the raw bytes, so control codes, NUL and code page letters can be compared exactly.
    // A missing file gives an empty array, which then fails the caller's comparison.
    QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Stores the text as UTF-8 in Tsr under the test's home, replacing a file of that exact name.
    // The file is closed on return, so a template can be filled right away. The ASSERT ends this
    // helper, not the calling test.
    void writeTemplate(const QString &name, const QString &text)
    {
        QDir().mkpath(home.path() + QStringLiteral("/Tsr"));
        QFile f(home.path() + QStringLiteral("/Tsr/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    const QString sec = QStringLiteral("Yazici Ayarlari");
};

// The stages build on each other: "kasa" is written first and stays the fallback, and each later
// stage turns on one switch and adds a more specific key. Moving a stage changes which keys the
// later lookups find.
TEST_P(PrintingDb, CheckPrinterSettingForms)
{
    db->WriteSetting(sec, QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"), QStringLiteral("kasa"));
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS")), QStringLiteral("kasa"));

    // Per OS user, falling back to the department's printer when the user has none.
    db->WriteSetting(sec, QStringLiteral("Departman Yazicisi NetworkUserName Gore"), QStringLiteral("1"));
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS")), QStringLiteral("kasa"));
    db->WriteSetting(sec, db->host().osUser + QStringLiteral(" 01 Nolu Departman Adisyon Yazıcısı"), QStringLiteral("kullanici"));
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS")), QStringLiteral("kullanici"));
    // The user's key stays stored, so turning the switch off is what takes it out of the lookups
    // below; the next one expects "kasa" again, not "kullanici".
    db->WriteSetting(sec, QStringLiteral("Departman Yazicisi NetworkUserName Gore"), QStringLiteral("0"));

    // Per computer: its own section first, then the computer-prefixed key.
    db->WriteSetting(sec, QStringLiteral("Yazicilar Bilgisayar Ismine Gore Tanimlansin"), QStringLiteral("1"));
    const QString pc = db->host().computerName;
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS")), QStringLiteral("kasa"));
    // No lookup expects "pc-eski". It is there so that the terminal's own section has a competing
    // value to win against.
    db->WriteSetting(sec, pc + QStringLiteral(" 01 Nolu Departman Adisyon Yazıcısı"), QStringLiteral("pc-eski"));
    db->ClearSettingsCache();
    // The first read above stored the per-computer key with the old default; a new
    // terminal section value wins over both.
    db->WriteSetting(pc + QStringLiteral(" Yazici Ayarlari"), QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"),
                     QStringLiteral("pc"));
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS")), QStringLiteral("pc"));
    db->WriteSetting(sec, QStringLiteral("Yazicilar Bilgisayar Ismine Gore Tanimlansin"), QStringLiteral("0"));

    // Own printer per check type.
    db->WriteSetting(sec, QStringLiteral("01 Nolu Departman PAKET Yazicisi Farkli"), QStringLiteral("1"));
    db->WriteSetting(sec, QStringLiteral("01 Nolu Departman PAKET Yazicisi"), QStringLiteral("paket"));
    // Both calls see the same settings and differ in the check type alone. PAKET has its switch
    // and its own printer key, so it gets "paket"; SATIS has neither and stays with "kasa".
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("PAKET")), QStringLiteral("paket"));
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS")), QStringLiteral("kasa"));

    // Table-group mode: the prefix is the table group, a blank and the department.
    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Siparisler Masagrubuna Gore Gonderilsin"), QStringLiteral("1"));
    db->WriteSetting(sec, QStringLiteral("BAHCE 01 Nolu Departman Adisyon Yazıcısı"), QStringLiteral("bahce"));
    // The table group is the optional last argument. With "BAHCE" and department "01" the key read
    // is "BAHCE 01 Nolu Departman Adisyon Yazıcısı", so "bahce" wins although the department's
    // "kasa" is still stored.
    EXPECT_EQ(ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS"), QStringLiteral("BAHCE")),
              QStringLiteral("bahce"));
}

TEST_P(PrintingDb, GroupPrinterAndPreselection)
{
    db->WriteSetting(sec, QStringLiteral("01 Nolu Departman 2.GrupYazicisi"), QStringLiteral("socket://10.0.0.5:9100"));
    EXPECT_EQ(ResolveGroupPrinter(*db, QStringLiteral("01"), 2), QStringLiteral("socket://10.0.0.5:9100"));
    EXPECT_EQ(ResolveGroupPrinter(*db, QStringLiteral("01"), 3), QString()); // place without printer
    // The address was entered nowhere but in the group printer setting, so finding it here shows
    // that the list includes printers named in settings, not just those the system reports.
    EXPECT_TRUE(availablePrinters(*db).contains(QStringLiteral("socket://10.0.0.5:9100")));

    const QStringList printers = {QStringLiteral("Mutfak-1"), QStringLiteral("Bar"), QStringLiteral("Mutfak-2")};
    EXPECT_EQ(preselectPrinter(printers, QStringLiteral("Bar")), QStringLiteral("Bar"));
    // A partial name is enough. Two entries match "Mutfak" and the later one is taken, so the
    // order of the list decides the result.
    EXPECT_EQ(preselectPrinter(printers, QStringLiteral("Mutfak")), QStringLiteral("Mutfak-2")); // last match
    EXPECT_EQ(preselectPrinter(printers, QStringLiteral("Yok")), QString());
    // No match opens the chooser; cancelling it prints nothing.
    ui.answers << -1;
    EXPECT_FALSE(ChoosePrinter(*db, printing, QStringLiteral("Yok")).has_value());
    // Exactly one message is expected, and either kind will do: a chooser or an error, but not
    // both and not silence.
    EXPECT_EQ(ui.texts(QStringLiteral("choice")).size() + ui.texts(QStringLiteral("error")).size(), 1);
}

TEST_P(PrintingDb, QueryMarkerRunsThroughTheGatewayWithBoundProgramDate)
{
    // BUGUN in a template stands for the program date, not the system clock, so the date is fixed
    // before the rows are written and the template is filled.
    db->SetProgramDate(QDate(2026, 12, 14));
    // The two engines need different column types for the date and the amount. The rows below bind
    // QDateTime values at midnight, so the equality with BUGUN has to hold for both ways of
    // storing them.
    db->exec(QStringLiteral("CREATE TABLE TSATIS (ADI VARCHAR(20), TARIH %1, TUTAR %2)")
                 .arg(engine() == Engine::SQLite ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP"),
                      engine() == Engine::SQLite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION")));
    const QString ins = QStringLiteral("INSERT INTO TSATIS (ADI, TARIH, TUTAR) VALUES (?, ?, ?)");
    db->exec(ins, {QStringLiteral("ÇAY"), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), 5.0});
    db->exec(ins, {QStringLiteral("KAHVE"), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), 12.5});
    // Yesterday's row must stay out of the list. If the date filter failed, the total would be
    // 116,50 instead of 17,50 and the row count 3 instead of 2.
    db->exec(ins, {QStringLiteral("DÜN"), QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 99.0});
    // The line after the row of ">" is the query; the lines after that are the layout. Text
    // outside the braces prints once, and the part inside them repeats for each row of the query.
    writeTemplate(QStringLiteral("GUN.LST"), QStringLiteral(">>>>>>>>>>>>>>>\n"
                                                            "SELECT ADI, TUTAR FROM TSATIS WHERE TARIH = BUGUN ORDER BY ADI\n"
                                                            "Tarih: [BUGUN     ]\n"
                                                            "{[ADI   ][~2TUTAR ]}\n"));
    // No header or line rows are passed, so everything printed comes from the template's own query
    // and from BUGUN.
    const FillResult r = fillTemplateFile(*db, QStringLiteral("GUN.LST"), nullptr, nullptr);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // A field fills its width in the template, brackets included, and each brace prints as a
    // blank. For KAHVE that is 1 + 8 for [ADI   ] + 10 for [~2TUTAR ] + 1 = 20 characters. TUTAR
    // gets two decimals and a sum, 5,00 + 12,50 = 17,50, and the closing line counts the 2 rows.
    const QStringList expected = {
        QStringLiteral("Tarih: 14.12.2026  "), QStringLiteral(" KAHVE        12,50 "), QStringLiteral(" ÇAY           5,00 "),
        QStringLiteral(" ==================="),  QStringLiteral("              17,50 "), QStringLiteral(" "),
        QStringLiteral(" _______________"),    QStringLiteral(" Listelenen    2"),   QStringLiteral(" "),
    };
    // Engines sort "Ç" differently; compare as sets for the two item rows.
    ASSERT_EQ(r.lines.size(), expected.size());
    EXPECT_EQ(r.lines[0], expected[0]);
    EXPECT_EQ(QSet<QString>(r.lines.begin() + 1, r.lines.begin() + 3), QSet<QString>(expected.begin() + 1, expected.begin() + 3));
    EXPECT_EQ(r.lines.mid(3), expected.mid(3));

    writeTemplate(QStringLiteral("BOZUK.LST"), QStringLiteral(">>>>>>>>>>>>>>>\nSELECT * FROM YOK_BOYLE_TABLO\n{[A]}\n"));
    const FillResult bad = fillTemplateFile(*db, QStringLiteral("BOZUK.LST"), nullptr, nullptr);
    EXPECT_FALSE(bad.ok);
    // Just the fixed beginning is compared; what follows it is left open, as the two engines word
    // a missing table differently.
    EXPECT_TRUE(bad.error.startsWith(QStringLiteral("Şablondaki sorgu çalışmadı: "))) << bad.error.toStdString();
}

// A name that carries folders gets the same answer as a template that does not exist, even where
// the path it spells is a real file. The message repeats the name exactly as it was asked for.
TEST_P(PrintingDb, MissingTemplateAndNamesWithFolders)
{
    const QString names[] = {QStringLiteral("YOK.RPF"), QStringLiteral("../Database.Ini"), QStringLiteral("/etc/passwd")};
    for (const QString &n : names) {
        const FillResult r = fillTemplateFile(*db, n, nullptr, nullptr);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, home.path() + QStringLiteral("/Tsr/") + n + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
}

TEST_P(PrintingDb, CheckTemplateGoesToTheFilePrinterByteExact)
{
    ASSERT_FALSE(shippedTemplatesDir().isEmpty()) << "ZADU_SOURCE_DIR not set";
    const QStringList seeded = SeedTemplates(home.path(), shippedTemplatesDir());
    // SeedTemplates returns the names it copied, with layouts under "Layouts/". Leaving those out,
    // the number must equal the shipped list, which needs a home that held none of these templates
    // before.
    EXPECT_EQ(seeded.size() - seeded.filter(QStringLiteral("Layouts/")).size(),
              shippedTemplateNames().size());
    // The Z report's page layout comes with them, into Layouts/ where the layout runner
    // looks; the check's layout does not, or checks would no longer print from ADISYON.RPF.
    EXPECT_TRUE(seeded.contains(QStringLiteral("Layouts/Xrap.html")));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Layouts/Adisyon.html")));
    db->WriteSetting(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QStringLiteral("ZADU LOKANTA"));
    const QString out = home.path() + QStringLiteral("/printer.bin");
    // The "file:" prefix makes a plain file the printer, so the test can read back exactly what a
    // receipt printer would get. ResolveCheckPrinter returns this value further down.
    db->WriteSetting(QStringLiteral("Yazici Ayarlari"), QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"),
                     QStringLiteral("file:") + out);

    Rows header;
    header.setColumns({"FISCOUNTER", "MASANO", "TARIH", "ASAATI", "GARSONKODU", "KISI", "STOPLAM", "INDTOPLAM",
                       "INDTUTAR", "SERVISTUTAR", "TOPLAM", "FYAZIYLA"});
    // The values are matched to the columns by position, so a column added above needs its value
    // at the same place here. The totals agree with the lines below: 2 × 10 + 1 × 3 = 23.
    header.append({1000007, QStringLiteral("12"), QDateTime(QDate(2026, 12, 14), QTime(0, 0)),
                   QDateTime(QDate(2026, 12, 14), QTime(19, 5)), QStringLiteral("01"), 2, 23.0, 0.0, 0.0, 0.0, 23.0,
                   QStringLiteral("YİRMİÜÇTL-SIFIRKR")});
    Rows lines;
    // There is no amount column. The template works it out from quantity and price, which gives
    // 20,00 for the two hamburgers and 3,00 for the tea on the expected bill.
    lines.setColumns({"URUNADI", "ADET", "BIRIMFIYAT"});
    lines.append({QStringLiteral("HAMBURGER"), 2.0, 10.0});
    lines.append({QStringLiteral("ÇAY"), 1.0, 3.0});

    const QString printer = ResolveCheckPrinter(*db, QStringLiteral("01"), QStringLiteral("SATIS"));
    ASSERT_TRUE(PrintReportTemplate(*db, printing, QStringLiteral("ADISYON.RPF"), &header, &lines, printer));
    EXPECT_EQ(printing.state().outputType, OutputPrinter);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join(QLatin1Char('|')).toStdString();

    // The printed check, as the receipt printer gets it before the code page.
    const QStringList printed = {
        QStringLiteral("\x1b""@        \x0f"""),
        QStringLiteral("               ZADU LOKANTA             "),
        QStringLiteral("               ADİSYON"),
        QStringLiteral("Masa : 12            No :        1000007"),
        QStringLiteral("Tarih: 14.12.2026    Saat:19:05   "),
        QStringLiteral("Garson: 01                Kişi:        2"),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("Ürün"),
        QStringLiteral("     Adet           Fiyat         Tutar"),
        QStringLiteral(" --------  -------------- -------------"),
        QStringLiteral(" HAMBURGER                             "),
        QStringLiteral("     2,00           10,00         20,00 "),
        QStringLiteral(" ÇAY                                   "),
        QStringLiteral("     1,00            3,00          3,00 "),
        QStringLiteral(" ======================================="),
        QStringLiteral("                                       "),
        QStringLiteral("                                        "),
        QStringLiteral(" "),
        QStringLiteral("Ara Toplam        :                23,00"),
        QStringLiteral("Satır İndirimi    :                 0,00"),
        QStringLiteral("İndirim           :                 0,00"),
        QStringLiteral("Servis            :                 0,00"),
        QStringLiteral("TOPLAM            :                23,00"),
        QStringLiteral("YİRMİÜÇTL-SIFIRKR                       "),
        QStringLiteral("        Afiyet olsun, yine bekleriz"),
        QStringLiteral("\x1b""d\x04""           \x1d""VB\x00""              "),
        QStringLiteral("\x0c"""),
    };
    // This printer has no code page entry and so prints in CP857. The expected lines are encoded
    // with spoolBytes, so this test pins the layout and control codes; the byte values of the
    // letters are spelled out in EveryPrinterGetsItsOwnCodePage.
    const QByteArray expected = spoolBytes(printed, PrinterCodePage {QStringLiteral("CP857")});
    const QByteArray got = readBytes(out);
    EXPECT_EQ(got, expected);
    if (got != expected) {
        // On a mismatch the bytes received are kept for inspection, in the folder named by
        // ZADU_SHOTS or else in the temp folder.
        QFile dump(qEnvironmentVariable("ZADU_SHOTS", QDir::tempPath()) + QStringLiteral("/adisyon-got.txt"));
        if (dump.open(QIODevice::WriteOnly))
            dump.write(got);
        // Comparing line by line names the lines that differ. value(i) gives an empty array past
        // the end, so outputs of different length can be compared and a missing line shows as
        // empty brackets. Hex keeps the control codes readable.
        const QList<QByteArray> a = got.split('\n'), b = expected.split('\n');
        for (int i = 0; i < std::max(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                ADD_FAILURE() << "line " << i << ": got [" << a.value(i).toHex().toStdString() << "] want ["
                              << b.value(i).toHex().toStdString() << "]";
    }
}

// Each printer prints in its own code page, opened by its ESC t byte; a printer
// without an entry follows the terminal's code page setting.
TEST_P(PrintingDb, EveryPrinterGetsItsOwnCodePage)
{
    // With the narrow-type and page-end commands off, a file holds just the optional ESC t prefix,
    // the letters and the line end, so the cases below can name every byte.
    db->WriteTerminalSetting(QStringLiteral("Printer"),
                             QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"),
                             QStringLiteral("0"));
    db->WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"),
                             QStringLiteral("0"));
    const QString letters = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    // The same address is the print destination and the key under which the printer's code page is
    // stored, so both must come from this one helper.
    auto printer = [&](const char *n) {
        return QStringLiteral("file:") + home.path() + QLatin1Char('/') + QLatin1String(n);
    };
    // The number is the byte sent after ESC t: 48 goes out as 0x30. A value of -1 sends no
    // selection at all, as the "bar" case shows, while 0 is a real choice and sends a NUL byte.
    storePrinterCodePage(*db, printer("kasa"), PrinterCodePage {QStringLiteral("CP1254"), 48});
    storePrinterCodePage(*db, printer("bar"), PrinterCodePage {QStringLiteral("UTF-8"), -1});
    storePrinterCodePage(*db, printer("eski"), PrinterCodePage {QStringLiteral("CP437"), 0});
    // The "eski" bytes need an explicit length because the NUL after ESC t would otherwise end the
    // string: 3 + 12 letters + 2 for the line end = 17. CP437 is expected to print all twelve
    // letters without their marks.
    const struct
    {
        const char *file;
        QByteArray bytes;
    } cases[] = {
        {"kasa", QByteArray("\x1bt\x30\xc7\xd0\xdd\xd6\xde\xdc\xe7\xf0\xfd\xf6\xfe\xfc\r\n")},
        {"bar", letters.toUtf8() + "\r\n"},
        {"eski",
         QByteArray("\x1bt\x00"
                    "CGIOSUcgiosu\r\n",
                    17)},
        {"mutfak",
         QByteArray("\x80\xa6\x98\x99\x9e\x9a\x87\xa7\x8d\x94\x9f\x81\r\n")}, // no entry: CP857
    };
    // "mutfak" has to be printed before the terminal's code page setting changes below, since its
    // expected bytes rest on the CP857 default.
    for (const auto &c : cases) {
        ASSERT_TRUE(PrintTextLines(*db, printer(c.file), {letters})) << c.file;
        EXPECT_EQ(readBytes(home.path() + QLatin1Char('/') + QLatin1String(c.file)).toHex(),
                  c.bytes.toHex())
            << c.file;
    }

    // The terminal's setting stays the default of printers without an entry.
    db->WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("DOS Çıktısı Kod Sayfası"),
                             QStringLiteral("CP1254"));
    EXPECT_EQ(printerCodePage(*db, printer("mutfak")).name, QStringLiteral("CP1254"));
    // A code page taken from the terminal's setting brings no ESC t number with it, so such a
    // printer gets no selection byte.
    EXPECT_EQ(printerCodePage(*db, printer("mutfak")).escT, -1);
    EXPECT_EQ(printerCodePage(*db, printer("bar")).name, QStringLiteral("UTF-8"));

    // Saved again (as a second terminal would), the later entry holds; an empty code
    // page hands the printer back to the setting.
    storePrinterCodePage(*db, printer("kasa"), PrinterCodePage {QStringLiteral("CP857"), 13});
    EXPECT_EQ(printerCodePage(*db, printer("kasa")).name, QStringLiteral("CP857"));
    EXPECT_EQ(printerCodePage(*db, printer("kasa")).escT, 13);
    storePrinterCodePage(*db, printer("kasa"), PrinterCodePage {QString(), -1});
    EXPECT_FALSE(storedPrinterCodePage(*db, printer("kasa")).has_value());
    // The printer now follows the setting written above. CP857 here would mean that the removed
    // entry or the built-in default was used instead.
    EXPECT_EQ(printerCodePage(*db, printer("kasa")).name, QStringLiteral("CP1254"));
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty())
        << ui.texts().join(QLatin1Char('|')).toStdString();
}

// Kitchen tickets are rendered for their printer's code page before they are stored.
TEST_P(PrintingDb, RenderedTicketIsInItsPrintersCodePage)
{
    db->WriteTerminalSetting(QStringLiteral("Printer"),
                             QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"),
                             QStringLiteral("0"));
    db->WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"),
                             QStringLiteral("0"));
    // The digits in angle brackets are character codes of three decimals each: 027 is ESC and 064
    // is "@". The marker's eight characters also leave eight blanks on the line, which is why the
    // expected text has them before MASA.
    writeTemplate(QStringLiteral("SIPARIS.RPF"),
                  QStringLiteral("<027064>MASA [MASANO]\r\n{[URUNADI    ]}\r\n"));
    Rows header = zadu::test::makeRows({"MASANO"}, {{QStringLiteral("5")}});
    Rows lines = zadu::test::makeRows({"URUNADI"}, {{QStringLiteral("Şiş Köfte")}});
    // The entry has to be stored before rendering, because the address passed to
    // renderTextTemplate decides the code page. The finished bytes come back in t.data.
    storePrinterCodePage(*db, QStringLiteral("socket://10.0.0.9:9100"),
                         PrinterCodePage {QStringLiteral("CP1254"), 48});
    const RenderedText t
        = renderTextTemplate(*db, QStringLiteral("SIPARIS.RPF"),
                             QStringLiteral("socket://10.0.0.9:9100"), &header, &lines);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    // Selected before the job and again after the template's ESC @, which resets it.
    EXPECT_TRUE(t.data.startsWith("\x1bt\x30\x1b@\x1bt\x30        MASA 5"))
        << t.data.toHex().toStdString();
    // In CP1254 "Ş" is DE, "ş" is FE and "ö" is F6. The literal is split after \xf6 because the
    // "f" of "fte" would otherwise be read as another hex digit.
    EXPECT_TRUE(t.data.contains(QByteArray(" \xdei\xfe K\xf6"
                                           "fte")))
        << t.data.toHex().toStdString();
}

// A database from before the printer table: the setting holds, nothing is reported,
// and the table comes with the first start.
TEST_P(PrintingDb, OlderDatabaseWithoutPrinterTable)
{
    db->exec(QStringLiteral("DROP TABLE YAZICITANIM"));
    EXPECT_EQ(printerCodePage(*db, QStringLiteral("kasa")).name, QStringLiteral("CP857"));
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty())
        << ui.texts().join(QLatin1Char('|')).toStdString();
    ensurePrinterTable(*db);
    storePrinterCodePage(*db, QStringLiteral("kasa"),
                         PrinterCodePage {QStringLiteral("UTF-8"), -1});
    // The first lookup ran without the table, so this one also shows that its absence is not
    // remembered once the table has been created.
    EXPECT_EQ(printerCodePage(*db, QStringLiteral("kasa")).name, QStringLiteral("UTF-8"));
}

// A Temp the terminal cannot use stops the print with the reason on the screen.
TEST_P(PrintingDb, UnusableSpoolFolderIsAnErrorTheStaffSee)
{
    // A plain file takes the name of the spool folder, so the folder cannot be made. Unlike
    // removed permissions, this also stops a test run with administrator rights.
    QFile temp(home.path() + QStringLiteral("/Temp"));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();
    const QString out = QStringLiteral("file:") + home.path() + QStringLiteral("/kasa");
    EXPECT_FALSE(PrintTextLines(*db, out, {QStringLiteral("KÖFTE")}));
    const QStringList errors = ui.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        errors[0].startsWith(QStringLiteral("Error:OpenFile! Yazdırma dosyası oluşturulamadı: ")))
        << errors[0].toStdString();
    // The print fails while preparing its spool file, so the target printer file must not appear
    // at all, not even empty.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/kasa")));
}

TEST_P(PrintingDb, SeedingNeverOverwrites)
{
    const QString src = shippedTemplatesDir();
    ASSERT_FALSE(src.isEmpty());
    writeTemplate(QStringLiteral("ADISYON.RPF"), QStringLiteral("KENDI SABLONUM\n"));
    const QStringList copied = SeedTemplates(home.path(), src);
    EXPECT_FALSE(copied.contains(QStringLiteral("ADISYON.RPF")));
    EXPECT_TRUE(copied.contains(QStringLiteral("SIPARIS.RPF")));
    EXPECT_EQ(readFile(home.path() + QStringLiteral("/Tsr/ADISYON.RPF")), QStringLiteral("KENDI SABLONUM\n"));
    // A second run finds every file in place and copies nothing, so seeding can be repeated on the
    // same home without touching what is there.
    EXPECT_TRUE(SeedTemplates(home.path(), src).isEmpty());
}

TEST_P(PrintingDb, TemplateNamesAreComparedInUpperCase)
{
    // A Tsr folder copied from an older installation spells its names its own way.
    writeTemplate(QStringLiteral("Siparis.rpf"), QStringLiteral("ESKI SIPARIS\n"));
    // Both names are stored in a spelling that differs from the one asked for below, so a lookup
    // by exact file name would miss them on a case-sensitive file system.
    writeTemplate(QStringLiteral("gun.lst"), QStringLiteral("GUNLUK\n"));
    const QString names[] = {QStringLiteral("SIPARIS.RPF"), QStringLiteral("siparis.RPF")};
    for (const QString &n : names) {
        const FillResult r = fillTemplateFile(*db, n, nullptr, nullptr);
        ASSERT_TRUE(r.ok) << n.toStdString() << " " << r.error.toStdString();
        EXPECT_TRUE(r.lines.value(0).startsWith(QStringLiteral("ESKI SIPARIS"))) << n.toStdString();
    }
    EXPECT_TRUE(fillTemplateFile(*db, QStringLiteral("GUN.LST"), nullptr, nullptr).ok);
    // Seeding the shipped set neither doubles nor replaces the old spelling.
    const QStringList copied = SeedTemplates(home.path(), shippedTemplatesDir());
    EXPECT_FALSE(copied.contains(QStringLiteral("SIPARIS.RPF")));
    // On a case-sensitive file system this shows that no second file was put beside Siparis.rpf,
    // which would leave two candidates for one template name.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Tsr/SIPARIS.RPF")));
    EXPECT_TRUE(copied.contains(QStringLiteral("ADISYON.RPF")));
}

TEST_P(PrintingDb, FieldListTemplate)
{
    Rows r;
    r.setColumns({"KODU", "ADI"});
    // The folder part is dropped and the name is cut to eight characters, so "../STOKLISTESI"
    // becomes STOKLIST.Rpf inside Tsr. The rows need no data; the column names alone make the
    // template.
    const QString path = WriteFieldListTemplate(*db, r, QStringLiteral("../STOKLISTESI"));
    EXPECT_EQ(path, home.path() + QStringLiteral("/Tsr/STOKLIST.Rpf"));
    EXPECT_EQ(readFile(path), QStringLiteral("KODU       :        [KODU]\nADI       :        [ADI]\n"));
}

TEST_P(PrintingDb, RenderVerbPrintsFilledLines)
{
    const QString bin = qEnvironmentVariable("ZADU_BIN");
    if (bin.isEmpty() || !QFile::exists(bin))
        GTEST_SKIP() << "zadu executable not built";
    writeTemplate(QStringLiteral("DENEME.RPF"), QStringLiteral("Masa [MASANO]\n{[ADI  ][>N ]}\n"));
    // These settings reach the separate process through the database, so they must be written
    // before the connection is closed below. They keep printer commands out of the compared
    // output.
    db->WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    db->WriteTerminalSetting(QStringLiteral("Printer"), QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
    const DbConfig cfg = db->config();
    // The computer name is passed on so that the new process acts as the same terminal and finds
    // the terminal settings written above.
    QStringList args = {QStringLiteral("--home"), home.path(), QStringLiteral("--computer-name"), db->host().computerName};
    if (cfg.serverMode)
        args << cfg.databaseName << cfg.serverName << cfg.loginName << cfg.password;
    else
        args << cfg.filePath;
    // Gives up this process's connection before the executable opens the same database.
    db->closeMain();
    // --header-sql supplies the fields outside the braces, here MASANO, and --sql the rows
    // repeated inside them.
    args << QStringLiteral("template") << QStringLiteral("render") << QStringLiteral("DENEME.RPF")
         << QStringLiteral("--header-sql") << QStringLiteral("SELECT '7' AS MASANO")
         << QStringLiteral("--sql") << QStringLiteral("SELECT 'ÇAY' AS ADI, 3 AS N UNION ALL SELECT 'SU', 4");
    QProcess p;
    p.start(bin, args);
    // Also false when the executable cannot be started, so the output and exit code below come
    // from a run that really ended.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // "[>N ]" aligns to the right in five characters, and each row is 1 + 7 + 5 + 1 = 14 wide. N
    // has no total marker, so the line under the rule stays blank.
    EXPECT_EQ(out, QStringLiteral("Masa 7       \n ÇAY        3 \n SU         4 \n =============\n              \n \n"));

    args.replace(args.indexOf(QStringLiteral("DENEME.RPF")), QStringLiteral("YOK.RPF"));
    p.start(bin, args);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("Form Dosyasi Bulunamadi")));
}

TEST_P(PrintingDb, RenderVerbAndQueryMarkersOnlyRead)
{
    writeTemplate(QStringLiteral("SIL.LST"), QStringLiteral(">>>>>>>>>>>>>>>\nDELETE FROM DOVIZ\n{[KODU]}\n"));
    // Makes sure the table has a row to lose; with an empty table the count at the end would be
    // equal even if a DELETE had run.
    db->exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('GBP', 'STERLIN')"));
    const qint64 before = db->value(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toLongLong();
    // This half needs no executable, so it stands before the skip and is checked on every run.
    const FillResult marker = fillTemplateFile(*db, QStringLiteral("SIL.LST"), nullptr, nullptr);
    EXPECT_FALSE(marker.ok);
    EXPECT_TRUE(marker.error.contains(QLatin1String("SELECT"))) << marker.error.toStdString();

    const QString bin = qEnvironmentVariable("ZADU_BIN");
    if (bin.isEmpty() || !QFile::exists(bin))
        GTEST_SKIP() << "zadu executable not built";
    writeTemplate(QStringLiteral("DENEME.RPF"), QStringLiteral("{[KODU]}\n"));
    const DbConfig cfg = db->config();
    QStringList base = {QStringLiteral("--home"), home.path(), QStringLiteral("--computer-name"), db->host().computerName};
    if (cfg.serverMode)
        base << cfg.databaseName << cfg.serverName << cfg.loginName << cfg.password;
    else
        base << cfg.filePath;
    base << QStringLiteral("template") << QStringLiteral("render") << QStringLiteral("DENEME.RPF");
    // The third statement begins with a SELECT, so looking at the first word is not enough to
    // refuse it.
    const QStringList statements = {
        QStringLiteral("DELETE FROM DOVIZ"),
        QStringLiteral("DROP TABLE DOVIZ"),
        QStringLiteral("SELECT KODU FROM DOVIZ; DELETE FROM DOVIZ"),
    };
    db->closeMain();
    // Both options take SQL from the command line, so each statement is tried through each of
    // them, six runs in all, every one with a fresh process.
    for (const QString &option : {QStringLiteral("--sql"), QStringLiteral("--header-sql")}) {
        for (const QString &sql : statements) {
            SCOPED_TRACE((option + QLatin1Char(' ') + sql).toStdString());
            QProcess p;
            p.start(bin, base + QStringList{option, sql});
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QLatin1String("SELECT")));
        }
    }
    // Read after closeMain, so it relies on db connecting again when used. The unchanged count
    // covers the template marker and all six runs, and a dropped table would show here too.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toLongLong(), before);
}

// Supplies the engines as parameters; the TEST_P bodies above run once for each of them and would
// not run without it.
ZADU_DB_TEST_SUITE(PrintingDb);

} // namespace
