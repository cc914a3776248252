#include "orderdispatch.h"

#include "check/checkcolumns.h"
#include "check/session.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "printing/checkprint.h"
#include "printing/codepage.h"
#include "printing/printers.h"
#include "printing/printing.h"
#include "printing/reporttemplate.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace zadu {

namespace {

// Some settings below are read from the section "Sipariş", spelled with ş. That is a different
// section name, so the two must not be merged.
const QString kSiparis = QStringLiteral("Siparis");

// For n = 3 the result is "?, ?, ?". Callers skip the IN clause when their list is empty, because
// "IN ()" is not valid SQL in PostgreSQL.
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
    // The columns carry the prefix "S." because the statements join STOK too; a statement that
    // uses this list has to give ADSSATIR the alias S.
    QStringList cols;
    if (const TableDef *t = SchemaRegistry::instance().table(QStringLiteral("ADSSATIR")))
        for (const Column &c : t->columns)
            if (c.name != QLatin1String("TUTAR"))
                cols << QStringLiteral("S.") + c.name;
    return cols.join(QStringLiteral(", "));
}

// Clears the flag on every way out of the scope, exceptions included. It does not count nesting:
// an inner instance on the same flag would clear it while the outer one is still alive.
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

} // namespace

bool kitchenScreenInUse(Gateway &g)
{
    return g.settingOn(kSiparis, QStringLiteral("Mutfakta LCD ile Siparis Sistemi Kullan"));
}

bool fireCommandOn(Gateway &g)
{
    return g.settingOn(QStringLiteral("Gorunum"), QStringLiteral("Mars Komutu Devrede"));
}

// Asks the same function as SiparisButton, so the caption agrees with what the button will do.
QString sendButtonCaption(Gateway &g, const QString &department)
{
    return printAndLeaveMode(g, department) ? QStringLiteral("Ara &Hesap")
                                            : QStringLiteral("&Sipariş");
}

OrderDispatch::OrderDispatch(Gateway &g, TicketQueue &queue, CheckPrinting &checks,
                             Printing &printing)
    : g_(g)
    , queue_(queue)
    , checks_(checks)
    , printing_(printing)
{
}

OrderDispatch::Settings OrderDispatch::readSettings(const QString &dept)
{
    Settings s;
    s.tickets = g_.settingOn(kSiparis, QStringLiteral("Siparis Cıktıları Verilsin"));
    s.kitchenScreen = kitchenScreenInUse(g_);
    s.bySipYazici = g_.settingOn(kSiparis, QStringLiteral("SIPYAZICI Alanini Kullan"));
    s.everyPrinter = g_.settingOn(kSiparis, QStringLiteral("Siparisler Tum Yazıcılarda Ciksin"));
    s.byPerson = g_.ReadSetting(kSiparis, QStringLiteral("Sipariste Siralamada Kisi Noya Gore"),
                                QStringLiteral("1"))
        == QLatin1String("1");
    s.designer
        = designerTicket && g_.settingOn(kSiparis, QStringLiteral("Siparis Ciktisi FR3 Aktif"));
    s.direct = printing_.state().outputType == OutputPrinter
        || g_.ReadSetting(QStringLiteral("Yazici"),
                          QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"),
                          QStringLiteral("1"))
            == QLatin1String("1");
    s.message = g_.ReadSetting(QStringLiteral("Sipariş"),
                               QStringLiteral("Gönderince Garsona Mesaj Ver"), QStringLiteral("1"))
        == QLatin1String("1");
    s.allToFirst = g_.settingOn(
        kSiparis, dept + QStringLiteral(" Nolu Dept Tum Siparisler 1. Yazicidan Ciksin"));
    s.fire = fireCommandOn(g_);
    s.placesFromView
        = g_.settingOn(kSiparis, QStringLiteral("HYERI Icin QPOS_URUN_SIPYAZICI Kullan"));
    return s;
}

