// The current check's life: loading, saving, opening, abandoning, closing and the
// cancelling copy of a closed check. The state picture is in checklifecycle.h.

#include "checklifecycle.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "money.h"

#include <algorithm>
#include <cmath>

namespace zadu {

namespace {

const QString kHeader = QStringLiteral("ADISYON");
const QString kLines = QStringLiteral("ADSSATIR");

Record recordFromRows(const Rows &r, int row)
{
    QHash<QString, QVariant> v;
    const QStringList &cols = r.columns();
    for (int c = 0; c < cols.size(); ++c)
        v.insert(cols[c], r.row(row).at(c));
    return Record::stored(std::move(v));
}

// Text longer than its column is cut, as the dataset's fixed-size fields would; the
// server would refuse the whole save otherwise.
QVariant fitted(const Column &c, const QVariant &v)
{
    if (c.type == ColType::Text && c.size > 0 && v.typeId() == QMetaType::QString
        && v.toString().size() > c.size)
        return v.toString().left(c.size);
    return v;
}

bool isNumeric(const Column &c)
{
    return c.type != ColType::Text && c.type != ColType::Memo && c.type != ColType::DateTime
        && c.type != ColType::Blob;
}

} // namespace

bool CheckLifecycle::isDirty() const
{
    if (check_.deleteHeader || !check_.deletedLines.isEmpty() || !check_.pendingNotes.isEmpty())
        return true;
    if (check_.hasHeader && check_.header.isDirty())
        return true;
    for (const Record &l : check_.lines)
        if (l.isDirty())
            return true;
    return false;
}

QString CheckLifecycle::waiterName() const
{
    return check_.header.str(hdr::GADI);
}
QString CheckLifecycle::cashierName() const
{
    return check_.header.str(hdr::KASADI);
}
QString CheckLifecycle::departmentName() const
{
    return check_.header.str(hdr::DEPADI);
}

void CheckLifecycle::clearCheck()
{
    check_.header = Record();
    check_.hasHeader = false;
    check_.headerOpen = false;
    check_.deleteHeader = false;
    check_.lines.clear();
    check_.pendingNotes.clear();
    check_.deletedLines.clear();
    check_.current = -1;
    version_ = 0;
    claimedVersion_ = -1;
}

// ---- load / save / unload ----------------------------------------------------------

bool CheckLifecycle::LoadCheck(const QString &tableNo, qint64 checkCounter)
{
    const bool hadHeader = check_.headerOpen;
    clearCheck();
    if (hadHeader && hooks.happyHourLabel)
        hooks.happyHourLabel(false);
    // The product stamp comes with the header: the products kept for new lines are
    // checked against it (productcache.h); so does the program date, which the action
    // loading the check then need not read on its own (counters.h).
    const bool dateTable = db_.config().useProgramDateTable;
    const QString select
        = QStringLiteral(
              "SELECT A.*, D.ADI AS DEPADI, G.GADI AS GADI, K.GADI AS KASADI, %1 AS URUNSAYAC%2 "
              "FROM ADISYON A "
              "LEFT JOIN DEPART D ON D.KODU = A.DEPKODU LEFT JOIN GARSON G ON G.GKODU = "
              "A.GARSONKODU "
              "LEFT JOIN GARSON K ON K.GKODU = A.KASIYER ")
              .arg(productStampSelect(),
                   dateTable ? QStringLiteral(", (SELECT MAX(TARIH) FROM PTARIH) AS PTARIHI")
                             : QString());
    try {
        Rows h = checkCounter > 0
            ? db_.query(select + QStringLiteral("WHERE A.FISCOUNTER = ?"), {checkCounter})
            : db_.query(
                select
                    + QStringLiteral(
                        "WHERE A.DEPKODU = ? AND UPPER(A.MASANO) = UPPER(?) ORDER BY A.FISCOUNTER"),
                {login_.department, tableNo});
        check_.headerOpen = true;
        if (h.isEmpty()) {
            afterHeaderChange();
            return false;
        }
        products_.stampRead(h.value(0, QStringLiteral("URUNSAYAC")));
        if (dateTable)
            db_.ProgramDateReadAlong(h.value(0, QStringLiteral("PTARIHI")));
        check_.header = recordFromRows(h, 0);
        check_.hasHeader = true;
        version_ = check_.header.integer(hdr::VERSIYON);
        previousTotal_ = check_.header.num(hdr::TOPLAM);
        check_.lines = readStoredLines(check_.fisCounter());
        check_.current = check_.lines.isEmpty() ? -1 : 0;
        afterHeaderChange();
        return true;
    } catch (const SqlFailure &e) {
        // A broken connection: reopen it, leave both datasets open and empty.
        db_.ReportError(e.message());
        clearCheck();
        db_.closeMain();
        db_.connect();
        check_.headerOpen = true;
        afterHeaderChange();
        return false;
    }
}

QList<Record> CheckLifecycle::readStoredLines(qint64 fis)
{
    Rows l = db_.query(
        QStringLiteral("SELECT S.*, K.ADI AS URUNADI, K.EK1 AS ADI2, K.EK2 AS ADI3, K.ADI AS ADI4, "
                       "K.ADI AS ADI5, K.GRUP AS GRUBU, K.SDOVIZ AS DKOD FROM ADSSATIR S "
                       "LEFT JOIN STOK K ON K.STOKID = S.STOKID "
                       "WHERE S.FISCOUNTER = ? AND COALESCE(S.STOKID, 0) <> -1 ORDER BY S.COUNTER"),
        {fis});
    QList<Record> out;
    for (int i = 0; i < l.count(); ++i)
        out.append(recordFromRows(l, i));
    return out;
}

void CheckLifecycle::saveHeader()
{
    const TableDef *t = SchemaRegistry::instance().table(kHeader);
    if (check_.deleteHeader) {
        claimCheck();
        // Lines first: they point at their header.
        db_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ?"),
                 {check_.fisCounter()});
        if (db_.exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER = ?"),
                     {check_.fisCounter()})
            != 1)
            throw CheckConflict(check_.fisCounter());
        lastSaveStatements_ += 2;
        return;
    }
    if (!check_.hasHeader || !check_.header.isDirty()) {
        claimCheck();
        return;
    }
    QStringList cols;
    QVariantList params;
    for (const Column &c : t->columns) {
        const bool wanted = check_.header.isStored() ? check_.header.changed().contains(c.name)
                                                     : check_.header.has(c.name);
        // The version is written only by claimCheck (a new check starts at 0).
        if (!wanted || c.name == QLatin1String("FISCOUNTER") || c.name == QLatin1String("VERSIYON"))
            continue;
        QVariant v = check_.header.value(c.name);
        // Null numbers of the header are stored as 0, except keys and references (…ID).
        if (v.isNull() && isNumeric(c) && !c.name.contains(QLatin1String("ID"))) {
            v = 0;
            check_.header.set(c.name, 0);
        }
        cols << c.name;
        params << fitted(c, v);
    }
    if (check_.header.isStored()) {
        if (cols.isEmpty()) {
            claimCheck();
            return;
        }
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        params << check_.fisCounter();
        if (claimPending()) {
            // The claim and the header's changes in one statement: no row changes when
            // another terminal wrote the check since it was read.
            params << version_;
            ++lastSaveStatements_;
            claimed(db_.exec(
                QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1, ")
                    + sets.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE FISCOUNTER = ? AND COALESCE(VERSIYON, 0) = ?"),
                params));
            return;
        }
        if (db_.exec(QStringLiteral("UPDATE ADISYON SET ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" WHERE FISCOUNTER = ?"),
                     params)
            != 1)
            throw CheckConflict(check_.fisCounter());
    } else {
        cols.prepend(QStringLiteral("VERSIYON"));
        params.prepend(0);
        cols.prepend(QStringLiteral("FISCOUNTER"));
        params.prepend(check_.fisCounter());
        db_.exec(QStringLiteral("INSERT INTO ADISYON (") + cols.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (")
                     + QStringList(QList<QString>(cols.size(), QStringLiteral("?")))
                           .join(QStringLiteral(", "))
                     + QStringLiteral(")"),
                 params);
    }
    ++lastSaveStatements_;
}

namespace {

// The columns a line writes and their values: the changed ones of a stored line, every
// one that is set of a new line.
void lineColumns(const Record &l, QStringList *cols, QVariantList *params)
{
    const TableDef *t = SchemaRegistry::instance().table(QStringLiteral("ADSSATIR"));
    for (const Column &c : t->columns) {
        // TUTAR is the working dataset's own computed value; the terminal never writes it.
        // A stored line keeps the check it belongs to.
        if (c.name == QLatin1String("COUNTER") || c.name == QLatin1String("TUTAR")
            || (l.isStored() && c.name == QLatin1String("FISCOUNTER")))
            continue;
        const bool wanted = l.isStored() ? l.changed().contains(c.name) : l.has(c.name);
        if (!wanted)
            continue;
        *cols << c.name;
        *params << fitted(c, l.value(c.name));
    }
}

// Writes one line; returns the COUNTER of an inserted one.
qint64 saveLine(Gateway &db, Record &l, qint64 *statements)
{
    QStringList cols;
    QVariantList params;
    lineColumns(l, &cols, &params);
    if (l.isStored()) {
        if (cols.isEmpty())
            return l.integer(ln::COUNTER);
        QStringList sets;
        for (const QString &c : cols)
            sets << c + QStringLiteral(" = ?");
        params << l.integer(ln::COUNTER) << l.integer(ln::FISCOUNTER);
        // The line is gone (another terminal deleted or merged it): the save loses.
        if (db.exec(QStringLiteral("UPDATE ADSSATIR SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE COUNTER = ? AND FISCOUNTER = ?"),
                    params)
            != 1)
            throw CheckConflict(l.integer(ln::FISCOUNTER));
        ++*statements;
        return l.integer(ln::COUNTER);
    }
    const QVariant id
        = db.value(QStringLiteral("INSERT INTO ADSSATIR (") + cols.join(QStringLiteral(", "))
                       + QStringLiteral(") VALUES (")
                       + QStringList(QList<QString>(cols.size(), QStringLiteral("?")))
                             .join(QStringLiteral(", "))
                       + QStringLiteral(") RETURNING COUNTER"),
                   params);
    ++*statements;
    return id.toLongLong();
}

// Inserts new lines, one statement for each run of lines that set the same columns
// (at most kRowsPerInsert rows, far below either engine's limit of bound values), and
// returns their COUNTERs in the order of `lines`. The identity column gives the rows of
// one statement ascending values in the order of its VALUES list on both engines, so
// the returned values sorted ascending belong to the rows in that order (RETURNING
// itself promises no order).
QList<qint64> insertLines(Gateway &db, const QList<Record *> &lines, qint64 *statements)
{
    constexpr int kRowsPerInsert = 200;
    QList<qint64> ids;
    int i = 0;
    while (i < lines.size()) {
        QStringList cols;
        QVariantList params;
        lineColumns(*lines[i], &cols, &params);
        const QString row = QLatin1Char('(')
            + QStringList(QList<QString>(cols.size(), QStringLiteral("?")))
                  .join(QStringLiteral(", "))
            + QLatin1Char(')');
        QStringList rows {row};
        int j = i + 1;
        for (; j < lines.size() && j - i < kRowsPerInsert; ++j) {
            QStringList c;
            QVariantList p;
            lineColumns(*lines[j], &c, &p);
            if (c != cols)
                break;
            params << p;
            rows << row;
        }
        const Rows r
            = db.query(QStringLiteral("INSERT INTO ADSSATIR (") + cols.join(QStringLiteral(", "))
                           + QStringLiteral(") VALUES ") + rows.join(QStringLiteral(", "))
                           + QStringLiteral(" RETURNING COUNTER"),
                       params);
        ++*statements;
        QList<qint64> got;
        for (int k = 0; k < r.count(); ++k)
            got << r.value(k, QStringLiteral("COUNTER")).toLongLong();
        if (got.size() != j - i)
            throw SqlFailure(QStringLiteral("Adisyon satırları kaydedilemedi"), QString());
        std::sort(got.begin(), got.end());
        ids << got;
        i = j;
    }
    return ids;
}

} // namespace

bool CheckLifecycle::SaveCheck()
{
    lastSaveStatements_ = 0;
    if (!isDirty())
        return true;
    // Inside a caller's transaction a lost write is the caller's to handle.
    const bool nested = db_.inTransaction();
    if (!nested)
        forgetClaim();
    SaveResult r;
    try {
        if (!nested && onlyHeaderToSave()) {
            r = writeCheck();
        } else {
            Transaction tx(db_);
            r = writeCheck();
            tx.commit();
        }
    } catch (const CheckConflict &) {
        if (nested)
            throw;
        writeFailed();
        return false;
    } catch (const SqlFailure &e) {
        writeFailed();
        db_.ReportError(e.message());
        return false;
    }
    checkSaved(r);
    return true;
}

bool CheckLifecycle::onlyHeaderToSave() const
{
    if (!check_.hasHeader || !check_.header.isStored() || check_.deleteHeader
        || !check_.deletedLines.isEmpty() || !check_.pendingNotes.isEmpty())
        return false;
    for (const Record &l : check_.lines)
        if (l.isDirty())
            return false;
    return true;
}

CheckLifecycle::SaveResult CheckLifecycle::writeCheck()
{
    lastSaveStatements_ = 0;
    SaveResult r;
    if (!isDirty())
        return r;
    // First statement: the check is still as this terminal read it (saveHeader claims
    // it, with the header's own UPDATE where the header changed).
    try {
        writeChanges(r);
    } catch (const CheckConflict &) {
        lostWrite_ = true;
        throw;
    }
    return r;
}

void CheckLifecycle::writeChanges(SaveResult &r)
{
    saveHeader();
    if (!check_.deleteHeader) {
        for (const Record &d : check_.deletedLines) {
            if (db_.exec(
                    QStringLiteral("DELETE FROM ADSSATIR WHERE COUNTER = ? AND FISCOUNTER = ?"),
                    {d.integer(ln::COUNTER), check_.fisCounter()})
                != 1)
                throw CheckConflict(check_.fisCounter());
            ++lastSaveStatements_;
        }
        // Changed lines one by one (each must still be there), then the new lines and
        // notes together, in their order.
        QList<Record *> fresh;
        for (int i = 0; i < check_.lines.size(); ++i) {
            Record &l = check_.lines[i];
            if (!l.isDirty())
                continue;
            if (l.isStored()) {
                saveLine(db_, l, &lastSaveStatements_);
                continue;
            }
            l.set(QStringLiteral("FISCOUNTER"), check_.fisCounter());
            fresh << &l;
            r.newRows << i;
        }
        for (Record &n : check_.pendingNotes) {
            n.set(QStringLiteral("FISCOUNTER"), check_.fisCounter());
            fresh << &n;
        }
        const QList<qint64> ids = insertLines(db_, fresh, &lastSaveStatements_);
        r.newIds = ids.mid(0, r.newRows.size());
    }
}

void CheckLifecycle::checkSaved(const SaveResult &r)
{
    // Only after the commit do the rows count as stored.
    for (int k = 0; k < r.newRows.size(); ++k)
        check_.lines[r.newRows[k]].set(QStringLiteral("COUNTER"), r.newIds[k]);
    for (Record &l : check_.lines)
        l.markSaved();
    check_.pendingNotes.clear();
    check_.deletedLines.clear();
    claimCommitted();
    if (check_.deleteHeader) {
        const bool open = check_.headerOpen;
        clearCheck();
        check_.headerOpen = open;
    } else if (check_.hasHeader) {
        check_.header.markSaved();
    }
}

void CheckLifecycle::UnloadCheck()
{
    const bool had = check_.headerOpen;
    clearCheck();
    if (had && hooks.happyHourLabel)
        hooks.happyHourLabel(false);
    afterHeaderChange();
}

bool CheckLifecycle::notesEnabled()
{
    return settingIs1(QStringLiteral("Gorunum"), QStringLiteral("Adisyon Ara Toplam Yaz Aktif"))
        || (login_.tableMode && login_.printAndLeave);
}

Record CheckLifecycle::noteRecord(const QString &text)
{
    Record n;
    n.set(QStringLiteral("FISCOUNTER"), check_.fisCounter());
    n.set(QStringLiteral("STOKID"), -1);
    n.set(QStringLiteral("ACIKLAMA"), text.left(100));
    n.set(QStringLiteral("ADET"), 0.0);
    n.set(QStringLiteral("GARSONKODU"), login_.waiter.left(5));
    n.set(QStringLiteral("SAAT"), db_.clock().now());
    return n;
}

void CheckLifecycle::WriteCheckNote(const QString &text)
{
    if (!check_.hasHeader || !notesEnabled())
        return;
    check_.pendingNotes.append(noteRecord(text));
    SaveCheck();
}

void CheckLifecycle::insertCheckNote(const QString &text)
{
    if (!check_.hasHeader || !notesEnabled())
        return;
    Record n = noteRecord(text);
    qint64 statements = 0;
    saveLine(db_, n, &statements);
}

bool CheckLifecycle::HicSiparisVerilmemis()
{
    for (const Record &l : check_.lines)
        if (l.flag(ln::SIP))
            return false;
    if (check_.hasHeader
        && settingIs1(QStringLiteral("Siparis"),
                      QStringLiteral("Mutfakta LCD ile Siparis Sistemi Kullan"))) {
        if (db_.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ?"),
                              {check_.fisCounter()})
            > 0)
            return false;
    }
    return true;
}

