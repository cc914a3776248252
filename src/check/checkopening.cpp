// Opening a check: the defaults every new header starts from, FISCOUNTER, the table
// check of the table dialog, the cash check and the personal check of fast mode.
//
// A new header lives only in this terminal (state "unsaved new", see checklifecycle.h) until the
// first SaveCheck inserts it with version 0.

#include "checklifecycle.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"

namespace zadu {

namespace {

// A whole number from a setting; "12,5" or "abc" give 0.
int wholeNumber(const QString &s)
{
    // Surrounding blanks are ignored, so " 12 " gives 12. A stored 0 and an unreadable text give
    // the same result, so callers cannot tell them apart.
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// ---- opening ----------------------------------------------------------------------

qint64 CheckLifecycle::newFisCounter()
{
    // The department code forms the leading part and the ADISYON counter the rest: department "3"
    // with counter 512 gives 3 * 1000000 + 512 = 3000512. A code that is not a number counts as
    // department 1. newHeaderRow builds its number by the same rule from its own draw, so both
    // places have to change together.
    bool ok = false;
    qint64 dep = login_.department.trimmed().toLongLong(&ok);
    if (!ok)
        dep = 1;
    return dep * 1000000 + db_.NextCounter(QStringLiteral("ADISYON"));
}

// Up to five characters of the waiter code followed by up to five of the operating system user, so
// at most ten in all: waiter "12" on user "kasa01" gives "12kasa0". The same waiter on the same
// user gets the same number again, which is how openPersonalCheck finds a check left open.
QString CheckLifecycle::personalCheckNo() const
{
    return login_.waiter.left(5) + db_.host().osUser.left(5);
}

// Cash checks count downwards from P9999. The smallest number among the stored P99 checks is taken
// and lowered by one: with P9999 and P9997 stored the next is P9996, and the gap at P9998 is not
// filled. Nothing is reserved here; the number is only read.
QString CheckLifecycle::nextCashCheckNo()
{
    Rows r = db_.query(QStringLiteral("SELECT MASANO FROM ADISYON WHERE MASANO LIKE ?"),
                       {QStringLiteral("P99%")});
    // -1 stands for "none found yet". Rows whose text after the first letter is not a number, such
    // as "P99A", are passed over.
    qint64 smallest = -1;
    for (int i = 0; i < r.count(); ++i) {
        bool ok = false;
        const qint64 n = r.value(i, QStringLiteral("MASANO")).toString().mid(1).toLongLong(&ok);
        if (ok && (smallest < 0 || n < smallest))
            smallest = n;
    }
    if (smallest < 0 || smallest - 1 < 1)
        return QStringLiteral("P9999");
    return QStringLiteral("P") + QString::number(smallest - 1);
}

// Fills a local record first and puts it into check_ only at the end, so a stop or a failed read
// on the way leaves the check held until then as it was. It can leave by exception, therefore the
// openers call it inside guard. The openers then overwrite what differs for their kind of check,
// chiefly MASANO, KISI and the waiter.
void CheckLifecycle::newHeaderRow()
{
    // One statement draws the check's counter and reads what else a new header needs:
    // whether the hotel's day end runs, the program date, the waiter's and the
    // cashier's names and the product stamp (productcache.h). A number drawn while the
    // day end runs stays unused, as the number of a check given up does.
    QList<QPair<QString, QString>> reads {
        {QStringLiteral("GUNSONU"),
         QStringLiteral("(SELECT COUNT(*) FROM OTEL WHERE GUNSONUALINIYOR = 1)")},
        {QStringLiteral("GADI"), QStringLiteral("(SELECT MAX(GADI) FROM GARSON WHERE GKODU = ?)")},
        {QStringLiteral("KASADI"),
         QStringLiteral("(SELECT MAX(GADI) FROM GARSON WHERE GKODU = ?)")},
        {QStringLiteral("URUNSAYAC"), productStampSelect()},
    };
    const bool dateTable = db_.config().useProgramDateTable;
    // This read has no parameter, so adding it at the end does not disturb the order of the values
    // bound below.
    if (dateTable)
        reads.append({QStringLiteral("TARIH"), QStringLiteral("(SELECT MAX(TARIH) FROM PTARIH)")});
    // The two values are bound by position: the waiter belongs to the GADI read and the cashier to
    // KASADI. A further read with a "?" needs its value at the matching place in this list.
    const Counters::Draw draw
        = db_.NextCounterWith(QStringLiteral("ADISYON"), reads, {login_.waiter, login_.cashier});
    // The count is looked at only after the draw because both come from the same statement.
    // Stopping here comes before check_ is touched.
    if (draw.values.value(QStringLiteral("GUNSONU")).toLongLong() > 0)
        StopOperation(QStringLiteral(
            "Günsonu Alınırken Yeni Adisyon Açılamaz. Lütfen Önburodan Bilgi Alınız!"));
    products_.stampRead(draw.values.value(QStringLiteral("URUNSAYAC")));
    // An empty PTARIH is filled by the program date's own read.
    QDate programDate
        = dateTable ? draw.values.value(QStringLiteral("TARIH")).toDateTime().date() : QDate();
    // Reached both when the date table is switched off and when it gave no date, since a null
    // value turns into an invalid QDate.
    if (!programDate.isValid())
        programDate = db_.ProgramDate();
    bool depOk = false;
    qint64 depNo = login_.department.trimmed().toLongLong(&depOk);
    if (!depOk)
        depNo = 1;
    const QString dep = login_.department;
    const QDateTime now = db_.clock().now();
    Record h;
    // Same composition as in newFisCounter, with the number drawn above: department "2" and draw
    // 45 give 2000045.
    h.set(QStringLiteral("FISCOUNTER"), depNo * 1000000 + draw.number);
    h.set(QStringLiteral("DEPKODU"), dep);
    h.set(QStringLiteral("TARIH"), QDateTime(programDate, QTime(0, 0)));
    h.set(QStringLiteral("ASAATI"), now);
    h.set(QStringLiteral("GARSONKODU"), login_.waiter);
    h.set(QStringLiteral("KASIYER"), login_.cashier);
    h.set(QStringLiteral("YETKILIKODU"), login_.cashier);
    h.set(QStringLiteral("TUR"), QStringLiteral("SATIS"));
    h.set(QStringLiteral("FKISINO"), QStringLiteral("1"));
    h.set(QStringLiteral("KISI"), 0);
    h.set(QStringLiteral("DIRTY"), 0);
    h.set(QStringLiteral("FISLI"), 1);
    h.set(QStringLiteral("MODANO"),
          setting(QStringLiteral("Adisyon"), dep + QStringLiteral(" Açılışta varsayılan OdaNo"),
                  QStringLiteral("T9999")));
    h.set(QStringLiteral("INDORAN"),
          wholeNumber(setting(QStringLiteral("İndirim Oranları"),
                              dep + QStringLiteral(" Kodlu Departman Standart İndirim Oranı"),
                              QStringLiteral("0"))));
    h.set(QStringLiteral("SERVISORAN"),
          wholeNumber(setting(QStringLiteral("İndirim Oranları"),
                              dep + QStringLiteral(" Kodlu Departman Standart Servis Oranı"),
                              QStringLiteral("0"))));
    QString sube
        = setting(QStringLiteral("Cari"), QStringLiteral("Default SubeId"), QStringLiteral("1"))
              .trimmed();
    // A setting stored as blanks does not fall back to its default by itself; without this step
    // the conversion below would turn it into 0.
    if (sube.isEmpty())
        sube = QStringLiteral("1");
    h.set(QStringLiteral("SUBEID"), sube.toLongLong());
    // In table mode the number stays empty until the opener sets the table. Otherwise the personal
    // number is the starting value, which openCashCheck replaces with its P number.
    h.set(QStringLiteral("MASANO"), login_.tableMode ? QString() : personalCheckNo());
    for (const char *c : {"STOPLAM", "INDTOPLAM", "INDTUTAR", "SERVISTUTAR", "TOPLAM", "YAZCOUNT"})
        h.set(QString::fromLatin1(c), 0);
    h.set(QStringLiteral("DEPADI"), login_.departmentName);
    h.set(QStringLiteral("GADI"), draw.values.value(QStringLiteral("GADI")).toString());
    h.set(QStringLiteral("KASADI"), draw.values.value(QStringLiteral("KASADI")).toString());
    check_.header = h;
    check_.hasHeader = true;
    check_.headerOpen = true;
    // What belonged to the previous check has to go together with its header, or its lines,
    // deletions and notes would hang on the new one. A current of -1 means that no line is
    // selected.
    check_.lines.clear();
    check_.deletedLines.clear();
    check_.pendingNotes.clear();
    check_.current = -1;
    previousTotal_ = 0;
    version_ = 0;
    claimedVersion_ = -1;
}

// The tests run from cheap to costly: the typed fields, then the table's own rules, then a check
// already on the table, and only then a new header, so a refused request draws no counter number.
// The result tells the dialog which field is wanted or which page follows.
CheckLifecycle::OpenResult CheckLifecycle::openTableCheck(const OpenTableRequest &req)
{
    const QString dep = login_.department;
    const QString table = req.tableNo.trimmed();
    if (table.isEmpty())
        return OpenResult::NeedTableNo;
    // The setting counts as on when it is absent, so a number of persons is required unless it was
    // switched off for this department.
    if (setting(QStringLiteral("Adisyon"), dep + QStringLiteral(" Kişi Sayısı Zorunlu"),
                QStringLiteral("1"))
            == QLatin1String("1")
        && req.persons.trimmed().isEmpty())
        return OpenResult::NeedPersons;
    // Only when free typing is switched off must the table exist in MASALAR for this department,
    // compared without regard to case. A number with a slash, such as "12/1", skips the lookup.
    if (setting(QStringLiteral("Adisyon"), QStringLiteral("Elle MasaNo Girilebilir"),
                QStringLiteral("1"))
            == QLatin1String("0")
        && !table.contains(QLatin1Char('/'))) {
        if (db_.LookupInteger(
                QStringLiteral(
                    "SELECT COUNT(*) FROM MASALAR WHERE DEPART = ? AND UPPER(MASANO) = UPPER(?)"),
                {dep, table})
            == 0) {
            refuse(QStringLiteral("Masa Numarası Bu Departmanda Tanımlı Değil.Kontrol Ediniz..."),
                   QStringLiteral("maroon"));
            return OpenResult::UnknownTable;
        }
    }
    // With this setting on, a table in use is refused before LoadCheck below is reached, so its
    // existing check is not loaded from here.
    if (settingIs1(QStringLiteral("Adisyon"),
                   QStringLiteral("Yeni Çek Aç İşleminde Kullanımda Olan MasaNo Girilemesin"))
        && db_.LookupInteger(
               QStringLiteral(
                   "SELECT COUNT(*) FROM ADISYON WHERE DEPKODU = ? AND UPPER(MASANO) = UPPER(?)"),
               {dep, table})
            > 0) {
        refuse(QStringLiteral("Aynı Masa Kullanımda!\r\rFarklı Bir Masa Numarası Giriniz!"));
        return OpenResult::Refused;
    }
    // A check already on the table is taken up rather than a second one being opened; the persons,
    // name and card of the request are not applied to it.
    if (LoadCheck(table)) {
        MRPageDuzenle();
        return OpenResult::LoadedExisting;
    }
    // If newHeaderRow is stopped, for instance by the day end, guard gives false and the check is
    // cleared, so no half-made check stays behind.
    bool opened = guard([&] { newHeaderRow(); });
    if (!opened) {
        clearCheck();
        return OpenResult::Refused;
    }
    check_.header.set(QStringLiteral("DEPKODU"), dep);
    check_.header.set(QStringLiteral("MASANO"), table.left(10));
    bool ok = false;
    const int persons = req.persons.trimmed().toInt(&ok);
    // Empty or unreadable text becomes one person, while a typed "0" is kept as 0.
    check_.header.set(QStringLiteral("KISI"), ok ? persons : 1);
    check_.header.set(QStringLiteral("ADISYONNO"), req.name.left(15));
    check_.header.set(QStringLiteral("ODERSERINO"), req.serial.left(50));
    const QString card = req.cardNo.trimmed();
    if (!card.isEmpty()) {
        // The card is looked up among the hotel's guests first and, only without a hit there,
        // among the customers in MVX_CARI. So at most one of MKNO and MUSTERIID is set here. A
        // card found in neither leaves the check without an owner, and opening goes on.
        std::unique_ptr<Rows> guest = db_.OpenQueryOn(
            QStringLiteral(
                "SELECT R.KNO FROM REZKISI R JOIN CIN C ON C.KNO = R.KNO WHERE R.MKARTNO = ?"),
            {card});
        if (guest && !guest->isEmpty()) {
            check_.header.set(QStringLiteral("MKNO"), guest->num(QStringLiteral("KNO")));
            check_.header.set(QStringLiteral("MUSKARTNO"), card.left(20));
        } else {
            std::unique_ptr<Rows> cust = db_.OpenQueryOn(
                QStringLiteral("SELECT CARIID FROM MVX_CARI WHERE KARTNO = ?"), {card});
            if (cust && !cust->isEmpty()) {
                check_.header.set(QStringLiteral("MUSTERIID"),
                                  cust->integer(QStringLiteral("CARIID")));
                check_.header.set(QStringLiteral("MUSKARTNO"), card.left(20));
            }
        }
    }
    const QString entry = req.waiterEntry.trimmed();
    if (!entry.isEmpty()) {
        // The code is the part before the first colon: "12: name" gives "12", and an entry without
        // a colon is used whole.
        setCheckWaiter(entry.section(QLatin1Char(':'), 0, 0).trimmed());
        if (hooks.pageChanged)
            hooks.pageChanged(MainPage::Menu);
        afterHeaderChange();
        return OpenResult::Opened;
    }
    if (setting(QStringLiteral("Garson"), QStringLiteral("Yeni Adisyon Açarken Garson Seç"),
                QStringLiteral("1"))
        == QLatin1String("1")) {
        // The check is already in place at this point and still carries the logged-in waiter from
        // newHeaderRow; the caller learns from the result that the choice is outstanding.
        if (hooks.pageChanged)
            hooks.pageChanged(MainPage::Waiters);
        afterHeaderChange();
        return OpenResult::WaitingForWaiter;
    }
    // Without a waiter choice the logged-in waiter from newHeaderRow is replaced by code "0" with
    // an empty name.
    check_.header.set(QStringLiteral("GARSONKODU"), QStringLiteral("0"));
    check_.header.set(QStringLiteral("GADI"), QString());
    if (hooks.pageChanged)
        hooks.pageChanged(MainPage::Menu);
    afterHeaderChange();
    return OpenResult::Opened;
}

// Changes the login as well as the check, so headers opened later on this terminal start with this
// waiter too. Without a check only the login changes.
void CheckLifecycle::setCheckWaiter(const QString &code)
{
    login_.waiter = code;
    if (!check_.hasHeader)
        return;
    // The header already carries this waiter's name when the check was opened or read
    // for them.
    const bool known = check_.header.str(QStringLiteral("GARSONKODU")) == code
        && check_.header.has(QStringLiteral("GADI"));
    // Has to follow the comparison above: once the code is written it would always look known, and
    // a new waiter would keep the former one's name.
    check_.header.set(QStringLiteral("GARSONKODU"), code);
    if (!known)
        check_.header.set(
            QStringLiteral("GADI"),
            db_.LookupString(QStringLiteral("SELECT GADI FROM GARSON WHERE GKODU = ?"), {code}));
    afterHeaderChange();
}

// The P number is read before newHeaderRow, so if that read fails no counter number has been
// drawn. Both run inside guard, which turns a stop into false.
bool CheckLifecycle::openCashCheck()
{
    return guard([&] {
        const QString no = nextCashCheckNo();
        newHeaderRow();
        check_.header.set(QStringLiteral("DEPKODU"), login_.department);
        check_.header.set(QStringLiteral("MASANO"), no);
        check_.header.set(QStringLiteral("KISI"), 1);
        check_.header.set(QStringLiteral("ADISYONNO"), QString());
        check_.header.set(QStringLiteral("GARSONKODU"), QStringLiteral("0"));
        check_.header.set(QStringLiteral("GADI"), QString());
        if (hooks.pageChanged)
            hooks.pageChanged(MainPage::Menu);
        afterHeaderChange();
    });
}

// Takes up the check under this waiter's personal number if there is one, otherwise opens a new
// one under the same number, so repeated calls return to one check.
bool CheckLifecycle::openPersonalCheck()
{
    if (LoadCheck(personalCheckNo()))
        return true;
    return guard([&] {
        newHeaderRow();
        check_.header.set(QStringLiteral("DEPKODU"), login_.department);
        check_.header.set(QStringLiteral("MASANO"), personalCheckNo().left(10));
        check_.header.set(QStringLiteral("KISI"), 1);
        check_.header.set(QStringLiteral("GARSONKODU"), login_.waiter);
        afterHeaderChange();
    });
}

} // namespace zadu
