// Line entry on the current check: the quantity keypad, the unit-price rule of a
// product, product buttons and barcodes.
//
// A product already on the check as an unlocked, whole, plain line of the same person
// is counted up on that line; everything else becomes a new line. Nothing is written
// here: the lines reach the database with SaveCheck.

#include "db/errors.h"
#include "db/gateway.h"
#include "lineoperations.h"
#include "money.h"

#include <cmath>

namespace zadu {

namespace {
// Zero and negative whole numbers count as whole, so -2 passes and 1.5 does not. The finite test
// is needed because trunc of an infinity equals that infinity and would pass the comparison.
bool isWhole(double v)
{
    return std::isfinite(v) && v == std::trunc(v);
}
} // namespace

// ---- quantity keypad ----------------------------------------------------------------

double LineOperations::quantity() const
{
    // The typed text is parsed anew on each call, so a caller has to read the quantity before it
    // clears quantity_.
    return parseQuantity(quantity_, decimalSeparator);
}

void LineOperations::keyDigit(QChar d)
{
    if (d.isDigit())
        quantity_ += d;
}

// The text of the key comes from a setting and need not be a decimal mark. Other text is appended
// without the test for a second mark.
void LineOperations::keyDecimal()
{
    const QString mark = setting(QStringLiteral("Gorunum"), QStringLiteral("Kusurat Tusu Degeri"),
                                 QStringLiteral("."));
    // A second decimal mark would make the field unreadable, and so silently 1.
    const bool isMark = mark == QLatin1String(",") || mark == QLatin1String(".");
    // Either mark blocks the other: after "1,5" a further "." is ignored, whichever of the two the
    // setting holds.
    if (isMark && (quantity_.contains(QLatin1Char(',')) || quantity_.contains(QLatin1Char('.'))))
        return;
    quantity_ += mark;
}

// The three fraction keys replace what was typed instead of adding to it: "12" followed by this
// key leaves "1,50" with the default setting.
void LineOperations::keyOneAndHalf()
{
    quantity_ = setting(QStringLiteral("Adisyon"), QStringLiteral("Birbucuk Tusu"),
                        QStringLiteral("1,50"));
}

void LineOperations::keyHalf()
{
    quantity_
        = setting(QStringLiteral("Adisyon"), QStringLiteral("Yarım Tusu"), QStringLiteral("0,50"));
}

void LineOperations::keyQuarter()
{
    quantity_
        = setting(QStringLiteral("Adisyon"), QStringLiteral("Ceyrek Tusu"), QStringLiteral("0,25"));
}

// Without the right the key does nothing and shows no message. The sign goes after whatever is
// already in the field.
void LineOperations::keyMinus()
{
    if (rights_.hasOperationRight(QStringLiteral("EKSI URUN GIRISI")))
        quantity_ += QLatin1Char('-');
}

bool LineOperations::personTabsShown()
{
    return settingIs1(QStringLiteral("Gorunum"), QStringLiteral("Kisi Butonları Acık"));
}

// ---- unit price -------------------------------------------------------------------

std::optional<ProductFacts> LineOperations::readProduct(qint64 stokId)
{
    // Served from products_ when the product was read before. A failed read and an unknown id both
    // come back empty and are not kept, so the next call asks the database again.
    if (std::optional<ProductFacts> kept = products_.product(stokId))
        return kept;
    std::unique_ptr<Rows> r
        = db_.OpenQueryOn(QStringLiteral("SELECT STOKID, ADI, EK1, EK2, GRUP, SDOVIZ, SFIYAT1, "
                                         "MALIYET, GGRUP, SERVIS, ACKZORUNLU "
                                         "FROM STOK WHERE STOKID = ?"),
                          {stokId});
    if (!r || r->isEmpty())
        return std::nullopt;
    ProductFacts p;
    p.stokId = stokId;
    p.name = r->str(QStringLiteral("ADI"));
    p.ek1 = r->str(QStringLiteral("EK1"));
    p.ek2 = r->str(QStringLiteral("EK2"));
    p.group = r->str(QStringLiteral("GRUP"));
    p.currency = r->str(QStringLiteral("SDOVIZ"));
    p.listPrice = r->num(QStringLiteral("SFIYAT1"));
    p.cost = r->num(QStringLiteral("MALIYET"));
    p.incomeGroup = r->str(QStringLiteral("GGRUP"));
    p.course = int(r->integer(QStringLiteral("SERVIS")));
    p.mandatoryExtra = int(r->integer(QStringLiteral("ACKZORUNLU")));
    products_.keepProduct(p);
    return p;
}

DepartmentPrice LineOperations::readDepartmentPrice(const QString &department, qint64 stokId)
{
    if (std::optional<DepartmentPrice> kept = products_.departmentPrice(department, stokId))
        return *kept;
    std::unique_ptr<Rows> u = db_.OpenQueryOn(
        QStringLiteral("SELECT FIYAT, DOVIZK FROM UFIYAT WHERE DEPART = ? AND STOKID = ?"),
        {department, stokId});
    // A failed read is reported by the gateway and prices as "no department price",
    // and is not kept.
    if (!u)
        return {};
    // A missing row is kept too, with found left as it is in a fresh DepartmentPrice, so a product
    // without a department price is not queried again on each entry.
    DepartmentPrice p;
    if (!u->isEmpty()) {
        p.found = true;
        p.price = u->num(QStringLiteral("FIYAT"));
        p.currency = u->str(QStringLiteral("DOVIZK")).trimmed();
    }
    products_.keepDepartmentPrice(department, stokId, p);
    return p;
}

// Gives the factor that turns a price in currency code into the main currency. The column matters
// just for currencies other than the main one, USD and Euro, whose factors come from elsewhere.
double LineOperations::currencyFactor(const QString &code, const QString &column,
                                      bool zeroOnlyToOne)
{
    const QString main
        = setting(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    double f;
    if (code.isEmpty() || code == main)
        f = 1;
    else if (code == QLatin1String("USD"))
        f = double(totals_.usdRate());
    else if (code == QLatin1String("Euro"))
        f = double(totals_.eurRate());
    else
        f = totals_.ExchangeRate(code, column, db_.ProgramDate());
    // A missing rate must not make the price 0, so 0 becomes 1 in both modes. A negative rate
    // becomes 1 as well unless zeroOnlyToOne is set, in which case it is passed on.
    if (zeroOnlyToOne ? f == 0 : f <= 0)
        f = 1;
    return f;
}

bool LineOperations::checkMaxPrice(double price)
{
    const QString text = setting(QStringLiteral("Adisyon"), QStringLiteral("Max Birim Fiyat"),
                                 QStringLiteral("1000"));
    bool ok = false;
    double max = text.toDouble(&ok);
    if (!ok)
        max = 1000;
    // The limit holds for the size of the price, so with a limit of 1000 both 1000.01 and -1000.01
    // are refused, while exactly 1000 passes.
    if (std::fabs(price) > max) {
        refuse(QStringLiteral("Birim Fiyat Maximum Tutarı Aştı") + QStringLiteral(" : ") + text);
        return false;
    }
    return true;
}

// Builds the price in steps: list price, happy hour, then either cost or currency and department
// price, and last the upper limit. Product fields are written on the way, so after false the
// record is partly filled; AddProduct and AddBarcode therefore pass a record that is not yet on
// the check and drop it on refusal.
bool LineOperations::applyUnitPrice(Record &line)
{
    const qint64 stokId = line.integer(ln::STOKID);
    // Lines without a product, such as notes (STOKID -1), have no price to look up and stay as
    // they are.
    if (stokId == 0 || stokId == -1)
        return true;
    const std::optional<ProductFacts> p = readProduct(stokId);
    if (!p) {
        refuse(QStringLiteral("Bu Ürün Kodu Bulunmamaktadır. Esc ile Vazgeçiniz."));
        return false;
    }
    line.set(QStringLiteral("URUNADI"), p->name);
    line.set(QStringLiteral("ADI2"), p->ek1);
    line.set(QStringLiteral("ADI3"), p->ek2);
    line.set(QStringLiteral("ADI4"), p->name);
    line.set(QStringLiteral("ADI5"), p->name);
    line.set(QStringLiteral("GRUBU"), p->group);
    line.set(QStringLiteral("DKOD"), p->currency);
    line.set(QStringLiteral("ACKZORUNLU"), p->mandatoryExtra);

    const QString dep = login_.department;
    double price = p->listPrice;
    // The setting's name contains the department code, so happy hour is switched on for each
    // department separately. An empty answer from the callback leaves the list price in force.
    if (setting(QStringLiteral("Urun"), dep + QStringLiteral(" Nolu Departmanda Happy Hour Uygula"),
                QStringLiteral("0"))
                .trimmed()
                .toInt()
            == 1
        && happyHourPrice) {
        if (const std::optional<double> hh = happyHourPrice(stokId, p->listPrice))
            price = *hh;
    }
    // A happy-hour price counts as one when it differs from the list price. If both are 50, the
    // line is not marked and the department price below can still apply.
    const bool hhour = price != p->listPrice;
    line.set(QStringLiteral("HHOUR"), hhour ? 1 : 0);
    double unit = round2(price);
    line.set(QStringLiteral("GGRUP"), p->incomeGroup.left(5));
    line.set(QStringLiteral("SERVIS"), p->course);

    const QString tur = check_.header.str(hdr::TUR);
    // On a check whose TUR is filled and is not SATIS, the product's cost is taken as stored, with
    // no currency factor and no department price. An empty TUR is priced like a sale.
    if (settingIs1(QStringLiteral("Fiyat"), QStringLiteral("Personel ve Ödenmezde Maliyet Uygula"))
        && !tur.isEmpty() && tur != QLatin1String("SATIS")) {
        unit = p->cost;
    } else {
        // The explicit rate column wins; the KUR3 switch merely picks the default used when that
        // setting is absent.
        const QString kurTipi
            = setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Doviz Kur Tipi"),
                      settingIs1(QStringLiteral("Adisyon"),
                                 QStringLiteral("Adisyon Doviz Kuru KUR4 yerine KUR3 Olsun"))
                          ? QStringLiteral("KUR3")
                          : QStringLiteral("KUR4"));
        double f = currencyFactor(p->currency, kurTipi, false);
        // A happy-hour price takes precedence over the department's own price, so the department
        // row is not even read for such a line.
        if (settingIs1(QStringLiteral("Fiyat"),
                       QStringLiteral("Departmanlarda Farklı Fiyat Uygula"))
            && !hhour) {
            const DepartmentPrice u = readDepartmentPrice(dep, stokId);
            const double fiyat = u.found ? u.price : 0;
            const QString dovizk = u.found ? u.currency : QString();
            // The department row may name its own currency, which then replaces the product's
            // factor. A blank one keeps the factor already found.
            if (!dovizk.isEmpty())
                f = currencyFactor(dovizk, QStringLiteral("KUR4"), true);
            // A department price of 0 means none, and the list price is used. With a list price of
            // 100 in the main currency, a row of 4 USD at a rate of 30 gives 120, while a row of 0
            // with a blank currency gives 100.
            unit = fiyat != 0 ? round2((long double)f * fiyat) : round2((long double)f * unit);
        } else {
            unit = round2((long double)f * unit);
        }
    }
    // Tested after conversion, so the limit applies to the amount that would be written to
    // BIRIMFIYAT.
    if (!checkMaxPrice(unit))
        return false;
    line.set(QStringLiteral("BIRIMFIYAT"), unit);
    return true;
}

// ---- adding products --------------------------------------------------------------

bool LineOperations::AddProduct(qint64 stokId)
{
    if (stokId == 0)
        return false;
    if (login_.department.isEmpty()) {
        if (hooks.showTouchLogin)
            hooks.showTouchLogin();
        // Read again because the login dialog may have been cancelled, or there may be no such
        // hook.
        if (login_.department.isEmpty())
            return false;
    }
    if (!check_.hasHeader) {
        // In table mode no check is opened here; control goes to the lifecycle and this press adds
        // nothing.
        if (login_.tableMode) {
            lifecycle_.MRPageDuzenle();
            return false;
        }
        if (!lifecycle_.openPersonalCheck())
            return false;
    }
    if (refuseIfClosed())
        return false;
    const double q = quantity();
    const bool tabs = personTabsShown();
    if (isWhole(q)) {
        for (int i = 0; i < check_.lines.size(); ++i) {
            Record &l = check_.lines[i];
            // Without person tabs the person is not compared, so a line of any person matches. A
            // line with a text is passed over because its extras may have changed its price.
            if ((tabs && l.integer(ln::H) != personTab) || l.integer(ln::STOKID) != stokId
                || lineLocked(l) || !l.str(ln::ACIKLAMA).isEmpty() || !isWhole(l.num(ln::ADET)))
                continue;
            // The unit price is left alone and the typed quantity is added: 2 on the line and 3
            // typed give 5, and -1 typed gives 1.
            l.set(QStringLiteral("ADET"), l.num(ln::ADET) + q);
            check_.current = i;
            quantity_.clear();
            totals_.AdisyonToplamHesapla();
            return true;
        }
    }
    if (check_.header.str(hdr::DEPKODU) != login_.department) {
        refuse(QStringLiteral("Yanlış Departman !!!"));
        return false;
    }
    Record l = newLine();
    l.set(QStringLiteral("H"), tabs ? personTab : 0);
    l.set(QStringLiteral("STOKID"), stokId);
    // Priced before it is appended, so a refusal leaves the check's lines untouched.
    if (!applyUnitPrice(l))
        return false; // the line is not posted
    l.set(QStringLiteral("ADET"), q);
    l.set(QStringLiteral("INDORAN"), 0.0);
    quantity_.clear();
    appendLine(l);
    // The extra requests work on the check's current line, so this has to come after appendLine.
    if (dialogs) {
        if (l.integer(QStringLiteral("ACKZORUNLU")) == 1)
            OpenExtraRequests();
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urunun Ek Ozelliklerini Goster"))
            && !extraRequestsOfCurrentProduct().isEmpty())
            OpenExtraRequests();
    }
    // Totals come after the dialogs, since an extra request can change the line's unit price.
    totals_.AdisyonToplamHesapla();
    return true;
}