// The question appears only for departments that have it switched on; elsewhere tickets are made
// without asking. It waits for an answer, so it has to be called before a transaction starts.
bool OrderDispatch::ticketsWanted(const QString &dept)
{
    if (!g_.settingOn(kSiparis, QStringLiteral("Siparis Cıktıları Verilsin")))
        return false;
    return !g_.settingOn(QStringLiteral("Sipariş"),
                         dept + QStringLiteral(" Nolu Departman Siparis Ciktisi Verilsin Mi Sor"))
        || g_.ui().AskConfirm(QStringLiteral("Siparişler Yazıcıya Gönderilsin mi?"));
}

// An empty list stands for all unsent lines of the check. The result is the number of lines
// actually changed, which send compares with the number it planned; a failed statement throws
// SqlFailure.
int OrderDispatch::MarkOrdersSent(qint64 fis, const QList<qint64> &lines)
{
    QVariantList p {fis};
    QString restrict;
    if (!lines.isEmpty()) {
        restrict = QStringLiteral(" AND COUNTER IN (") + placeholders(int(lines.size()))
            + QLatin1Char(')');
        for (qint64 c : lines)
            p << c;
    }
    // Without a kitchen screen there is one kind of line, and SIP = 1 covers all of them.
    if (!kitchenScreenInUse(g_))
        return g_.exec(
            QStringLiteral(
                "UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0")
                + restrict,
            p);
    // With the kitchen screen, only lines that a printer prepares count as sent; the
    // screen's own lines are flagged as shown on the ticket instead.
    const int printed = g_.exec(
        QStringLiteral("UPDATE ADSSATIR SET SIP = 1 WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0")
            + restrict
            + QStringLiteral(" AND STOKID IN (SELECT STOKID FROM STOK WHERE UPPER(TURU) = 'MAMUL' "
                             "AND COALESCE(HYERI, 0) <> 0 "
                             "AND UPPER(COALESCE(EK2, '')) <> 'EKRAN')"),
        p);
    // Has to run second: it picks up exactly the lines the first UPDATE left at SIP 0, so no line
    // is counted twice. Of 5 lines with 3 for a printer the sum is 3 + 2 = 5; in the reverse order
    // it would be 5 + 3 = 8, and send would take the check for changed elsewhere. Lines already
    // shown are set again, which keeps the count complete.
    const int shown = g_.exec(
        QStringLiteral(
            "UPDATE ADSSATIR SET GONDERILDI = 1 WHERE FISCOUNTER = ? AND COALESCE(SIP, 0) = 0")
            + restrict,
        p);
    return printed + shown;
}

std::optional<NewTicket> OrderDispatch::PrintOrderTicket(qint64 fis, Rows &header, int place,
                                                         const QString &printer,
                                                         const QList<qint64> &lines,
                                                         bool placeCondition)
{
    const Settings &s = settings_;
    QString sql
        = QStringLiteral("SELECT URUN.ADI AS URUNADI, UG.ADI AS GA, UG.KODU AS GK, ")
        + lineColumns()
        + QStringLiteral(
              ", URUN.EK1, URUN.EK2, S.SERVIS AS S, S.ADET * S.BIRIMFIYAT AS TUTAR FROM ADSSATIR S "
              "JOIN STOK URUN ON URUN.STOKID = S.STOKID "
              // A product without a group still goes on the ticket.
              "LEFT JOIN STOKGRUP UG ON UG.KODU = URUN.GRUP AND UPPER(UG.TURU) = 'URUN' "
              "WHERE COALESCE(S.SIP, 0) = 0 AND S.FISCOUNTER = ?");
    QVariantList p {fis};
    if (placeCondition && !s.everyPrinter) {
        if (s.bySipYazici) {
            sql += QStringLiteral(" AND URUN.SIPYAZICI LIKE ?");
            p << QStringLiteral("%,") + QString::number(place) + QStringLiteral(",%");
        } else {
            sql += QStringLiteral(" AND URUN.HYERI = ?");
            p << place;
        }
    }
    if (s.kitchenScreen)
        sql += QStringLiteral(" AND COALESCE(S.GONDERILDI, 0) <> 1");
    if (!lines.isEmpty()) {
        sql += QStringLiteral(" AND S.COUNTER IN (") + placeholders(int(lines.size()))
            + QLatin1Char(')');
        for (qint64 c : lines)
            p << c;
    }
    if (!placeCondition)
        sql += QStringLiteral(" ORDER BY S.COUNTER");
    else if (s.bySipYazici)
        sql += QStringLiteral(" ORDER BY S.SERVIS, S.COUNTER");
    else if (s.byPerson)
        sql += QStringLiteral(" ORDER BY S.H, S.COUNTER");
    else
        sql += QStringLiteral(" ORDER BY UG.ADI, URUN.ADI, S.COUNTER");
    Rows rows = g_.query(sql, p);
    return ticketFromRows(fis, header, place, printer, rows, nullptr);
}

