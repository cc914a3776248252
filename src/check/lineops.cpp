// Line operations on the current check: delete/increase/decrease, cancel and waste,
// returns, complimentary lines and price changes.
//
// A line is locked once it was printed (YAZ) or sent to the kitchen (SIP): it is then
// corrected only by further lines, never changed in place.

#include "db/errors.h"
#include "db/gateway.h"
#include "lineoperations.h"
#include "money.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>

namespace zadu {

namespace {
// Corrects the lines of the working check in memory. A line that is still open is changed or taken
// out in place, while a printed or sent one usually gets counter-lines built by newLine and posted
// by appendLine. The operations test for a header and a line first, then for rights or a closed
// check, and bring the totals up to date after a change of quantity or price. This text is shared
// by refuseIfClosed, which also puts the check away, and by the callback of ChangePrice, which
// only refuses.
const QString kClosed = QStringLiteral("Kapanmış Çekte Değişiklik Yapılamaz.");

} // namespace

// ---- line helpers ---------------------------------------------------------------------

Record LineOperations::newLine()
{
    // The record is not part of the check until it goes through appendLine. The defaults are an
    // unprinted line of quantity 1 at price 0, so a caller has to set ADET and BIRIMFIYAT wherever
    // it needs other values.
    Record l;
    if (check_.hasHeader)
        l.set(QStringLiteral("FISCOUNTER"), check_.fisCounter());
    // At most five characters of the waiter code are stored. ReturnLine later replaces this value
    // with the waiter of the line being returned.
    l.set(QStringLiteral("GARSONKODU"), login_.waiter.left(5));
    l.set(QStringLiteral("H"), 0);
    l.set(QStringLiteral("YAZ"), 0);
    l.set(QStringLiteral("TUTAR"), 0.0);
    l.set(QStringLiteral("INDID"), QString());
    l.set(QStringLiteral("BIRIMFIYAT"), 0.0);
    // The time comes from the gateway's clock, the same one ComplimentarySplit compares with the
    // happy-hour window.
    l.set(QStringLiteral("SAAT"), db_.clock().now());
    l.set(QStringLiteral("ADET"), 1.0);
    return l;
}

// Posts a line into the working dataset (the BeforePost rule) and makes it current.
int LineOperations::appendLine(Record l)
{
    // A negative line must carry a reason. One entered in the cancel dialog is kept; an empty one
    // becomes this fixed text, which is what lines from ReturnLine and WasteFastMode get. A
    // quantity of 0 is left alone.
    if (l.num(ln::ADET) < 0 && l.str(ln::ACIKLAMA).isEmpty())
        l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("I P T A L"));
    // Appending may move the list's storage, so a Record reference into check_.lines taken before
    // this call must not be used after it. Callers copy what they need from the old line first.
    check_.lines.append(std::move(l));
    check_.current = int(check_.lines.size()) - 1;
    return check_.current;
}

// The AfterDelete of the line dataset: with ("Adisyon", "Her Satırdan Sonra Toplamı
// Hesapla") on, every removed line brings the totals up to date at once. The kitchen
// dispatch never removes working lines one by one (it merges them in the database and
// reads them back), so no totals run happens in the middle of a send. True when the
// totals were computed.
bool LineOperations::removeLine(int i)
{
    // The result tells the caller whether it still has to compute the totals. DeleteLine does so
    // on false, which keeps it to one run per deletion whatever the setting says.
    check_.removeLine(i);
    if (setting(QStringLiteral("Adisyon"), QStringLiteral("Her Satırdan Sonra Toplamı Hesapla"),
                QStringLiteral("0"))
        == QLatin1String("0"))
        return false;
    totals_.AdisyonToplamHesapla();
    return true;
}

// Either flag is enough: a line sent to the kitchen but not yet printed is locked too.
bool LineOperations::lineLocked(const Record &l) const
{
    return l.flag(ln::YAZ) || l.flag(ln::SIP);
}

