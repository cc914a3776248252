/*
 * Sends the unsent lines of a check to the kitchen printers as tickets and then puts the working
 * check away. SiparisButton saves the check and calls SendOrders, which renders the tickets in
 * memory through planTickets and PrintOrderTicket, marks the lines and stores the tickets in one
 * transaction, and hands them to the queue after the commit. The column SIP ties these steps
 * together: the ticket queries pick lines with SIP = 0 and the marking sets it to 1. FireOrPackage
 * is a separate path that queues its own tickets once per check and leaves SIP alone.
 */
#include "orderdispatch.h"

#include "printers.h"
#include "reporttemplate.h"
#include "textprint.h"

#include "check/session.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "db/schema.h"

#include <QLocale>
#include <QSet>

namespace zadu {

namespace {

const QString kSiparis = QStringLiteral("Siparis");

// Gives one "?" per value of an IN list. Zero values would give an empty list, so the callers
// leave out the whole condition when they have no lines.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// "1.234,50": thousands separators, two decimals, as the notes of the check show them.
QString money(double v)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2);
}

// The check-line columns of the ticket rows; TUTAR is left out because the ticket
// gets ADET × BIRIMFIYAT under that name (the terminal never stores the line's TUTAR).
QString lineColumns()
{
    // The callers set this list between other columns with commas, so it relies on ADSSATIR being
    // registered in the schema.
    QStringList cols;
    if (const TableDef *t = SchemaRegistry::instance().table(QStringLiteral("ADSSATIR")))
        for (const Column &c : t->columns)
            if (c.name != QLatin1String("TUTAR"))
                cols << QStringLiteral("S.") + c.name;
    return cols.join(QStringLiteral(", "));
}

// Tests SIP = 0 only, so SendOrders has to turn NULL into 0 before calling it. A query without a
// result looks the same as a check with nothing to send.
QList<qint64> unsentLines(Gateway &g, qint64 fis)
{
    QList<qint64> out;
    std::unique_ptr<Rows> r
        = g.OpenQueryOn(QStringLiteral("SELECT COUNTER FROM ADSSATIR WHERE FISCOUNTER = ? AND SIP = 0 ORDER BY COUNTER"), {fis});
    if (r)
        for (r->first(); !r->eof(); r->next())
            out << r->value(0).toLongLong();
    return out;
}

// Keeps sending_ true for as long as it is in scope, so the early returns of SendOrders clear it
// as well.
struct SendingFlag
{
    explicit SendingFlag(bool &f)
        : f_(f)
    {
        f_ = true;
    }
    ~SendingFlag() { f_ = false; }
    bool &f_;
};

// Decides whether PrintOrderTicket renders raw bytes for the queue or passes the template to the
// report output. An unset setting counts as "1", so raw bytes are the default.
bool directToPrinter(Gateway &g)
{
    return printState().outputType == OutputPrinter
        || g.ReadSetting(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"), QStringLiteral("1"))
        == QLatin1String("1");
}

QString tableGroupOf(Gateway &g, const QString &department, const QString &tableNo)
{
    return g.LookupString(QStringLiteral("SELECT MASAGRUP FROM MASALAR WHERE UPPER(DEPART) = UPPER(?) AND UPPER(MASANO) = UPPER(?)"),
                          {department, tableNo});
}

} // namespace

// Once the by-department switch is on, only the department's own setting counts and the general
// one is ignored.
bool printAndLeaveMode(Gateway &g, const QString &department)
{
    const QString sec = QStringLiteral("Adisyon");
    if (g.settingOn(sec, QStringLiteral("Adisyonu Yazdirip Masaya Birak Departmana Gore")))
        return g.settingOn(sec, department + QStringLiteral(" Nolu Dept. Adisyonu Yazdirip Masaya Birak"));
    return g.settingOn(sec, QStringLiteral("Adisyonu Yazdirip Masaya Birak"));
}

bool kitchenScreenInUse(Gateway &g) { return g.settingOn(kSiparis, QStringLiteral("Mutfakta LCD ile Siparis Sistemi Kullan")); }

bool fireCommandOn(Gateway &g) { return g.settingOn(QStringLiteral("Gorunum"), QStringLiteral("Mars Komutu Devrede")); }