std::optional<NewTicket> OrderDispatch::ticketFromRows(qint64 fis, Rows &header, int place,
                                                       const QString &printer, Rows &rows,
                                                       const PrinterCodePage *codePage)
{
    const Settings &s = settings_;
    if (rows.isEmpty())
        return std::nullopt;

    NewTicket t;
    t.fisCounter = fis;
    t.department = header.value(QStringLiteral("DEPKODU")).toString();
    t.tableNo = header.value(QStringLiteral("MASANO")).toString();
    t.place = place;
    t.printer = printer;
    t.documentName = QStringLiteral("Sipariş %1 - %2").arg(t.tableNo).arg(place);
    t.itemCount = rows.count();
    for (rows.first(); !rows.eof(); rows.next())
        t.lines << rows.value(QStringLiteral("COUNTER")).toLongLong();
    rows.first();

    if (s.designer) {
        // The page layout prints at once (it is not a raw job); the paper cut follows.
        printing_.state().currentCheckPrinter = printer;
        designerTicket(QStringLiteral("Siparis.fr3"), header, rows, printer);
        printing_.state().currentCheckPrinter.clear();
        if (g_.settingOn(QStringLiteral("Kesme"),
                         t.department + QStringLiteral(" Kesme Komutu Gonder"),
                         QStringLiteral("1"))) {
            printing_.state().outputType = OutputPrinter;
            PrintReportTemplate(g_, printing_, QStringLiteral("SayfaKes.RPF"), nullptr, nullptr, printer);
        }
        t.data.clear();
        return t;
    }
    if (!s.direct) {
        // Preview output: nothing waits for a printer.
        PrintReportTemplate(g_, printing_, QStringLiteral("SIPARIS.RPF"), &header, &rows, printer);
        t.data.clear();
        return t;
    }
    RenderedText text = renderTextTemplate(g_, QStringLiteral("SIPARIS.RPF"), printer, &header,
                                           &rows, {}, codePage);
    if (!text.ok) {
        // Shown once the transaction is over; the send marks nothing.
        renderError_ = text.error;
        return std::nullopt;
    }
    t.data = text.data;
    return t;
}

Rows OrderDispatch::readUnsent(qint64 fis)
{
    const Settings &s = settings_;
    // Every unsent line, products or not (all of them are marked), in the order the
    // tickets list them; the place columns ride along at the end (kPlaceColumns of
    // them) and are cut off before a ticket gets its rows.
    QString sql = QStringLiteral("SELECT URUN.ADI AS URUNADI, UG.ADI AS GA, UG.KODU AS GK, ")
        + lineColumns()
        + QStringLiteral(
                      ", URUN.EK1, URUN.EK2, S.SERVIS AS S, S.ADET * S.BIRIMFIYAT AS TUTAR, "
                      "URUN.STOKID AS X_URUN, URUN.HYERI AS X_HYERI, URUN.SIPYAZICI AS X_SIPYAZICI "
                      "FROM ADSSATIR S "
                      "LEFT JOIN STOK URUN ON URUN.STOKID = S.STOKID "
                      // A product without a group still goes on the ticket.
                      "LEFT JOIN STOKGRUP UG ON UG.KODU = URUN.GRUP AND UPPER(UG.TURU) = 'URUN' "
                      "WHERE COALESCE(S.SIP, 0) = 0 AND S.FISCOUNTER = ?");
    if (s.allToFirst)
        sql += QStringLiteral(" ORDER BY S.COUNTER");
    else if (s.bySipYazici)
        sql += QStringLiteral(" ORDER BY S.SERVIS, S.COUNTER");
    else if (s.byPerson)
        sql += QStringLiteral(" ORDER BY S.H, S.COUNTER");
    else
        sql += QStringLiteral(" ORDER BY UG.ADI, URUN.ADI, S.COUNTER");
    return g_.query(sql, {fis});
}

