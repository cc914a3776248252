// Line entry and line operations on the current check: the quantity keypad, product
// buttons, barcodes, the unit-price rule, delete/increase/decrease, cancel and waste,
// returns, complimentary lines, price changes, extra requests and consolidation.
//
// A line is locked once it was printed (YAZ) or sent to the kitchen (SIP): it is then
// corrected only by further lines, never changed in place.

#include "db/errors.h"
#include "db/gateway.h"
#include "money.h"
#include "tfdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>

namespace zadu {

namespace {
const QString kClosed = QStringLiteral("Kapanmış Çekte Değişiklik Yapılamaz.");

bool isWhole(double v) { return std::isfinite(v) && v == std::trunc(v); }
} // namespace

struct TFDM::Product
{
    qint64 stokId = 0;
    QString name, ek1, ek2, group, currency, incomeGroup;
    double listPrice = 0, cost = 0;
    int course = 0;
    int mandatoryExtra = 0;
};

// ---- quantity keypad ----------------------------------------------------------------

double TFDM::quantity() const { return parseQuantity(quantity_, decimalSeparator); }

void TFDM::keyDigit(QChar d)
{
    if (d.isDigit())
        quantity_ += d;
}

void TFDM::keyDecimal()
{
    const QString mark = setting(QStringLiteral("Gorunum"), QStringLiteral("Kusurat Tusu Degeri"), QStringLiteral("."));
    // A second decimal mark would make the field unreadable, and so silently 1.
    const bool isMark = mark == QLatin1String(",") || mark == QLatin1String(".");
    if (isMark && (quantity_.contains(QLatin1Char(',')) || quantity_.contains(QLatin1Char('.'))))
        return;
    quantity_ += mark;
}

void TFDM::keyOneAndHalf()
{
    quantity_ = setting(QStringLiteral("Adisyon"), QStringLiteral("Birbucuk Tusu"), QStringLiteral("1,50"));
}

void TFDM::keyHalf() { quantity_ = setting(QStringLiteral("Adisyon"), QStringLiteral("Yarım Tusu"), QStringLiteral("0,50")); }

void TFDM::keyQuarter()
{
    quantity_ = setting(QStringLiteral("Adisyon"), QStringLiteral("Ceyrek Tusu"), QStringLiteral("0,25"));
}

void TFDM::keyMinus()
{
    if (rights_.hasOperationRight(QStringLiteral("EKSI URUN GIRISI")))
        quantity_ += QLatin1Char('-');
}

bool TFDM::personTabsShown() { return settingIs1(QStringLiteral("Gorunum"), QStringLiteral("Kisi Butonları Acık")); }

// ---- line helpers ---------------------------------------------------------------------

Record TFDM::newLine()
{
    Record l;
    if (hasHeader_)
        l.set(QStringLiteral("FISCOUNTER"), fisCounter());
    l.set(QStringLiteral("GARSONKODU"), login_.waiter.left(5));
    l.set(QStringLiteral("H"), 0);
    l.set(QStringLiteral("YAZ"), 0);
    l.set(QStringLiteral("TUTAR"), 0.0);
    l.set(QStringLiteral("INDID"), QString());
    l.set(QStringLiteral("BIRIMFIYAT"), 0.0);
    l.set(QStringLiteral("SAAT"), db_.clock().now());
    l.set(QStringLiteral("ADET"), 1.0);
    return l;
}

// Posts a line into the working dataset (the BeforePost rule) and makes it current.
int TFDM::appendLine(Record l)
{
    if (l.num(QStringLiteral("ADET")) < 0 && l.str(QStringLiteral("ACIKLAMA")).isEmpty())
        l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("I P T A L"));
    lines_.append(std::move(l));
    current_ = int(lines_.size()) - 1;
    return current_;
}

void TFDM::removeLine(int i)
{
    if (lines_[i].isStored())
        deletedLines_ << lines_[i];
    lines_.removeAt(i);
    if (current_ >= lines_.size())
        current_ = int(lines_.size()) - 1;
}

bool TFDM::lineLocked(const Record &l) const
{
    return l.flag(QStringLiteral("YAZ")) || l.flag(QStringLiteral("SIP"));
}

// BeforeEdit: a printed line is not edited, except by the complimentary and price
// operations when ("Adisyon", "Siparisi Verilen Urunun Fiyati Degisebilsin") allows it.
bool TFDM::canEditLine(const Record &l, bool priceOperation)
{
    if (!l.flag(QStringLiteral("YAZ")))
        return true;
    if (priceOperation && settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Siparisi Verilen Urunun Fiyati Degisebilsin")))
        return true;
    refuse(QStringLiteral("Yazılmış Adisyonda Satır Değiştirilemez."));
    return false;
}

bool TFDM::refuseIfClosed()
{
    if (!isClosed())
        return false;
    refuse(kClosed);
    UnloadCheck();
    MRPageDuzenle();
    return true;
}

// ---- unit price -------------------------------------------------------------------

std::optional<TFDM::Product> TFDM::readProduct(qint64 stokId)
{
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral("SELECT STOKID, ADI, EK1, EK2, GRUP, SDOVIZ, SFIYAT1, MALIYET, GGRUP, SERVIS, ACKZORUNLU "
                       "FROM STOK WHERE STOKID = ?"),
        {stokId});
    if (!r || r->isEmpty())
        return std::nullopt;
    Product p;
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
    return p;
}

