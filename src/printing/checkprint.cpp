/*
 * Prints guest checks and records that they were printed. PrintCheck and PrintLeaveBill work on
 * the check loaded in a TFDM, ScanChecks on checks it picks from the database, and Reprint finds a
 * check by card and hands it to PrintCheck. The bill's data is read back from the database, a
 * printer is resolved, and a designer layout or else a text template produces the output.
 * Afterwards the lines get YAZ = 1 and YAZCOUNT is set, or the scan sets DIRTY to 1. The printing
 * state's currentCheckPrinter is set for the print and must be cleared on every way out.
 */
#include "checkprint.h"

#include "checkoutput.h"
#include "printers.h"
#include "printing.h"
#include "reporttemplate.h"
#include "ticketqueue.h"

#include "check/checkconflict.h"
#include "check/session.h"
#include "check/tfdm.h"
#include "db/dbconnection.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <QLocale>

namespace zadu {

namespace {

// Every line of the check counts as printed and its print count moves on, in one
// transaction that also advances the check's version: a terminal holding an older copy
// of the check is told when it saves, instead of changing a line already on paper. A
// failure is reported; the lines then stay unprinted, so the next bill shows them again.
void markPrinted(Gateway &g, qint64 fis, const QString &countSet, QVariantList params)
{
    try {
        Transaction tx(g);
        g.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
        // The placeholders in countSet stand before the one in the WHERE, so their values come
        // first and the check number last.
        params << fis;
        g.exec(QStringLiteral("UPDATE ADISYON SET ") + countSet
                   + QStringLiteral(", VERSIYON = COALESCE(VERSIYON, 0) + 1 WHERE FISCOUNTER = ?"),
               params);
        tx.commit();
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
    }
}

// The Turkish format is fixed whatever the machine's locale: 1234.5 becomes "1.234,50".
QString money(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

Rows copyCursor(Rows &r)
{
    Rows out = r;
    out.first();
    return out;
}

void cutPaper(Gateway &g, Printing &p, const QString &department, const QString &printer, const QString &def)
{
    // The cut is a template of its own, sent without rows to the same printer after the bill. The
    // output type is set to the printer first, so that an earlier choice does not divert it.
    if (g.ReadSetting(QStringLiteral("Kesme"), department + QStringLiteral(" Kesme Komutu Gonder"), def) == QLatin1String("1")) {
        p.state().outputType = OutputPrinter;
        PrintReportTemplate(g, p, QStringLiteral("SayfaKes.RPF"), nullptr, nullptr, printer);
    }
}

} // namespace

Rows vatBreakdown(Gateway &g, qint64 fis)
{
    // Prices include VAT, so the tax share is rate * price / (100 + rate), scaled by the check's
    // service and discount rates. A line of 110 at 10 % holds 10 of VAT; with a 10 % discount and
    // no service that becomes 9. The inner join on STOK leaves out lines without a product row,
    // and only TURU 'MAMUL' counts.
    g.RunSql2(QStringLiteral(
                  "SELECT URUN.SATISKDV AS KDVORAN, SUM((100 + COALESCE(A.SERVISORAN, 0)) / 100.0 * (100 - COALESCE(A.INDORAN, 0)) "
                  "/ 100.0 * (URUN.SATISKDV * S.BIRIMFIYAT * S.ADET) / (100 + URUN.SATISKDV)) AS KDVTUTAR "
                  "FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER JOIN STOK URUN ON URUN.STOKID = S.STOKID "
                  "WHERE S.FISCOUNTER = ? AND UPPER(URUN.TURU) = 'MAMUL' GROUP BY URUN.SATISKDV ORDER BY URUN.SATISKDV"),
              {fis});
    // The slot number must match the RunSql2 call above; the income groups use slot 3 in the same
    // way, so the two results do not overwrite each other.
    return copyCursor(g.general(2));
}

Rows incomeGroupSummary(Gateway &g, qint64 fis)
{
    // TUTAR includes VAT and is split into base and tax: 2 pieces at 55 with 10 % give TUTAR 110,
    // MATRAH 100 and KDVTUTAR 10. A group with two rates yields two rows. The 100.0 keeps the
    // division from being done in integers.
    g.RunSql3(QStringLiteral("SELECT GGRUPADI, SUM(ADET * NFIYAT) AS TUTAR, SUM(BRUTTUTAR) AS BRUTTUTAR, KDV AS KDVORANI, "
                             "SUM(ADET * NFIYAT * (1 / (1 + KDV / 100.0))) AS MATRAH, "
                             "SUM(ADET * NFIYAT * (1 - 1 / (1 + KDV / 100.0))) AS KDVTUTAR "
                             "FROM QMVX_ADISYONISLEM WHERE FISCOUNTER = ? GROUP BY GGRUPADI, KDV ORDER BY GGRUPADI, KDV"),
              {fis});
    return copyCursor(g.general(3));
}

Rows checkPrintLines(Gateway &g, qint64 fis, bool byPerson, bool strict)
{
    // byPerson changes the order of the lines, not which ones are read. The LEFT JOIN keeps lines
    // whose product is no longer in STOK; they show their own ACIKLAMA as the name.
    const QString sql = QStringLiteral("SELECT S.COUNTER, S.FISCOUNTER, S.STOKID, S.ACIKLAMA, S.ADET, S.BIRIMFIYAT, S.INDORAN, S.INDID, S.GGRUP, "
                       "S.YAZ, S.SIP, S.GONDERILDI, S.H, S.HHOUR, S.ZAYII, S.SERVIS, S.GARSONKODU, S.BARKOD, S.SAAT, "
                       "COALESCE(K.ADI, S.ACIKLAMA) AS URUNADI, K.EK1 AS ADI2, K.GRUP AS GRUBU, "
                       "S.ADET * S.BIRIMFIYAT AS TUTAR, S.ADET * S.BIRIMFIYAT AS STUTAR "
                       "FROM ADSSATIR S LEFT JOIN STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? ORDER BY ")
        + (byPerson ? QStringLiteral("S.H, S.COUNTER") : QStringLiteral("S.COUNTER"));
    // With strict a failed statement throws SqlFailure. Without it the result is empty, which a
    // caller cannot tell from a check that has no lines.
    if (strict) {
        Rows out = g.query(sql, {fis});
        out.first();
        return out;
    }
    std::unique_ptr<Rows> r = g.OpenQueryOn(sql, {fis});
    Rows out = r ? *r : Rows();
    out.first();
    return out;
}

// Reads all four parts at once, whereas the print methods below load the income groups only when a
// designer layout is going to be used.
CheckPrintData checkPrintData(Gateway &g, qint64 fis, bool byPerson)
{
    CheckPrintData d;
    d.header = readCheckHeader(g, fis);
    d.vat = vatBreakdown(g, fis);
    d.lines = checkPrintLines(g, fis, byPerson);
    d.incomeGroups = incomeGroupSummary(g, fis);
    return d;
}

// All three are kept as references and must outlive this object.
CheckPrinting::CheckPrinting(Gateway &g, TicketQueue &queue, Printing &printing)
    : g_(g)
    , queue_(queue)
    , printing_(printing)
{
}

bool CheckPrinting::designerWanted(const QString &designerName) const
{
    return printing_.hasLayout(designerName);
}

// The order matters: totals and saving come first because the bill is read back from the database
// and not from dm. Marking comes last and also runs when settings suppress the print; a Closed
// print returns before it.
void CheckPrinting::PrintCheck(TFDM &dm, CheckPrintKind kind, bool reload)
{
    if (!dm.hasCheck())
        return;
    Gateway &g = g_;
    const bool interim = kind == CheckPrintKind::Interim;
    const bool writtenByClose = kind == CheckPrintKind::Closed;
    // 1-2: the print-time totals (their errors end that step silently), then save.
    if (!writtenByClose) {
        dm.PrintTimeTotals(interim);
        dm.SaveCheck();
    }
    // Answering no ends the method here: the save above stands, but nothing is printed or marked.
    if (g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Yazdirmayi Sor"))
        && !g.ui().AskConfirm(QStringLiteral("Adisyon Yazdırılsın mı?")))
        return;
    const qint64 fis = dm.fisCounter();
    // The note with the total is added only if the check has an unprinted line, where a NULL YAZ
    // counts as unprinted. It is saved before the lines are read below, otherwise this bill could
    // not show it.
    if (g.settingOn(QStringLiteral("Gorunum"), QStringLiteral("Adisyon Ara Toplam Yaz Aktif"))
        && g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"), {fis}) > 0) {
        dm.WriteCheckNote(QStringLiteral("Toplam:") + money(dm.header().num(hdr::TOPLAM)));
        dm.SaveCheck();
    }
    const bool byPerson = dm.personTabsShown();
    CheckPrintData data;
    data.header = readCheckHeader(g, fis);
    data.vat = vatBreakdown(g, fis);
    data.lines = checkPrintLines(g, fis, byPerson);
    const QString dept = data.header.value(hdr::DEPKODU).toString();
    const QString deptName = data.header.value(hdr::DEPADI).toString();
    const QString group = data.header.value(QStringLiteral("MASAGRUP")).toString();
    const QString printer = resolvePrinterName(
        g, ResolveCheckPrinter(g, dept, data.header.value(hdr::TUR).toString(), group));
    printing_.state().currentCheckPrinter = printer;

    // An interim bill always passes this gate. For the other kinds each computer has its own
    // switch, on by default.
    const bool printHere = interim
        || g.ReadSetting(QStringLiteral("Adisyon"), g.host().computerName + QStringLiteral(" Odemealda Adisyonu Yaz"), QStringLiteral("1"))
            == QLatin1String("1");
    if (printHere
        && g.ReadSetting(deptName + QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Yazdir"), QStringLiteral("1")) == QLatin1String("1")) {
        const QString yazdir = QStringLiteral("Yazdir");
        // Interim bills and the other kinds have separate switches for the second layout, and the
        // one for the other kinds is also kept per computer.
        QString layout = QStringLiteral("Adisyon.FR3");
        if ((!interim && g.settingOn(yazdir, g.host().computerName + QStringLiteral(" Odeme Al Icin Farkli Adisyon Dizayni Kullan")))
            || (interim && g.settingOn(yazdir, QStringLiteral("AraCiktida Farkli Adisyon Dizayni Kullan"))))
            layout = QStringLiteral("Adisyon2.FR3");
        // The designer is used only if the chosen layout exists. When Adisyon2.FR3 is chosen but
        // absent, the text template is used and not Adisyon.FR3.
        const bool designer = g.ReadSetting(yazdir, QStringLiteral("Adisyon Cıktısında FR3 Kullan"), QStringLiteral("1")) != QLatin1String("0")
            && designerWanted(layout);
        if (designer) {
            data.incomeGroups = incomeGroupSummary(g, fis);
            // The setting reads "print directly", so the value "0" is what opens the preview.
            const bool preview = g.ReadSetting(deptName + QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Direkt Yazdir F.R."),
                                               QStringLiteral("1"))
                == QLatin1String("0");
            // A failed print is only shown to the user; the flow continues to the cut and the
            // marking.
            if (!printing_.layouts()->print(layout, data, printer, preview))
                g.ui().ShowError(QStringLiteral("Adisyon yazdırılamadı: ") + printer);
            cutPaper(g, printing_, dept, printer, QStringLiteral("0"));
        } else {
            // The text form has its own key, without the computer name, and knows no separate
            // template for interim bills.
            const QString tmpl = !interim && g.settingOn(yazdir, QStringLiteral("Odeme Al Icin Farkli Adisyon Dizayni Kullan"))
                ? QStringLiteral("ADISYON2.RPF")
                : QStringLiteral("ADISYON.RPF");
            PrintReportTemplate(g, printing_, tmpl, &data.header, &data.lines, printer);
        }
    }
    printing_.state().currentCheckPrinter.clear();
    if (writtenByClose)
        return;

    // 11: every line counts as printed, also when the print was skipped or failed. The
    // result belongs to the check that was printed: should a screen have moved on to
    // another check meanwhile (a preview or chooser left open), that one is not touched.
    if (dm.hasCheck() && dm.fisCounter() == fis) {
        // The count is replaced by the current number of lines and capped: 12 lines give 12, 300
        // give 255. It is set in the header before writeCheck() so that it is part of that save.
        dm.header().set(QStringLiteral("YAZCOUNT"), std::min(dm.lineCount(), 255));
        // The marking goes with the print count under the check's claim: when another
        // terminal changed the check meanwhile nothing is marked (the lines it may have
        // added were not on this bill), the waiter is told and the next bill shows
        // the lines again.
        dm.forgetClaim();
        try {
            Transaction tx(g);
            const TFDM::SaveResult saved = dm.writeCheck();
            dm.claimCheck(); // also when the print count stayed the same
            g.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
            tx.commit();
            // dm learns of the save only after the commit. Called earlier, it would hold a state
            // the database had not kept if the commit failed; the failure paths call writeFailed()
            // instead.
            dm.checkSaved(saved);
        } catch (const CheckConflict &) {
            dm.writeFailed();
        } catch (const SqlFailure &e) {
            dm.writeFailed();
            g.ReportError(e.message());
        }
        // This stands outside the try, so the check is loaded again after a failed marking too.
        if (reload)
            dm.LoadCheck(QString(), fis);
    } else {
        // dm no longer holds the printed check, so the count is taken in SQL from the stored
        // lines, with the same cap of 255.
        markPrinted(g, fis,
                    QStringLiteral("YAZCOUNT = (SELECT CASE WHEN COUNT(*) > 255 THEN 255 ELSE "
                                   "COUNT(*) END FROM ADSSATIR WHERE ADSSATIR.FISCOUNTER = "
                                   "ADISYON.FISCOUNTER)"),
                    {});
    }
}

bool printAndLeaveMode(Gateway &g, const QString &department)
{
    const QString sec = QStringLiteral("Adisyon");
    // With the per-department switch on, the department's own key alone decides and the general
    // one is not looked at.
    if (g.settingOn(sec, QStringLiteral("Adisyonu Yazdirip Masaya Birak Departmana Gore")))
        return g.settingOn(
            sec, department + QStringLiteral(" Nolu Dept. Adisyonu Yazdirip Masaya Birak"));
    return g.settingOn(sec, QStringLiteral("Adisyonu Yazdirip Masaya Birak"));
}

void CheckPrinting::PrintLeaveBill(TFDM &dm)
{
    if (!dm.hasCheck())
        return;
    Gateway &g = g_;
    const qint64 fis = dm.fisCounter();
    // Must be counted before the marking at the end, which sets YAZ on every line and would make
    // this 0.
    const int n = int(g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"), {fis}));
    CheckPrintData data;
    data.vat = vatBreakdown(g, fis);
    data.header = readCheckHeader(g, fis);
    data.lines = checkPrintLines(g, fis, false);
    const QString dept = data.header.value(hdr::DEPKODU).toString();
    const QString deptName = data.header.value(hdr::DEPADI).toString();
    // Switching the print off for the department skips only the output; the lines are still marked
    // below.
    if (g.ReadSetting(deptName + QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Yazdir"), QStringLiteral("1")) == QLatin1String("1")) {
        const QString printer = resolvePrinterName(
            g, ResolveCheckPrinter(g, dept, data.header.value(hdr::TUR).toString()));
        if (g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Yazdirilacaktir Onayi Al")))
            g.ui().ShowPosMessage(QStringLiteral("Adisyonu Yazıcıya Takın"));
        printing_.state().currentCheckPrinter = printer;
        const QString layout = QStringLiteral("Adisyon.FR3");
        if (designerWanted(layout)) {
            data.incomeGroups = incomeGroupSummary(g, fis);
            const bool preview = g.ReadSetting(deptName + QStringLiteral("Adisyon"), QStringLiteral("Adisyonu Direkt Yazdir F.R."),
                                               QStringLiteral("1"))
                == QLatin1String("0");
            printing_.layouts()->print(layout, data, printer, preview);
        } else {
            // The text form: in the mode of the check's department, lines already on an
            // earlier bill print as empty lines.
            FillOptions o;
            o.printAndLeave = printAndLeaveMode(g, dept);
            PrintReportTemplate(g, printing_, QStringLiteral("ADISYON.RPF"), &data.header, &data.lines, printer, o);
        }
        printing_.state().currentCheckPrinter.clear();
    }
    // The terminal puts the check away after the leave bill, so the version it holds
    // is not needed again.
    markPrinted(g, fis,
                QStringLiteral("YAZCOUNT = CASE WHEN COALESCE(YAZCOUNT, 0) + ? > 255 THEN 255 "
                               "ELSE COALESCE(YAZCOUNT, 0) + ? END"),
                {n, n});
}

CheckPrinting::ReprintResult CheckPrinting::Reprint(TFDM &dm, const QString &cardNo)
{
    Gateway &g = g_;
    const QString card = cardNo.trimmed();
    const QString wrong = QStringLiteral("Kart Nosunu Yanlış Girdiniz; Lütfen Düzeltiniz");
    if (card.isEmpty()) {
        g.ui().ShowPosMessage(wrong, false, 16, QStringLiteral("red"));
        return ReprintResult::WrongCard;
    }
    const QString dept = dm.login().department;
    QString where;
    QVariant key;
    // The card is looked up among guests first and among customers only if no guest has it. The
    // branch fixes both the column and the key for the check search, so the two must be set
    // together.
    std::unique_ptr<Rows> guest = g.OpenQueryOn(
        QStringLiteral("SELECT R.KNO FROM REZKISI K JOIN RES R ON R.KNO = K.KNO WHERE UPPER(K.MKARTNO) = UPPER(?)"), {card});
    if (guest && !guest->isEmpty()) {
        guest->first();
        where = QStringLiteral("MKNO = ?");
        key = guest->value(0);
    } else {
        std::unique_ptr<Rows> customer
            = g.OpenQueryOn(QStringLiteral("SELECT CARIID FROM MVX_CARI WHERE UPPER(KARTNO) = UPPER(?)"), {card});
        // A failed read is answered like an unknown card.
        if (!customer || customer->isEmpty()) {
            g.ui().ShowPosMessage(wrong, false, 16, QStringLiteral("red"));
            return ReprintResult::WrongCard;
        }
        customer->first();
        where = QStringLiteral("MUSTERIID = ?");
        key = customer->value(0);
    }
    // Takes the newest check of the login's department for this guest or customer, open or closed.
    // If the newest one is still open the reprint is refused, even when an older closed one
    // exists.
    std::unique_ptr<Rows> last = g.OpenQueryOn(QStringLiteral("SELECT FISCOUNTER, MASANO FROM ADISYON WHERE UPPER(DEPKODU) = UPPER(?) AND ")
                                                   + where + QStringLiteral(" ORDER BY FISNO DESC, FISCOUNTER DESC LIMIT 1"),
                                               {dept, key});
    if (!last || last->isEmpty())
        return ReprintResult::NoCheck;
    last->first();
    if (!last->value(hdr::MASANO).toString().startsWith(QLatin1Char('Z'))) {
        g.ui().ShowPosMessage(QStringLiteral("Kapanmamış Adisyon. İşlem İptal Edildi..."), false, 16, QStringLiteral("red"));
        return ReprintResult::NotClosed;
    }
    if (!dm.LoadCheck(QString(), last->value(hdr::FISCOUNTER).toLongLong()))
        return ReprintResult::NoCheck;
    dm.FisNoVer();
    // PrintCheck returns nothing, so Printed below means that it was run, not that paper came out:
    // the user may have answered no to its question.
    PrintCheck(dm, CheckPrintKind::Final);
    // The check was loaded only for this reprint, so dm is left without one.
    dm.UnloadCheck();
    return ReprintResult::Printed;
}

int CheckPrinting::ScanChecks(const QString &department, qint64 skipFis)
{
    Gateway &g = g_;
    // DIRTY = 0 marks the checks still to be printed; a NULL does not match and such a check is
    // not picked up.
    QString sql = QStringLiteral("SELECT A.FISCOUNTER FROM ADISYON A WHERE A.DIRTY = 0");
    QVariantList p;
    if (!g.settingOn(QStringLiteral("ROZORA"), QStringLiteral("Tarama Islemini Butun Departmanlarda Yap"))) {
        sql += QStringLiteral(" AND UPPER(A.DEPKODU) = UPPER(?)");
        p << department;
    }
    // A scan covers either open or closed checks, never both; closed ones, with "Z" in front of
    // the table number, are the default.
    sql += g.settingOn(QStringLiteral("ROZORA"), QStringLiteral("Sadece Z lenmemisleri Yazdir"))
        ? QStringLiteral(" AND A.MASANO NOT LIKE 'Z%'")
        : QStringLiteral(" AND A.MASANO LIKE 'Z%'");
    QList<qint64> list;
    try {
        // The numbers are collected before any printing, so the loop below can update ADISYON
        // without disturbing the list. A failure here ends the scan with nothing printed.
        Rows checks = g.query(sql + QStringLiteral(" ORDER BY A.FISCOUNTER"), p);
        for (checks.first(); !checks.eof(); checks.next())
            list << checks.value(0).toLongLong();
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return 0;
    }
    int handed = 0;
    for (qint64 fis : list) {
        // The skipped check keeps DIRTY = 0, so a later scan can still take it.
        if (fis == skipFis)
            continue;
        CheckPrintData data;
        // A statement that fails must not read as a bill without lines: the check
        // stays unprinted and the next scan tries again.
        try {
            data.header = queryCheckHeader(g, fis);
            data.lines = checkPrintLines(g, fis, false, true);
        } catch (const SqlFailure &e) {
            g.ReportError(e.message());
            continue;
        }
        // The check may have been deleted since the list was read.
        if (data.header.isEmpty())
            continue;
        data.vat = vatBreakdown(g, fis);
        const QString dept = data.header.value(hdr::DEPKODU).toString();
        QString printer = resolvePrinterName(
            g, g.ReadSetting(QStringLiteral("Yazici Ayarlari"), dept + QStringLiteral(" Nolu Departman Adisyon Yazıcısı")));
        if (printer.trimmed().isEmpty()) {
            // No check printer: the printer chooser, as for any bill; cancelled, the
            // check stays unprinted.
            const std::optional<QString> chosen = ChoosePrinter(g, printing_, QString());
            if (!chosen || chosen->trimmed().isEmpty())
                continue;
            printer = resolvePrinterName(g, *chosen);
        }
        printing_.state().currentCheckPrinter = printer;
        // The ticket is filled only in the text branch. After a designer print its data stays
        // empty, and that is what keeps it out of the queue below.
        NewTicket t;
        bool printedNow = false;
        if (g.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Taranan Adisyonlari FR3 Yazdir"), QStringLiteral("0"))
                != QLatin1String("0")
            && designerWanted(QStringLiteral("ADSSIP.FR3"))) {
            printedNow = printing_.layouts()->print(QStringLiteral("ADSSIP.FR3"), data, printer, false);
            // The check is left with DIRTY = 0 here, so the next scan tries it again. The same
            // holds for a template that cannot be filled.
            if (!printedNow) {
                g.ui().ShowError(QStringLiteral("Adisyon yazdırılamadı: ") + printer);
                printing_.state().currentCheckPrinter.clear();
                continue;
            }
        } else {
            // Nothing is sent to the printer yet: the bill is rendered to bytes, which travel in
            // the ticket and are delivered after the commit.
            RenderedText text = renderTextTemplate(g, QStringLiteral("ADISYON.RPF"), printer,
                                                   &data.header, &data.lines);
            if (!text.ok) {
                g.ui().ShowError(text.error);
                printing_.state().currentCheckPrinter.clear();
                continue;
            }
            t.fisCounter = fis;
            t.department = dept;
            t.tableNo = data.header.value(hdr::MASANO).toString();
            t.kind = QStringLiteral("ADISYON");
            t.printer = printer;
            t.documentName = QStringLiteral("Adisyon %1").arg(t.tableNo);
            t.data = text.data;
            t.itemCount = data.lines.count();
        }
        printing_.state().currentCheckPrinter.clear();
        // The flag and the stored bill change together: a bill whose printer is off
        // waits in the queue instead of counting as printed.
        qint64 id = 0;
        try {
            Transaction tx(g);
            // DIRTY = 0 is tested again because another terminal may have taken the check since
            // the list was read. The update then changes no row, and the check is passed over
            // without a ticket or a commit.
            if (g.exec(QStringLiteral("UPDATE ADISYON SET DIRTY = 1 WHERE FISCOUNTER = ? AND DIRTY = 0"), {fis}) != 1)
                continue;
            // A bill printed by the designer, or a template without lines, has no data: the flag
            // is still set, no ticket is stored and id stays 0.
            if (!t.data.isEmpty() && !printer.isEmpty())
                id = TicketQueue::insertTicket(g, t);
            tx.commit();
        } catch (const SqlFailure &e) {
            g.ui().ShowError(e.message());
            continue;
        }
        // Delivery waits for the commit, so a ticket that was rolled back is not sent.
        if (id)
            queue_.deliver(id);
        // Counts the checks flagged in this scan, including those whose ticket is still waiting in
        // the queue.
        ++handed;
    }
    return handed;
}

} // namespace zadu