MainPage CheckLifecycle::MRPageDuzenle()
{
    const MainPage p = login_.tableMode ? (check_.hasHeader ? MainPage::Menu : MainPage::Tables)
                                        : MainPage::Menu;
    if (hooks.pageChanged)
        hooks.pageChanged(p);
    return p;
}

// ---- header values ------------------------------------------------------------------

void CheckLifecycle::setMusteriId(qint64 id)
{
    if (!check_.hasHeader)
        return;
    check_.header.set(QStringLiteral("MUSTERIID"), id);
    static const char *const fields[][2] = {{"FUNVANI", "UNVANI"},
                                            {"FADRESI1", "ADRES1"},
                                            {"FADRESI2", "ADRES2"},
                                            {"FVD", "VD"},
                                            {"FVDNO", "VDNO"}};
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Carinin Fatura Bilgilerini Al"))) {
        std::unique_ptr<Rows> r = db_.OpenQueryOn(
            QStringLiteral(
                "SELECT UNVANI, ADRES1, ADRES2, VD, VDNO FROM MVX_CARI WHERE CARIID = ?"),
            {id});
        const bool found = r && !r->isEmpty();
        for (const auto &f : fields) {
            const QString v = found ? r->str(QString::fromLatin1(f[1])) : QString();
            const Column *c
                = SchemaRegistry::instance().table(kHeader)->column(QString::fromLatin1(f[0]));
            check_.header.set(QString::fromLatin1(f[0]), c && c->size > 0 ? v.left(c->size) : v);
        }
    }
    if (settingIs1(QStringLiteral("Sistem"), QStringLiteral("Para Puan Uygulamasi Aktif")))
        check_.header.set(QStringLiteral("OTICKET4"), 0.0);
    afterHeaderChange();
}

