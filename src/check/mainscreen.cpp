// Department settings, menu groups and products, waiters and the department strip of
// the main screen.

#include "mainscreen.h"

#include "db/integrationmode.h"

#include "db/ddset.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "session.h"

#include <QRegularExpression>

namespace zadu {

namespace {

// Turns stored settings and menu tables into what the main screen shows for the session's
// department. chooseDepartment sets the department, and DepAyarlari must follow it: it reads the
// settings and the groups into members, which the visibility methods then use. Products, waiters
// and the department strip are queried afresh on each call. Settings are plain text, and most
// switches count as on only when that text is exactly this value.
const QString kOn = QStringLiteral("1");

// Blanks inside the code go too, not just those at the ends: "1 0" becomes "10". The department
// code is built into setting names, where a stray blank would miss the stored entry.
QString stripSpaces(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// The codes of a department list: separated by commas, semicolons or blanks.
QStringList codesOf(const QString &list)
{
    // A run of separators counts as one, so "1, 2;3" gives 1, 2 and 3. A blank list gives no codes
    // at all, which departmentStrip takes as no restriction.
    static const QRegularExpression sep(QStringLiteral("[,; ]+"));
    return list.split(sep, Qt::SkipEmptyParts);
}

} // namespace

// Anything that is not a whole number gives the default: "" and "12a" do, and so does a number too
// large for int, while " 12 " is read as 12. A result of 0 or below is passed on, so callers set
// their own lower limit.
int settingNumber(const QString &text, int def)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

ScreenSettings readScreenSettings(Gateway &db, const QString &dep)
{
    // The names below are lookup keys and have to stay letter for letter as they are, odd endings
    // and trailing blanks included; a corrected spelling would read the default instead of the
    // stored value. They hold Turkish letters, hence the conversion from UTF-8.
    auto rd = [&](const char *section, const QString &key, const char *def) {
        return db.ReadSetting(QString::fromUtf8(section), key, QString::fromUtf8(def));
    };
    // The default goes through the same comparison as a stored value, so a default of "1" means on
    // until something else is stored, and a stored "true" means off.
    auto on = [&](const char *section, const char *key, const char *def = "0") {
        return rd(section, QString::fromUtf8(key), def) == kOn;
    };
    // The default is used twice: as text when nothing is stored, and as a number when the stored
    // text cannot be read.
    auto num = [&](const char *section, const char *key, int def) {
        return settingNumber(rd(section, QString::fromUtf8(key), QByteArray::number(def).constData()), def);
    };
    ScreenSettings s;
    s.departmentStrip = on("Gorunum", "Hizli Dept Degisim Aktif");
    s.letterSearch = on("Gorunum", "Urun Harf Ile Arama", "1");
    s.personTabs = on("Gorunum", "Kisi Butonları Acık");
    s.listEntry = on("Gorunum", "Listeden Giris Aktif");
    s.lineFontSize = settingNumber(rd("Gorunum", QStringLiteral("Adisyon Satirlari Font Size"), ""), 0);
    s.leftWidth = num("Gorunum", "Ana Ekran Adisyon Genislik", 280);
    s.integrationMode = settingNumber(readIntegrationMode(db, dep), 1);
    s.barcodePanel = on("Görünüm", "Barkod Paneli Aktif");
    // The first switch decides which entry counts. When it is on, only the department's own entry
    // is read, for department 3 the one beginning "3 Nolu Dept.", and the general one is ignored.
    if (on("Adisyon", "Adisyonu Yazdirip Masaya Birak Departmana Gore"))
        s.printAndLeave = rd("Adisyon", dep + QStringLiteral(" Nolu Dept. Adisyonu Yazdirip Masaya Birak"), "0") == kOn;
    else
        s.printAndLeave = on("Adisyon", "Adisyonu Yazdirip Masaya Birak");
    s.adisyonKey = on("Gorunum", "Adisyon Tusu Gorunsun", "1");
    s.groupGridHeight = num("Menu", "Alt Menu Toplam Yüksekliği", 300);
    s.groupFrameHeight = num("Menu", "Menu Grubu Toplam Yukseklik", 300);
    // Grid sizes are held at 1 or more, so a stored 0 or -2 still gives a grid with one column.
    // The same goes for the rows and for the product grid.
    s.groupColumns = std::max(1, num("Menu", "Menu Grup Kolon Sayısi", 5));
    s.groupRows = std::max(1, num("Menu", "Menu Grup Satir Sayısi", 5));
    s.productColumns = std::max(1, num("Menu", "Menu Kolon Sayıs", 5));
    s.productRows = std::max(1, num("Menu", "Menu Satir Sayıs", 5));
    s.letterTabHeight = num("Gorunum", "UrunArama Tusları Alanının Yukseligi ", 65);
    s.menuFontSize = std::max(6, num("Menu", "Menu Font Büyüklüğü", 9));
    s.fisliBox = on("Gorunum", "Fisli Sistem Devrede");
    s.decimalKey = on("Gorunum", "Kusurat Tusu Aktif", "1");
    s.decimalKeyText = rd("Gorunum", QStringLiteral("Kusurat Tusu Degeri"), ".");
    s.adisyonCaption = rd("Gorunum", QStringLiteral("Adisyon Caption"), "&Adisyon");
    s.araHesapCaption = rd("Gorunum", QStringLiteral("AraHesap Caption"), "&Sipariş");
    s.odemeAlCaption = rd("Gorunum", QStringLiteral("OdemeAl Caption"), "&Kapat");
    s.opsiyon2 = on("Gorunum", "Opsiyon2 Formu Kullan");
    s.hidePackageAndReturn = on("Gorunum", "Paket ve Iade Gorunmesin");
    s.mars = on("Gorunum", "Mars Komutu Devrede");
    s.lineDiscountColumn = on("Gorunum", "Satir Indirim Orani Gorunsun");
    s.lineAmountColumn = on("Gorunum", "Satir Tutar Gorunsun");
    s.oneAndHalfKey = on("Gorunum", "1,5 Butonu Aktif");
    s.discountPanel = on("Gorunum", "Indirim ve Servis Devrede");
    s.barcodeDefine = on("Adisyon", "Barkod Tanimlama Aktif");
    s.priceEditable = rd("Adisyon", dep + QStringLiteral(" Nolu Departmanda Urun Fiyati Elle Girilebilsin"), "0") == kOn;
    s.pageTabs = on("Gorunum", "Salon Menu Garson Tabini Goster");
    s.cashPanel = on("Sistem", "Cash Adisyon Paneli Aktif");
    s.personsEditable = on("Gorunum", "Adisyon Ekraninda Kisi Alani Elle Degistirilebilsin");
    // Read from the terminal settings, unlike the other switches here, which come from the general
    // ones.
    s.lineDiscountKey = db.ReadTerminalSetting(QStringLiteral("Gorunum"), QStringLiteral("Adisyon Ekraninda Satir Indirimi Tusu Aktif"),
                                               QStringLiteral("0"))
        == kOn;
    s.callerId = on("CallerID", "Caller ID Aktif");
    s.picturesFromFiles = on("Gorunum", "Masa Resimlerini Dosyadan Oku");
    // Tested the other way round: every value except "0" means large pictures.
    s.largePictures = rd("Icons", QStringLiteral("Masa Resimleri Büyük / Küçük (1/0)"), "1") != QLatin1String("0");
    // A step of 0 would leave the forward and back keys on the same page, so both steps are at
    // least 1.
    s.productStep = std::max(1, num("MenuM", "Ileri Geri Tusu Urun Sayısı", 30));
    s.groupStep = std::max(1, num("MenuG", "Ileri Geri Tusu Urun Sayısı", 30));
    return s;
}

// Only references are kept, so the gateway and the session must outlive this object.
MainScreenLogic::MainScreenLogic(Gateway &db, Session &login)
    : db_(db)
    , login_(login)
{
}

bool MainScreenLogic::DepAyarlari(int typeTab)
{
    // The cleaned code is written back to the session first, because each per-department key below
    // and the group query use it.
    login_.department = stripSpaces(login_.department);
    const QString dep = login_.department;
    // Without a department nothing is loaded, and the settings and groups read earlier stay in
    // place.
    if (dep.isEmpty())
        return false;
    cashAccount_ = db_.ReadSetting(QStringLiteral("Odeme"), dep + QStringLiteral(" Nakit Hesabı"), QStringLiteral("T9999"));
    defaultRoom_ = db_.ReadSetting(QStringLiteral("Adisyon"), dep + QStringLiteral(" Açılışta varsayılan OdaNo"),
                                   QStringLiteral("T9999"));
    // "0" leaves the choice to the department's own entry, where a missing one means table mode.
    // Otherwise the general value decides alone: "1" turns table mode on, "2" or anything else
    // turns it off.
    const QString mode = db_.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Departmanlarda Secilen(0)/ZURO(1)/ZADU(2)/ Aktif"),
                                         QStringLiteral("1"));
    if (mode != QLatin1String("0"))
        login_.tableMode = mode == kOn;
    else
        login_.tableMode = db_.ReadSetting(QStringLiteral("Adisyon"), dep + QStringLiteral(" Nolu Departmanda ZURO Aktif"),
                                           QStringLiteral("1"))
            == kOn;
    settings_ = readScreenSettings(db_, dep);
    // Copied into the session as well, for code that has the session but not these screen
    // settings.
    login_.printAndLeave = settings_.printAndLeave;
    groups_ = readGroups(typeTab);
    return true;
}

bool MainScreenLogic::siparisVisible() const { return login_.tableMode; }

// All three conditions are needed. Outside table mode, or with print-and-leave on, the key stays
// hidden whatever its own setting says.
bool MainScreenLogic::adisyonVisible() const
{
    return login_.tableMode && !settings_.printAndLeave && settings_.adisyonKey;
}

std::unique_ptr<Rows> MainScreenLogic::openMenuList(const QString &sql, const QVariantList &params)
{
    try {
        // The direct query throws, which lets the cause be told apart: a lost connection goes
        // straight to OpenQueryOn, while any other SQL failure is taken as a possible lack of
        // columns and leads to the repair below.
        return std::make_unique<Rows>(db_.query(sql, params));
    } catch (const SqlFailure &e) {
        if (e.connectionLost())
            return db_.OpenQueryOn(sql, params);
    }
    // The columns of the menu's datasets, as the registry has them.
    static const QList<std::pair<const char *, QStringList>> fields = {
        {"STOK",
         {"STOKID", "KODU", "ADI", "GRUP", "TURU", "SFIYAT1", "SDOVIZ", "ACKZORUNLU", "POSTURU",
          "HLISTE", "SDEPART"}},
        {"STOKGRUP", {"KODU", "ADI", "POSAKTIF"}},
    };
    // Tables or columns the registry does not know are skipped, so the repair covers as much as it
    // can describe.
    for (const auto &[table, names] : fields) {
        const TableDef *def = SchemaRegistry::instance().table(QString::fromLatin1(table));
        if (!def)
            continue;
        TDDSet ds(db_, def->name);
        // The condition matches no row: the dataset is opened for the table's columns, not for its
        // data.
        ds.eFilter = QStringLiteral("1=0");
        for (const QString &n : names)
            if (const Column *c = def->column(n))
                ds.persistentFields << *c;
        ds.AlterTable();
        ds.close();
    }
    // The statement is tried once more after the repair. Callers test the result for null, so a
    // second failure ends in a shorter or empty list.
    return db_.OpenQueryOn(sql, params);
}

QString MainScreenLogic::productFilter(int typeTab, QVariantList &params, const QString &a)
{
    // Types 1 to 3 filter, any other tab shows all. For tab 2 and the prefix "S." the text is "
    // AND S.POSTURU = ?" and "2" is added to params. The parameters are positional, so the call
    // must come at the point where this text enters the statement.
    QString w;
    if (typeTab >= 1 && typeTab <= 3) {
        w += QStringLiteral(" AND ") + a + QStringLiteral("POSTURU = ?");
        params << QString::number(typeTab);
    }
    return w;
}

QList<MenuGroup> MainScreenLogic::readGroups(int typeTab)
{
    const QString dep = login_.department;
    QList<MenuGroup> out;
    QVariantList params;
    QString sql;
    // Every value except "0" selects this way of listing, not just "1".
    const bool byPrice = db_.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Urunler Urun Fiyata Göre Gelsin"),
                                         QStringLiteral("0"))
        != QLatin1String("0");
    // This branch offers neither the quick list nor the entry for all products, and it does not
    // limit the products to the MAMUL type.
    if (byPrice) {
        QString inner = QStringLiteral("SELECT 1 FROM STOK S WHERE S.GRUP = G.KODU") + productFilter(typeTab, params, QStringLiteral("S."));
        if (db_.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Urunler Sadece Fiyat Tanımlanan Departmanlara Gore Gelsin"))) {
            inner += QStringLiteral(" AND EXISTS (SELECT 1 FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = ?)");
            params << dep;
        }
        sql = QStringLiteral("SELECT G.KODU, G.ADI FROM STOKGRUP G WHERE (G.POSAKTIF IS NULL OR G.POSAKTIF = 1) AND EXISTS (")
            + inner + QLatin1Char(')');
    } else {
        // Both fixed entries are added before the query runs, so they come first and are still
        // returned when the query fails.
        out << MenuGroup{QString::fromLatin1(kQuickListCode), QStringLiteral(" HIZLI LISTE")}
            << MenuGroup{QString::fromLatin1(kAllCode), QStringLiteral(" HEPSI")};
        // A group is listed only if at least one matching product exists in it, so no empty group
        // appears.
        QString inner = QStringLiteral("SELECT 1 FROM STOK S WHERE S.GRUP = G.KODU AND UPPER(S.TURU) = 'MAMUL'")
            + productFilter(typeTab, params, QStringLiteral("S."));
        // Commas are put around both sides so that only whole codes match: "1,10" becomes ",1,10,"
        // and contains ",1,", while "10" alone does not. A product without a department list
        // becomes ",," and is left out.
        if (db_.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Urunler Satildigi Departmanlara Gore Gelsin"))) {
            inner += QStringLiteral(" AND (',' || COALESCE(S.SDEPART, '') || ',') LIKE ?");
            params << QStringLiteral("%,") + dep + QStringLiteral(",%");
        }
        sql = QStringLiteral("SELECT G.KODU, G.ADI FROM STOKGRUP G WHERE (G.POSAKTIF IS NULL OR G.POSAKTIF = 1) AND EXISTS (")
            + inner + QLatin1Char(')');
    }
    // The code as second key keeps groups of the same name in a fixed order.
    sql += db_.settingOn(QStringLiteral("Menu"), QStringLiteral("Urun Gruplari Koduna Gore Gelsin"))
        ? QStringLiteral(" ORDER BY G.KODU")
        : QStringLiteral(" ORDER BY G.ADI, G.KODU");
    std::unique_ptr<Rows> r = openMenuList(sql, params);
    if (!r)
        return out;
    for (int i = 0; i < r->count(); ++i)
        out << MenuGroup{r->value(i, QStringLiteral("KODU")).toString(), r->value(i, QStringLiteral("ADI")).toString()};
    return out;
}