// Unlike a product button, a scan does not count up an existing line: each successful one appends
// a new line with H 0.
bool LineOperations::AddBarcode(const QString &typed)
{
    QString code = typed.trimmed();
    if (code.isEmpty())
        return false;
    const QString dep = login_.department;
    if (settingIs1(QStringLiteral("Barkod"),
                   dep + QStringLiteral(" Departmaninda Barkod Sistemi Devrede"))) {
        const QString weighed = setting(
            QStringLiteral("Barkod"), dep + QStringLiteral(" Departmaninda Barkod Baslangic Kodu"),
            QStringLiteral("XXX"));
        const QString counted
            = setting(QStringLiteral("Barkod"),
                      dep + QStringLiteral(" Departmaninda Adetli Barkod Baslangic Kodu"),
                      QStringLiteral("XXX"));
        // The first 7 characters identify the product and the next 5 are thousandths of a unit:
        // "01250" there gives 1.25, which replaces any typed quantity. It is written with
        // decimalSeparator so that quantity() can read it back.
        if (!weighed.isEmpty() && code.startsWith(weighed)) {
            const double q = code.mid(7, 5).toInt() / 1000.0;
            quantity_ = QString::number(q, 'g', 10).replace(QLatin1Char('.'), decimalSeparator);
            code = code.left(7);
        } else if (!counted.isEmpty() && code.startsWith(counted)) {
            // Here the rest of the code is dropped and the quantity typed on the keypad stays in
            // force.
            code = code.left(7);
        }
    }
    if (!check_.hasHeader) {
        if (login_.tableMode)
            return false;
        if (!lifecycle_.openPersonalCheck())
            return false;
    }
    if (refuseIfClosed())
        return false;
    QString sql;
    QVariantList params;
    if (settingIs1(QStringLiteral("Adisyon"),
                   QStringLiteral("Urun Barkodu Icin BARKOD Tablosunu Kullan"))) {
        sql = QStringLiteral("SELECT STOKID FROM STOK WHERE TURU = 'Mamul' AND STOKID IN (SELECT "
                             "STOKID FROM BARKOD WHERE BARKOD = ?)");
        params << code;
    } else {
        sql = QStringLiteral("SELECT STOKID FROM STOK WHERE TURU = 'Mamul' AND (BARKOD = ? OR "
                             "BARKOD2 = ? OR BARKOD3 = ? OR BARKOD4 = ?)");
        params << code << code << code << code;
    }
    if (settingIs1(QStringLiteral("Adisyon"),
                   QStringLiteral("Urunler Satildigi Departmanlara Gore Gelsin"))) {
        // Whole codes: department "1" is not sold where SDEPART reads "10".
        sql += QStringLiteral(" AND (',' || COALESCE(SDEPART, '') || ',') LIKE ?");
        // Commas are put round both sides: department "1" finds ",2,1," but not ",10,". A product
        // with an empty SDEPART becomes ",," and is not found.
        params << QStringLiteral("%,") + dep + QStringLiteral(",%");
    }
    std::unique_ptr<Rows> r = db_.OpenQueryOn(sql, params);
    // A failed query counts as nothing found and takes the same path as an unknown barcode.
    const int found = r ? r->count() : 0;
    if (found == 0) {
        // The result is false even when the barcode gets defined, because this scan has added no
        // line.
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Barkod Tanimlama Aktif")))
            return DefineBarcode(code) && false;
        quantity_.clear();
        refuse(QStringLiteral("Barkod Bu Departmanda Tanimli Değil..."));
        return false;
    }
    // More than one product is refused because taking the first row would make the sale depend on
    // the order of the rows.
    if (found > 1) {
        quantity_.clear();
        refuse(QStringLiteral("Bu barkod birden fazla ürün için  tanımlı.Kontrol ediniz.."));
        return false;
    }
    Record l = newLine();
    l.set(QStringLiteral("H"), 0);
    l.set(QStringLiteral("STOKID"), r->integer(QStringLiteral("STOKID")));
    if (!applyUnitPrice(l)) {
        quantity_.clear();
        return false;
    }
    // The quantity must be taken before the field is cleared below. BARKOD receives the shortened
    // code when a prefix matched above.
    l.set(QStringLiteral("ADET"), quantity());
    l.set(QStringLiteral("BARKOD"), code.left(25));
    quantity_.clear();
    appendLine(l);
    totals_.AdisyonToplamHesapla();
    return true;
}