bool CheckLifecycle::setOTicket4(double points)
{
    if (!check_.hasHeader)
        return false;
    if (points <= 0
        || !settingIs1(QStringLiteral("Sistem"), QStringLiteral("Para Puan Uygulamasi Aktif"))) {
        check_.header.set(QStringLiteral("OTICKET4"), points);
        return true;
    }
    const qint64 customer = check_.header.integer(hdr::MUSTERIID);
    if (customer == 0) {
        // Without a card the value stays; the close's sum check still holds the check.
        check_.header.set(QStringLiteral("OTICKET4"), points);
        refuse(QStringLiteral("Lütfen Kartınızı Okutunuz!"));
        return false;
    }
    const double balance
        = db_.LookupFloat(QStringLiteral("SELECT SUM(COALESCE(PUAN, 0) - COALESCE(HARCAMA, 0)) "
                                         "FROM POSPARAPUAN WHERE CARIID = ?"),
                          {customer});
    if (balance < points) {
        // More than the customer has: the column keeps its old value.
        refuse(QStringLiteral("Bu Kadar Birikmiş Puanınız Yok!"));
        return false;
    }
    check_.header.set(QStringLiteral("OTICKET4"), points);
    return true;
}

void CheckLifecycle::setDovizToplam(double amount)
{
    if (!check_.hasHeader)
        return;
    check_.header.set(QStringLiteral("DOVIZTOPLAM"), amount);
    if (check_.header.isStored() && foreignAmountChanged)
        foreignAmountChanged();
}