namespace {

constexpr int kPlaceColumns = 3; // X_URUN, X_HYERI, X_SIPYAZICI

// The rows of the unsent lines that go on one place's ticket, with the ticket's own
// columns; placeCondition false: every product line.
Rows placeRows(const Rows &unsent, int place, bool placeCondition, bool everyPrinter,
               bool bySipYazici, bool kitchenScreen)
{
    const int n = int(unsent.columns().size()) - kPlaceColumns;
    const int product = n, hyeri = n + 1, sipYazici = n + 2;
    const int gonderildi = unsent.columnIndex(QStringLiteral("GONDERILDI"));
    const QString mark = QLatin1Char(',') + QString::number(place) + QLatin1Char(',');
    Rows out;
    out.setColumns(unsent.columns().mid(0, n));
    out.setOpen(true);
    for (int i = 0; i < unsent.count(); ++i) {
        const QVariantList &row = unsent.row(i);
        if (row.value(product).isNull())
            continue; // a line without a product goes on no ticket
        if (kitchenScreen && row.value(gonderildi).toInt() == 1)
            continue;
        if (placeCondition && !everyPrinter) {
            if (bySipYazici) {
                if (!row.value(sipYazici).toString().contains(mark))
                    continue;
            } else {
                bool ok = false;
                const qint64 h = row.value(hyeri).toLongLong(&ok);
                if (row.value(hyeri).isNull() || !ok || h != place)
                    continue;
            }
        }
        out.append(row.mid(0, n));
    }
    out.first();
    return out;
}

} // namespace

QList<OrderDispatch::Planned> OrderDispatch::planTickets(qint64 fis, Rows &header, Rows &unsent)
{
    QList<Planned> out;
    const QString dept = header.value(QStringLiteral("DEPKODU")).toString();
    const QString group = header.value(QStringLiteral("MASAGRUP")).toString();

    QList<int> places;
    bool placeCondition = true;
    if (settings_.allToFirst) {
        places << 1;
        placeCondition = false;
    } else if (settings_.fire) {
        if (settings_.placesFromView) {
            Rows r = g_.query(
                QStringLiteral("SELECT DISTINCT K.HYERI FROM ADSSATIR S JOIN "
                               "QPOS_URUN_SIPYAZICI K ON K.STOKID = S.STOKID WHERE "
                               "S.FISCOUNTER = ? AND COALESCE(S.SIP, 0) = 0 ORDER BY K.HYERI"),
                {fis});
            for (r.first(); !r.eof(); r.next())
                if (!r.value(0).isNull())
                    places << r.value(0).toInt();
        } else {
            for (int i = 0; i < unsent.count(); ++i) {
                const QVariant h = unsent.value(i, QStringLiteral("X_HYERI"));
                if (!unsent.value(i, QStringLiteral("X_URUN")).isNull() && !h.isNull()
                    && !places.contains(h.toInt()))
                    places << h.toInt();
            }
            std::sort(places.begin(), places.end());
        }
    } else {
        for (int place = 1; place <= 9; ++place)
            places << place;
    }

    // Which place gets which rows on which printer, then the printers' code pages in
    // one read, then the tickets.
    struct Job
    {
        int place;
        QString printer;
        Rows rows;
    };
    QList<Job> jobs;
    QStringList printers;
    for (int place : places) {
        const QString defined = ResolveGroupPrinter(g_, dept, place, group);
        if (defined.trimmed().isEmpty())
            continue; // no printer: no ticket, the lines count as sent all the same
        Rows rows = placeRows(unsent, place, placeCondition, settings_.everyPrinter,
                              settings_.bySipYazici, settings_.kitchenScreen);
        if (rows.isEmpty())
            continue;
        const QString printer = resolvePrinterName(g_, defined);
        printers << printer;
        jobs << Job {place, printer, rows};
    }
    QHash<QString, PrinterCodePage> codePages;
    if (settings_.direct && !settings_.designer && !jobs.isEmpty())
        codePages = printerCodePages(g_, printers);
    for (Job &job : jobs) {
        const auto cp = codePages.constFind(job.printer);
        std::optional<NewTicket> t
            = ticketFromRows(fis, header, job.place, job.printer, job.rows,
                             cp == codePages.constEnd() ? nullptr : &cp.value());
        if (!renderError_.isEmpty())
            break;
        if (!t)
            continue;
        Planned p;
        p.ticket = *t;
        if (settings_.message)
            p.message
                = QStringLiteral("%1 Nolu Gruba ait %2 Adet Ürün %3 Adlı Yazıcıya Gönderildi.")
                      .arg(job.place)
                      .arg(t->itemCount)
                      .arg(job.printer);
        out << p;
    }
    return out;
}

