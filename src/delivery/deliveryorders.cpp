/*
 * Takes a telephone number through to a stored delivery check and reads back what that customer
 * ordered before. callArrives decides whether the screen may open, openDeliveryCheck stores the
 * check, and takeCall writes an account id or the bare digits into its header. The later steps
 * share that header, which TFDM holds: readAccount fills its address columns from the account,
 * saveAddress writes them back to MVX_CARI, and the history queries take their customer from it.
 */
#include "deliveryorders.h"

#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <algorithm>

namespace zadu {

namespace {

const char kTablePrefix[] = "PAKET";

// A value cut to the stored column's length.
QString fitTo(const QString &table, const QString &column, const QString &v)
{
    // An unknown table or column, or one without a size, leaves the value whole.
    const TableDef *t = SchemaRegistry::instance().table(table);
    const Column *c = t ? t->column(column) : nullptr;
    return c && c->size > 0 ? v.left(c->size) : v;
}

DeliveryAccount accountOf(const Rows &r, int i)
{
    DeliveryAccount a;
    a.id = r.value(i, QStringLiteral("CARIID")).toLongLong();
    a.code = r.value(i, QStringLiteral("KODU")).toString();
    a.name = r.value(i, QStringLiteral("UNVANI")).toString();
    a.address1 = r.value(i, QStringLiteral("ADRES1")).toString();
    a.address2 = r.value(i, QStringLiteral("ADRES2")).toString();
    a.taxOffice = r.value(i, QStringLiteral("VD")).toString();
    a.taxNo = r.value(i, QStringLiteral("VDNO")).toString();
    return a;
}

// A stored telephone text without the usual separators, comparable with phoneDigits.
QString digitsSql(const QString &column)
{
    // NULL becomes an empty text, then each pass wraps the expression in one more REPLACE. A
    // stored "0 (532) 123-45 67" is compared as "05321234567".
    QString e = QStringLiteral("COALESCE(%1, '')").arg(column);
    for (const char *sep : {" ", "-", "(", ")", "/", "."})
        e = QStringLiteral("REPLACE(%1, '%2', '')").arg(e, QString::fromLatin1(sep));
    return e;
}

const QString kAccountColumns
    = QStringLiteral("SELECT CARIID, KODU, UNVANI, ADRES1, ADRES2, VD, VDNO FROM MVX_CARI ");

} // namespace

QString phoneDigits(const QString &raw)
{
    QString d;
    for (const QChar c : raw)
        if (c.isDigit())
            d += c;
    return d;
}

DeliveryOrders::DeliveryOrders(Gateway &g, TFDM &dm)
    : g_(g)
    , dm_(dm)
{
}

void DeliveryOrders::ensureTables()
{
    for (const char *t : {"SIPARAMALOG", "SIPDAGITIM", "MVX_CARI"})
        ensureTable(g_, QString::fromLatin1(t));
}

void DeliveryOrders::logCall(const QString &number)
{
    const QDateTime now = g_.clock().now();
    // TARIH holds the day at midnight and SAAT the full moment. Both come from one clock reading,
    // so they cannot fall on different days around midnight.
    g_.exec(QStringLiteral("INSERT INTO SIPARAMALOG (TARIH, SAAT, ARANANNO) VALUES (?, ?, ?)"),
            {QDateTime(now.date(), QTime(0, 0)), now,
             fitTo(QStringLiteral("SIPARAMALOG"), QStringLiteral("ARANANNO"), number.trimmed())});
}

std::optional<DeliveryAccount> DeliveryOrders::findCaller(const QString &number)
{
    const QString digits = phoneDigits(number);
    // "123" stops here. Without a limit an empty number would make the LIKE pattern "%%", which
    // matches every account.
    if (digits.size() < kMinPhoneDigits)
        return std::nullopt;
    const QString like = QLatin1Char('%') + digits + QLatin1Char('%');
    // The order of the rules decides between accounts that match more than one way.
    QList<std::pair<QString, QVariantList>> rules {
        {QStringLiteral("(KODU = ? OR KODU = ?)"), {digits, number.trimmed()}},
        {digitsSql(QStringLiteral("TEL1")) + QStringLiteral(" = ?"), {digits}},
        {digitsSql(QStringLiteral("TEL2")) + QStringLiteral(" LIKE ?"), {like}},
    };
    // EK1 and EK2 come last, so they decide only when the code and both telephones matched nobody.
    // With the default "0" a missing setting includes this rule.
    if (g_.ReadSetting(QStringLiteral("Musteri"),
                       QStringLiteral("Ek Alanlari Telefon Numarasi Olarak Kullan"),
                       QStringLiteral("0"))
        == QLatin1String("0"))
        rules.append({QLatin1Char('(') + digitsSql(QStringLiteral("EK1"))
                          + QStringLiteral(" LIKE ? OR ") + digitsSql(QStringLiteral("EK2"))
                          + QStringLiteral(" LIKE ?)"),
                      {like, like}});
    // One query per rule, stopping at the first hit: an account with the number as its KODU wins
    // over one that has it in TEL1, whatever their ids. Within a rule the lowest CARIID wins.
    for (const auto &[condition, params] : rules) {
        Rows r = g_.query(kAccountColumns + QStringLiteral("WHERE TIP = 'CARI' AND ") + condition
                              + QStringLiteral(" ORDER BY CARIID") + Dialect::limit(1),
                          params);
        if (!r.isEmpty())
            return accountOf(r, 0);
    }
    return std::nullopt;
}

std::optional<DeliveryAccount> DeliveryOrders::accountById(qint64 id)
{
    if (id <= 0)
        return std::nullopt;
    // Unlike the other lookups this one does not filter on TIP, so the id alone decides.
    Rows r = g_.query(kAccountColumns + QStringLiteral("WHERE CARIID = ?"), {id});
    if (r.isEmpty())
        return std::nullopt;
    return accountOf(r, 0);
}

std::optional<DeliveryAccount> DeliveryOrders::accountByCode(const QString &code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // Codes are compared without regard to case, as the database's UPPER sees it. When accounts
    // share a code, the lowest CARIID keeps the answer the same each time.
    Rows r = g_.query(
        kAccountColumns
            + QStringLiteral("WHERE TIP = 'CARI' AND UPPER(KODU) = UPPER(?) ORDER BY CARIID")
            + Dialect::limit(1),
        {code.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return accountOf(r, 0);
}

QList<DeliveryAccount> DeliveryOrders::accounts()
{
    Rows r
        = g_.query(kAccountColumns + QStringLiteral("WHERE TIP = 'CARI' ORDER BY UNVANI, CARIID"));
    QList<DeliveryAccount> out;
    for (int i = 0; i < r.count(); ++i)
        out.append(accountOf(r, i));
    return out;
}

// Subqueries instead of a join keep one row per call even when several accounts share the code. A
// number that is no account's KODU is listed with an empty name and address.
QList<CallLogRow> DeliveryOrders::calls(int limit)
{
    // The account of a number: the first one of that code.
    Rows r = g_.query(
        QStringLiteral(
            "SELECT L.SAAT, L.ARANANNO, "
            "(SELECT C.UNVANI FROM MVX_CARI C WHERE C.KODU = L.ARANANNO ORDER BY C.CARIID LIMIT 1) "
            "AS UNVANI, "
            "(SELECT C.ADRES1 FROM MVX_CARI C WHERE C.KODU = L.ARANANNO ORDER BY C.CARIID LIMIT 1) "
            "AS ADRES1 "
            "FROM SIPARAMALOG L ORDER BY L.TARIH DESC, L.SAAT DESC, L.SIPARAMALOGID DESC")
        + Dialect::limit(limit));
    QList<CallLogRow> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("SAAT")).toDateTime(),
                    r.value(i, QStringLiteral("ARANANNO")).toString(),
                    r.value(i, QStringLiteral("UNVANI")).toString(),
                    r.value(i, QStringLiteral("ADRES1")).toString()});
    return out;
}