double TFDM::currencyFactor(const QString &code, const QString &column, bool zeroOnlyToOne)
{
    const QString main = setting(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
    double f;
    if (code.isEmpty() || code == main)
        f = 1;
    else if (code == QLatin1String("USD"))
        f = double(usdRate_);
    else if (code == QLatin1String("Euro"))
        f = double(eurRate_);
    else
        f = ExchangeRate(code, column, db_.ProgramDate());
    if (zeroOnlyToOne ? f == 0 : f <= 0)
        f = 1;
    return f;
}

bool TFDM::checkMaxPrice(double price)
{
    const QString text = setting(QStringLiteral("Adisyon"), QStringLiteral("Max Birim Fiyat"), QStringLiteral("1000"));
    bool ok = false;
    double max = text.toDouble(&ok);
    if (!ok)
        max = 1000;
    if (std::fabs(price) > max) {
        refuse(QStringLiteral("Birim Fiyat Maximum Tutarı Aştı") + QStringLiteral(" : ") + text);
        return false;
    }
    return true;
}

bool TFDM::applyUnitPrice(Record &line)
{
    const qint64 stokId = line.integer(QStringLiteral("STOKID"));
    if (stokId == 0 || stokId == -1)
        return true;
    const std::optional<Product> p = readProduct(stokId);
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
    if (setting(QStringLiteral("Urun"), dep + QStringLiteral(" Nolu Departmanda Happy Hour Uygula"), QStringLiteral("0"))
                .trimmed()
                .toInt()
            == 1
        && happyHourPrice) {
        if (const std::optional<double> hh = happyHourPrice(stokId, p->listPrice))
            price = *hh;
    }
    const bool hhour = price != p->listPrice;
    line.set(QStringLiteral("HHOUR"), hhour ? 1 : 0);
    double unit = round2(price);
    line.set(QStringLiteral("GGRUP"), p->incomeGroup.left(5));
    line.set(QStringLiteral("SERVIS"), p->course);

    const QString tur = header_.str(QStringLiteral("TUR"));
    if (settingIs1(QStringLiteral("Fiyat"), QStringLiteral("Personel ve Ödenmezde Maliyet Uygula")) && !tur.isEmpty()
        && tur != QLatin1String("SATIS")) {
        unit = p->cost;
    } else {
        const QString kurTipi = setting(
            QStringLiteral("Adisyon"), QStringLiteral("Adisyon Doviz Kur Tipi"),
            settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Doviz Kuru KUR4 yerine KUR3 Olsun"))
                ? QStringLiteral("KUR3")
                : QStringLiteral("KUR4"));
        double f = currencyFactor(p->currency, kurTipi, false);
        if (settingIs1(QStringLiteral("Fiyat"), QStringLiteral("Departmanlarda Farklı Fiyat Uygula")) && !hhour) {
            std::unique_ptr<Rows> u = db_.OpenQueryOn(
                QStringLiteral("SELECT FIYAT, DOVIZK FROM UFIYAT WHERE DEPART = ? AND STOKID = ?"), {dep, stokId});
            const double fiyat = (u && !u->isEmpty()) ? u->num(QStringLiteral("FIYAT")) : 0;
            const QString dovizk = (u && !u->isEmpty()) ? u->str(QStringLiteral("DOVIZK")).trimmed() : QString();
            if (!dovizk.isEmpty())
                f = currencyFactor(dovizk, QStringLiteral("KUR4"), true);
            unit = fiyat != 0 ? round2((long double)f * fiyat) : round2((long double)f * unit);
        } else {
            unit = round2((long double)f * unit);
        }
    }
    if (!checkMaxPrice(unit))
        return false;
    line.set(QStringLiteral("BIRIMFIYAT"), unit);
    return true;
}

// ---- adding products --------------------------------------------------------------

bool TFDM::AddProduct(qint64 stokId)
{
    if (stokId == 0)
        return false;
    if (login_.department.isEmpty()) {
        if (hooks.showTouchLogin)
            hooks.showTouchLogin();
        if (login_.department.isEmpty())
            return false;
    }
    if (!hasHeader_) {
        if (login_.tableMode) {
            MRPageDuzenle();
            return false;
        }
        if (!openPersonalCheck())
            return false;
    }
    if (refuseIfClosed())
        return false;
    const double q = quantity();
    const bool tabs = personTabsShown();
    if (isWhole(q)) {
        for (int i = 0; i < lines_.size(); ++i) {
            Record &l = lines_[i];
            if ((tabs && l.integer(QStringLiteral("H")) != personTab) || l.integer(QStringLiteral("STOKID")) != stokId
                || lineLocked(l) || !l.str(QStringLiteral("ACIKLAMA")).isEmpty() || !isWhole(l.num(QStringLiteral("ADET"))))
                continue;
            l.set(QStringLiteral("ADET"), l.num(QStringLiteral("ADET")) + q);
            current_ = i;
            quantity_.clear();
            AdisyonToplamHesapla();
            return true;
        }
    }
    if (header_.str(QStringLiteral("DEPKODU")) != login_.department) {
        refuse(QStringLiteral("Yanlış Departman !!!"));
        return false;
    }
    Record l = newLine();
    l.set(QStringLiteral("H"), tabs ? personTab : 0);
    l.set(QStringLiteral("STOKID"), stokId);
    if (!applyUnitPrice(l))
        return false; // the line is not posted
    l.set(QStringLiteral("ADET"), q);
    l.set(QStringLiteral("INDORAN"), 0.0);
    quantity_.clear();
    appendLine(l);
    if (dialogs) {
        if (l.integer(QStringLiteral("ACKZORUNLU")) == 1)
            OpenExtraRequests();
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urunun Ek Ozelliklerini Goster"))
            && !extraRequestsOfCurrentProduct().isEmpty())
            OpenExtraRequests();
    }
    AdisyonToplamHesapla();
    return true;
}