// BeforeEdit: a printed line is not edited, except by the complimentary and price
// operations when ("Adisyon", "Siparisi Verilen Urunun Fiyati Degisebilsin") allows it.
bool LineOperations::canEditLine(const Record &l, bool priceOperation)
{
    // Only YAZ is looked at here. A caller that must also keep sent lines unchanged has to test
    // SIP itself, as EditLineCell does before it comes here.
    if (!l.flag(ln::YAZ))
        return true;
    if (priceOperation && settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Siparisi Verilen Urunun Fiyati Degisebilsin")))
        return true;
    // The message is shown here, so callers just return false and add none of their own.
    refuse(QStringLiteral("Yazılmış Adisyonda Satır Değiştirilemez."));
    return false;
}

// True means the caller must stop at once: the check has been unloaded, so an index or reference
// into its lines no longer holds. That is why callers ask this before they take a reference to a
// line.
bool LineOperations::refuseIfClosed()
{
    if (!check_.isClosed())
        return false;
    refuse(kClosed);
    lifecycle_.UnloadCheck();
    lifecycle_.MRPageDuzenle();
    return true;
}

// ---- delete / increase / decrease -------------------------------------------------

bool LineOperations::DeleteLine()
{
    if (!check_.hasHeader || check_.current < 0)
        return false;
    if (refuseIfClosed())
        return false;
    // A copy, not a reference: the callback below appends to the list and still reads the old
    // line's values while building the second record.
    const Record l = check_.lines[check_.current];
    // An open line simply disappears, with no right asked and no counter-line. Everything after
    // this block is for locked lines, which stay in the list and are balanced by new ones.
    if (!lineLocked(l)) {
        // "Sil" always leaves the totals right, once.
        if (!removeLine(check_.current))
            totals_.AdisyonToplamHesapla();
        return true;
    }
    if (!rights_.hasOperationRight(QStringLiteral("SATIR IADE IPTAL")))
        return false;
    // A waste line is already the price 0 half of a cancellation, so it is not cancelled a second
    // time.
    if (l.flag(ln::ZAYII)) {
        refuse(QStringLiteral("Zayii Yapılan Satırda İşlem Yapılamaz."));
        return false;
    }
    if (!dialogs)
        return false;
    // With the setting off the dialog gets an empty list of reasons, and the reason file is
    // neither read nor created.
    const QStringList reasons = settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Zayii ve Iptalde Sebep Girilebilsin"))
        ? lineCancelReasons()
        : QStringList();
    // The callback captures this and the other locals by reference, so the dialog has to run it
    // before lineCancel returns. If it is never called, the method reports that nothing changed.
    bool added = false;
    dialogs->lineCancel(l.str(ln::URUNADI), l.num(ln::ADET), reasons,
                        [&](LineCancelKind kind, double qty, const QString &reason) {
                            const qint64 stokId = l.integer(ln::STOKID);
                            // The sum runs over all lines of the product, not just the selected
                            // one. A line of 3 with an earlier counter-line of -3 gives 0 and is
                            // refused; with a counter-line of -1 it gives 2 and goes on.
                            long double sum = 0;
                            for (const Record &x : check_.lines)
                                if (x.integer(ln::STOKID) == stokId)
                                    sum += x.num(ln::ADET);
                            if (sum <= 0) {
                                refuse(QStringLiteral("Satır Daha Önce İptal Edilmiş"));
                                // The callback returns true although nothing was added; added
                                // stays false, so DeleteLine still returns false.
                                return true;
                            }
                            // The counter-line repeats the price and discount fields of the old
                            // line so that it takes off the same amount: 2 cancelled at 45 gives
                            // -2 at 45, which is -90. The old line itself is not touched.
                            Record c = newLine();
                            c.set(QStringLiteral("STOKID"), stokId);
                            for (const char *col : {"BIRIMFIYAT", "INDORAN", "INDID", "HHOUR", "GGRUP", "H", "SERVIS", "URUNADI"})
                                c.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
                            c.set(QStringLiteral("ADET"), -qty);
                            // The reason is cut to 100 characters. When it is empty, appendLine
                            // fills in its fixed text because the quantity is negative.
                            c.set(QStringLiteral("ACIKLAMA"), reason.left(100));
                            appendLine(c);
                            // Waste adds a second line with the positive quantity at price 0. For
                            // 2 at 45 the pair is -2 at 45 and +2 at 0: the amount is gone from
                            // the check while the quantity remains counted.
                            if (kind == LineCancelKind::Zayii) {
                                Record w = newLine();
                                w.set(QStringLiteral("STOKID"), stokId);
                                for (const char *col : {"INDORAN", "INDID", "HHOUR", "GGRUP", "SERVIS", "URUNADI"})
                                    w.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
                                w.set(QStringLiteral("ADET"), qty);
                                w.set(QStringLiteral("BIRIMFIYAT"), 0.0);
                                // This mark is what makes DeleteLine refuse the line later on.
                                w.set(QStringLiteral("ZAYII"), 1);
                                w.set(QStringLiteral("ACIKLAMA"), reason.left(100));
                                appendLine(w);
                            }
                            // Computed once, after both lines are in the list, so no total is made
                            // from half of a waste pair.
                            totals_.AdisyonToplamHesapla();
                            added = true;
                            return true;
                        });
    return added;
}

bool LineOperations::IncreaseLine()
{
    if (!check_.hasHeader || check_.current < 0)
        return false;
    if (refuseIfClosed())
        return false;
    // The reference is good only until appendLine below; the values of the old line are read from
    // it before that.
    Record &l = check_.lines[check_.current];
    if (!lineLocked(l)) {
        l.set(QStringLiteral("ADET"), l.num(ln::ADET) + 1);
        totals_.AdisyonToplamHesapla();
        return true;
    }
    // A locked line is not raised in place. The user is asked first, and on a yes the extra piece
    // becomes a line of its own.
    if (!db_.ui().ShowPosMessage(
            QStringLiteral("Siparişi Gönderilmiş Yada Adisyonu Yazılmış Satır Değiştirilemez,\r")
                + l.str(ln::URUNADI) + QStringLiteral(" Yeni Eklensin mi ?"),
            true, 16, QString()))
        return false;
    // The new line takes over product, price and names, but not SIP or YAZ. appendLine makes it
    // the current line, so pressing the key again raises this line in place: first press 1, second
    // press 2.
    Record n = newLine();
    for (const char *col : {"STOKID", "BIRIMFIYAT", "GGRUP", "SERVIS", "HHOUR", "H", "URUNADI", "ADI2", "ADI3", "GRUBU", "DKOD"})
        n.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
    n.set(QStringLiteral("ADET"), 1.0);
    appendLine(n);
    totals_.AdisyonToplamHesapla();
    return true;
}

bool LineOperations::DecreaseLine()
{
    if (!check_.hasHeader || check_.current < 0)
        return false;
    if (refuseIfClosed())
        return false;
    Record &l = check_.lines[check_.current];
    // There is no counter-line here, unlike in IncreaseLine: the message tells the user to enter a
    // negative quantity instead.
    if (lineLocked(l)) {
        refuse(QStringLiteral("Siparişi Verilmiş Silinemez, -  Giriniz "));
        return false;
    }
    // A quantity of 1 goes down to 0 and the line stays in the list; the next press stops here.
    // Taking the line out is left to DeleteLine.
    if (l.num(ln::ADET) == 0)
        return false;
    l.set(QStringLiteral("ADET"), l.num(ln::ADET) - 1);
    totals_.AdisyonToplamHesapla();
    return true;
}

// ---- line-cancel dialog ------------------------------------------------------------

QStringList LineOperations::lineCancelReasons()
{
    const QString name = QStringLiteral("AdisyonSatirSilSebep.txt");
    const QString path = db_.homePath(QStringLiteral("OPT/") + name);
    // The folder has to exist first, as neither copying nor opening a file for writing creates it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file that is already there is never overwritten, so reasons edited on site survive. The
    // copy beside the program is used only to fill the gap.
    if (!QFileInfo::exists(path)) {
        const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(program))
            QFile::copy(program, path);
    }
    QStringList reasons;
    QFile f(path);
    // Once the file opens, its content decides, even if it holds only blank lines: the result is
    // then an empty list and not the built-in reasons.
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString r = in.readLine().trimmed();
            if (!r.isEmpty())
                reasons << r;
        }
        return reasons;
    }
    // Reached when the file could not be opened, usually because neither place had one. The
    // built-in reasons are also written out so that they can be edited later; if writing fails
    // they are still returned.
    reasons << QStringLiteral("SİPARİŞ İPTALİ") << QStringLiteral("MÜŞTERİ KALKTI") << QStringLiteral("YANLIŞ ÜRÜN SİPARİŞİ");
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream s(&out);
        for (const QString &r : reasons)
            s << r << '\n';
    }
    return reasons;
}