// Ties the barcode to the product of the check's current line, after the staff confirm it.
bool LineOperations::DefineBarcode(const QString &barcode)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty()) {
        refuse(QStringLiteral("Önce Ürünün Barkodunu Yazınız"));
        return false;
    }
    if (check_.current < 0) {
        refuse(QStringLiteral("Barkodun Tanımlanacağı Ürünü Seçiniz"));
        return false;
    }
    const Record &l = check_.lines[check_.current];
    if (!db_.ui().AskConfirm(l.str(ln::URUNADI) + QStringLiteral(" nın Barkodu <") + code
                             + QStringLiteral("> Olarak Tanımlansın mı?")))
        return false;
    try {
        // This must test the same setting as the lookup in AddBarcode, or a newly defined code
        // would not be found. The table gains a further row for the product, whereas the STOK
        // column holds one code and loses its former value.
        if (settingIs1(QStringLiteral("Adisyon"),
                       QStringLiteral("Urun Barkodu Icin BARKOD Tablosunu Kullan")))
            db_.exec(QStringLiteral("INSERT INTO BARKOD (STOKID, BARKOD) VALUES (?, ?)"),
                     {l.integer(ln::STOKID), code});
        else
            db_.exec(QStringLiteral("UPDATE STOK SET BARKOD = ? WHERE STOKID = ?"),
                     {code, l.integer(ln::STOKID)});
    } catch (const SqlFailure &e) {
        // The database error is turned into a message here, so callers see false and no exception.
        refuse(QStringLiteral("Barkod Tanımlanamadı!\r") + e.message());
        return false;
    }
    return true;
}

} // namespace zadu
