/*
 * Reads and maintains product groups, products, their extras and their prices per department. The
 * group and product lists go through readRepairing, which answers a failed select by adding
 * missing columns with repairLists and reading once more. Many writes carry their precondition in
 * the statement itself, as a NOT EXISTS or as the old values in the WHERE; when no row is
 * affected, StopOperation raises the message for the user. The local helpers turn edited texts
 * into column values for save and count product codes upwards for proposeCode.
 */
#include "productcatalog.h"

#include "db/dbconnection.h"
#include "db/ddset.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"

#include <algorithm>

namespace zadu {

namespace {

// groups() compares this with UPPER(TURU), so it has to stay in upper case.
const QString kGroupType = QStringLiteral("URUN");
// Stored as TURU of new products. addAllProducts looks for UPPER(S.TURU) = 'MAMUL' in its own
// text, so the two must change together.
const QString kProductType = QStringLiteral("Mamul");

// Accepts only the characters 0 to 9, because plusOne counts by character code and carries at '9';
// digits of other scripts would break that. An empty text is not a number here.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Compares two all-digit texts by their numeric value, whatever their length.
bool numericLess(const QString &a, const QString &b)
{
    // Drops leading zeros but keeps the last character, so "000" becomes "0" and not an empty
    // text.
    auto strip = [](const QString &s) {
        int i = 0;
        while (i < s.size() - 1 && s[i] == u'0')
            ++i;
        return s.mid(i);
    };
    const QString x = strip(a), y = strip(b);
    // Without leading zeros the longer text is the larger number ("99" before "100"), and at equal
    // length text order is numeric order. "007" and "7" come out equal. No conversion takes place,
    // so long codes cannot overflow.
    if (x.size() != y.size())
        return x.size() < y.size();
    return x < y;
}

// One added to an all-digit text, at least as wide as it was.
QString plusOne(const QString &digits)
{
    // Carries from the right: "0199" turns both nines to 0, raises the 1 and gives "0200", keeping
    // the leading zero.
    QString s = digits;
    int i = s.size() - 1;
    while (i >= 0) {
        if (s[i] == u'9') {
            s[i] = u'0';
            --i;
        } else {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
    }
    // Reached only when every digit was 9: "99" has become "00" and grows to "100".
    return QStringLiteral("1") + s;
}

// The value as the column's type wants it; an empty text is no value.
QVariant typed(const QString &table, const QString &column, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    const TableDef *t = SchemaRegistry::instance().table(table);
    const Column *c = t ? t->column(column) : nullptr;
    // A table or column the schema does not know has no type to convert to, so the value passes
    // unchanged.
    if (!c)
        return v;
    const QString text = v.toString().trimmed();
    switch (c->type) {
    case ColType::Float: {
        if (v.typeId() == QMetaType::Double)
            return v;
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        // A decimal comma is accepted: "12,5" gives 12.5. Thousands separators are not: "1.234,5"
        // becomes "1.234.5", fails to parse and stops the operation.
        const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            StopOperation(column + QStringLiteral(": geçerli bir sayı değil: ") + text);
        return d;
    }
    case ColType::Int:
    case ColType::BigInt:
    case ColType::Identity:
    case ColType::SmallInt:
    case ColType::TinyInt:
    case ColType::Bit: {
        // Taken before the text is parsed, since a bool reads as "true" or "false" and would be
        // refused as an integer.
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            StopOperation(column + QStringLiteral(": geçerli bir tam sayı değil: ") + text);
        return n;
    }
    default:
        // Other types turn only a truly empty string into null; a text of blanks is kept, since
        // the test uses the untrimmed value.
        return v.typeId() == QMetaType::QString && v.toString().isEmpty() ? QVariant() : v;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null and invalid count as the same absence of a value: two of them are equal, and one never
    // equals a real value, not even 0 or an empty text.
    if (a.isNull() || !a.isValid() || b.isNull() || !b.isValid())
        return (a.isNull() || !a.isValid()) == (b.isNull() || !b.isValid());
    // Numbers of different types compare by value, so an integer 1 equals a double 1.0. As soon as
    // one side is a string, both are compared as text.
    if (a.canConvert<double>() && b.canConvert<double>() && a.typeId() != QMetaType::QString
        && b.typeId() != QMetaType::QString)
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

} // namespace

bool departmentListHas(const QString &list, const QString &code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return false;
    // Whole elements are compared, not substrings: "B1" is not found in "B10,B2", but it is in
    // "b1, B2", as blanks and case are ignored.
    for (const QString &part : list.split(QLatin1Char(',')))
        if (part.trimmed().compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString departmentListJoin(const QStringList &codes)
{
    // Blank codes are dropped, so no empty elements arise: " B1 ", "" and "B2" give "B1,B2", which
    // departmentListHas reads back.
    QStringList out;
    for (const QString &c : codes)
        if (!c.trimmed().isEmpty())
            out << c.trimmed();
    return out.join(QLatin1Char(','));
}

ProductCatalog::ProductCatalog(Gateway &db)
    : db_(db)
{
}

QStringList ProductCatalog::repairLists()
{
    QStringList added;
    for (const QString &table : {QStringLiteral("STOKGRUP"), QStringLiteral("STOK")}) {
        const TableDef *def = SchemaRegistry::instance().table(table);
        if (!def)
            continue;
        const QStringList existing = TableColumns(db_, table);
        // No columns read: the table itself is missing or unreadable, which the
        // schema maintenance and the read that follows report.
        if (existing.isEmpty())
            continue;
        // The filter matches no row, as the dataset serves only to alter the table; its
        // persistentFields hold just the columns the table lacks.
        TDDSet ds(db_, table);
        ds.eFilter = QStringLiteral("1=0");
        for (const Column &c : def->columns)
            if (!existing.contains(c.name.toUpper()))
                ds.persistentFields << c;
        if (ds.persistentFields.isEmpty())
            continue;
        ds.AlterTable();
        ds.close();
        // The columns are read again after the change, so the result names those that are now
        // present and not those merely attempted.
        const QStringList now = TableColumns(db_, table);
        for (const Column &c : std::as_const(ds.persistentFields))
            if (now.contains(c.name.toUpper()))
                added << table + QLatin1Char('.') + c.name;
    }
    return added;
}

Rows ProductCatalog::readRepairing(const QString &sql, const QVariantList &params)
{
    try {
        return db_.query(sql, params);
    } catch (const SqlFailure &e) {
        // A repair needs the connection too, so a lost one is passed on at once. Other failures
        // lead to a single repair and a single repeat, whose own failure reaches the caller.
        if (e.connectionLost())
            throw;
    }
    repairLists();
    return db_.query(sql, params);
}

Rows ProductCatalog::groups()
{
    return readRepairing(QStringLiteral("SELECT * FROM STOKGRUP WHERE UPPER(TURU) = ? ORDER BY KODU"),
                         {kGroupType});
}

Rows ProductCatalog::products(const QString &groupCode)
{
    return readRepairing(QStringLiteral("SELECT * FROM STOK WHERE GRUP = ? ORDER BY KODU, STOKID"),
                         {groupCode});
}

Rows ProductCatalog::extras(qint64 stokId)
{
    // Read without the repair, which covers only STOKGRUP and STOK.
    return db_.query(QStringLiteral("SELECT * FROM OZELLIK WHERE STOKID = ? ORDER BY OZELLIKID"),
                     {stokId});
}

Rows ProductCatalog::prices(qint64 stokId)
{
    // The department name comes from a subselect, so a price whose department code is unknown is
    // still listed, with a null name.
    return db_.query(
        QStringLiteral("SELECT U.UFIYATID, U.DEPART, "
                       "(SELECT D.ADI FROM DEPART D WHERE D.KODU = U.DEPART) AS DEPARTMAN, "
                       "U.FIYAT, U.DOVIZK, U.GGRUP, U.SUBEID, U.STOKID "
                       "FROM UFIYAT U WHERE U.STOKID = ? ORDER BY U.DEPART, U.UFIYATID"),
        {stokId});
}

Rows ProductCatalog::departmentPrices(const QString &department)
{
    // Prices without a product stay in the list through the left join. MAX keeps the income
    // group's name to one value even if several GELIRGRUP rows share a code.
    QString sql = QStringLiteral(
        "SELECT U.UFIYATID, U.DEPART, "
        "(SELECT D.ADI FROM DEPART D WHERE D.KODU = U.DEPART AND D.TUR = 'B') AS DEPARTMAN, "
        "U.FIYAT, U.STOKID, U.DOVIZK, S.ADI AS URUNADI, S.SFIYAT1 AS KARTFIYATI, U.SUBEID, "
        "U.GGRUP, "
        "(SELECT MAX(G.ADI) FROM GELIRGRUP G WHERE G.KODU = U.GGRUP) AS GGRUPADI "
        "FROM UFIYAT U LEFT JOIN STOK S ON S.STOKID = U.STOKID");
    QVariantList params;
    // An empty department lists the prices of all departments.
    if (!department.isEmpty()) {
        sql += QStringLiteral(" WHERE U.DEPART = ?");
        params << department;
    }
    sql += QStringLiteral(" ORDER BY U.DEPART, S.ADI, U.UFIYATID");
    return db_.query(sql, params);
}

Rows ProductCatalog::salesOutlets()
{
    return db_.query(
        QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE TUR = 'B' ORDER BY KODU, ADI"));
}

void ProductCatalog::addGroup(const QString &code, const QString &name)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        StopOperation(QStringLiteral("Grup kodu boş olamaz."));
    // The check and the insert are one statement: two terminals adding the same code
    // at once cannot both succeed.
    const QString t = db_.dialect().typedParam(QStringLiteral("VARCHAR"));
    // The code is bound twice, first as the stored value and last for the test. That test ignores
    // case and TURU, so a STOKGRUP row of another type also blocks the code.
    const int n = db_.exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) "
                                          "SELECT %1, %1, %1, 1 WHERE NOT EXISTS "
                                          "(SELECT 1 FROM STOKGRUP WHERE UPPER(KODU) = UPPER(?))")
                               .arg(t),
                           {c, name, kGroupType, c});
    if (n == 0)
        StopOperation(c + QStringLiteral(" kodlu grup zaten var."));
}

// Continues from the highest all-digit code of the group: with "1001", "1009" and "A5" the answer
// is "1010", since "A5" is not counted. A group "10" without such codes starts at "1001". Nothing
// is reserved, so the code can be taken before it is used.
QString ProductCatalog::proposeCode(const QString &groupCode)
{
    QString best;
    try {
        const Rows r
            = db_.query(QStringLiteral("SELECT KODU FROM STOK WHERE GRUP = ?"), {groupCode});
        for (int i = 0; i < r.count(); ++i) {
            const QString k = r.value(i, QStringLiteral("KODU")).toString().trimmed();
            if (allDigits(k) && (best.isEmpty() || numericLess(best, k)))
                best = k;
        }
    } catch (const SqlFailure &) {
        // A failed proposal falls back to the group's first code.
    }
    QString code = best.isEmpty() ? groupCode.trimmed() + QStringLiteral("01") : plusOne(best);
    // The proposal must be free in the whole STOK table, not only in the group.
    for (int guard = 0; guard < 10000; ++guard) {
        const QVariant used = db_.value(
            QStringLiteral("SELECT COUNT(*) FROM STOK WHERE UPPER(KODU) = UPPER(?)"), {code});
        if (used.toLongLong() == 0)
            return code;
        // A code with other characters cannot be counted up, so it grows instead: "BAR01", then
        // "BAR011", then "BAR0111".
        code = allDigits(code) ? plusOne(code) : code + QStringLiteral("1");
    }
    return QString();
}

qint64 ProductCatalog::addProduct(const QString &groupCode, const QString &name,
                                  const QString &code)
{
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = ?"), {groupCode})
            .toLongLong()
        == 0)
        StopOperation(QStringLiteral("Önce bir ürün grubu seçiniz."));
    const QString kodu = code.trimmed().isEmpty() ? proposeCode(groupCode) : code.trimmed();
    // Checked for typed and proposed codes alike, in the whole table and without regard to case.
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE UPPER(KODU) = UPPER(?)"), {kodu})
            .toLongLong()
        != 0)
        StopOperation(kodu + QStringLiteral(" kodlu ürün zaten var."));
    // Through the dataset component: the key comes from the counter "STOK" and the
    // insert is audited.
    TDDSet stok(db_, QStringLiteral("STOK"));
    // Opens the dataset without rows; it is needed only for the insert.
    stok.eFilter = QStringLiteral("1=0");
    if (!stok.open() || !stok.insert())
        StopOperation(QStringLiteral("Ürün eklenemedi."));
    stok.setValue(QStringLiteral("GRUP"), groupCode);
    stok.setValue(QStringLiteral("KODU"), kodu);
    stok.setValue(QStringLiteral("ADI"), name);
    stok.setValue(QStringLiteral("TURU"), kProductType);
    if (!stok.post())
        StopOperation(QStringLiteral("Ürün eklenemedi."));
    return stok.integer(QStringLiteral("STOKID"));
}

qint64 ProductCatalog::addExtra(qint64 stokId, const QString &name)
{
    if (stokId <= 0)
        StopOperation(QStringLiteral("Önce bir ürün seçiniz."));
    const Rows r = db_.query(
        QStringLiteral("INSERT INTO OZELLIK (STOKID, ADI) VALUES (?, ?) RETURNING OZELLIKID"),
        {stokId, name});
    return r.isEmpty() ? 0 : r.value(0, QStringLiteral("OZELLIKID")).toLongLong();
}

qint64 ProductCatalog::addPrice(qint64 stokId, const QString &department, double price)
{
    if (stokId <= 0)
        StopOperation(QStringLiteral("Önce bir ürün seçiniz."));
    try {
        const Dialect d = db_.dialect();
        // The currency is copied from the product's SDOVIZ. If the pair of product and department
        // already has a price, the select yields nothing, RETURNING gives no row and control falls
        // through to the stop at the end.
        const Rows r = db_.query(
            QStringLiteral("INSERT INTO UFIYAT (STOKID, DEPART, FIYAT, DOVIZK) "
                           "SELECT STOKID, %1, %2, SDOVIZ FROM STOK WHERE STOKID = ? "
                           "AND NOT EXISTS (SELECT 1 FROM UFIYAT WHERE STOKID = ? AND DEPART = ?) "
                           "RETURNING UFIYATID")
                .arg(d.typedParam(QStringLiteral("VARCHAR")),
                     d.typedParam(QStringLiteral("DOUBLE PRECISION"))),
            {department, price, stokId, stokId, department});
        if (!r.isEmpty())
            return r.value(0, QStringLiteral("UFIYATID")).toLongLong();
    } catch (const SqlFailure &) {
        // The unique key: another terminal added the pair at the same moment.
    }
    // There is no return value on this path, so it relies on StopOperation throwing.
    StopOperation(department + QStringLiteral(" departmanı için bu ürünün fiyatı zaten var."));
}

// Writes only the columns that differ and demands in the WHERE that each still holds its old
// value. Raising a price from 10 to 12 updates the row only while it is 10; if another terminal
// has made it 11, no row matches and the save stops. Untouched columns are not tested, so two
// terminals may change different columns of one row.
void ProductCatalog::save(const QString &table, const QString &keyColumn,
                          const QVariantMap &original, const QVariantMap &values)
{
    QStringList sets, changedNames;
    QVariantList setParams, whereParams;
    QStringList where {SchemaRegistry::ident(keyColumn) + QStringLiteral(" = ?")};
    whereParams << original.value(keyColumn);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString col = it.key().toUpper();
        if (col == keyColumn.toUpper())
            continue;
        // Both sides pass through the same conversion, so "12,5" typed over a stored 12.5 is no
        // change. The old value is looked up under the key as spelled in values, so both maps must
        // spell it alike.
        const QVariant was = typed(table, col, original.value(it.key()));
        const QVariant now = typed(table, col, it.value());
        if (sameValue(was, now))
            continue;
        sets << SchemaRegistry::ident(col) + QStringLiteral(" = ?");
        setParams << now;
        changedNames << col;
        // In SQL a comparison with = NULL is never true, so a formerly empty column needs IS NULL
        // and binds no parameter.
        if (was.isNull()) {
            where << SchemaRegistry::ident(col) + QStringLiteral(" IS NULL");
        } else {
            where << SchemaRegistry::ident(col) + QStringLiteral(" = ?");
            whereParams << was;
        }
    }
    if (sets.isEmpty())
        return;
    // The parameters follow the placeholders in the text: first those of SET, then the key and the
    // old values.
    const int n = db_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(SchemaRegistry::ident(table), sets.join(QStringLiteral(", ")),
                                    where.join(QStringLiteral(" AND "))),
                           setParams + whereParams);
    if (n == 1) {
        db_.WriteAuditLog(table, original.value(keyColumn).toString(), QStringLiteral("YENILE"),
                          changedNames.join(QLatin1Char(',')));
        return;
    }
    // Only chooses the message: the row is either gone or holds other values than the ones first
    // read.
    const bool exists
        = db_.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                        .arg(SchemaRegistry::ident(table), SchemaRegistry::ident(keyColumn)),
                    {original.value(keyColumn)})
              .toLongLong()
        > 0;
    if (!exists)
        StopOperation(
            QStringLiteral("Kayıt başka bir terminalde silinmiş; değişiklik kaydedilmedi."));
    StopOperation(QStringLiteral("Kayıt başka bir terminalde değiştirilmiş (")
                  + changedNames.join(QStringLiteral(", "))
                  + QStringLiteral("); değişiklik kaydedilmedi. Liste yeniden okundu."));
}