bool TFDM::AddBarcode(const QString &typed)
{
    QString code = typed.trimmed();
    if (code.isEmpty())
        return false;
    const QString dep = login_.department;
    if (settingIs1(QStringLiteral("Barkod"), dep + QStringLiteral(" Departmaninda Barkod Sistemi Devrede"))) {
        const QString weighed
            = setting(QStringLiteral("Barkod"), dep + QStringLiteral(" Departmaninda Barkod Baslangic Kodu"), QStringLiteral("XXX"));
        const QString counted = setting(QStringLiteral("Barkod"), dep + QStringLiteral(" Departmaninda Adetli Barkod Baslangic Kodu"),
                                        QStringLiteral("XXX"));
        if (!weighed.isEmpty() && code.startsWith(weighed)) {
            const double q = code.mid(7, 5).toInt() / 1000.0;
            quantity_ = QString::number(q, 'g', 10).replace(QLatin1Char('.'), decimalSeparator);
            code = code.left(7);
        } else if (!counted.isEmpty() && code.startsWith(counted)) {
            code = code.left(7);
        }
    }
    if (!hasHeader_) {
        if (login_.tableMode)
            return false;
        if (!openPersonalCheck())
            return false;
    }
    if (refuseIfClosed())
        return false;
    QString sql;
    QVariantList params;
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urun Barkodu Icin BARKOD Tablosunu Kullan"))) {
        sql = QStringLiteral("SELECT STOKID FROM STOK WHERE TURU = 'Mamul' AND STOKID IN (SELECT STOKID FROM BARKOD WHERE BARKOD = ?)");
        params << code;
    } else {
        sql = QStringLiteral("SELECT STOKID FROM STOK WHERE TURU = 'Mamul' AND (BARKOD = ? OR BARKOD2 = ? OR BARKOD3 = ? OR BARKOD4 = ?)");
        params << code << code << code << code;
    }
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urunler Satildigi Departmanlara Gore Gelsin"))) {
        sql += QStringLiteral(" AND SDEPART LIKE ?");
        params << QStringLiteral("%") + dep + QStringLiteral("%");
    }
    std::unique_ptr<Rows> r = db_.OpenQueryOn(sql, params);
    const int found = r ? r->count() : 0;
    if (found == 0) {
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Barkod Tanimlama Aktif")))
            return DefineBarcode(code) && false;
        quantity_.clear();
        refuse(QStringLiteral("Barkod Bu Departmanda Tanimli Değil..."));
        return false;
    }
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
    l.set(QStringLiteral("ADET"), quantity());
    l.set(QStringLiteral("BARKOD"), code.left(25));
    quantity_.clear();
    appendLine(l);
    AdisyonToplamHesapla();
    return true;
}

bool TFDM::DefineBarcode(const QString &barcode)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty()) {
        refuse(QStringLiteral("Önce Ürünün Barkodunu Yazınız"));
        return false;
    }
    if (current_ < 0) {
        refuse(QStringLiteral("Barkodun Tanımlanacağı Ürünü Seçiniz"));
        return false;
    }
    const Record &l = lines_[current_];
    if (!db_.ui().AskConfirm(l.str(QStringLiteral("URUNADI")) + QStringLiteral(" nın Barkodu <") + code
                             + QStringLiteral("> Olarak Tanımlansın mı?")))
        return false;
    try {
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urun Barkodu Icin BARKOD Tablosunu Kullan")))
            db_.exec(QStringLiteral("INSERT INTO BARKOD (STOKID, BARKOD) VALUES (?, ?)"), {l.integer(QStringLiteral("STOKID")), code});
        else
            db_.exec(QStringLiteral("UPDATE STOK SET BARKOD = ? WHERE STOKID = ?"), {code, l.integer(QStringLiteral("STOKID"))});
    } catch (const SqlFailure &e) {
        refuse(QStringLiteral("Barkod Tanımlanamadı!\r") + e.message());
        return false;
    }
    return true;
}