OrderDispatch::Outcome OrderDispatch::send(qint64 fis, const QString &dept, bool tickets,
                                           const std::function<void()> &first,
                                           const std::function<void(const Outcome &)> &last)
{
    SendingFlag flag(sending_);
    settings_ = readSettings(dept);
    for (int attempt = 0; attempt < 3; ++attempt) {
        Outcome out;
        QList<Planned> planned;
        QList<qint64> ids;
        renderError_.clear();
        bool lost = false;
        try {
            Transaction tx(g_);
            // The check's row is taken before its lines, as every write of a terminal
            // does (its claim comes first): two writers never wait on each other.
            if (first)
                first();
            else
                g_.query(QStringLiteral("SELECT FISCOUNTER FROM ADISYON WHERE FISCOUNTER = ?")
                             + g_.dialect().lockRows(),
                         {fis});
            Rows header = queryCheckHeader(g_, fis);
            if (header.isEmpty()) {
                tx.commit();
                return out;
            }
            const QString tableNo = header.value(QStringLiteral("MASANO")).toString();
            const QString checkDept = header.value(QStringLiteral("DEPKODU")).toString();
            // The table is marked occupied when the check has a line whose SIP is not 0.
            g_.exec(
                QStringLiteral("UPDATE MASALAR SET STATU = 1 WHERE UPPER(MASANO) = UPPER(?) AND "
                               "UPPER(DEPART) = UPPER(?) AND EXISTS (SELECT 1 FROM ADSSATIR WHERE "
                               "FISCOUNTER = ? AND (SIP IS NULL OR SIP <> 0))"),
                {tableNo, checkDept, fis});
            if (!tickets) {
                // No tickets: the lines count as sent, unless the kitchen screen shows them.
                if (!settings_.kitchenScreen)
                    out.linesMarked = MarkOrdersSent(fis);
            } else {
                // Lines typed here (SIP NULL) and on a handheld (SIP 0) are both unsent
                // and the marking takes both. They are written as 0 first only where
                // that state is read: the kitchen screen shows its lines by it, and a
                // send that could not make its tickets leaves them so (below).
                auto unsentAsZero = [&] {
                    g_.exec(QStringLiteral(
                                "UPDATE ADSSATIR SET SIP = 0 WHERE FISCOUNTER = ? AND SIP IS NULL"),
                            {fis});
                };
                if (settings_.kitchenScreen)
                    unsentAsZero();
                Rows unsent = readUnsent(fis);
                QList<qint64> lines;
                QSet<qint64> seen;
                for (int i = 0; i < unsent.count(); ++i) {
                    const qint64 c = unsent.value(i, QStringLiteral("COUNTER")).toLongLong();
                    if (!seen.contains(c)) {
                        seen.insert(c);
                        lines << c;
                    }
                }
                if (!lines.isEmpty())
                    planned = planTickets(fis, header, unsent);
                if (!renderError_.isEmpty()) {
                    // A ticket that could not be made (a template missing) leaves every
                    // line unsent: the error is shown, and the next send tries again.
                    out.ticketError = true;
                    planned.clear();
                    if (!settings_.kitchenScreen)
                        unsentAsZero();
                } else if (!lines.isEmpty()) {
                    // Another terminal may be sending the same check: the marking counts
                    // the lines it changed, and when it did not get all of them the
                    // tickets are thrown away and planned again from what is still unsent.
                    const int marked = MarkOrdersSent(fis, lines);
                    if (marked != lines.size()) {
                        lost = true;
                    } else {
                        QList<NewTicket> tickets;
                        for (const Planned &p : planned)
                            if (!p.ticket.data.isEmpty())
                                tickets << p.ticket;
                        ids = TicketQueue::insertTickets(g_, tickets);
                        out.linesMarked = int(lines.size());
                    }
                }
            }
            if (!lost) {
                // A send made without the terminal's working check (the payment's send,
                // the print server) moves the check's version itself: a terminal holding
                // an older copy loses its next write instead of changing or adding to
                // lines that have gone to the kitchen. (With the working check, first()
                // has claimed the version already.)
                if (!first && out.linesMarked > 0)
                    g_.exec(
                        QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 "
                                       "WHERE FISCOUNTER = ?"),
                        {fis});
                if (last)
                    last(out);
                tx.commit();
            }
        } catch (const SqlFailure &e) {
            // The transaction has rolled back: nothing of the send happened.
            g_.ReportError(e.message());
            Outcome failed;
            failed.failed = true;
            return failed;
        }
        if (lost) {
            g_.ui().ShowStatus(
                QStringLiteral("Adisyon başka terminalden gönderiliyor; yeniden deneniyor"), 0);
            continue;
        }
        if (!renderError_.isEmpty())
            g_.ui().ShowError(renderError_);
        // One claim hands every stored ticket of the send to its printer.
        int k = 0;
        QStringList messages;
        for (const Planned &p : planned) {
            if (p.ticket.data.isEmpty())
                continue;
            out.ticketIds << ids.value(k++);
            messages << p.message;
            ++out.tickets;
        }
        queue_.deliver(out.ticketIds, messages);
        return out;
    }
    g_.ReportError(QStringLiteral("Siparişler gönderilemedi: adisyon başka terminalde değişiyor (")
                   + QString::number(fis) + QLatin1Char(')'));
    Outcome failed;
    failed.failed = true;
    return failed;
}