QString sendButtonCaption(Gateway &g, const QString &department)
{
    return printAndLeaveMode(g, department) ? QStringLiteral("Ara &Hesap") : QStringLiteral("&Sipariş");
}

// A template that fills to no lines is a success with empty data, which the callers must keep
// apart from ok = false: the first gives no job, the second stops the send.
RenderedText renderTextTemplate(Gateway &g, const QString &templateName, Rows *header, Rows *detail)
{
    RenderedText out;
    FillResult r = fillTemplateFile(g, templateName, header, detail);
    if (!r.ok) {
        out.error = r.error;
        return out;
    }
    out.ok = true;
    out.lines = r.lines;
    if (r.lines.isEmpty())
        return out;
    // Page headers are added while the text is still Unicode, so the encoding covers them too.
    const QStringList paged = pageTextLines(r.lines, r.pageHeader1, r.pageHeader2, textPagingFromSettings(g));
    out.data = spoolBytes(paged, oemCodePage(g));
    return out;
}

// The LEFT JOINs keep the check even when its DEPART or GARSON rows are missing. The result is a
// copy placed on its first row, and it is empty when the check does not exist or the query gives
// nothing.
Rows readCheckHeader(Gateway &g, qint64 fisCounter)
{
    std::unique_ptr<Rows> r = g.OpenQueryOn(
        QStringLiteral("SELECT A.*, D.ADI AS DEPADI, W.GADI AS GADI, K.GADI AS KASADI FROM ADISYON A "
                       "LEFT JOIN DEPART D ON D.KODU = A.DEPKODU LEFT JOIN GARSON W ON W.GKODU = A.GARSONKODU "
                       "LEFT JOIN GARSON K ON K.GKODU = A.KASIYER WHERE A.FISCOUNTER = ?"),
        {fisCounter});
    Rows out = r ? *r : Rows();
    out.first();
    return out;
}

QString resolvePrinterName(Gateway &g, const QString &defined)
{
    const QString name = defined.trimmed();
    if (name.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive) || name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return name;
    const QString chosen = preselectPrinter(availablePrinters(g), name);
    return chosen.isEmpty() ? name : chosen;
}

OrderDispatch::OrderDispatch(Gateway &g, TicketQueue &queue)
    : g_(g)
    , queue_(queue)
{
}

// Returns how many rows the updates changed, which SendOrders compares with the lines it planned.
// This works because the test on SIP lets a line with SIP already 1 drop out of the count. An
// empty list means the whole check.
int OrderDispatch::MarkOrdersSent(qint64 fis, const QList<qint64> &lines)
{
    QVariantList p {fis};
    QString restrict;
    if (!lines.isEmpty()) {
        restrict = QStringLiteral(" AND COUNTER IN (") + placeholders(int(lines.size())) + QLatin1Char(')');
        for (qint64 c : lines)
            p << c;
    }
    if (!kitchenScreenInUse(g_))
        return g_.exec(QStringLiteral("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0") + restrict, p);
    // With the kitchen screen, only lines that a printer prepares count as sent; the
    // screen's own lines are flagged as shown on the ticket instead.
    const int printed = g_.exec(
        QStringLiteral("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0") + restrict
            + QStringLiteral(" AND STOKID IN (SELECT STOKID FROM STOK WHERE UPPER(TURU) = 'MAMUL' AND COALESCE(HYERI, 0) <> 0 "
                             "AND UPPER(COALESCE(EK2, '')) <> 'EKRAN')"),
        p);
    // Must run after the update above: lines that just got SIP = 1 no longer match, so none is
    // counted twice. With three lines of which two go to a printer, the sum is 2 + 1 = 3. The
    // screen's lines keep SIP = 0 and are told apart by GONDERILDI.
    const int shown = g_.exec(QStringLiteral("UPDATE ADSSATIR SET GONDERILDI = 1 WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0") + restrict, p);
    return printed + shown;
}

// Used when ticket output is off or the user declines it: the lines still count as sent, so they
// do not turn up on a later ticket. With the kitchen screen in use nothing is changed. A failure
// is reported and leaves the lines unsent.
void OrderDispatch::markWithoutTickets(qint64 fis)
{
    if (kitchenScreenInUse(g_))
        return;
    try {
        Transaction tx(g_);
        MarkOrdersSent(fis);
        tx.commit();
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    }
}