QList<MenuProduct> MainScreenLogic::products(const QString &groupCode, int typeTab)
{
    const QString dep = login_.department;
    // Department prices add three subqueries, each with its own marker. They stand in the select
    // list, ahead of the WHERE clause, so their three parameters must be added before those of
    // productFilter and the group.
    const bool deptPrices = db_.settingOn(QStringLiteral("Fiyat"), QStringLiteral("Departmanlarda Farklı Fiyat Uygula"));
    QVariantList params;
    QString sql
        = QStringLiteral("SELECT S.STOKID, S.KODU, S.ADI, S.SFIYAT1, S.SDOVIZ, S.ACKZORUNLU, ")
        + productStampSelect() + QStringLiteral(" AS URUNSAYAC");
    if (deptPrices) {
        // MAX gives a single value even if a department has several price rows. The count tells a
        // missing row apart from one whose price is empty or 0.
        sql += QStringLiteral(", (SELECT MAX(U.FIYAT) FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = ?) AS DFIYAT"
                              ", (SELECT MAX(U.DOVIZK) FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = ?) AS DDOVIZ"
                              ", (SELECT COUNT(*) FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = ?) AS DVAR");
        params << dep << dep << dep;
    }
    sql += QStringLiteral(" FROM STOK S WHERE UPPER(S.TURU) = 'MAMUL'") + productFilter(typeTab, params, QStringLiteral("S."));
    // The quick list is a flag on the product, not a group. For the code meaning all products
    // neither condition is added.
    if (groupCode == QLatin1String(kQuickListCode)) {
        sql += QStringLiteral(" AND S.HLISTE = 1");
    } else if (groupCode != QLatin1String(kAllCode)) {
        sql += QStringLiteral(" AND S.GRUP = ?");
        params << groupCode;
    }
    if (db_.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Urunler Satildigi Departmanlara Gore Gelsin"))) {
        // Whole codes of the list: department "1" does not sell what "10" sells.
        sql += QStringLiteral(" AND (',' || COALESCE(S.SDEPART, '') || ',') LIKE ?");
        params << QStringLiteral("%,") + dep + QStringLiteral(",%");
    } else if (db_.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Urunler Sadece Fiyat Tanımlanalan Departmanlara Gore Gelsin"))) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM UFIYAT U WHERE U.STOKID = S.STOKID AND U.DEPART = ?)");
        params << dep;
    }
    // Sorting by name is the default; STOKID settles equal names or codes so that products keep
    // their places between reads.
    sql += db_.ReadSetting(QStringLiteral("Menu"), QStringLiteral("Urunler Adına Gore Gelsin"), QStringLiteral("1")) == kOn
        ? QStringLiteral(" ORDER BY S.ADI, S.STOKID")
        : QStringLiteral(" ORDER BY S.KODU, S.STOKID");
    QList<MenuProduct> out;
    std::unique_ptr<Rows> r = openMenuList(sql, params);
    if (!r)
        return out;
    // The read that fell back to the registry's columns carries no stamp: nothing is
    // told then.
    if (productStampRead && r->count() > 0 && r->columns().contains(QStringLiteral("URUNSAYAC")))
        productStampRead(r->value(0, QStringLiteral("URUNSAYAC")));
    for (int i = 0; i < r->count(); ++i) {
        MenuProduct p;
        p.stokId = r->value(i, QStringLiteral("STOKID")).toLongLong();
        p.code = r->value(i, QStringLiteral("KODU")).toString();
        p.name = r->value(i, QStringLiteral("ADI")).toString();
        p.price = r->value(i, QStringLiteral("SFIYAT1")).toDouble();
        QString currency = r->value(i, QStringLiteral("SDOVIZ")).toString();
        // Once the department has a price row, both price and currency come from it, even a price
        // of 0. With 50 on the product and 45 for the department, 45 is shown; without a row it
        // stays 50.
        if (deptPrices && r->value(i, QStringLiteral("DVAR")).toInt() > 0) {
            p.price = r->value(i, QStringLiteral("DFIYAT")).toDouble();
            currency = r->value(i, QStringLiteral("DDOVIZ")).toString();
        }
        // An empty currency, whether from the product or from the department's row, is shown as
        // TL.
        if (currency.trimmed().isEmpty())
            currency = QStringLiteral("TL");
        // Up to 15 significant digits without trailing zeros, with a decimal comma: 12.5 becomes
        // "12,5 TL" and 45 becomes "45 TL".
        p.priceText = QString::number(p.price, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ') + currency;
        // An empty field reads as 0, so the extra request is required only where 1 is stored.
        p.extraRequired = r->value(i, QStringLiteral("ACKZORUNLU")).toInt() == 1;
        out << p;
    }
    return out;
}