// Sends a check as it stands in the database, without saving anything from the screen. The header
// is read here only to learn the department for the question; send reads it again inside its
// transaction. An unknown check gives an empty outcome.
OrderDispatch::Outcome OrderDispatch::SendOrders(qint64 fis)
{
    const Rows header = readCheckHeader(g_, fis);
    if (header.isEmpty())
        return Outcome();
    const QString dept = header.value(QStringLiteral("DEPKODU")).toString();
    return send(fis, dept, ticketsWanted(dept), {}, {});
}

bool OrderDispatch::SiparisButton(TFDM &dm, Rights &rights)
{
    const ActionScope action(g_);
    // A closed check brought back on the screen is no open check: nothing to send, and
    // its totals (and closing time) stay as the close left them.
    if (!dm.hasCheck() || dm.isClosed()) {
        dm.MRPageDuzenle();
        return false;
    }
    if (!rights.hasOperationRight(QStringLiteral("ARA HESAP")))
        return false;
    Gateway &g = g_;
    if (g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Bos Adisyon Kaydetme"))
        && dm.lineCount() == 0) {
        g.ui().ShowPosMessage(QStringLiteral("Kaydedilecek Satır Yok"), false, 16,
                              QStringLiteral("red"));
        return false;
    }
    const qint64 fis = dm.fisCounter();
    const QString dept = dm.header().str(QStringLiteral("DEPKODU"));
    const bool leave = printAndLeaveMode(g, dept);
    const bool merge = dm.consolidationOn();
    const bool kitchen = kitchenScreenInUse(g);
    const bool interimBill = leave
        && g.ReadSetting(QStringLiteral("Adisyon"),
                         g.host().computerName + QStringLiteral(" Ara Hesapta Adisyon Yaz"),
                         QStringLiteral("1"))
            == QLatin1String("1");
    const double totalAtLoad = dm.loadedTotal();
    dm.AdisyonToplamHesapla();
    // Asked before anything is written, so that no transaction waits for the waiter.
    const bool tickets = ticketsWanted(dept);

    // Saving, sending, merging and cleaning up are one transaction (see the header).
    TFDM::SaveResult saved;
    bool billDue = false;
    const Outcome out = send(
        fis, dept, tickets,
        [&] {
            dm.forgetClaim(); // a new attempt, in a new transaction
            saved = dm.writeCheck();
            dm.claimCheck(); // also when nothing was typed: the lines are marked sent
            dm.IadeleriLogla();
        },
        [&](const Outcome &o) {
            // Merging writes SIP = 1 on every merged line: never while lines that
            // missed their ticket are still unsent.
            // (The merge's own DELETE takes the empty lines along when it ran.)
            const bool emptyGone
                = merge && !o.ticketError && !leave && dm.consolidateInDatabase(true);
            if (merge && !o.ticketError && leave)
                dm.consolidateInDatabase();
            // Lines whose quantity went to 0 are dropped, except those already on a
            // bill of print-and-leave mode.
            if (!emptyGone)
                g.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND ADET = 0 AND "
                                      "COALESCE(STOKID, 0) <> -1")
                           + (leave ? QStringLiteral(" AND COALESCE(YAZ, 0) = 0") : QString()),
                       {fis});
            if (leave) {
                const double total = dm.header().num(QStringLiteral("TOPLAM"));
                if (std::abs(total - totalAtLoad) > 0.0001) {
                    const double ind = dm.header().num(QStringLiteral("INDTOPLAM"));
                    dm.insertCheckNote(ind > 0 ? QStringLiteral("İnd:") + money(ind)
                                               + QStringLiteral(" Toplam:") + money(total)
                                               : QStringLiteral("Toplam:") + money(total));
                }
            }
            billDue = interimBill
                && g.value(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND "
                                          "COALESCE(YAZ, 0) = 0"),
                           {fis})
                        .toLongLong()
                    > 0;
            if (!billDue && kitchen)
                g.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
        });
    if (out.failed) {
        // Rolled back and shown: the check stays with the waiter's changes (or, when it
        // lost to another terminal, is read again with them put back where safe).
        dm.writeFailed();
        return false;
    }
    dm.checkSaved(saved);
    if (billDue)
        checks_.PrintLeaveBill(dm);
    dm.UnloadCheck();
    dm.MRPageDuzenle();
    if (dm.hooks.redrawTableMap)
        dm.hooks.redrawTableMap();
    return true;
}