double LineOperations::cancelQuantityTyped(double value, double lineQty) const
{
    // A value out of range falls back to the whole line without a message. For a line of 3, typing
    // 2 gives 2, while 5, 0 or -1 give 3.
    return (value > lineQty || value <= 0) ? lineQty : value;
}

double LineOperations::cancelQuantityIncrease(double value, double lineQty)
{
    // The test is made on the result, so fractions stay within the line too: with 2.5 of 3 the
    // next step would be 3.5, which is refused, and 2.5 is kept.
    if (value + 1 > lineQty) {
        refuse(QStringLiteral("Iade Adedi Ürün Adedinden Fazla Olamaz"));
        return value;
    }
    return value + 1;
}

double LineOperations::cancelQuantityDecrease(double value)
{
    // The limit is 2 because the result must not fall below 1: 2 becomes 1, while 1 and 1.5 are
    // refused and returned unchanged.
    if (value < 2) {
        refuse(QStringLiteral("Iade Adedi Eksi Olamaz"));
        return value;
    }
    return value - 1;
}

// ---- return, complimentary, price --------------------------------------------------

bool LineOperations::ReturnLine()
{
    if (!check_.hasHeader || check_.current < 0)
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("URUNIADE")))
        return false;
    // The closed check is refused but stays loaded, unlike with refuseIfClosed.
    if (check_.isClosed()) {
        refuse(QStringLiteral("Kapalı Adisyonda  İade Kullanılamaz"));
        return false;
    }
    if (!rights_.askNamedPassword(QStringLiteral("İade İşlemi")) || !dialogs)
        return false;
    // Copied because the callback appends to the list while the dialog's limit and the new line
    // are still taken from this record.
    const Record l = check_.lines[check_.current];
    bool added = false;
    dialogs->returnQuantity(l.str(ln::URUNADI), l.num(ln::ADET), [&](const QString &text) {
        if (text.trimmed().isEmpty()) {
            refuse(QStringLiteral("Iade Adedini Giriniz"));
            return false;
        }
        double q = 0;
        // The value 9999 gets the same refusal as text that is not a number. Nothing has been
        // added at this point, so false leaves the check as it was.
        if (!parseLocaleNumber(text, decimalSeparator, &q) || q == 9999) {
            refuse(QStringLiteral("Iade Adedini Rakam Olarak Giriniz"));
            return false;
        }
        // The limit is the quantity of the selected line alone; other lines of the same product do
        // not count.
        if (q > l.num(ln::ADET)) {
            refuse(QStringLiteral("Iade Adedi Ürün Adedinden Fazla Olamaz"));
            return false;
        }
        Record r = newLine();
        // GARSONKODU is among the copied columns, so the return is booked to the waiter of the
        // original line and not to the one logged in, whom newLine had entered.
        for (const char *col : {"STOKID", "BIRIMFIYAT", "GARSONKODU", "H", "GGRUP", "INDORAN", "SERVIS", "URUNADI"})
            r.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
        // Returning 2 from a line at 30 adds -2 at 30, which is -60. No reason is set here, so
        // appendLine supplies its fixed text.
        r.set(QStringLiteral("ADET"), -q);
        appendLine(r);
        totals_.AdisyonToplamHesapla();
        added = true;
        return true;
    });
    return added;
}