// ---- abandoning, naming, closing ---------------------------------------------------

bool CheckLifecycle::Vazgec()
{
    if (!check_.hasHeader || !rights_.hasOperationRight(QStringLiteral("CEKTE VAZGEC")))
        return false;
    const bool slips
        = settingIs1(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"));
    const bool keep = settingIs1(QStringLiteral("Siparis"),
                                 QStringLiteral("Vazgecde Adisyon Satirlarini Silme"));
    const bool removalRule = (slips && !keep) || (!login_.tableMode && !slips);
    if (removalRule && check_.header.isStored() && HicSiparisVerilmemis()) {
        // Only the saved state counts: drop unsent changes, then delete the check and
        // every line it has in the database (its notes too, so that none is orphaned).
        for (const Record &l : check_.lines)
            if (l.isStored())
                check_.deletedLines << l;
        check_.lines.clear();
        check_.pendingNotes.clear();
        check_.deleteHeader = true;
        if (SaveCheck())
            refuse(QStringLiteral("Boş Adisyon Silindi"));
    }
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Vazgeç tuşunda onay alsın"),
                   QStringLiteral("1"))) {
        if (!db_.ui().ShowPosMessage(QStringLiteral("Vazgeçmek  İstediğinize  \r Emin misiniz ?"),
                                     true, 16, QString()))
            return false;
    }
    if (keep && check_.hasHeader)
        SaveCheck();
    UnloadCheck();
    if (login_.tableMode) {
        db_.RunSql(QStringLiteral(
                       "UPDATE MASALAR SET STATU = 0 WHERE DEPART = ? AND STATU < 3 AND NOT EXISTS "
                       "(SELECT 1 FROM ADISYON A WHERE A.DEPKODU = MASALAR.DEPART AND A.MASANO = "
                       "MASALAR.MASANO)"),
                   {login_.department});
        if (hooks.redrawTableMap)
            hooks.redrawTableMap();
    }
    MRPageDuzenle();
    return true;
}