QString DeliveryOrders::deliveryDepartment()
{
    // The default for the setting: among the departments whose name begins with PAKET, the one
    // with the lowest KODU, or an empty text when there is none.
    const QString first = g_.value(QStringLiteral("SELECT KODU FROM DEPART WHERE UPPER(ADI) LIKE ? "
                                                  "ORDER BY KODU")
                                       + Dialect::limit(1),
                                   {QString::fromLatin1(kTablePrefix) + QLatin1Char('%')})
                              .toString();
    return g_.ReadSetting(QStringLiteral("Paket"), QStringLiteral("Paket Departman Kodu"), first)
        .trimmed();
}

QString DeliveryOrders::noDepartmentMessage()
{
    return QStringLiteral("Paket Departman Kodu  Tanımsız ; Lütfen Tanımlayınız");
}

bool DeliveryOrders::holdsDeliveryCheck()
{
    if (!dm_.hasCheck())
        return false;
    // Without the empty test, a check with an empty DEPKODU would count as a delivery check
    // wherever no delivery department exists.
    const QString dep = deliveryDepartment();
    return !dep.isEmpty() && dm_.header().str(QStringLiteral("DEPKODU")).trimmed() == dep;
}

// The screen opens in two cases: no check is current, or the current delivery check has no lines
// and no customer. takeCall overwrites the customer columns, so a check already in use must not
// get that far.
DeliveryOrders::CallRoute DeliveryOrders::callArrives(const QString &number, bool screenOpen)
{
    logCall(number);
    if (screenOpen || (dm_.hasCheck() && !holdsDeliveryCheck()))
        return CallRoute::Announce;
    // A delivery check that already belongs to a customer or has an order keeps them.
    if (dm_.hasCheck()) {
        const Record &h = dm_.header();
        if (dm_.lineCount() > 0 || h.integer(QStringLiteral("MUSTERIID")) > 0
            || !h.str(QStringLiteral("MUSTERIKODU")).trimmed().isEmpty())
            return CallRoute::Announce;
    }
    return CallRoute::OpenScreen;
}