// ---- delete / increase / decrease -------------------------------------------------

bool TFDM::DeleteLine()
{
    if (!hasHeader_ || current_ < 0)
        return false;
    if (refuseIfClosed())
        return false;
    const Record l = lines_[current_];
    if (!lineLocked(l)) {
        removeLine(current_);
        AdisyonToplamHesapla();
        return true;
    }
    if (!rights_.hasOperationRight(QStringLiteral("SATIR IADE IPTAL")))
        return false;
    if (l.flag(QStringLiteral("ZAYII"))) {
        refuse(QStringLiteral("Zayii Yapılan Satırda İşlem Yapılamaz."));
        return false;
    }
    if (!dialogs)
        return false;
    const QStringList reasons = settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Zayii ve Iptalde Sebep Girilebilsin"))
        ? lineCancelReasons()
        : QStringList();
    bool added = false;
    dialogs->lineCancel(l.str(QStringLiteral("URUNADI")), l.num(QStringLiteral("ADET")), reasons,
                        [&](LineCancelKind kind, double qty, const QString &reason) {
                            const qint64 stokId = l.integer(QStringLiteral("STOKID"));
                            long double sum = 0;
                            for (const Record &x : lines_)
                                if (x.integer(QStringLiteral("STOKID")) == stokId)
                                    sum += x.num(QStringLiteral("ADET"));
                            if (sum <= 0) {
                                refuse(QStringLiteral("Satır Daha Önce İptal Edilmiş"));
                                return true;
                            }
                            Record c = newLine();
                            c.set(QStringLiteral("STOKID"), stokId);
                            for (const char *col : {"BIRIMFIYAT", "INDORAN", "INDID", "HHOUR", "GGRUP", "H", "SERVIS", "URUNADI"})
                                c.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
                            c.set(QStringLiteral("ADET"), -qty);
                            c.set(QStringLiteral("ACIKLAMA"), reason.left(100));
                            appendLine(c);
                            if (kind == LineCancelKind::Zayii) {
                                Record w = newLine();
                                w.set(QStringLiteral("STOKID"), stokId);
                                for (const char *col : {"INDORAN", "INDID", "HHOUR", "GGRUP", "SERVIS", "URUNADI"})
                                    w.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
                                w.set(QStringLiteral("ADET"), qty);
                                w.set(QStringLiteral("BIRIMFIYAT"), 0.0);
                                w.set(QStringLiteral("ZAYII"), 1);
                                w.set(QStringLiteral("ACIKLAMA"), reason.left(100));
                                appendLine(w);
                            }
                            AdisyonToplamHesapla();
                            added = true;
                            return true;
                        });
    return added;
}

bool TFDM::IncreaseLine()
{
    if (!hasHeader_ || current_ < 0)
        return false;
    if (refuseIfClosed())
        return false;
    Record &l = lines_[current_];
    if (!lineLocked(l)) {
        l.set(QStringLiteral("ADET"), l.num(QStringLiteral("ADET")) + 1);
        AdisyonToplamHesapla();
        return true;
    }
    if (!db_.ui().ShowPosMessage(QStringLiteral("Siparişi Gönderilmiş Yada Adisyonu Yazılmış Satır Değiştirilemez,\r")
                                     + l.str(QStringLiteral("URUNADI")) + QStringLiteral(" Yeni Eklensin mi ?"),
                                 true, 16, QString()))
        return false;
    Record n = newLine();
    for (const char *col : {"STOKID", "BIRIMFIYAT", "GGRUP", "SERVIS", "HHOUR", "H", "URUNADI", "ADI2", "ADI3", "GRUBU", "DKOD"})
        n.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
    n.set(QStringLiteral("ADET"), 1.0);
    appendLine(n);
    AdisyonToplamHesapla();
    return true;
}

bool TFDM::DecreaseLine()
{
    if (!hasHeader_ || current_ < 0)
        return false;
    if (refuseIfClosed())
        return false;
    Record &l = lines_[current_];
    if (lineLocked(l)) {
        refuse(QStringLiteral("Siparişi Verilmiş Silinemez, -  Giriniz "));
        return false;
    }
    if (l.num(QStringLiteral("ADET")) == 0)
        return false;
    l.set(QStringLiteral("ADET"), l.num(QStringLiteral("ADET")) - 1);
    AdisyonToplamHesapla();
    return true;
}

// ---- line-cancel dialog ------------------------------------------------------------

QStringList TFDM::lineCancelReasons()
{
    const QString name = QStringLiteral("AdisyonSatirSilSebep.txt");
    const QString path = db_.homePath(QStringLiteral("OPT/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) {
        const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(program))
            QFile::copy(program, path);
    }
    QStringList reasons;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString r = in.readLine().trimmed();
            if (!r.isEmpty())
                reasons << r;
        }
        return reasons;
    }
    reasons << QStringLiteral("SİPARİŞ İPTALİ") << QStringLiteral("MÜŞTERİ KALKTI") << QStringLiteral("YANLIŞ ÜRÜN SİPARİŞİ");
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream s(&out);
        for (const QString &r : reasons)
            s << r << '\n';
    }
    return reasons;
}

