/*
 * Builds a day's sales report as lines of fixed-width text, together with the password check
 * before it and the saving of the result to a file. XReport::build() reads the settings, lets
 * collect() fill the totals with one query, writes the header and then walks the section table,
 * where each entry has a condition and a writer. The writers append to one list of lines and take
 * their check filter from filterSql(); most hand a query and formatting functions to list(). Order
 * matters: the totals must exist before any section runs, and accountPayments() gathers the cash
 * figure that cashTotal() prints later.
 */
#include "xreport.h"

#include "reportformat.h"

#include "db/gateway.h"
#include "db/integrationmode.h"
#include "db/ui.h"
#include "login/passwords.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <memory>

namespace zadu {

using namespace fmt;

namespace {
const QString kL = QStringLiteral("-------------------------------");
const QString kS = QStringLiteral("------------------------- -----");

// Zero divisors count as 1, so that an empty total never divides by zero.
double divisor(double v)
{
    return v == 0 ? 1.0 : v;
}
} // namespace

// ---- access and window -------------------------------------------------------------

XReportAccess XReportAccessFor(Gateway &g, const QString &typed)
{
    const QString section = QStringLiteral("ZURO");
    // The fiscal-only password is tried first, so if both settings hold the same password the
    // narrower access wins.
    if (MatchStoredPassword(g, section, QStringLiteral("X Raporu Sadece Fişli"), typed))
        return XReportAccess::FiscalOnly;
    if (MatchStoredPassword(g, section, QStringLiteral("X Raporu"), typed))
        return XReportAccess::Full;
    return XReportAccess::Denied;
}

// A cancelled prompt ends like a wrong password: access is denied and the same message appears.
XReportAccess AskXReportPassword(Gateway &g)
{
    const auto typed = g.ui().AskText(QStringLiteral("Şifre"), QStringLiteral("X Raporu Şifresini Giriniz"),
                                      QString(), true);
    const XReportAccess a = typed ? XReportAccessFor(g, *typed) : XReportAccess::Denied;
    if (a == XReportAccess::Denied)
        g.ui().ShowError(QStringLiteral("Yetkiniz Yok"));
    return a;
}

QString normaliseWindowTime(const QString &text, bool isEnd)
{
    const QString t = text.trimmed();
    // The formats are tried in turn and the first that fits the whole text decides: "9:30" gives
    // "09:30:00" and "14.05" gives "14:05:00". Two-digit hours matter because filterSql() uses the
    // result as a bound for a time of day.
    for (const char *f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH.mm.ss", "HH.mm"}) {
        const QTime parsed = QTime::fromString(t, QLatin1String(f));
        if (parsed.isValid())
            return parsed.toString(QStringLiteral("HH:mm:ss"));
    }
    return isEnd ? QStringLiteral("23:59") : QStringLiteral("00:00");
}

// The callers in this report compare the result with "0", which stands for hotel mode; any other
// value is handled as the normal payment dialog.
QString IntegrationMode(Gateway &g, const QString &department)
{
    return readIntegrationMode(g, department);
}

// ---- the report --------------------------------------------------------------------

XReport::XReport(Gateway &g, XReportRequest request)
    : g_(g)
    , req_(std::move(request))
{
}

// A translate function in the request takes precedence over the user interface's translation, so a
// caller can choose the language of the report text itself.
QString XReport::tr(const QString &s) const
{
    return req_.translate ? req_.translate(s) : g_.ui().Translate(s);
}

// Depends on english_, which build() reads before the first heading is written.
QString XReport::pick(const char *turkish, const char *english) const
{
    // The fixed English form when the setting asks for it, else the heading in the
    // program language.
    return english_ ? QString::fromUtf8(english) : tr(QString::fromUtf8(turkish));
}

void XReport::empty(int n)
{
    for (int i = 0; i < n; ++i)
        lines_ << QString();
}

// Only the exact value "1" switches a section on; def applies when the setting is absent.
bool XReport::on(const QString &key, const char *def) const
{
    return g_.ReadSetting(QStringLiteral("X Raporu"), key, QLatin1String(def)) == QLatin1String("1");
}

// Returns the condition every section shares and appends its values to params in the order of the
// "?" marks: date, department, window start, window end. A caller with marks of its own must place
// them, and their values, accordingly. The argument a is the alias of ADISYON in the caller's
// query.
QString XReport::filterSql(QVariantList &params, bool withWindow, const QString &a) const
{
    QString w = a + QStringLiteral(".TARIH = ?");
    params << g_.ProgramDate();
    if (!req_.general) {
        w += QStringLiteral(" AND UPPER(%1.DEPKODU) = UPPER(?)").arg(a);
        params << req_.department;
    }
    // Closed checks carry a table number beginning with Z. With the setting on this condition is
    // dropped and open checks enter the totals too.
    if (!g_.settingOn(QStringLiteral("X Raporu"), QStringLiteral("X Raporunda Acik Adisyonlari Goster")))
        w += QStringLiteral(" AND %1.MASANO LIKE 'Z%'").arg(a);
    // The window compares the time of day of KSAATI, and both ends are included. Sections that
    // pass withWindow = false cover the whole program date even when the request has a window.
    if (withWindow && req_.hasWindow()) {
        const QString closed = g_.dialect().timeOfDay(a + QStringLiteral(".KSAATI"));
        w += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(closed);
        params << req_.start << req_.end;
    }
    return w;
}

bool XReport::collect()
{
    QVariantList p;
    QString sql = QStringLiteral(
        "SELECT COUNT(*) AS N, SUM(COALESCE(A.ONAKIT, 0)) AS NAKIT, SUM(COALESCE(A.OKK, 0)) AS KK, "
        "SUM(COALESCE(A.OTICKET, 0)) AS T1, SUM(COALESCE(A.OTICKET2, 0)) AS T2, SUM(COALESCE(A.OTICKET3, 0)) AS T3, "
        "SUM(COALESCE(A.OTICKET4, 0)) AS T4, SUM(COALESCE(A.OACIK, 0)) AS ACIK, SUM(COALESCE(A.TOPLAM, 0)) AS NET, "
        "SUM(COALESCE(A.INDTOPLAM, 0) + COALESCE(A.INDTUTAR, 0)) AS IND, SUM(COALESCE(A.SERVISTUTAR, 0)) AS SRV, "
        "SUM(COALESCE(A.KISI, 0)) AS KISI, "
        "SUM(CASE WHEN UPPER(A.TUR) = 'PERSONEL' THEN COALESCE(A.TOPLAM, 0) ELSE 0 END) AS PERS, "
        "SUM(CASE WHEN UPPER(A.TUR) = 'ODENMEZ' THEN COALESCE(A.TOPLAM, 0) ELSE 0 END) AS ODENMEZ, "
        "SUM(CASE WHEN UPPER(A.TUR) = 'IKRAM' THEN COALESCE(A.TOPLAM, 0) ELSE 0 END) AS IKRAM, "
        "SUM(CASE WHEN UPPER(A.TUR) IN ('ZAYI', 'ZAYII') THEN COALESCE(A.TOPLAM, 0) ELSE 0 END) AS ZAYI "
        "FROM ADISYON A WHERE ");
    sql += filterSql(p, true);
    if (req_.fiscalOnly)
        sql += QStringLiteral(" AND A.FISLI = 1");
    const auto r = g_.OpenQueryOn(sql, p);
    // An aggregate without GROUP BY returns a row even when nothing matched, so the count has to
    // be tested as well. False makes build() stop before it writes a line.
    if (!r || r->isEmpty() || r->integer(QStringLiteral("N")) == 0)
        return false;
    XTotals &t = totals_;
    t.checks = r->num(QStringLiteral("N"));
    t.cash = r->num(QStringLiteral("NAKIT"));
    t.card = r->num(QStringLiteral("KK"));
    t.ticket1 = r->num(QStringLiteral("T1"));
    t.ticket2 = r->num(QStringLiteral("T2"));
    t.ticket3 = r->num(QStringLiteral("T3"));
    t.points = r->num(QStringLiteral("T4"));
    t.open = r->num(QStringLiteral("ACIK"));
    t.net = r->num(QStringLiteral("NET"));
    t.discount = r->num(QStringLiteral("IND"));
    t.service = r->num(QStringLiteral("SRV"));
    t.persons = r->num(QStringLiteral("KISI"));
    t.personnel = r->num(QStringLiteral("PERS"));
    t.nonPayable = r->num(QStringLiteral("ODENMEZ"));
    t.complimentary = r->num(QStringLiteral("IKRAM"));
    t.waste = r->num(QStringLiteral("ZAYI"));
    // Sales are what remains after the four special types, so a check with any other TUR, or none,
    // counts as a sale. With a net of 1000, personnel 50, unpaid 30, complimentary 20 and no
    // waste, sales are 900 and allTypes comes back to 1000.
    t.sales = t.net - t.personnel - t.nonPayable - t.complimentary - t.waste;
    t.paid = paidFigure();
    t.allTypes = t.sales + t.personnel + t.nonPayable + t.complimentary + t.waste;
    return true;
}

double XReport::paidFigure()
{
    // What the payment dialog of each check's department counted as received: the room
    // dialog (hotel mode) takes cash and card, the payment dialog every column but the
    // points. The general report covers departments of different modes, so each
    // department's checks are counted by that department's mode.
    QVariantList p;
    QString sql = QStringLiteral(
        "SELECT UPPER(A.DEPKODU) AS DEP, SUM(COALESCE(A.ONAKIT, 0) + COALESCE(A.OKK, 0)) AS CC, "
        "SUM(COALESCE(A.OTICKET, 0) + COALESCE(A.OTICKET2, 0) + COALESCE(A.OTICKET3, 0) + "
        "COALESCE(A.OACIK, 0)) AS REST "
        "FROM ADISYON A WHERE ");
    // The filter and the fiscal condition must be the same as in collect(), or the balance in
    // salesAnalysis() would subtract payments of one set of checks from the total of another.
    sql += filterSql(p, true);
    if (req_.fiscalOnly)
        sql += QStringLiteral(" AND A.FISLI = 1");
    sql += QStringLiteral(" GROUP BY UPPER(A.DEPKODU)");
    const Rows r = g_.query(sql, p);
    double paid = 0;
    for (int i = 0; i < r.count(); ++i) {
        const QString dep = r.value(i, QStringLiteral("DEP")).toString();
        // With 150 in cash and card and 30 in the other columns, a hotel department adds 150 and
        // any other department 180. The mode is looked up once per department row, not once per
        // check.
        const bool hotel = IntegrationMode(g_, dep) == QLatin1String("0");
        paid += r.value(i, QStringLiteral("CC")).toDouble()
            + (hotel ? 0.0 : r.value(i, QStringLiteral("REST")).toDouble());
    }
    return paid;
}

bool XReport::build()
{
    // Everything the sections accumulate is reset, so the same object can build again without
    // carrying over lines or account cash.
    lines_.clear();
    totals_ = XTotals();
    accountCash_ = 0;
    // Both flags have to be set before header() and the sections run: english_ steers pick(), and
    // hotel_ decides which payment lines appear.
    english_ = g_.settingOn(QStringLiteral("DIL"), QStringLiteral("English Active"));
    hotel_ = IntegrationMode(g_, req_.department) == QLatin1String("0");
    departmentName_ = g_.LookupString(QStringLiteral("SELECT ADI FROM DEPART WHERE UPPER(KODU) = UPPER(?)"),
                                      {req_.department});
    // The totals come before the header, so a day without checks leaves the list of lines empty.
    if (!collect()) {
        g_.ui().ShowError(QStringLiteral("X Raporu Almak İçin Adisyon Yok"));
        return false;
    }
    header();
    // Over a day of many checks each section reads them again: the window shows how far.
    ProgressRun progress(g_.ui(), QStringLiteral("X Raporu"));
    const QString checks
        = QStringLiteral("X Raporu Hazırlanıyor (%1 Adisyon)").arg(qint64(totals_.checks));
    const qsizetype n = sections().size();
    for (qsizetype i = 0; i < n; ++i) {
        // The step is shown before its section is written, so the display names the work in
        // progress. Sections that are switched off still count as steps.
        progress.step(checks, i, n);
        const Section &section = sections().at(i);
        if (section.wanted(*this))
            (this->*section.write)();
    }
    return true;
}

// The sections of the report in their order: the setting of "X Raporu" that turns
// each on (with its default), and the sections that also depend on the request.
const QList<XReport::Section> &XReport::sections()
{
    // The lambdas keep the bare pointers they are given; this works because the keys and defaults
    // are string literals, which live as long as the program.
    auto setting = [](const char *key, const char *def) {
        return [key, def](const XReport &x) { return x.on(QString::fromUtf8(key), def); };
    };
    auto always = [](const XReport &) { return true; };
    // The table is built once, but its conditions are evaluated on each build, so a changed
    // setting takes effect in the next report. accountPayments has to stay ahead of cashTotal,
    // which prints what it gathered. The keys must match the stored settings to the letter,
    // including the double space in the ticket key.
    static const QList<Section> table {
        {setting("SATIS ANALIZI AKTIF", "1"), &XReport::salesAnalysis},
        {always, &XReport::creditDetail},
        {setting("CARI KREDI DETAYLI GOSTER", "0"), &XReport::accountDetail},
        {always, &XReport::accountPayments},
        {[](const XReport &x) { return x.req_.general; }, &XReport::cashTotal},
        {setting("Raporda Döviz Analizi Olsun", "1"), &XReport::currencies},
        {setting("Raporda Kredi Kartı Analizi Olsun", "1"), &XReport::cards},
        {setting("Raporda Ticket  Analizi Olsun", "0"), &XReport::tickets},
        {always, &XReport::blank},
        {setting("INDIRIM VE SERVIS AKTIF", "1"), &XReport::discountService},
        {setting("KISI VE MASA ANALIZI", "1"), &XReport::personsChecks},
        {setting("TUM ISLEMLER ANALIZI AKTIF", "1"), &XReport::allOperations},
        {always, &XReport::blank},
        {setting("İade Edilen Ürünler Analizi", "1"), &XReport::returnedProducts},
        {setting("Satılan Ürünler Analizi", "1"), &XReport::soldProducts},
        {setting("Yiyecek Icecek Analizi", "1"), &XReport::incomeGroups},
        {setting("Maliyet Analizi", "1"), &XReport::ingredientCost},
        {setting("Garson Performans Analizi", "0"), &XReport::waiters},
        {always, &XReport::missingReceipts},
        {[](const XReport &x) {
             // The list of staff and unpaid checks is left out of the fiscal-only form even when
             // its setting is on.
             return x.on(QStringLiteral("Personel Odenmez Ikram Listesi"), "1") && !x.req_.fiscalOnly;
         },
         &XReport::personnel},
    };
    return table;
}

// The common frame of the list sections: heading, one line per row, closing. The SQL must keep
// "%1" as the place of the check filter and name its amount column T, because the sum given to
// closing is taken from T. Heading and closing are written even when the query returns no rows.
void XReport::list(const ListSection &section)
{
    for (const QString &line : section.heading)
        add(line);
    QVariantList p;
    double sum = 0;
    if (auto r = g_.OpenQueryOn(section.sql.arg(filterSql(p, section.window)), p))
        for (r->first(); !r->eof(); r->next()) {
            sum += r->num(QStringLiteral("T"));
            add(section.row(*r));
        }
    if (section.closing)
        for (const QString &line : section.closing(sum))
            add(line);
}

void XReport::header()
{
    // One reading of the clock serves both the date and the time line. The program date is printed
    // separately because it, and not the clock's date, selects the checks.
    const QDateTime now = g_.clock().now();
    add(pick(" ***** MAVONIX POS SISTEM *****", " ***** MAVONIX POS SYSTEM *****"));
    empty();
    add(pick("            TARIH   :", "            DATE   :") + now.date().toString(QStringLiteral("dd.MM.yyyy")));
    add(pick("            P.TARIH :", "            P.DATE :")
        + g_.ProgramDate().toString(QStringLiteral("dd.MM.yyyy")));
    add(pick("            SAAT    :", "            TIME    :") + now.time().toString(QStringLiteral("HH:mm:ss")));
    empty();
    add(req_.general ? pick("Genel X Raporu", "General  X Report") : departmentName_);
}

void XReport::salesAnalysis()
{
    const XTotals &t = totals_;
    // The percentages relate to the amount received and not to the net total: 150 in cash out of
    // 300 received prints 50%.
    const double paid = divisor(t.paid);
    auto line = [&](const QString &label, double v) { add(label + N(v, 13) + pct(v, paid)); };
    empty();
    add(pick("  S A T I S     A N A L I Z I  ", "  S A L E S     A N A L Y S I S  "));
    add(kL);
    empty();
    add(pick("TAHSILAT TOPLAMLARI       ORAN%", " TOTAL PAYMENTS       PERCENTAGE%"));
    add(kS);
    line(pick("NAKIT      : ", "CASH       : "), t.cash);
    line(pick("K KARTI    : ", "CRDT CARD  : "), t.card);
    // Ticket and points lines are left out in hotel mode, matching paidFigure(), which counts only
    // cash and card there. The points line has no share in the received amount in either mode.
    if (!hotel_) {
        const QString gs = QStringLiteral("Gorunum");
        line(g_.ReadSetting(gs, QStringLiteral("Ticket 1 Tusun Adi"), QStringLiteral("Sodexho")) + QStringLiteral("    : "),
             t.ticket1);
        line(g_.ReadSetting(gs, QStringLiteral("Ticket 2 Tusun Adi"), QStringLiteral("Ticket")) + QStringLiteral("     : "),
             t.ticket2);
        line(g_.ReadSetting(gs, QStringLiteral("Ticket 3 Tusun Adi"), QStringLiteral("Multinet")) + QStringLiteral("   : "),
             t.ticket3);
        if (g_.settingOn(QStringLiteral("Sistem"), QStringLiteral("Para Puan Uygulamasi Aktif")))
            line(QStringLiteral("Bonus      : "), t.points);
    }
    line(pick("KREDI      : ", "CREDIT     : "), t.open);
    add(kS);
    line(pick("ALINAN     : ", "RECEIVED      : "), t.paid);
    add(kS);
    add(pick("TOPLAM     : ", "TOTAL      : ") + N(t.net, 13));
    add(kS);
    // The balance is the net total less what was received: 1000 net and 900 received leave 100.
    add(pick("KALAN      : ", "BALANCE    : ") + N(t.net - t.paid, 13));
}

void XReport::creditDetail()
{
    empty();
    add(kL);
    add(tr(QStringLiteral("        KREDI DETAY            ")));
    add(kL);
    // Two different marks are filled in two steps. The arg() call below puts the text "%1" back in
    // place of the first mark and the credit condition in place of the second, so list() still
    // finds its place for the check filter.
    const QString sql = QStringLiteral("SELECT A.TUR, SUM(COALESCE(A.OACIK, 0)) AS T FROM ADISYON A WHERE %1 AND %2 "
                                       "GROUP BY A.TUR ORDER BY A.TUR");
    // Room credit and account credit are separate lists, each summed per TUR. Both pass false for
    // the window and so cover the whole program date.
    list({{}, sql.arg(QStringLiteral("%1"), QStringLiteral("A.MKNO > 0")), false, [](const Rows &r) {
              return S(QStringLiteral("ODA KREDI"), -15) + N(r.num(QStringLiteral("T")), 14);
          }});
    list({{}, sql.arg(QStringLiteral("%1"), QStringLiteral("A.MUSTERIID > 0")), false, [](const Rows &r) {
              return S(QStringLiteral("CARI ") + r.str(QStringLiteral("TUR")), -15) + N(r.num(QStringLiteral("T")), 14);
          }});
    add(kL);
}

// Breaks the account credit down by customer name, again for the whole date. The closing ignores
// the sum and only draws the end of the block.
void XReport::accountDetail()
{
    list({{QString(), kL, tr(QStringLiteral("   AÇIK HESAP DETAY            ")), kL},
          QStringLiteral("SELECT A.MUSTERIADI, SUM(COALESCE(A.OACIK, 0)) AS T FROM ADISYON A "
                         "WHERE %1 AND A.MUSTERIID > 0 GROUP BY A.MUSTERIADI ORDER BY A.MUSTERIADI"),
          false,
          [](const Rows &r) { return S(r.str(QStringLiteral("MUSTERIADI")), -15) + N(r.num(QStringLiteral("T")), 14); },
          [](double) { return QStringList{QString(), kL}; }});
}

void XReport::accountPayments()
{
    // The till account; without one there are no collections to list.
    const QString tillCode = g_.ReadSetting(QStringLiteral("Kasa"), QStringLiteral("MVX Kasa Kodu"), QStringLiteral("KASA"));
    const qint64 till = g_.LookupInteger(
        QStringLiteral("SELECT CARIID FROM MVX_CARI WHERE TIP = 'KASA' AND UPPER(KODU) = UPPER(?)"), {tillCode});
    const QDate day = g_.ProgramDate();
    // This setting governs just the heading and the single payment lines. The payments are read in
    // either case, because the total below and cashTotal() need them.
    const bool show = on(QStringLiteral("CARI ODEMELER AKTIF"), "0");
    if (show) {
        empty(2);
        add(pick("CARI ODEMELER ", "  ACCOUNT PAYMENT"));
        add(kL);
    }
    double total = 0;
    if (till != 0) {
        if (auto r = g_.OpenQueryOn(QStringLiteral("SELECT UNVANI, EVRAKNO, ALACAK FROM QMVX_CARIISLEM "
                                                   "WHERE TARIH = ? AND CARIID2 = ? AND ALACAK <> 0 ORDER BY CARIISLID"),
                                    {day, till})) {
            for (r->first(); !r->eof(); r->next()) {
                const QString doc = r->str(QStringLiteral("EVRAKNO"));
                const double amount = r->num(QStringLiteral("ALACAK"));
                // A collection counts as cash when its document number is blank or reads "NAKIT"
                // in any case. With 200 under a blank number, 300 under "nakit" and 500 under
                // another number, accountCash_ grows by 500 while the total shows 1000.
                if (doc.trimmed().isEmpty() || doc.trimmed().compare(QLatin1String("NAKIT"), Qt::CaseInsensitive) == 0)
                    accountCash_ += amount;
                if (show)
                    add(S(r->str(QStringLiteral("UNVANI")), -15) + S(doc, -10) + N(amount, 4));
            }
        }
        // The total is read on its own and covers all collections of the day on the till account,
        // cash or not. Without a till account it stays 0, and the line is still printed.
        total = g_.LookupFloat(
            QStringLiteral("SELECT SUM(ALACAK) FROM CARIISL WHERE TARIH = ? AND CARIID2 = ? AND ALACAK <> 0"),
            {day, till});
    }
    add(kL);
    add(S(tr(QStringLiteral("CARI ODEME TOPLAMI ")), -15) + N(total, 14));
    empty();
}

// Adds the cash of the checks to the cash collected from accounts: 1200 and 300 give 1500. It
// relies on accountPayments() having run earlier in the same build, since accountCash_ is 0 until
// then.
void XReport::cashTotal()
{
    empty();
    add(pick("NAKIT KASA TOPLAM ", "CASH TOTAL       "));
    add(kL);
    add(S(pick("SATIS NAKIT  :", "SALES CASH   :"), -15) + N(totals_.cash, 14));
    add(S(pick("CARI NAKIT   :", "ACCOUNT CASH :"), -15) + N(accountCash_, 14));
    add(kL);
    add(S(pick("TOPLAM NAKIT :", "TOTAL CASH   :"), -15) + N(totals_.cash + accountCash_, 14));
    empty(2);
}

// Lists foreign money taken on checks with a cash payment. T is the local value, amount times
// rate: 100 at a rate of 35 is 3500. The closing line shows the remaining cash as TL, so 5000 in
// total cash leaves 1500. Without foreign payments the whole cash figure appears there.
void XReport::currencies()
{
    list({{pick("ALINAN DÖVİZ ANALİZİ ", "CURRENCY ANALYSIS    "), kL},
          QStringLiteral("SELECT A.DTURU, SUM(COALESCE(A.DOVIZTOPLAM, 0)) AS D, "
                         "SUM(COALESCE(A.DOVIZTOPLAM, 0) * COALESCE(A.DOVIZKURU, 0)) AS T FROM ADISYON A "
                         "WHERE %1 AND A.ONAKIT > 0 AND COALESCE(A.DTURU, '') <> '' AND UPPER(A.DTURU) <> 'TL' "
                         "GROUP BY A.DTURU ORDER BY A.DTURU"),
          true,
          [](const Rows &r) {
              return S(r.str(QStringLiteral("DTURU")), -10) + N(r.num(QStringLiteral("D")), 8)
                  + N(r.num(QStringLiteral("T")), 8) + QStringLiteral(" TL");
          },
          [this](double local) {
              return QStringList{QStringLiteral("TL                 ") + N(totals_.cash - local, 7) + QStringLiteral(" TL"),
                                 kL, kL, QString()};
          }});
}

// Groups the card payments by KKTURU. Checks without a card amount are filtered out, so they
// cannot produce a line of their own with an empty card type.
void XReport::cards()
{
    list({{pick("KREDİ KARTI    ANALİZİ ", "CREDIT CARD ANALYSIS "), kL},
          QStringLiteral("SELECT A.KKTURU, SUM(A.OKK) AS T FROM ADISYON A WHERE %1 AND A.OKK > 0 "
                         "GROUP BY A.KKTURU ORDER BY A.KKTURU"),
          true,
          [](const Rows &r) { return S(r.str(QStringLiteral("KKTURU")), -15) + N(r.num(QStringLiteral("T")), 14); },
          [](double) { return QStringList{kL, QString()}; }});
}

void XReport::tickets()
{
    list({{pick("TİCKET    ANALİZİ              ", "TICKET    ANALYSIS             "), kL},
          QStringLiteral("SELECT A.TICKETTURU, SUM(A.OTICKET) AS T FROM ADISYON A WHERE %1 "
                         "AND A.OTICKET > 0 GROUP BY A.TICKETTURU ORDER BY A.TICKETTURU"),
          true,
          [](const Rows &r) { return S(r.str(QStringLiteral("TICKETTURU")), -15) + N(r.num(QStringLiteral("T")), 14); },
          [](double) { return QStringList{kL}; }});
}

void XReport::discountService()
{
    // Both percentages are shares of the net total: a service charge of 50 on a net of 1000 prints
    // 5%. The divisor is replaced when the net is 0, because pct() must not receive a zero whole.
    const double net = divisor(totals_.net);
    add(pick("INDIRIM VE SERVIS ANALIZI ORT.%", "DISCOUNT AND SERVICE ANALYSIS AVG.%"));
    add(kS);
    add(pick("SERVIS  : ", "SERVICE : ") + N(totals_.service, 13) + pct(totals_.service, net));
    add(pick("INDIRIM : ", "DISCOUNT: ") + N(totals_.discount, 13) + pct(totals_.discount, net));
    add(kS);
    empty(2);
}

void XReport::personsChecks()
{
    // The averages divide the same net total by two counts: 1200 over 40 persons is 30 each, and
    // over 24 checks it is 50.
    const double persons = divisor(totals_.persons);
    const double checks = divisor(totals_.checks);
    add(pick("KISI-ADISYON       ORTALAMA(TL)", "PAX -CHECKS AVAREGE(TL)"));
    add(kL);
    add(QStringLiteral("KISI    : ") + G(persons, 6) + N(totals_.net / persons, 13));
    add(QStringLiteral("ADISYON : ") + G(checks, 6) + N(totals_.net / checks, 13));
    add(kL);
    empty();
}

void XReport::allOperations()
{
    const XTotals &t = totals_;
    // The whole is the sum of the five lines below, so the closing line can print a fixed 100%.
    // Each share is rounded to a whole percent on its own, and the printed shares may therefore
    // miss 100 by a little.
    const double all = divisor(t.allTypes);
    empty();
    add(tr(QStringLiteral("      TUM ISLEMLER ANALIZI")));
    add(kL);
    add(tr(QStringLiteral("ISLEM TOPLAMLARI          ORAN%")));
    add(kS);
    // The labels pass through QLatin1String, so they have to stay plain ASCII; a Turkish letter in
    // this UTF-8 source would come out garbled.
    const std::pair<const char *, double> rows[] = {{"SATIS   : ", t.sales},
                                                   {"PERS/UYE: ", t.personnel},
                                                   {"ODENMEZ : ", t.nonPayable},
                                                   {"IKRAM   : ", t.complimentary},
                                                   {"ZAYI    : ", t.waste}};
    for (const auto &[label, v] : rows)
        add(tr(QLatin1String(label)) + N(v, 13) + pct(v, all));
    add(kS);
    add(tr(QStringLiteral("TOPLAM  : ")) + N(t.allTypes, 13) + F(100, 5, 0) + QLatin1Char('%'));
    empty();
}

void XReport::products(bool returned)
{
    QStringList heading;
    if (returned)
        heading << tr(QStringLiteral("       IADE URUNLER ANALIZI")) << kL
                << tr(QStringLiteral("URUN ADI       MIKT      TUTARI"));
    else
        heading << pick("       URUNLER ANALIZI", "       ITEMS ANALYSIS ") << kL
                << pick("URUN ADI       MIKT      TUTARI", "ITEM NAME      QUANT      PRICE ");
    heading << QStringLiteral("-------------- ---- -----------");
    // The grouping includes the unit price, so a product sold at two prices gets two lines: 3 at
    // 50 and 2 at 45 print 150 and 90. The table name goes in by replace() and not arg(), which
    // leaves "%1" for list(). A line whose product is gone from STOK is kept, without a name.
    list({heading,
          QStringLiteral("SELECT K.KODU, K.ADI, S.BIRIMFIYAT, SUM(S.ADET) AS Q, SUM(S.BIRIMFIYAT * S.ADET) AS T "
                         "FROM %2 S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                         "LEFT JOIN STOK K ON K.STOKID = S.STOKID WHERE %1 AND S.STOKID <> -1 "
                         "GROUP BY S.STOKID, K.KODU, K.ADI, S.BIRIMFIYAT ORDER BY K.KODU, S.STOKID, S.BIRIMFIYAT")
              .replace(QLatin1String("%2"), returned ? QStringLiteral("ADSIADE") : QStringLiteral("ADSSATIR")),
          true,
          [](const Rows &r) {
              return S(r.str(QStringLiteral("ADI")), -14, 14) + F(r.num(QStringLiteral("Q")), 5, 1)
                  + N(r.num(QStringLiteral("T")), 10);
          },
          [this, returned](double) {
              // The closing figures come from the check totals and not from the lines above, which
              // show quantity times unit price before service and discount. Returned products get
              // only the rule and a blank line.
              QStringList closing{kL};
              if (!returned)
                  closing << pick("SERVIS         +", "SERVICE      +") + N(totals_.service, 15)
                          << pick("INDIRIM        -", "DISCOUNT       -") + N(totals_.discount, 15) << kL
                          << pick("TUKETILEN URUN: ", "TOTAL ITEMS   : ") + N(totals_.net, 15);
              closing << QString();
              return closing;
          }});
}

void XReport::returnedProducts()
{
    products(true);
}

void XReport::soldProducts()
{
    products(false);
}

void XReport::blank()
{
    empty();
}

void XReport::incomeGroups()
{
    add(pick("   GELIR GRUPLARI ANALIZI    ", "  INCOME GROUPS ANALYIS "));
    add(kL);
    QVariantList p;
    // INDORAN is a fraction: 2 pieces at 50 with 0.1 count as 90. The subquery reduces GELIRGRUP
    // to one name per code; without it a code stored twice would join twice and double the
    // amounts.
    QString sql = QStringLiteral(
                      "SELECT G.ADI, SUM(S.ADET * S.BIRIMFIYAT * (CASE WHEN S.INDORAN > 0 THEN 1 - S.INDORAN ELSE 1 END)) AS T "
                      "FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                      "LEFT JOIN STOK K ON K.STOKID = S.STOKID "
                      "LEFT JOIN (SELECT KODU, MIN(ADI) AS ADI FROM GELIRGRUP GROUP BY KODU) G ON G.KODU = K.GGRUP "
                      "WHERE %1 AND S.STOKID <> -1")
                      .arg(filterSql(p, true));
    // This restriction is added after the filter and contains no "?", so the parameter order is
    // not affected.
    if (on(QStringLiteral("Yiyecek Icecek Analizinde Sadece Satislari Al"), "0"))
        sql += QStringLiteral(" AND UPPER(A.TUR) = 'SATIS'");
    sql += QStringLiteral(" GROUP BY G.ADI ORDER BY G.ADI");
    double total = 0;
    if (auto r = g_.OpenQueryOn(sql, p)) {
        // Names are shown with their first 16 characters; groups that agree there share a line.
        QString name;
        double sum = 0;
        bool have = false;
        for (r->first(); !r->eof(); r->next()) {
            // Comparing neighbouring rows is enough because the query sorts by name. "ALKOLLU
            // ICECEKLER YERLI" and "ALKOLLU ICECEKLER ITHAL" both shorten to "ALKOLLU ICECEKLE",
            // so 300 and 200 become one line of 500 when no other name sorts between them.
            const QString n = r->str(QStringLiteral("ADI")).left(16);
            // The flag have marks that a group has started. The name alone cannot tell, since
            // products without a group produce an empty name that needs its own line too.
            if (have && n != name) {
                add(S(name, -15) + N(sum, 14));
                sum = 0;
            }
            name = n;
            have = true;
            sum += r->num(QStringLiteral("T"));
            total += r->num(QStringLiteral("T"));
        }
        // The loop writes a group only when the next one begins, so the last group is still
        // pending here.
        if (have)
            add(S(name, -15) + N(sum, 14));
    }
    add(kL);
    add(pick("TOPLAM:         ", "TOTAL :         ") + N(total, 15));
    empty();
}

// Derives consumption from the recipes: 10 sold with an ORAN of 0.2 use 2.000 of the ingredient,
// and at a SALISFIYAT of 50 that amounts to 100. Products without a recipe drop out through the
// inner join, and an ingredient without a price adds quantity but no value.
void XReport::ingredientCost()
{
    list({{pick("   HAMMADDE MALİYET ANALIZI", "   INGREDIENTS COST ANALYSIS  "), kL,
           pick("STOK ADI      MIKT       TUTARI", "STOCK NAME    AMOUNT     TOTAL"),
           QStringLiteral("------------- -------- --------")},
          QStringLiteral("SELECT I.ADI, SUM(S.ADET * R.ORAN) AS Q, SUM(S.ADET * R.ORAN * COALESCE(I.SALISFIYAT, 0)) AS T "
                         "FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                         "JOIN RECETE R ON R.URUNID = S.STOKID LEFT JOIN STOK I ON I.STOKID = R.STOKID "
                         "WHERE %1 AND S.STOKID <> -1 GROUP BY R.STOKID, I.ADI ORDER BY I.ADI, R.STOKID"),
          true,
          [](const Rows &r) {
              return S(r.str(QStringLiteral("ADI")), -13, 13) + F(r.num(QStringLiteral("Q")), 9, 3)
                  + N(r.num(QStringLiteral("T")), 10);
          },
          [this](double total) {
              return QStringList{kL, tr(QStringLiteral("TUKETILEN HAM.: ")) + N(total, 15), QString()};
          }});
}

// Sums the check totals per waiter code. A code missing from GARSON keeps its line with a blank
// name, so its checks are not lost from the list. MIN is there only because the name is not a
// grouping column.
void XReport::waiters()
{
    list({{pick("   GARSON PERFORMANS ANALIZI", "   WAITERS PERFORMANCE ANALYSIS"), kL,
           pick("GARSON             SATIS TUTARI", "WAITERS            SALES COUNT"),
           QStringLiteral("--------------- ---------------")},
          QStringLiteral("SELECT A.GARSONKODU, MIN(W.GADI) AS GADI, SUM(COALESCE(A.TOPLAM, 0)) AS T FROM ADISYON A "
                         "LEFT JOIN GARSON W ON W.GKODU = A.GARSONKODU WHERE %1 "
                         "GROUP BY A.GARSONKODU ORDER BY A.GARSONKODU"),
          true,
          [](const Rows &r) {
              return S(r.str(QStringLiteral("GARSONKODU")), -4) + S(r.str(QStringLiteral("GADI")), -10)
                  + N(r.num(QStringLiteral("T")), 13);
          },
          [this](double) {
              return QStringList{QStringLiteral("--------------- ---------------"),
                                 pick("SATIS TOPLAMI : ", "TOTAL SALES   : ") + N(totals_.net, 15), QString(), QString(),
                                 QString()};
          }});
}

// Covers each check whose type is not SATIS, including those without a type. The lines print whole
// numbers but the total adds the exact amounts: two lines of 12.40 appear as 12 and 12 with a
// total of 24.80. The closing also carries the end line of the report, so a report without this
// section ends without that line.
void XReport::personnel()
{
    list({{pick("PERSONEL  ODENMEZ IKRAM TOPLAMI", "STAFF     TOTAL UNPAYABLE "), kL,
           pick("PERSONEL           HARCA.TUTARI", "STAFF              TOTAL PAYMENT "),
           QStringLiteral("------------------ ------------")},
          QStringLiteral("SELECT A.MUSTERIKODU, A.MUSTERIADI, SUM(COALESCE(A.TOPLAM, 0)) AS T FROM ADISYON A "
                         "WHERE %1 AND UPPER(COALESCE(A.TUR, '')) <> 'SATIS' "
                         "GROUP BY A.MUSTERIKODU, A.MUSTERIADI ORDER BY A.MUSTERIKODU, A.MUSTERIADI"),
          true,
          [](const Rows &r) {
              return S(r.str(QStringLiteral("MUSTERIKODU")), -4, 4) + S(r.str(QStringLiteral("MUSTERIADI")), -14, 14)
                  + N(r.num(QStringLiteral("T")), 13, 0);
          },
          [this](double total) {
              return QStringList{QStringLiteral("------------------ ------------"),
                                 S(pick("PERSONEL TOPLAMI :", "TOTAL STAFF:"), 15, 15) + N(total, 14),
                                 QString(31, QLatin1Char(' ')),
                                 pick(" ***** MAVONIX POS SISTEM *****", " ***** MAVONIX POS SYSTEM *****")};
          }});
}

// Closed checks whose fiscal receipt did not reach the register (failed or being
// sent); shown only when there are any, over the report's own filter.
void XReport::missingReceipts()
{
    QVariantList p;
    const auto r = g_.OpenQueryOn(
        QStringLiteral("SELECT A.FISNO, A.MASANO, A.TOPLAM FROM ADISYON A WHERE %1 "
                       "AND A.YAZARKASADURUM IN (2, 3) ORDER BY A.FISCOUNTER")
            .arg(filterSql(p, true)),
        p);
    // The query runs before anything is written, unlike in list(), so that a day without such
    // checks shows no heading at all.
    if (!r || r->isEmpty())
        return;
    empty();
    add(pick("YAZARKASA FISI GONDERILMEYENLER", "FISCAL RECEIPTS NOT SENT"));
    add(kL);
    add(pick("FIS NO  MASA            TUTAR", "RCPT NO TABLE           TOTAL"));
    add(kS);
    int n = 0;
    double sum = 0;
    for (r->first(); !r->eof(); r->next()) {
        ++n;
        sum += r->num(QStringLiteral("TOPLAM"));
        add(S(QString::number(r->integer(QStringLiteral("FISNO"))), -7) + QLatin1Char(' ')
            + S(r->str(QStringLiteral("MASANO")), -8, 8) + N(r->num(QStringLiteral("TOPLAM")), 14));
    }
    add(kS);
    add(S(pick("ADET : ", "COUNT: ") + QString::number(n), -16) + N(sum, 14));
}

// ---- saving ------------------------------------------------------------------------

QString SaveReportFile(Gateway &g, const QStringList &lines, const QString &department, bool general)
{
    // Date and time come from a single reading, so a save around midnight cannot combine the old
    // date with the new time.
    const QDateTime now = g.clock().now();
    QString stamp = now.date().toString(QStringLiteral("dd.MM.yyyy")) + now.time().toString(QStringLiteral("HH:mm:ss"));
    // Leaves only digits: 15.12.2026 14:30:05 becomes "15122026143005", and department BAR saves
    // as "BAR15122026143005.ZRP". The stamp is exact to the second, so two saves of one department
    // within the same second use the same name and the later one replaces the earlier.
    stamp.remove(QLatin1Char('/')).remove(QLatin1Char('.')).remove(QLatin1Char(':'));
    // The department code names a file: keep it to characters that cannot leave the folder.
    QString dep = general ? QStringLiteral("GX") : department;
    // A code of "../X" first turns into ".._X" and then, through its leading dot, into "_._X".
    // Dots further inside the name are harmless once the separators are gone.
    dep.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (dep.startsWith(QLatin1Char('.')))
        dep.replace(0, 1, QLatin1Char('_'));
    const QString name = dep + stamp + QStringLiteral(".ZRP");
    const QString folder = g.homePath(QStringLiteral("ZRAP"));
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    // An empty result tells the caller that the file could not be opened, after the error has been
    // reported. On success the result is the path of the file, not just the name shown in the
    // message.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        g.ReportError(f.errorString());
        return QString();
    }
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    f.close();
    g.ui().ShowInfo(QStringLiteral("Rapor Kaydedildi : ") + name);
    return f.fileName();
}

} // namespace zadu