bool CheckLifecycle::setCheckName(const QString &adisyonNo, const QString &orderSerial)
{
    if (!check_.hasHeader)
        return false;
    check_.header.set(QStringLiteral("ADISYONNO"), adisyonNo.left(15));
    check_.header.set(QStringLiteral("ODERSERINO"), orderSerial.left(50));
    const bool ok = SaveCheck();
    if (hooks.redrawTableMap)
        hooks.redrawTableMap();
    afterHeaderChange();
    return ok;
}

bool CheckLifecycle::nameTableCheck(const QString &tableNo)
{
    if (!LoadCheck(tableNo)) {
        refuse(QStringLiteral("Dolu Bir Masayı Seçiniz"));
        return false;
    }
    const std::optional<QString> name = db_.ui().AskText(
        QString(), QStringLiteral("Masa Adını Giriniz"), check_.header.str(hdr::ADISYONNO));
    if (!name)
        return false;
    return setCheckName(*name, check_.header.str(hdr::ODERSERINO));
}

void CheckLifecycle::takeReceiptNumber()
{
    check_.header.set(QStringLiteral("KASIYER"), login_.cashier);
    check_.header.set(QStringLiteral("YETKILIKODU"), login_.cashier);
    check_.header.set(QStringLiteral("MASANO"), (QStringLiteral("Z") + check_.tableNo()).left(10));
    // The receipt number is drawn inside the transaction: a close that rolls back
    // gives it back, so the numbers of closed checks have no gaps.
    if (setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Yazdirmada FisNo Ver"),
                QStringLiteral("0"))
        == QLatin1String("0"))
        check_.header.set(QStringLiteral("FISNO"),
                          db_.NextCounter(QStringLiteral("ADISYONFISNO") + login_.department));
    check_.header.set(QStringLiteral("KSAATI"), db_.clock().now());
}