bool LineOperations::ComplimentarySplit()
{
    if (!check_.hasHeader || check_.current < 0 || check_.lines.isEmpty())
        return false;
    if (!rights_.askNamedPassword(QStringLiteral("Adisyon Ikram Sifresi")))
        return false;
    if (refuseIfClosed())
        return false;
    // The window is kept per department name. Without a setting it covers the whole day, so the
    // time test lets everything through.
    const QString window = setting(QStringLiteral("Happy Hour"), login_.departmentName + QStringLiteral(" Happy Hour Saatleri"),
                                   QStringLiteral("00:00-24:00"));
    // The two times are cut out by position: "17:00-19:30" gives "17:00" and "19:30". The setting
    // must therefore be written in exactly this form, without blanks around the dash.
    const QString start = window.mid(0, 5), end = window.mid(6, 5);
    // Compared as text, as the setting is written ("HH:mm" against "HH:mm:ss").
    const QString now = db_.clock().now().time().toString(QStringLiteral("HH:mm:ss"));
    // A longer text sorts after its own beginning, so with "17:00-19:30" the time "17:00:00" is
    // inside, "19:29:59" is the last one inside and "19:30:00" is refused.
    if (now < start || now > end) {
        refuse(QStringLiteral("Happy Hour Saatleri Değil !"));
        return false;
    }
    Record &l = check_.lines[check_.current];
    // A line already at price 0, such as one given away before, stops here, and so does one with a
    // negative price.
    if (l.num(ln::BIRIMFIYAT) <= 0) {
        refuse(QStringLiteral("Bu Ürün İkram Edilemez!"));
        return false;
    }
    if (!db_.ui().ShowPosMessage(QStringLiteral("Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? "), true, 16, QString()))
        return false;
    if (!canEditLine(l, true))
        return false;
    // The dialog works in whole pieces and opens only above 1. For a quantity of 1 or 0.5, q
    // equals whole from the start, so the whole line becomes complimentary without a question.
    const int whole = int(std::trunc(l.num(ln::ADET)));
    int q = whole;
    if (whole > 1) {
        if (!dialogs)
            return false;
        bool chosen = false;
        dialogs->complimentaryQuantity(l.str(ln::URUNADI), whole, [&](const QString &text) {
            // Text that is not a whole number is turned down without a message; chosen stays
            // false, and closing the dialog then leaves the line unchanged.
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
    // Giving away everything keeps the one line and only sets its price to 0. Giving 2 of 5 leaves
    // 3 on this line at the old price and adds a line of 2 at price 0.
    if (q >= whole) {
        l.set(QStringLiteral("BIRIMFIYAT"), 0.0);
        l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("IKRAM"));
    } else {
        // The old line is reduced and its columns are copied before appendLine, because the
        // reference may not survive the append.
        l.set(QStringLiteral("ADET"), double(whole - q));
        Record c = newLine();
        for (const char *col : {"STOKID", "GGRUP", "SERVIS", "URUNADI"})
            c.set(QString::fromLatin1(col), l.value(QString::fromLatin1(col)));
        c.set(QStringLiteral("ADET"), double(q));
        c.set(QStringLiteral("BIRIMFIYAT"), 0.0);
        c.set(QStringLiteral("ACIKLAMA"), QStringLiteral("IKRAM"));
        // The split-off line starts out locked by both flags, so the increase, decrease and cell
        // edits do not change it in place.
        c.set(QStringLiteral("SIP"), 1);
        c.set(QStringLiteral("YAZ"), 1);
        appendLine(c);
    }
    totals_.AdisyonToplamHesapla();
    return true;
}

bool LineOperations::ComplimentaryLine()
{
    if (!check_.hasHeader || check_.current < 0)
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("URUN IKRAM")))
        return false;
    if (refuseIfClosed())
        return false;
    if (!db_.ui().ShowPosMessage(QStringLiteral("Bu ürünün fiyatı sıfırlanacaktır, Emin misiniz ? "), true, 16, QString()))
        return false;
    // The reference is taken only after the confirmation has been answered, so none is held while
    // the message is open. The whole line is given away at once, with no time window and no choice
    // of quantity.
    Record &l = check_.lines[check_.current];
    if (!canEditLine(l, true))
        return false;
    l.set(QStringLiteral("BIRIMFIYAT"), 0.0);
    l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("IKRAM"));
    totals_.AdisyonToplamHesapla();
    return true;
}