// Builds the ticket of one place from the unsent lines. No ticket comes back either when no line
// matches or when the template fails; only the second case sets renderFailed_. A ticket with empty
// data has nothing for the queue, but its lines are marked like the others.
std::optional<NewTicket> OrderDispatch::PrintOrderTicket(qint64 fis, Rows &header, int place, const QString &printer,
                                                         const QList<qint64> &lines, bool placeCondition)
{
    QString sql = QStringLiteral("SELECT URUN.ADI AS URUNADI, UG.ADI AS GA, UG.KODU AS GK, ") + lineColumns()
        + QStringLiteral(", URUN.EK1, URUN.EK2, S.SERVIS AS S, S.ADET * S.BIRIMFIYAT AS TUTAR FROM ADSSATIR S "
                         "JOIN STOK URUN ON URUN.STOKID = S.STOKID "
                         // A product without a group still goes on the ticket.
                         "LEFT JOIN STOKGRUP UG ON UG.KODU = URUN.GRUP AND UPPER(UG.TURU) = 'URUN' "
                         "WHERE S.SIP = 0 AND S.FISCOUNTER = ?");
    // Values are appended in the order in which their "?" appear in the statement: check, place,
    // lines. A new condition has to keep the two in step.
    QVariantList p {fis};
    const bool bySipYazici = g_.settingOn(kSiparis, QStringLiteral("SIPYAZICI Alanini Kullan"));
    if (placeCondition && !g_.settingOn(kSiparis, QStringLiteral("Siparisler Tum Yazıcılarda Ciksin"))) {
        if (bySipYazici) {
            sql += QStringLiteral(" AND URUN.SIPYAZICI LIKE ?");
            // The commas around the number stop partial matches: place 1 looks for ",1,", which is
            // found in ",1,3," but not in ",11,". A product listing several places appears on the
            // ticket of each.
            p << QStringLiteral("%,") + QString::number(place) + QStringLiteral(",%");
        } else {
            sql += QStringLiteral(" AND URUN.HYERI = ?");
            p << place;
        }
    }
    // Lines already shown on the kitchen screen still have SIP = 0, so without this condition they
    // could be printed again.
    if (kitchenScreenInUse(g_))
        sql += QStringLiteral(" AND COALESCE(S.GONDERILDI, 0) <> 1");
    // Limits the ticket to the lines SendOrders read and will mark. A line added by another
    // terminal in between waits for the next send instead of being printed without being marked.
    if (!lines.isEmpty()) {
        sql += QStringLiteral(" AND S.COUNTER IN (") + placeholders(int(lines.size())) + QLatin1Char(')');
        for (qint64 c : lines)
            p << c;
    }
    if (!placeCondition)
        sql += QStringLiteral(" ORDER BY S.COUNTER");
    else if (bySipYazici)
        sql += QStringLiteral(" ORDER BY S.SERVIS, S.COUNTER");
    else if (g_.ReadSetting(kSiparis, QStringLiteral("Sipariste Siralamada Kisi Noya Gore"), QStringLiteral("1")) == QLatin1String("1"))
        sql += QStringLiteral(" ORDER BY S.H, S.COUNTER");
    else
        sql += QStringLiteral(" ORDER BY UG.ADI, URUN.ADI, S.COUNTER");
    std::unique_ptr<Rows> rows = g_.OpenQueryOn(sql, p);
    if (!rows || rows->isEmpty())
        return std::nullopt;

    NewTicket t;
    t.fisCounter = fis;
    t.department = header.value(QStringLiteral("DEPKODU")).toString();
    t.tableNo = header.value(QStringLiteral("MASANO")).toString();
    t.place = place;
    t.printer = printer;
    t.documentName = QStringLiteral("Sipariş %1 - %2").arg(t.tableNo).arg(place);
    t.itemCount = rows->count();
    for (rows->first(); !rows->eof(); rows->next())
        t.lines << rows->value(QStringLiteral("COUNTER")).toLongLong();
    // Collecting the ids ran the cursor to the end, so it is set back before a layout or template
    // reads the rows.
    rows->first();

    if (designerTicket && g_.settingOn(kSiparis, QStringLiteral("Siparis Ciktisi FR3 Aktif"))) {
        // The page layout prints at once (it is not a raw job); the paper cut follows.
        printState().currentCheckPrinter = printer;
        designerTicket(QStringLiteral("Siparis.fr3"), header, *rows, printer);
        printState().currentCheckPrinter.clear();
        if (g_.settingOn(QStringLiteral("Kesme"), t.department + QStringLiteral(" Kesme Komutu Gonder"), QStringLiteral("1"))) {
            printState().outputType = OutputPrinter;
            PrintReportTemplate(g_, QStringLiteral("SayfaKes.RPF"), nullptr, nullptr, printer);
        }
        // Empty data tells SendOrders that there is nothing to store or deliver for this ticket.
        t.data.clear();
        return t;
    }
    if (!directToPrinter(g_)) {
        // Preview output: nothing waits for a printer.
        PrintReportTemplate(g_, QStringLiteral("SIPARIS.RPF"), &header, rows.get(), printer);
        t.data.clear();
        return t;
    }
    RenderedText text = renderTextTemplate(g_, QStringLiteral("SIPARIS.RPF"), &header, rows.get());
    if (!text.ok) {
        g_.ui().ShowError(text.error);
        // Lets SendOrders tell a failed template from a place without lines and give up the whole
        // send before anything is marked.
        renderFailed_ = true;
        return std::nullopt;
    }
    t.data = text.data;
    return t;
}