QString DeliveryOrders::announcement(const QString &number)
{
    QString text
        = QStringLiteral("Açık Masa üzerinde işlem yapıldığından masa açılamadı! Gelen Arama : ")
        + number;
    if (const auto a = accountByCode(phoneDigits(number)); a && !phoneDigits(number).isEmpty())
        text += QStringLiteral("\n Müşteri Adı : ") + a->name;
    return text;
}

// This only reads, so the answer holds just until another terminal inserts a check;
// openDeliveryCheck calls it while holding the PAKETMASA counter row. A free table defined in
// MASALAR is preferred, the lowest MASANO first.
QString DeliveryOrders::freeDeliveryTable(const QString &department)
{
    const QString prefix = QString::fromLatin1(kTablePrefix);
    Rows r = g_.query(
        QStringLiteral(
            "SELECT M.MASANO FROM MASALAR M WHERE M.DEPART = ? AND UPPER(M.MASANO) LIKE ? "
            "AND NOT EXISTS (SELECT 1 FROM ADISYON A WHERE UPPER(A.MASANO) = UPPER(M.MASANO)) "
            "ORDER BY M.MASANO")
            + Dialect::limit(1),
        {department, prefix + QLatin1Char('%')});
    if (!r.isEmpty())
        return r.value(0, QStringLiteral("MASANO")).toString();
    // No defined table is free: the next PAKETnn that no check uses.
    Rows used = g_.query(
        QStringLiteral("SELECT UPPER(MASANO) AS M FROM ADISYON WHERE UPPER(MASANO) LIKE ?"),
        {prefix + QLatin1Char('%')});
    QSet<QString> taken;
    for (int i = 0; i < used.count(); ++i)
        taken.insert(used.value(i, QStringLiteral("M")).toString());
    // With PAKET01 and PAKET02 taken the answer is PAKET03. Two digits are the least width, so
    // PAKET99 is followed by PAKET100, and the loop ends because the set is finite.
    for (int n = 1;; ++n) {
        const QString no = prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!taken.contains(no))
            return no;
    }
}