double TFDM::cancelQuantityTyped(double value, double lineQty) const
{
    return (value > lineQty || value <= 0) ? lineQty : value;
}

double TFDM::cancelQuantityIncrease(double value, double lineQty)
{
    if (value + 1 > lineQty) {
        refuse(QStringLiteral("Iade Adedi Ürün Adedinden Fazla Olamaz"));
        return value;
    }
    return value + 1;
}

double TFDM::cancelQuantityDecrease(double value)
{
    if (value < 2) {
        refuse(QStringLiteral("Iade Adedi Eksi Olamaz"));
        return value;
    }
    return value - 1;
}

// ---- return, complimentary, price --------------------------------------------------

bool TFDM::ReturnLine()
{
    if (!hasHeader_ || current_ < 0)
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("URUNIADE")))
        return false;
    if (isClosed()) {
        refuse(QStringLiteral("Kapalı Adisyonda  İade Kullanılamaz"));
        return false;
    }
    if (!rights_.askNamedPassword(QStringLiteral("İade İşlemi")) || !dialogs)
        return false;
    const Record l = lines_[current_];
    bool added = false;
    dialogs->returnQuantity(l.str(QStringLiteral("URUNADI")), l.num(QStringLiteral("ADET")), [&](const QString &text) {
        if (text.trimmed().isEmpty()) {
            refuse(QStringLiteral("Iade Adedini Giriniz"));
            return false;
        }
        double q = 0;
        if (!parseLocaleNumber(text, decimalSeparator, &q) || q == 9999) {
            refuse(QStringLiteral("Iade Adedini Rakam Olarak Giriniz"));
            return false;
        }
        if (q > l.num(QStringLiteral("ADET"))) {
            refuse(QStringLiteral("Iade Adedi Ürün Adedinden Fazla Olamaz"));
            return false;
        }
        Record r = newLine();
        for (const char *col : {"STOKID", "BIRIMFIYAT", "GARSONKODU", "H", "GGRUP", "INDORAN", "SERVIS", "URUNADI"})
            r.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
        r.set(QStringLiteral("ADET"), -q);
        appendLine(r);
        AdisyonToplamHesapla();
        added = true;
        return true;
    });
    return added;
}

bool TFDM::ComplimentarySplit()
{
    if (!hasHeader_ || current_ < 0 || lines_.isEmpty())
        return false;
    if (!rights_.askNamedPassword(QStringLiteral("Adisyon Ikram Sifresi")))
        return false;
    if (refuseIfClosed())
        return false;
    const QString window = setting(QStringLiteral("Happy Hour"), login_.departmentName + QStringLiteral(" Happy Hour Saatleri"),
                                   QStringLiteral("00:00-24:00"));
    const QString start = window.mid(0, 5), end = window.mid(6, 5);
    // Compared as text, as the setting is written ("HH:mm" against "HH:mm:ss").
    const QString now = db_.clock().now().time().toString(QStringLiteral("HH:mm:ss"));
    if (now < start || now > end) {
        refuse(QStringLiteral("Happy Hour Saatleri Değil !"));
        return false;
    }
    Record &l = lines_[current_];
    if (l.num(QStringLiteral("BIRIMFIYAT")) <= 0) {
        refuse(QStringLiteral("Bu Ürün İkram Edilemez!"));
        return false;
    }
    if (!db_.ui().ShowPosMessage(QStringLiteral("Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? "), true, 16, QString()))
        return false;
    if (!canEditLine(l, true))
        return false;
    const int whole = int(std::trunc(l.num(QStringLiteral("ADET"))));
    int q = whole;
    if (whole > 1) {
        if (!dialogs)
            return false;
        bool chosen = false;
        dialogs->complimentaryQuantity(l.str(QStringLiteral("URUNADI")), whole, [&](const QString &text) {
            bool ok = false;
            const int v = text.trimmed().toInt(&ok);
            if (!ok)
                return false;
            if (v > whole) {
                refuse(QStringLiteral("İkram Edilecek Adet Toplam Adetten Fazla Olamaz!"));
                return false;
            }
            if (v < 0) {
                refuse(QStringLiteral("Negatif İkram Yapılamaz"));
                return false;
            }
            q = v;
            chosen = true;
            return true;
        });
        if (!chosen)
            return false;
    }
    if (q >= whole) {
        l.set(QStringLiteral("BIRIMFIYAT"), 0.0);
        l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("IKRAM"));
    } else {
        l.set(QStringLiteral("ADET"), double(whole - q));
        Record c = newLine();
        for (const char *col : {"STOKID", "GGRUP", "SERVIS", "URUNADI"})
            c.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
        c.set(QStringLiteral("ADET"), double(q));
        c.set(QStringLiteral("BIRIMFIYAT"), 0.0);
        c.set(QStringLiteral("ACIKLAMA"), QStringLiteral("IKRAM"));
        c.set(QStringLiteral("SIP"), 1);
        c.set(QStringLiteral("YAZ"), 1);
        appendLine(c);
    }
    AdisyonToplamHesapla();
    return true;
}