bool LineOperations::ChangePrice()
{
    // Besides a current line this needs a table number and a real product; lines with a STOKID of
    // 0 or less have no price to change here.
    if (!check_.hasHeader || check_.tableNo().isEmpty() || check_.current < 0
        || check_.lines[check_.current].integer(ln::STOKID) <= 0)
        return false;
    if (!rights_.hasOperationRight(QStringLiteral("FIYAT DEGISTIR")))
        return false;
    const qint64 stokId = check_.lines[check_.current].integer(ln::STOKID);
    // With this setting on, a product must carry exactly this code. A failed query or a product
    // that is not found counts as not allowed.
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Urunlerde Sadece Ozelkod1 DEGISENFIYAT olanlar Degissin"))) {
        std::unique_ptr<Rows> r = db_.OpenQueryOn(QStringLiteral("SELECT OZELKOD1 FROM STOK WHERE STOKID = ?"), {stokId});
        if (!r || r->isEmpty() || r->str(QStringLiteral("OZELKOD1")) != QLatin1String("DEGISENFIYAT")) {
            refuse(QStringLiteral("Ürünün Fiyatı Değiştirilemez!"));
            return false;
        }
    }
    if (!dialogs)
        return false;
    // The row is kept as an index, and the callback looks the line up afresh each time it runs.
    const int row = check_.current;
    bool changed = false;
    dialogs->unitPrice(check_.lines[row].str(ln::URUNADI), check_.lines[row].num(ln::BIRIMFIYAT),
                       [&](const QString &text) {
                           double v = 0;
                           // A price of -1 is turned down with the same message as text that
                           // cannot be read.
                           if (!parseLocaleNumber(text, decimalSeparator, &v) || v == -1) {
                               refuse(QStringLiteral("Hatalı Fiyat Girildi ; Lütfen Düzeltiniz"));
                               return false;
                           }
                           // Whether the check is closed is asked at the moment the price is
                           // confirmed, not when the dialog opens.
                           if (check_.isClosed()) {
                               refuse(kClosed);
                               return false;
                           }
                           // Both tests show their own message. The left one runs first, so a
                           // printed line that may not be edited is reported before the price is
                           // compared with the maximum.
                           if (!canEditLine(check_.lines[row], true) || !checkMaxPrice(v))
                               return false;
                           check_.lines[row].set(QStringLiteral("BIRIMFIYAT"), v);
                           changed = true;
                           return true;
                       });
    if (changed)
        totals_.AdisyonToplamHesapla();
    return changed;
}