void ProductCatalog::removeGroup(const QString &code)
{
    // The test for products is part of the delete, so no separate check can go stale before it.
    // The count further down only finds the reason for a refusal.
    const int n = db_.exec(QStringLiteral("DELETE FROM STOKGRUP WHERE KODU = ? AND NOT EXISTS "
                                          "(SELECT 1 FROM STOK WHERE STOK.GRUP = STOKGRUP.KODU)"),
                           {code});
    if (n > 0) {
        db_.WriteAuditLog(QStringLiteral("STOKGRUP"), code, QStringLiteral("SIL"), QString());
        return;
    }
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE GRUP = ?"), {code}).toLongLong()
        > 0)
        StopOperation(
            QStringLiteral("Bu grupta ürünler var; grup silinemez. Önce ürünleri siliniz ya da "
                           "başka gruba taşıyınız."));
    StopOperation(QStringLiteral("Grup bulunamadı; başka bir terminalde silinmiş olabilir."));
}

void ProductCatalog::removeProduct(qint64 stokId)
{
    // Prices and extras each block the delete. When both exist, the message names the prices,
    // which are checked first.
    const int n = db_.exec(
        QStringLiteral("DELETE FROM STOK WHERE STOKID = ? "
                       "AND NOT EXISTS (SELECT 1 FROM UFIYAT U WHERE U.STOKID = STOK.STOKID) "
                       "AND NOT EXISTS (SELECT 1 FROM OZELLIK O WHERE O.STOKID = STOK.STOKID)"),
        {stokId});
    if (n > 0) {
        db_.WriteAuditLog(QStringLiteral("STOK"), QString::number(stokId), QStringLiteral("SIL"),
                          QString());
        return;
    }
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM UFIYAT WHERE STOKID = ?"), {stokId})
            .toLongLong()
        > 0)
        StopOperation(QStringLiteral(
            "Ürünün departman fiyatları var; ürün silinemez. Önce fiyatlarını siliniz."));
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM OZELLIK WHERE STOKID = ?"), {stokId})
            .toLongLong()
        > 0)
        StopOperation(
            QStringLiteral("Ürünün özellikleri var; ürün silinemez. Önce özelliklerini siliniz."));
    StopOperation(QStringLiteral("Ürün bulunamadı; başka bir terminalde silinmiş olabilir."));
}