bool TFDM::ComplimentaryLine()
{
    if (!hasHeader_ || current_ < 0)
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("URUN IKRAM")))
        return false;
    if (refuseIfClosed())
        return false;
    if (!db_.ui().ShowPosMessage(QStringLiteral("Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? "), true, 16, QString()))
        return false;
    Record &l = lines_[current_];
    if (!canEditLine(l, true))
        return false;
    l.set(QStringLiteral("BIRIMFIYAT"), 0.0);
    l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("IKRAM"));
    AdisyonToplamHesapla();
    return true;
}

bool TFDM::ChangePrice()
{
    if (!hasHeader_ || tableNo().isEmpty() || current_ < 0 || lines_[current_].integer(QStringLiteral("STOKID")) <= 0)
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("FIYAT DEGISTIR")))
        return false;
    const qint64 stokId = lines_[current_].integer(QStringLiteral("STOKID"));
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urunlerde Sadece Ozelkod1 DEGISENFIYAT olanlar Degissin"))) {
        std::unique_ptr<Rows> r = db_.OpenQueryOn(QStringLiteral("SELECT OZELKOD1 FROM STOK WHERE STOKID = ?"), {stokId});
        if (!r || r->isEmpty() || r->str(QStringLiteral("OZELKOD1")) != QLatin1String("DEGISENFIYAT")) {
            refuse(QStringLiteral("Ürünün Fiyatı Değiştirilemez!"));
            return false;
        }
    }
    if (!dialogs)
        return false;
    const int row = current_;
    bool changed = false;
    dialogs->unitPrice(lines_[row].str(QStringLiteral("URUNADI")), lines_[row].num(QStringLiteral("BIRIMFIYAT")),
                       [&](const QString &text) {
                           double v = 0;
                           if (!parseLocaleNumber(text, decimalSeparator, &v) || v == -1) {
                               refuse(QStringLiteral("Hatalı Fiyat Girildi ; Lütfen Düzeltiniz"));
                               return false;
                           }
                           if (isClosed()) {
                               refuse(kClosed);
                               return false;
                           }
                           if (!canEditLine(lines_[row], true) || !checkMaxPrice(v))
                               return false;
                           lines_[row].set(QStringLiteral("BIRIMFIYAT"), v);
                           changed = true;
                           return true;
                       });
    if (changed)
        AdisyonToplamHesapla();
    return changed;
}

bool TFDM::EditLineCell(int row, const QString &column, const QString &text)
{
    if (!hasHeader_ || row < 0 || row >= lines_.size())
        return false;
    if (refuseIfClosed())
        return false;
    Record &l = lines_[row];
    if (l.flag(QStringLiteral("SIP")))
        return false; // the grid offers no editor on sent lines
    const bool price = column == QLatin1String("BIRIMFIYAT");
    if (!canEditLine(l, price))
        return false;
    double v = 0;
    if (!parseLocaleNumber(text.trimmed(), decimalSeparator, &v))
        return false;
    if (column == QLatin1String("ADET")) {
        l.set(QStringLiteral("ADET"), v);
        if (v < 0 && l.str(QStringLiteral("ACIKLAMA")).isEmpty())
            l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("I P T A L"));
    } else if (price) {
        if (!checkMaxPrice(v))
            return false;
        l.set(QStringLiteral("BIRIMFIYAT"), v);
    } else if (column == QLatin1String("SERVIS")) {
        if (v < 0 || v > 9 || v != std::floor(v))
            return false;
        l.set(QStringLiteral("SERVIS"), int(v));
    } else {
        return false;
    }
    current_ = row;
    AdisyonToplamHesapla();
    return true;
}

bool TFDM::MarkLineSent()
{
    if (!hasHeader_ || current_ < 0)
        return false;
    if (refuseIfClosed())
        return false;
    lines_[current_].set(QStringLiteral("SIP"), 1);
    afterHeaderChange();
    return true;
}

bool TFDM::WasteFastMode()
{
    if (login_.tableMode || !hasHeader_ || current_ < 0)
        return false;
    if (refuseIfClosed())
        return false;
    if (!db_.ui().ShowPosMessage(QStringLiteral("Ürün Zayii Olacak. Emin misiniz?"), true, 16, QString()))
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("ZADU ZAYII")))
        return false;
    // The worked-out waste of the line-cancel dialog on the whole line: a cancellation
    // of its quantity at its price and a waste line at price 0, so the check no longer
    // charges for it while the stock still shows it consumed.
    const Record l = lines_[current_];
    const double q = l.num(QStringLiteral("ADET"));
    Record c = newLine();
    for (const char *col : {"STOKID", "BIRIMFIYAT", "INDORAN", "INDID", "HHOUR", "GGRUP", "H", "SERVIS", "URUNADI"})
        c.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
    c.set(QStringLiteral("ADET"), -q);
    appendLine(c);
    Record w = newLine();
    for (const char *col : {"STOKID", "INDORAN", "INDID", "HHOUR", "GGRUP", "H", "SERVIS", "URUNADI"})
        w.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
    w.set(QStringLiteral("ADET"), q);
    w.set(QStringLiteral("BIRIMFIYAT"), 0.0);
    w.set(QStringLiteral("ZAYII"), 1);
    appendLine(w);
    AdisyonToplamHesapla();
    return true;
}