bool LineOperations::EditLineCell(int row, const QString &column, const QString &text)
{
    // The row comes from the grid and need not be the current line, so it is checked against the
    // list first.
    if (!check_.hasHeader || row < 0 || row >= check_.lines.size())
        return false;
    if (refuseIfClosed())
        return false;
    Record &l = check_.lines[row];
    if (l.flag(ln::SIP))
        return false; // the grid offers no editor on sent lines
    // Only the price column can use the setting that opens printed lines. ADET and SERVIS on a
    // printed line are refused whatever it says.
    const bool price = column == QLatin1String("BIRIMFIYAT");
    if (!canEditLine(l, price))
        return false;
    double v = 0;
    // The number is read before anything is changed, so bad input leaves line, current row and
    // totals as they were.
    if (!parseLocaleNumber(text.trimmed(), decimalSeparator, &v))
        return false;
    if (column == QLatin1String("ADET")) {
        l.set(QStringLiteral("ADET"), v);
        // The same rule as in appendLine, repeated here because an edit in place does not pass
        // through it.
        if (v < 0 && l.str(ln::ACIKLAMA).isEmpty())
            l.set(QStringLiteral("ACIKLAMA"), QStringLiteral("I P T A L"));
    } else if (price) {
        if (!checkMaxPrice(v))
            return false;
        l.set(QStringLiteral("BIRIMFIYAT"), v);
    } else if (column == QLatin1String("SERVIS")) {
        // A course is a single whole digit: 0 to 9 pass, 10 and 2.5 are refused without a message.
        if (v < 0 || v > 9 || v != std::floor(v))
            return false;
        l.set(QStringLiteral("SERVIS"), int(v));
    } else {
        return false;
    }
    // The edited row becomes the current one only after success; each refusal above returns before
    // this.
    check_.current = row;
    totals_.AdisyonToplamHesapla();
    return true;
}

bool LineOperations::MarkLineSent()
{
    if (!check_.hasHeader || check_.current < 0)
        return false;
    if (refuseIfClosed())
        return false;
    // From here on the line is locked. No quantity or price changes, so the totals are not
    // recomputed.
    check_.lines[check_.current].set(QStringLiteral("SIP"), 1);
    afterHeaderChange();
    return true;
}

bool LineOperations::WasteFastMode()
{
    // Available only outside table mode.
    if (login_.tableMode || !check_.hasHeader || check_.current < 0)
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
    const Record l = check_.lines[check_.current];
    // The quantity is taken whole, with no dialog. A line of 3 at 20 is followed by -3 at 20 and
    // +3 at 0: the amount comes to 0 and the quantity stays 3.
    const double q = l.num(ln::ADET);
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
    // Marks the line so that DeleteLine will not cancel it again. Its quantity is normally
    // positive, so it gets no reason text, while the counter-line above receives the fixed one
    // from appendLine.
    w.set(QStringLiteral("ZAYII"), 1);
    appendLine(w);
    totals_.AdisyonToplamHesapla();
    return true;
}

} // namespace zadu