bool OrderDispatch::AdisyonButton(TFDM &dm, Rights &rights)
{
    const ActionScope action(g_);
    if (!dm.hasCheck())
        return false;
    if (!rights.hasOperationRight(QStringLiteral("ADISYON YAZDIR")))
        return false;
    const QString tableNo = dm.tableNo();
    const qint64 fis = dm.fisCounter();
    const QString dept = dm.header().str(QStringLiteral("DEPKODU"));
    auto reload = [&] {
        if (dm.LoadCheck(tableNo, fis))
            return true;
        g_.ui().ShowPosMessage(QStringLiteral("Ara Çıktıdan Deneyiniz"), false, 16,
                               QStringLiteral("red"));
        dm.UnloadCheck();
        dm.MRPageDuzenle();
        return false;
    };
    // Nothing typed: the check is read again first, and when that copy has nothing
    // unsent either (no line left to send or to drop) the send would save nothing and
    // mark nothing, so it is left out. The totals it would have saved (and the time)
    // go with the bill's own save.
    bool current = false;
    if (!dm.isDirty() && !dm.isClosed() && dm.lineCount() > 0 && !printAndLeaveMode(g_, dept)) {
        if (!reload())
            return false;
        current = true;
        for (int i = 0; i < dm.lineCount() && current; ++i) {
            const Record &l = dm.line(i);
            if (l.isNull(ln::SIP) || l.integer(ln::SIP) == 0 || l.num(ln::ADET) == 0)
                current = false;
        }
        if (current)
            dm.AdisyonToplamHesapla();
    }
    if (!current) {
        // A send that failed keeps the waiter's unsaved lines on the screen; loading the
        // check again would throw them away.
        if (!SiparisButton(dm, rights) && dm.hasCheck() && dm.isDirty())
            return false;
        if (!reload())
            return false;
    }
    checks_.PrintCheck(dm, CheckPrintKind::Interim, false);
    g_.RunSql(QStringLiteral("UPDATE MASALAR SET STATU = 2 WHERE UPPER(MASANO) = UPPER(?) AND "
                             "UPPER(DEPART) = UPPER(?)"),
              {tableNo, dept});
    dm.UnloadCheck();
    dm.MRPageDuzenle();
    if (dm.hooks.redrawTableMap)
        dm.hooks.redrawTableMap();
    return true;
}