// ---- extra requests ---------------------------------------------------------------

bool TFDM::OpenExtraRequests()
{
    if (!hasHeader_ || current_ < 0 || !dialogs || lines_[current_].integer(QStringLiteral("STOKID")) <= 0)
        return false;
    if (refuseIfClosed())
        return false;
    extraOpen_ = true;
    dialogs->extraRequests(*this);
    extraOpen_ = false;
    extraRequestsClosed();
    return true;
}

QList<TFDM::ExtraRequest> TFDM::extraRequestsOfCurrentProduct()
{
    QList<ExtraRequest> out;
    if (current_ < 0)
        return out;
    std::unique_ptr<Rows> r
        = db_.OpenQueryOn(QStringLiteral("SELECT OZELLIKID, ADI, FIYATI FROM OZELLIK WHERE STOKID = ? ORDER BY OZELLIKID"),
                          {lines_[current_].integer(QStringLiteral("STOKID"))});
    if (!r)
        return out;
    for (int i = 0; i < r->count(); ++i)
        out.append({r->value(i, QStringLiteral("OZELLIKID")).toLongLong(), r->value(i, QStringLiteral("ADI")).toString(),
                    r->value(i, QStringLiteral("FIYATI")).toDouble()});
    return out;
}

void TFDM::extraAdd(const ExtraRequest &r)
{
    if (current_ < 0 || !canEditLine(lines_[current_], false))
        return;
    Record &l = lines_[current_];
    l.set(QStringLiteral("ACIKLAMA"), (l.str(QStringLiteral("ACIKLAMA")) + QStringLiteral(" +") + r.name).left(100));
    l.set(QStringLiteral("BIRIMFIYAT"), l.num(QStringLiteral("BIRIMFIYAT")) + r.price);
    afterHeaderChange();
}

void TFDM::extraRemove(const ExtraRequest &r)
{
    if (current_ < 0 || !canEditLine(lines_[current_], false))
        return;
    Record &l = lines_[current_];
    l.set(QStringLiteral("ACIKLAMA"), (l.str(QStringLiteral("ACIKLAMA")) + QStringLiteral(" -") + r.name).left(100));
    l.set(QStringLiteral("BIRIMFIYAT"), l.num(QStringLiteral("BIRIMFIYAT")) - r.price);
    afterHeaderChange();
}

bool TFDM::extraReset()
{
    if (current_ < 0 || !canEditLine(lines_[current_], false))
        return false;
    if (!db_.ui().AskConfirm(QStringLiteral("Tüm Özellikler Sıfırlanacak ?")))
        return false;
    lines_[current_].set(QStringLiteral("ACIKLAMA"), QString());
    afterHeaderChange();
    return true;
}

void TFDM::setCurrentLineText(const QString &text)
{
    if (current_ < 0 || !canEditLine(lines_[current_], false))
        return;
    lines_[current_].set(QStringLiteral("ACIKLAMA"), text.left(100));
    afterHeaderChange();
}

bool TFDM::storeTextAsExtraRequest()
{
    if (current_ < 0 || !rights_.hasOperationRight(QStringLiteral("Ek Ozellik Tanimlama")))
        return false;
    const QString text = lines_[current_].str(QStringLiteral("ACIKLAMA")).trimmed();
    if (text.isEmpty())
        return false;
    db_.RunSql(QStringLiteral("INSERT INTO OZELLIK (STOKID, ADI, FIYATI) VALUES (?, ?, 0)"),
               {lines_[current_].integer(QStringLiteral("STOKID")), text.left(30)});
    return true;
}

bool TFDM::extraRequestsMayClose()
{
    if (current_ < 0)
        return true;
    const Record &l = lines_[current_];
    if (!l.str(QStringLiteral("ACIKLAMA")).isEmpty())
        return true;
    qint64 mandatory = l.has(QStringLiteral("ACKZORUNLU"))
        ? l.integer(QStringLiteral("ACKZORUNLU"))
        : db_.LookupInteger(QStringLiteral("SELECT ACKZORUNLU FROM STOK WHERE STOKID = ?"), {l.integer(QStringLiteral("STOKID"))});
    return mandatory != 1;
}

// ---- kitchen dispatch helpers --------------------------------------------------------