void DeliveryOrders::openDeliveryCheck()
{
    const QString dep = deliveryDepartment();
    if (dep.isEmpty())
        StopOperation(noDepartmentMessage());
    // An open delivery check is used again, so a repeated call does not claim a second table.
    if (dm_.hasCheck()) {
        if (!holdsDeliveryCheck())
            StopOperation(QStringLiteral("Açık Masa üzerinde işlem yapıldığından masa açılamadı!"));
        return;
    }
    Session &s = dm_.login();
    s.department = dep;
    s.departmentName
        = g_.value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {dep}).toString();
    TFDM::SaveResult written;
    {
        Transaction t(g_);
        // Taken first: it holds back another terminal's opening until this commits.
        g_.NextCounter(QStringLiteral("PAKETMASA"));
        const QString table = freeDeliveryTable(dep);
        dm_.lifecycle().newHeaderRow();
        Record &h = dm_.header();
        h.set(QStringLiteral("DEPKODU"), dep);
        h.set(QStringLiteral("MASANO"),
              fitTo(QStringLiteral("ADISYON"), QStringLiteral("MASANO"), table));
        h.set(QStringLiteral("KISI"), 1);
        h.set(QStringLiteral("GARSONKODU"), s.waiter);
        // If writing or committing fails, the new header is unloaded so that the terminal does not
        // go on with a check the database lacks. The error still reaches the caller.
        try {
            written = dm_.writeCheck();
            t.commit();
        } catch (...) {
            dm_.UnloadCheck();
            throw;
        }
    }
    // Comes after the block, so it runs only once the commit has succeeded.
    dm_.checkSaved(written);
}

QString DeliveryOrders::takeCall(const QString &line, const QString &number)
{
    const auto a = findCaller(number);
    if (dm_.hasCheck()) {
        Record &h = dm_.header();
        if (a) {
            dm_.setMusteriId(a->id);
        } else {
            // Clearing MUSTERIID removes an account set by an earlier call, which would otherwise
            // stay beside the new number. With the digits as MUSTERIKODU, saveAddress can make an
            // account whose KODU is the number, and the first rule of findCaller then finds it at
            // the next call.
            h.setNull(QStringLiteral("MUSTERIID"));
            h.set(QStringLiteral("MUSTERIKODU"),
                  fitTo(QStringLiteral("ADISYON"), QStringLiteral("MUSTERIKODU"),
                        phoneDigits(number)));
        }
    }
    return line + QStringLiteral(" : ") + number + QStringLiteral(" ") + (a ? a->name : QString());
}

void DeliveryOrders::readAccount()
{
    if (!dm_.hasCheck())
        return;
    Record &h = dm_.header();
    // accountById finds nothing for an id of 0 or less, so a check without an account is refused
    // here, before a column is changed.
    const auto a = accountById(h.integer(QStringLiteral("MUSTERIID")));
    if (!a)
        StopOperation(QStringLiteral("Müşteri Bulunamadı"));
    // Each column is overwritten, even where the account's field is empty, so nothing of a
    // previous customer's address stays. MUSTERIKODU changes too, and the history queries then
    // match by this account's code as well as by its id.
    const QString t = QStringLiteral("ADISYON");
    h.set(QStringLiteral("MUSTERIKODU"), fitTo(t, QStringLiteral("MUSTERIKODU"), a->code));
    h.set(QStringLiteral("FUNVANI"), fitTo(t, QStringLiteral("FUNVANI"), a->name));
    h.set(QStringLiteral("FADRESI1"), fitTo(t, QStringLiteral("FADRESI1"), a->address1));
    h.set(QStringLiteral("FADRESI2"), fitTo(t, QStringLiteral("FADRESI2"), a->address2));
    h.set(QStringLiteral("FVDNO"), fitTo(t, QStringLiteral("FVDNO"), a->taxNo));
    h.set(QStringLiteral("FVD"), fitTo(t, QStringLiteral("FVD"), a->taxOffice));
}

void DeliveryOrders::chooseAccount(qint64 id)
{
    if (dm_.hasCheck() && id > 0)
        dm_.setMusteriId(id);
}