// Chooses the places that get a ticket: place 1 for everything, the places found among the unsent
// lines when the fire command is on, or else places 1 to 9 in turn. No ticket is stored and no
// line is marked here, so SendOrders can drop a raw-data plan and make a new one.
QList<OrderDispatch::Planned> OrderDispatch::planTickets(qint64 fis, Rows &header, const QList<qint64> &lines)
{
    QList<Planned> out;
    const QString dept = header.value(QStringLiteral("DEPKODU")).toString();
    const QString group = tableGroupOf(g_, dept, header.value(QStringLiteral("MASANO")).toString());
    const bool message
        = g_.ReadSetting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"), QStringLiteral("1")) == QLatin1String("1");
    auto add = [&](int place, bool placeCondition) {
        const QString defined = ResolveGroupPrinter(g_, dept, place, group);
        if (defined.trimmed().isEmpty())
            return; // no printer: no ticket, the lines count as sent all the same
        const QString printer = resolvePrinterName(g_, defined);
        std::optional<NewTicket> t = PrintOrderTicket(fis, header, place, printer, lines, placeCondition);
        if (!t)
            return;
        Planned p;
        p.ticket = *t;
        if (message)
            p.message = QStringLiteral("%1 Nolu Gruba ait %2 Adet Ürün %3 Adlı Yazıcıya Gönderildi.")
                            .arg(place)
                            .arg(t->itemCount)
                            .arg(printer);
        out << p;
    };

    if (g_.settingOn(kSiparis, dept + QStringLiteral(" Nolu Dept Tum Siparisler 1. Yazicidan Ciksin"))) {
        add(1, false);
    } else if (fireCommandOn(g_)) {
        const bool fromView = g_.settingOn(kSiparis, QStringLiteral("HYERI Icin QPOS_URUN_SIPYAZICI Kullan"));
        const QString source = fromView ? QStringLiteral("QPOS_URUN_SIPYAZICI") : QStringLiteral("STOK");
        QVariantList p {fis};
        QString in;
        if (!lines.isEmpty()) {
            in = QStringLiteral(" AND S.COUNTER IN (") + placeholders(int(lines.size())) + QLatin1Char(')');
            for (qint64 c : lines)
                p << c;
        }
        std::unique_ptr<Rows> r = g_.OpenQueryOn(QStringLiteral("SELECT DISTINCT K.HYERI FROM ADSSATIR S JOIN ") + source
                                                     + QStringLiteral(" K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? AND S.SIP = 0")
                                                     + in + QStringLiteral(" ORDER BY K.HYERI"),
                                                 p);
        // A NULL HYERI names no place, so it adds no ticket of its own.
        QList<int> places;
        if (r)
            for (r->first(); !r->eof(); r->next())
                if (!r->value(0).isNull())
                    places << r->value(0).toInt();
        for (int place : places)
            add(place, true);
    } else {
        // Places without a printer or without matching lines add nothing, so lines for places 2
        // and 5 give two tickets out of nine tries.
        for (int place = 1; place <= 9; ++place)
            add(place, true);
    }
    return out;
}