void TFDM::IadeleriLogla()
{
    if (!hasHeader_)
        return;
    for (const Record &l : lines_) {
        if (l.num(QStringLiteral("ADET")) >= 0 || l.flag(QStringLiteral("SIP")))
            continue;
        db_.exec(QStringLiteral("INSERT INTO ADSIADE (FISCOUNTER, STOKID, ACIKLAMA, ADET, "
                                "BIRIMFIYAT, TUTAR, YAZ, GARSONKODU, "
                                "BARKOD, H, SIP, INDORAN, INDID, GGRUP, HHOUR, ZAYII) VALUES (?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {fisCounter(), l.value(QStringLiteral("STOKID")),
                  l.value(QStringLiteral("ACIKLAMA")), l.value(QStringLiteral("ADET")),
                  l.value(QStringLiteral("BIRIMFIYAT")),
                  l.num(QStringLiteral("ADET")) * l.num(QStringLiteral("BIRIMFIYAT")),
                  l.value(QStringLiteral("YAZ")), l.value(QStringLiteral("GARSONKODU")),
                  l.value(QStringLiteral("BARKOD")), l.value(QStringLiteral("H")),
                  l.value(QStringLiteral("SIP")), l.value(QStringLiteral("INDORAN")),
                  l.value(QStringLiteral("INDID")), l.value(QStringLiteral("GGRUP")),
                  l.value(QStringLiteral("HHOUR")), l.value(QStringLiteral("ZAYII"))});
    }
}

bool TFDM::consolidationOn()
{
    return settingIs1(QStringLiteral("Adisyon"),
                      QStringLiteral("Aynı Ürünleri Tek Satırda Birlestir"), QStringLiteral("1"))
        && !login_.printAndLeave;
}

void TFDM::ConsolidateLines()
{
    if (!hasHeader_ || !consolidationOn())
        return;
    const Snapshot before = snapshot();
    forgetClaim();
    try {
        Transaction tx(db_);
        consolidateInTransaction();
        tx.commit();
        claimCommitted();
    } catch (const SqlFailure &e) {
        restore(before);
        if (dynamic_cast<const CheckConflict *>(&e)) {
            writeFailed();
            return;
        }
        db_.ReportError(e.message());
    }
}

void TFDM::consolidateInDatabase()
{
    if (!hasHeader_)
        return;
    const bool acrossPersons = settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Ayni Urunu Farkli Kiside de Birlestir"));
    const QString keys = acrossPersons
        ? QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII")
        : QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII");
    const QString cols = acrossPersons
        ? QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, INDORAN, INDID, GGRUP, HHOUR, ZAYII")
        : QStringLiteral("STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, INDID, GGRUP, HHOUR, ZAYII");
    const qint64 fis = fisCounter();
    // Notes (STOKID -1) keep their own texts: they are never merged.
    if (!settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Sadece Yazilmayanlari Birlestir"))) {
        db_.exec(
            QStringLiteral(
                "UPDATE ADSSATIR SET YAZ = 0 WHERE FISCOUNTER = ? AND COALESCE(STOKID, 0) <> -1"),
            {fis});
        db_.exec(
            QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, ") + cols
                + QStringLiteral(", ACIKLAMA, ADET, TUTAR, SAAT, YAZ, SIP) SELECT FISCOUNTER, ")
                + keys
                + QStringLiteral(
                    ", MAX(ACIKLAMA), SUM(ADET), SUM(TUTAR), MIN(SAAT), 1, 1 FROM ADSSATIR "
                    "WHERE FISCOUNTER = ? AND YAZ = 0 AND COALESCE(STOKID, 0) <> -1 GROUP BY "
                    "FISCOUNTER, ")
                + keys,
            {fis});
        db_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ = 0 AND "
                                "COALESCE(STOKID, 0) <> -1"),
                 {fis});
    } else {
        // Only sent, unprinted lines are merged; unsent ones stay as they are.
        db_.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = NULL WHERE FISCOUNTER = ? AND "
                                "COALESCE(YAZ, 0) = 0 AND SIP = 1 "
                                "AND COALESCE(STOKID, 0) <> -1"),
                 {fis});
        db_.exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, BIRIMFIYAT, GARSONKODU, "
                                "H, INDORAN, INDID, GGRUP, "
                                "HHOUR, ZAYII, ACIKLAMA, ADET, TUTAR, SAAT, YAZ, SIP) SELECT "
                                "FISCOUNTER, STOKID, BIRIMFIYAT, "
                                "GARSONKODU, H, INDORAN, COALESCE(INDID, ''), GGRUP, HHOUR, ZAYII, "
                                "MAX(ACIKLAMA), SUM(ADET), "
                                "SUM(TUTAR), MIN(SAAT), 0, 1 FROM ADSSATIR WHERE FISCOUNTER = ? "
                                "AND YAZ IS NULL AND SIP = 1 "
                                "GROUP BY FISCOUNTER, STOKID, BIRIMFIYAT, GARSONKODU, H, INDORAN, "
                                "COALESCE(INDID, ''), "
                                "GGRUP, HHOUR, ZAYII"),
                 {fis});
        db_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ? AND YAZ IS NULL"),
                 {fis});
    }
}

} // namespace zadu