void ProductCatalog::removeExtra(qint64 id)
{
    if (db_.exec(QStringLiteral("DELETE FROM OZELLIK WHERE OZELLIKID = ?"), {id}) == 0)
        StopOperation(
            QStringLiteral("Özellik bulunamadı; başka bir terminalde silinmiş olabilir."));
}

void ProductCatalog::removePrice(qint64 id)
{
    // Stops before the audit entry, so a price that was already gone leaves no deletion record.
    if (db_.exec(QStringLiteral("DELETE FROM UFIYAT WHERE UFIYATID = ?"), {id}) == 0)
        StopOperation(QStringLiteral("Fiyat bulunamadı; başka bir terminalde silinmiş olabilir."));
    db_.WriteAuditLog(QStringLiteral("UFIYAT"), QString::number(id), QStringLiteral("SIL"),
                      QString());
}

QList<DepartmentChoice> ProductCatalog::salesDepartments(const QString &sdepart,
                                                         bool allDepartments)
{
    QList<DepartmentChoice> out;
    const Rows r = allDepartments
        ? db_.query(QStringLiteral("SELECT KODU, ADI FROM DEPART ORDER BY KODU, ADI"))
        : salesOutlets();
    for (int i = 0; i < r.count(); ++i) {
        const QString code = r.value(i, QStringLiteral("KODU")).toString().trimmed();
        // The label depends on the list: "B1 Bar" among all departments, "B1:Bar" among the sales
        // outlets. The last field marks the codes already contained in sdepart.
        out.append({code,
                    code + (allDepartments ? QStringLiteral(" ") : QStringLiteral(":"))
                        + r.value(i, QStringLiteral("ADI")).toString(),
                    departmentListHas(sdepart, code)});
    }
    return out;
}