// The order of steps matters. Rendering comes before marking, so a missing template leaves the
// lines unsent. Marking and storing share a transaction, so lines are not committed as sent
// without their stored tickets. Delivery waits for the commit, because the queue is given the ids
// of stored tickets. An outcome without tickets does not mean that no line was marked: output may
// be off or declined.
OrderDispatch::Outcome OrderDispatch::SendOrders(qint64 fis)
{
    Outcome out;
    Rows header = readCheckHeader(g_, fis);
    if (header.isEmpty())
        return out;
    const QString dept = header.value(QStringLiteral("DEPKODU")).toString();
    const QString tableNo = header.value(QStringLiteral("MASANO")).toString();

    // Sets the table's STATU when the check holds a line whose SIP is NULL or not 0. This has to
    // be tested before the update below turns NULL into 0.
    if (g_.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND (SIP IS NULL OR SIP <> 0)"), {fis}) > 0)
        g_.RunSql(QStringLiteral("UPDATE MASALAR SET STATU = 1 WHERE UPPER(MASANO) = UPPER(?) AND UPPER(DEPART) = UPPER(?)"),
                  {tableNo, dept});

    SendingFlag flag(sending_);
    if (!g_.settingOn(kSiparis, QStringLiteral("Siparis Cıktıları Verilsin"))) {
        markWithoutTickets(fis);
        return out;
    }
    if (g_.settingOn(QStringLiteral("Sipariş"), dept + QStringLiteral(" Nolu Departman Siparis Ciktisi Verilsin Mi Sor"))
        && !g_.ui().AskConfirm(QStringLiteral("Siparişler Yazıcıya Gönderilsin mi?"))) {
        markWithoutTickets(fis);
        return out;
    }
    // NULL also means unsent, but the queries that follow compare with 0, so lines left at NULL
    // would be missed.
    g_.RunSql(QStringLiteral("UPDATE ADSSATIR SET SIP = 0 WHERE FISCOUNTER = ? AND SIP IS NULL"), {fis});

    // Another terminal may send the same check at the same moment: the marking below
    // counts the lines it changed, and when it did not get all of them the tickets are
    // thrown away and planned again from what is still unsent.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QList<qint64> lines = unsentLines(g_, fis);
        if (lines.isEmpty())
            return out;
        renderFailed_ = false;
        QList<Planned> planned = planTickets(fis, header, lines);
        // A ticket that could not be made (a template missing) leaves every line
        // unsent: the error has been shown, and the next send tries again.
        if (renderFailed_)
            return out;
        QList<qint64> ids;
        try {
            Transaction tx(g_);
            const int marked = MarkOrdersSent(fis, lines);
            // If five lines were planned and another terminal has already marked two, only three
            // change here. Leaving the block rolls those three back, and the next attempt plans
            // for what is still unsent.
            if (marked != lines.size()) {
                g_.ui().ShowStatus(QStringLiteral("Adisyon başka terminalden gönderiliyor; yeniden deneniyor"), 0);
                continue; // rolled back by the transaction's destructor
            }
            for (const Planned &p : planned)
                if (!p.ticket.data.isEmpty())
                    ids << TicketQueue::insertTicket(g_, p.ticket);
            tx.commit();
        } catch (const SqlFailure &e) {
            g_.ReportError(e.message());
            return out;
        }
        out.linesMarked = int(lines.size());
        // Tickets with empty data got no id above, so they are skipped here in the same way; k
        // counts only stored tickets and keeps each id with its own message.
        int k = 0;
        for (const Planned &p : planned) {
            if (p.ticket.data.isEmpty())
                continue;
            const qint64 id = ids.value(k++);
            out.ticketIds << id;
            ++out.tickets;
            queue_.deliver(id, p.message);
        }
        return out;
    }
    // Reached when all three attempts met a changed count. None of them was committed, so lines
    // that are still unsent wait for the next send.
    g_.ReportError(QStringLiteral("Siparişler gönderilemedi: adisyon başka terminalde değişiyor (") + QString::number(fis)
                   + QLatin1Char(')'));
    return out;
}