QString DeliveryOrders::saveAddress()
{
    if (!dm_.hasCheck())
        return QString();
    const Record &h = dm_.header();
    const QString code = h.str(QStringLiteral("MUSTERIKODU")).trimmed();
    if (code.isEmpty())
        StopOperation(QStringLiteral("Müşteri Kodu Boş; Adres Kaydedilemez"));
    const QString m = QStringLiteral("MVX_CARI");
    // The order must match the placeholders of both statements below. The texts come from the
    // header in memory, so edits not yet saved with the check are included.
    const QVariantList values {
        fitTo(m, QStringLiteral("UNVANI"), h.str(QStringLiteral("FUNVANI"))),
        fitTo(m, QStringLiteral("ADRES1"), h.str(QStringLiteral("FADRESI1"))),
        fitTo(m, QStringLiteral("ADRES2"), h.str(QStringLiteral("FADRESI2"))),
        fitTo(m, QStringLiteral("VDNO"), h.str(QStringLiteral("FVDNO"))),
        fitTo(m, QStringLiteral("VD"), h.str(QStringLiteral("FVD")))};
    Transaction t(g_);
    // CARIID is drawn from the same counter row the new account needs, so two terminals
    // saving one new code queue here and the second one updates the first one's row.
    const qint64 next = g_.NextCounter(QStringLiteral("CARI"));
    // The lookup has to follow the counter draw: before it, two terminals could both miss the code
    // and insert it twice.
    if (const auto a = accountByCode(code)) {
        QVariantList p = values;
        p << a->id;
        g_.exec(QStringLiteral(
                    "UPDATE MVX_CARI SET UNVANI = ?, ADRES1 = ?, ADRES2 = ?, VDNO = ?, VD = ? "
                    "WHERE CARIID = ?"),
                p);
        t.commit();
        return code + QStringLiteral(" Listede Vardı Güncelleştirildi");
    }
    const qint64 highest
        = g_.value(QStringLiteral("SELECT COALESCE(MAX(CARIID), 0) FROM MVX_CARI")).toLongLong();
    // Guards against a counter that lags behind the table: if it gives 5 while the highest CARIID
    // is 9, the new account gets 10; if it gives 12, it gets 12.
    QVariantList p {std::max(next, highest + 1), fitTo(m, QStringLiteral("KODU"), code)};
    p << values;
    g_.exec(
        QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, ADRES1, ADRES2, VDNO, VD, TIP) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 'CARI')"),
        p);
    t.commit();
    return code + QStringLiteral(" Listeye Eklendi");
}

// Appends its values in the order of the placeholders. With id 7 and code "0532" the result is
// "(T.MUSTERIID = ? OR T.MUSTERIKODU = ?)" and params gains 7 and "0532"; with neither, it is
// empty and params stays as it was. The brackets hold the OR together after a caller's AND. A
// check must be current.
QString DeliveryOrders::customerCondition(QVariantList &params, const QString &alias)
{
    const Record &h = dm_.header();
    const qint64 id = h.integer(QStringLiteral("MUSTERIID"));
    const QString code = h.str(QStringLiteral("MUSTERIKODU")).trimmed();
    QStringList parts;
    if (id > 0) {
        parts << alias + QStringLiteral(".MUSTERIID = ?");
        params << id;
    }
    if (!code.isEmpty()) {
        parts << alias + QStringLiteral(".MUSTERIKODU = ?");
        params << code;
    }
    if (parts.isEmpty())
        return QString();
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QList<HistoryLine> DeliveryOrders::lastOrders()
{
    QList<HistoryLine> out;
    if (!dm_.hasCheck())
        return out;
    QString sql;
    QVariantList params;
    for (const auto &[head, lines] :
         {std::pair {"ADISYON", "ADSSATIR"}, std::pair {"FISARSIV", "FSSTRARV"}}) {
        const QString cond = customerCondition(params, QStringLiteral("A"));
        // No customer on the check means no history. The condition depends on the header alone, so
        // this return is taken in the first round or not at all.
        if (cond.isEmpty())
            return out;
        if (!sql.isEmpty())
            sql += QStringLiteral(" UNION ALL ");
        // The filter leaves out lines without a product and the check now on the screen.
        sql += QStringLiteral(
                   "SELECT A.TARIH, A.GARSONKODU, A.KASIYER, S.ADET, S.BIRIMFIYAT, K.ADI, K.KODU, "
                   "S.STOKID, S.COUNTER FROM %1 A JOIN %2 S ON S.FISCOUNTER = A.FISCOUNTER "
                   "JOIN STOK K ON K.STOKID = S.STOKID WHERE S.STOKID > 0 AND A.FISCOUNTER <> ? "
                   "AND ")
                   .arg(QString::fromLatin1(head), QString::fromLatin1(lines))
            + cond;
        // The FISCOUNTER placeholder stands before those of the condition, whose values are
        // already appended, so the check's id is inserted in front of them. With two values, [id,
        // code] becomes [fis, id, code]; in the second round the insert is at index 3.
        params.insert(params.size() - (cond.count(QLatin1Char('?'))), dm_.fisCounter());
    }
    Rows r = g_.query(QStringLiteral("SELECT * FROM (") + sql
                          + QStringLiteral(") H ORDER BY TARIH DESC, COUNTER DESC"),
                      params);
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("TARIH")).toDateTime(),
                    r.value(i, QStringLiteral("GARSONKODU")).toString(),
                    r.value(i, QStringLiteral("KASIYER")).toString(),
                    r.value(i, QStringLiteral("ADET")).toDouble(),
                    r.value(i, QStringLiteral("BIRIMFIYAT")).toDouble(),
                    r.value(i, QStringLiteral("ADI")).toString(),
                    r.value(i, QStringLiteral("KODU")).toString(),
                    r.value(i, QStringLiteral("STOKID")).toLongLong()});
    return out;
}