int ProductCatalog::applyDepartmentsToGroup(qint64 stokId)
{
    // The read, the update of the group and the audit entry share one transaction, with the commit
    // as the last step.
    Transaction tr(db_);
    const Rows p
        = db_.query(QStringLiteral("SELECT GRUP, SDEPART FROM STOK WHERE STOKID = ?"), {stokId});
    if (p.isEmpty())
        StopOperation(QStringLiteral("Ürün bulunamadı; başka bir terminalde silinmiş olabilir."));
    const QVariant sdepart = p.value(0, QStringLiteral("SDEPART"));
    // The source product is left out of the update and of the returned count. A null list is
    // written to the others as an empty text.
    const int n
        = db_.exec(QStringLiteral("UPDATE STOK SET SDEPART = ? WHERE GRUP = ? AND STOKID <> ?"),
                   {sdepart.isNull() ? QVariant(QString()) : sdepart,
                    p.value(0, QStringLiteral("GRUP")), stokId});
    db_.WriteAuditLog(QStringLiteral("STOK"), p.value(0, QStringLiteral("GRUP")).toString(),
                      QStringLiteral("YENILE"), QStringLiteral("SDEPART=") + sdepart.toString());
    tr.commit();
    return n;
}

// Runs the insert at most twice. A first failure may come from a pair another terminal added
// meanwhile; on the repeat its NOT EXISTS sees that row and skips it. A second failure is reported
// and returns 0, the same result as when no price was missing.
int ProductCatalog::insertMissingPrices(const QString &sql, const QVariantList &params)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return db_.exec(sql, params);
        } catch (const SqlFailure &e) {
            if (attempt > 0) {
                db_.ReportError(e.message());
                return 0;
            }
        }
    }
}