void CheckLifecycle::FisNoVer()
{
    if (!check_.hasHeader || check_.tableNo().startsWith(QLatin1Char('Z')))
        return;
    // Inside a caller's transaction (the payment close) a failure is the caller's.
    const bool nested = db_.inTransaction();
    const Snapshot before = snapshot();
    if (!nested)
        forgetClaim();
    try {
        Transaction tx(db_);
        claimCheck();
        // Closed stays closed, with its one receipt number: a copy that missed another
        // terminal's close loses here even when nothing else moved the version.
        if (check_.header.isStored()
            && db_.value(QStringLiteral("SELECT MASANO FROM ADISYON WHERE FISCOUNTER = ?"),
                         {check_.fisCounter()})
                   .toString()
                   .startsWith(QLatin1Char('Z'))) {
            lostWrite_ = true;
            throw CheckConflict(check_.fisCounter());
        }
        takeReceiptNumber();
        const SaveResult r = writeCheck();
        // The points of the close are part of it: a failing booking closes nothing.
        if (settingIs1(QStringLiteral("Sistem"), QStringLiteral("Para Puan Uygulamasi Aktif"))
            && hooks.bookLoyaltyPoints)
            hooks.bookLoyaltyPoints();
        tx.commit();
        checkSaved(r);
    } catch (const SqlFailure &e) {
        if (nested)
            throw;
        restore(before);
        if (lostWrite_)
            writeFailed();
        else
            db_.ReportError(e.message());
        return;
    } catch (const OperationStopped &e) {
        if (nested)
            throw;
        restore(before);
        db_.ui().ShowError(e.message());
        return;
    }
    afterHeaderChange();
}

} // namespace zadu