QList<HistoryProduct> DeliveryOrders::mostOrdered()
{
    QHash<qint64, HistoryProduct> by;
    for (const HistoryLine &l : lastOrders()) {
        // A first access creates an entry with stokId 0. lastOrders returns only ids above 0, so 0
        // marks a product not seen yet.
        HistoryProduct &p = by[l.stokId];
        if (p.stokId == 0) {
            p.stokId = l.stokId;
            p.product = l.product;
            p.productCode = l.productCode;
            p.lowestPrice = l.unitPrice;
            p.lastDate = l.date;
        }
        // Two lines, 2 pieces at 50 and 3 at 45, give a quantity of 5 and a lowest price of 45.
        p.quantity += l.quantity;
        p.lowestPrice = std::min(p.lowestPrice, l.unitPrice);
        if (l.date > p.lastDate)
            p.lastDate = l.date;
    }
    QList<HistoryProduct> out = by.values();
    // The hash gives its values in no fixed order; settling ties by stokId makes the list come out
    // the same each time.
    std::stable_sort(out.begin(), out.end(), [](const HistoryProduct &a, const HistoryProduct &b) {
        return a.quantity != b.quantity ? a.quantity > b.quantity : a.stokId < b.stokId;
    });
    return out;
}

qint64 DeliveryOrders::customerCheckCount()
{
    if (!dm_.hasCheck())
        return 0;
    QVariantList params;
    const QString cond = customerCondition(params, QStringLiteral("T"));
    if (cond.isEmpty())
        return 0;
    // The current check is not filtered out here, unlike in lastOrders.
    return g_.value(QStringLiteral("SELECT COUNT(*) FROM TUMADS T WHERE ") + cond, params)
        .toLongLong();
}

bool DeliveryOrders::addHistoryProduct(qint64 stokId)
{
    if (!dm_.hasCheck() || stokId <= 0)
        return false;
    dm_.keyClear();
    const int tab = dm_.personTab;
    dm_.personTab = 0;
    const bool added = dm_.AddProduct(stokId);
    dm_.personTab = tab;
    return added;
}

bool DeliveryOrders::continueOrder()
{
    if (!dm_.hasCheck())
        return true;
    return dm_.SaveCheck();
}

void DeliveryOrders::cancel()
{
    if (!dm_.hasCheck())
        return;
    // Read before UnloadCheck, while the check is still there to ask.
    const qint64 fis = dm_.fisCounter();
    dm_.UnloadCheck();
    // The empty check this screen stored for the call goes again, so that its table is
    // free; a check with lines (or one another terminal changed) stays.
    Transaction t(g_);
    // Both tests stand in the statement itself, so the stored state decides and not what this
    // terminal last loaded. A total of NULL counts as 0.
    g_.exec(
        QStringLiteral(
            "DELETE FROM ADISYON WHERE FISCOUNTER = ? AND COALESCE(TOPLAM, 0) = 0 "
            "AND NOT EXISTS (SELECT 1 FROM ADSSATIR S WHERE S.FISCOUNTER = ADISYON.FISCOUNTER)"),
        {fis});
    t.commit();
}

QString DeliveryOrders::notesFile()
{
    const QString dir = g_.homePath(QStringLiteral("OPT"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/cbNotlar.txt");
    // Opening with WriteOnly empties a file, so it is done only when none exists; otherwise the
    // notes would be lost.
    if (!QFile::exists(path)) {
        QFile f(path);
        (void)f.open(QIODevice::WriteOnly);
    }
    return path;
}

QStringList DeliveryOrders::noteChoices()
{
    // A file that cannot be opened gives an empty list, not an error.
    QFile f(notesFile());
    QStringList out;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine().trimmed();
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

} // namespace zadu