// Returns true only after the check has been put away; a missing right, an empty check that may
// not be saved or a failed save returns false before anything is sent. SendOrders reads the
// database, so the save has to come before it. Its outcome is not tested: a problem there is shown
// to the user, and the check is still closed.
bool OrderDispatch::SiparisButton(TFDM &dm, Rights &rights)
{
    if (!dm.hasCheck()) {
        dm.MRPageDuzenle();
        return false;
    }
    if (!rights.hasOperationRight(QStringLiteral("ARA HESAP")))
        return false;
    Gateway &g = g_;
    if (g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Bos Adisyon Kaydetme")) && dm.lineCount() == 0) {
        g.ui().ShowPosMessage(QStringLiteral("Kaydedilecek Satır Yok"), false, 16, QStringLiteral("red"));
        return false;
    }
    const qint64 fis = dm.fisCounter();
    const QString dept = dm.header().str(QStringLiteral("DEPKODU"));
    const bool leave = printAndLeaveMode(g, dept);
    // Read before the save below, because the fallback takes the stored TOPLAM and would otherwise
    // see the new total. It is compared later to find out whether this visit changed the check.
    const double totalAtLoad = loadedTotal
        ? loadedTotal(dm)
        : g.LookupFloat(QStringLiteral("SELECT TOPLAM FROM ADISYON WHERE FISCOUNTER = ?"), {fis});

    dm.AdisyonToplamHesapla();
    if (!dm.SaveCheck())
        return false;
    dm.IadeleriLogla();
    SendOrders(fis);
    // Runs after SendOrders, so the tickets are made from the lines as they were saved, before
    // consolidation.
    dm.ConsolidateLines();

    // Lines whose quantity went to 0 are dropped, except those already on a bill of
    // print-and-leave mode.
    g.RunSql(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND ADET = 0 AND COALESCE(STOKID, 0) <> -1")
                 + (leave ? QStringLiteral(" AND COALESCE(YAZ, 0) = 0") : QString()),
             {fis});
    // The lines were marked and deleted directly in the database, so the working check is read
    // again before its total is used.
    dm.LoadCheck(QString(), fis);

    if (leave && dm.hasCheck()) {
        const double total = dm.header().num(QStringLiteral("TOPLAM"));
        // The margin ignores floating-point noise. A total going from 100 to 120 with INDTOPLAM 10
        // writes "İnd:10,00 Toplam:120,00"; an unchanged total writes no note.
        if (std::abs(total - totalAtLoad) > 0.0001) {
            const double ind = dm.header().num(QStringLiteral("INDTOPLAM"));
            dm.WriteCheckNote(ind > 0 ? QStringLiteral("İnd:") + money(ind) + QStringLiteral(" Toplam:") + money(total)
                                      : QStringLiteral("Toplam:") + money(total));
            dm.SaveCheck();
        }
    }
    const bool interimBill
        = leave && g.ReadSetting(QStringLiteral("Adisyon"), g.host().computerName + QStringLiteral(" Ara Hesapta Adisyon Yaz"), QStringLiteral("1")) == QLatin1String("1");
    // Lines with YAZ = 0 are not on a bill yet, and without any the bill is skipped. The
    // kitchen-screen branch then applies in print-and-leave mode too and sets YAZ on the whole
    // check.
    if (interimBill && dm.hasCheck()
        && g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND COALESCE(YAZ, 0) = 0"), {fis}) > 0) {
        if (printLeaveBill)
            printLeaveBill(dm);
    } else if (kitchenScreenInUse(g)) {
        g.RunSql(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
    }
    dm.SaveCheck();
    dm.UnloadCheck();
    dm.MRPageDuzenle();
    if (dm.hooks.redrawTableMap)
        dm.hooks.redrawTableMap();
    return true;
}

// Does one of two things. With the fire command on and the check not yet fired, it stores a ticket
// for each place that has a printer; otherwise it extends the text of the current line, so "Çay"
// becomes "Çay+ PAKET", and the check stays open.
void OrderDispatch::FireOrPackage(TFDM &dm)
{
    if (!dm.hasCheck())
        return;
    Gateway &g = g_;
    const qint64 fis = dm.fisCounter();
    // Looks in both the database and the working header, since another terminal may have fired the
    // check after it was loaded here.
    const bool fired = g.LookupInteger(QStringLiteral("SELECT COALESCE(MARS, 0) FROM ADISYON WHERE FISCOUNTER = ?"), {fis}) != 0
        || dm.header().num(QStringLiteral("MARS")) != 0;
    if (!fireCommandOn(g) || fired) {
        if (dm.currentLine() < 0)
            return;
        const QString text = dm.line(dm.currentLine()).str(QStringLiteral("ACIKLAMA"));
        dm.setCurrentLineText(text + QStringLiteral("+ ") + QStringLiteral("PAKET"));
        return;
    }
    // The header, places and lines below are read from the database, so unsaved entries would be
    // missing from the tickets.
    if (!dm.SaveCheck())
        return;
    Rows header = readCheckHeader(g, fis);
    const QString dept = header.value(QStringLiteral("DEPKODU")).toString();
    const QString group = tableGroupOf(g, dept, header.value(QStringLiteral("MASANO")).toString());
    std::unique_ptr<Rows> places = g.OpenQueryOn(
        QStringLiteral("SELECT DISTINCT K.HYERI FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? "
                       "AND K.HYERI > 0 ORDER BY K.HYERI"),
        {fis});
    // There is no condition on place or SIP: each ticket lists the whole check, sent lines
    // included, and the place only decides the printer. Places 2 and 5 therefore get the same
    // lines. The LEFT JOIN keeps lines without a product and names them by ACIKLAMA.
    std::unique_ptr<Rows> lines = g.OpenQueryOn(
        QStringLiteral("SELECT COALESCE(K.ADI, S.ACIKLAMA) AS URUNADI, ") + lineColumns()
            + QStringLiteral(", K.EK1, K.EK2, S.SERVIS AS S, S.ADET * S.BIRIMFIYAT AS TUTAR FROM ADSSATIR S "
                             "LEFT JOIN STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? ORDER BY S.COUNTER"),
        {fis});
    QList<NewTicket> tickets;
    printState().outputType = OutputPrinter;
    if (places && lines) {
        for (places->first(); !places->eof(); places->next()) {
            const int place = places->value(0).toInt();
            const QString defined = ResolveGroupPrinter(g, dept, place, group);
            if (defined.trimmed().isEmpty())
                continue;
            // One result set serves each place in turn, so it is rewound before every rendering.
            lines->first();
            RenderedText text = renderTextTemplate(g, QStringLiteral("SIPARISMARS.RPF"), &header, lines.get());
            // Returning here comes before the transaction, so no ticket is stored, MARS stays
            // unset and the command can be given again.
            if (!text.ok) {
                g.ui().ShowError(text.error);
                return;
            }
            if (text.data.isEmpty())
                continue;
            NewTicket t;
            t.fisCounter = fis;
            t.department = dept;
            t.tableNo = header.value(QStringLiteral("MASANO")).toString();
            t.place = place;
            t.kind = QStringLiteral("MARS");
            t.printer = resolvePrinterName(g, defined);
            t.documentName = QStringLiteral("Mars %1 - %2").arg(t.tableNo).arg(place);
            t.data = text.data;
            t.itemCount = lines->count();
            tickets << t;
        }
    }
    const QDateTime now = g.clock().now();
    QList<qint64> ids;
    try {
        // When two terminals fire together, the later update finds MARS already set and changes 0
        // rows; the return then rolls back and its tickets are dropped.
        Transaction tx(g);
        // Fired once per check, whichever terminal presses first.
        if (g.exec(QStringLiteral("UPDATE ADISYON SET MARS = 1, MARSSAATI = ? WHERE FISCOUNTER = ? AND COALESCE(MARS, 0) = 0"),
                   {now, fis})
            != 1)
            return;
        // Stored together with the MARS flag, so the check cannot be committed as fired without
        // them. With no printer defined the list is empty and the check is still flagged.
        for (const NewTicket &t : tickets)
            ids << TicketQueue::insertTicket(g, t);
        tx.commit();
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return;
    }
    // Delivery starts after the commit, when the tickets behind these ids are stored for good.
    for (qint64 id : ids)
        queue_.deliver(id);
    // The working header learns the values the database already has.
    dm.LoadCheck(QString(), fis);
    dm.UnloadCheck();
    dm.MRPageDuzenle();
}

} // namespace zadu