void OrderDispatch::FireOrPackage(TFDM &dm)
{
    if (!dm.hasCheck())
        return;
    Gateway &g = g_;
    const qint64 fis = dm.fisCounter();
    const bool fired
        = g.LookupInteger(
              QStringLiteral("SELECT COALESCE(MARS, 0) FROM ADISYON WHERE FISCOUNTER = ?"), {fis})
            != 0
        || dm.header().num(QStringLiteral("MARS")) != 0;
    if (!fireCommandOn(g) || fired) {
        if (dm.currentLine() < 0)
            return;
        const QString text = dm.line(dm.currentLine()).str(QStringLiteral("ACIKLAMA"));
        dm.setCurrentLineText(text + QStringLiteral("+ ") + QStringLiteral("PAKET"));
        return;
    }
    if (!dm.SaveCheck())
        return;
    // The fire is set only with its tickets stored: a statement that fails stops it
    // (shown), and never reads as a check without places.
    Rows header;
    QString dept, group;
    std::unique_ptr<Rows> places, lines;
    try {
        header = queryCheckHeader(g, fis);
        dept = header.value(QStringLiteral("DEPKODU")).toString();
        group = header.value(QStringLiteral("MASAGRUP")).toString();
        places = std::make_unique<Rows>(
            g.query(QStringLiteral("SELECT DISTINCT K.HYERI FROM ADSSATIR S JOIN STOK K ON "
                                   "K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? "
                                   "AND K.HYERI > 0 ORDER BY K.HYERI"),
                    {fis}));
        lines = std::make_unique<Rows>(
            g.query(QStringLiteral("SELECT COALESCE(K.ADI, S.ACIKLAMA) AS URUNADI, ") + lineColumns()
                        + QStringLiteral(", K.EK1, K.EK2, S.SERVIS AS S, S.ADET * S.BIRIMFIYAT AS TUTAR "
                                         "FROM ADSSATIR S LEFT JOIN STOK K ON K.STOKID = S.STOKID "
                                         "WHERE S.FISCOUNTER = ? ORDER BY S.COUNTER"),
                    {fis}));
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return;
    }
    if (header.isEmpty())
        return;
    QList<NewTicket> tickets;
    printing_.state().outputType = OutputPrinter;
    if (places && lines) {
        for (places->first(); !places->eof(); places->next()) {
            const int place = places->value(0).toInt();
            const QString defined = ResolveGroupPrinter(g, dept, place, group);
            if (defined.trimmed().isEmpty())
                continue;
            lines->first();
            const QString printer = resolvePrinterName(g, defined);
            RenderedText text = renderTextTemplate(g, QStringLiteral("SIPARISMARS.RPF"), printer,
                                                   &header, lines.get());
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
            t.printer = printer;
            t.documentName = QStringLiteral("Mars %1 - %2").arg(t.tableNo).arg(place);
            t.data = text.data;
            t.itemCount = lines->count();
            tickets << t;
        }
    }
    const QDateTime now = g.clock().now();
    QList<qint64> ids;
    try {
        Transaction tx(g);
        // Fired once per check, whichever terminal presses first.
        if (g.exec(QStringLiteral("UPDATE ADISYON SET MARS = 1, MARSSAATI = ? WHERE FISCOUNTER = ? "
                                  "AND COALESCE(MARS, 0) = 0"),
                   {now, fis})
            != 1)
            return;
        for (const NewTicket &t : tickets)
            ids << TicketQueue::insertTicket(g, t);
        tx.commit();
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
        return;
    }
    for (qint64 id : ids)
        queue_.deliver(id);
    // The working header learns the values the database already has.
    dm.LoadCheck(QString(), fis);
    dm.UnloadCheck();
    dm.MRPageDuzenle();
}

} // namespace zadu