int ProductCatalog::addAllDepartments(qint64 stokId)
{
    // New prices start from the product's SFIYAT1 and SDOVIZ. Only departments with TUR 'B' and
    // ISLEMTURU above 0 up to 3 are used; a null ISLEMTURU fails the comparison and is left out.
    return insertMissingPrices(
        QStringLiteral(
            "INSERT INTO UFIYAT (STOKID, DEPART, FIYAT, DOVIZK) "
            "SELECT S.STOKID, D.KODU, S.SFIYAT1, S.SDOVIZ FROM STOK S, DEPART D "
            "WHERE S.STOKID = ? AND D.TUR = 'B' AND D.ISLEMTURU > 0 AND D.ISLEMTURU <= 3 "
            "AND NOT EXISTS (SELECT 1 FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = "
            "D.KODU)"),
        {stokId});
}

int ProductCatalog::addAllProducts(const QString &department)
{
    if (department.isEmpty())
        StopOperation(QStringLiteral("Önce bir departman seçiniz."));
    // A declined question returns 0, as if no price had been missing.
    if (!db_.ui().AskConfirm(QStringLiteral("Tüm Ürünler Seçili Olan ") + department
                             + QStringLiteral(" Kodlu Departmana Listesine Eklenecektir")))
        return 0;
    return insertMissingPrices(
        QStringLiteral(
            "INSERT INTO UFIYAT (STOKID, DEPART, FIYAT, DOVIZK) "
            "SELECT S.STOKID, %1, S.SFIYAT1, S.SDOVIZ FROM STOK S WHERE UPPER(S.TURU) = 'MAMUL' "
            "AND NOT EXISTS (SELECT 1 FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = ?)")
            .arg(db_.dialect().typedParam(QStringLiteral("VARCHAR"))),
        {department, department});
}

} // namespace zadu