std::optional<qint64> MainScreenLogic::productIdByCode(const QString &code)
{
    // A blank code is answered without a query.
    const QString c = code.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    // The database compares both sides in capitals. If several products share the code, the one
    // with the lowest STOKID is taken.
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral("SELECT STOKID FROM STOK WHERE TURU = 'Mamul' AND UPPER(KODU) = UPPER(?) ORDER BY STOKID"), {c});
    if (!r || r->isEmpty())
        return std::nullopt;
    return r->value(0, QStringLiteral("STOKID")).toLongLong();
}

int MainScreenLogic::findByPrefix(const QList<MenuProduct> &list, const QString &text)
{
    // Every name starts with an empty text, so without this test clearing the search field would
    // jump to the first product.
    if (text.isEmpty())
        return -1;
    // The first match in the order of the given list wins, ignoring case; -1 means none.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name.startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

bool MainScreenLogic::mayWorkHere(const QString &depCodes) const
{
    // A blank list of departments puts no limit on the waiter.
    return depCodes.trimmed().isEmpty() || depCodes.contains(login_.department);
}

QList<WaiterEntry> MainScreenLogic::waiters(QString *message)
{
    // Only waiters with no entry in GYETKI are offered.
    QString sql = QStringLiteral("SELECT GKODU, GADI FROM GARSON WHERE (GYETKI IS NULL OR GYETKI = '')");
    QVariantList params;
    const bool ownDept
        = db_.settingOn(QStringLiteral("Garson"), QStringLiteral("Garsonları Sadece Çalıştıkları Deparmanda Göster"));
    if (ownDept) {
        sql += QStringLiteral(" AND DEPKODU LIKE ?");
        params << QStringLiteral("%") + login_.department + QStringLiteral("%");
    }
    sql += QStringLiteral(" ORDER BY GADI, GKODU");
    QList<WaiterEntry> out;
    std::unique_ptr<Rows> r = db_.OpenQueryOn(sql, params);
    if (r)
        for (int i = 0; i < r->count(); ++i)
            out << WaiterEntry{r->value(i, QStringLiteral("GKODU")).toString(), r->value(i, QStringLiteral("GADI")).toString()};
    // The pointer may be null. Otherwise the text is written on each call, and emptied when there
    // is nothing to say, so an old message does not linger. It appears only when the department
    // filter is on and the list came out empty.
    if (message)
        *message = ownDept && out.isEmpty()
            ? QStringLiteral("SEF olanlar Görünmüyor ; Sadece Çalıştıkları Departmanda Görünüyor")
            : QString();
    return out;
}

QList<DepartmentEntry> MainScreenLogic::departmentStrip()
{
    // The computer's name serves as the section, so each till has its own list of departments.
    const QString list = db_.ReadSetting(db_.host().computerName, QStringLiteral("POS un Calısabildigi Departmanlar"), QString());
    const QStringList codes = codesOf(list);
    QList<DepartmentEntry> out;
    std::unique_ptr<Rows> r;
    // Without a list, all departments of kind B are shown. With one, the codes alone decide and
    // the kind is not tested.
    if (codes.isEmpty()) {
        r = db_.OpenQueryOn(QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE TUR = 'B' ORDER BY ADI, KODU"));
    } else {
        QStringList marks;
        QVariantList params;
        // One marker per code, so "1,2" gives "?,?" with two bound values. Codes never become part
        // of the statement's text.
        for (const QString &c : codes) {
            marks << QStringLiteral("?");
            params << c;
        }
        // The strip is sorted by name, not in the order of the setting, and a code that has no
        // department simply does not appear.
        r = db_.OpenQueryOn(QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE KODU IN (") + marks.join(QLatin1Char(','))
                                + QStringLiteral(") ORDER BY ADI, KODU"),
                            params);
    }
    if (r)
        for (int i = 0; i < r->count(); ++i)
            out << DepartmentEntry{r->value(i, QStringLiteral("KODU")).toString(), r->value(i, QStringLiteral("ADI")).toString()};
    return out;
}

void MainScreenLogic::chooseDepartment(const DepartmentEntry &d)
{
    // Only the session changes here. The settings and groups held by this object still belong to
    // the former department until DepAyarlari is called.
    login_.department = stripSpaces(d.code);
    login_.departmentName = d.name;
}

QString MainScreenLogic::undefinedIncomeGroupWarning()
{
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral("SELECT ADI FROM STOK WHERE UPPER(TURU) = 'MAMUL' AND (GGRUP IS NULL OR GGRUP = '') ORDER BY ADI"));
    // A failed query gives the same empty text as having no such product, so an empty result means
    // only that there is nothing to show.
    if (!r || r->isEmpty())
        return QString();
    QStringList names;
    for (int i = 0; i < r->count(); ++i)
        names << r->value(i, QStringLiteral("ADI")).toString();
    // The count comes first, then the names in alphabetical order, as in "Adet :2 Ayran Kola".
    return QStringLiteral("Gelir Grubu Tanımsız Urunler Var Adet :") + QString::number(r->count()) + QLatin1Char(' ')
        + names.join(QLatin1Char(' '));
}

} // namespace zadu
