// The terminal's maintenance pass: the journalled steps that bring a database of any
// earlier version to the tables, columns and views this program reads, and the
// starter data of a new database.
#include "maintenance.h"
#include "ddset.h"
#include "secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace zadu {

namespace {
// Works through a list of schema steps and records finished ones under a section and a key, so
// that a later pass skips them. RunPosMaintenance runs the shared check steps, the product steps
// and one view at each call, and goes on only if kPassKey is not yet recorded. It records that key
// at the very end, so a pass that was cut short starts again and passes over the steps already
// marked. AdisyonTabloVeViewDuzelt deletes marks to force the long part. Statements that fail on
// their own are mostly shown on the status line and the pass continues.
const QString kProgram = QStringLiteral("ZADU");
// The section of the pass key and of several steps. AdisyonTabloVeViewDuzelt deletes by this name,
// so a step filed under it is repeated by a forced pass, and a step filed under another section is
// not.
const QString kGuncelleme = QStringLiteral("Guncelleme");
// Changing this text makes each database run the long part once more, since none has the new key
// recorded. A step added below the early return needs that to reach databases already passed.
const QString kPassKey = QStringLiteral("Tablo ve View Guncelleme Yapildi 6");
} // namespace

// ---- the terminal's maintenance pass ---------------------------------------------------------------

void SchemaMaintenance::RunPosMaintenance(const QHash<QString, QString> &waiterPasswords)
{
    // The steps several terminals on one check rely on run also on a database whose
    // pass was done by an earlier version: every write to a check depends on them.
    RunSharedCheckSteps();
    // Stands before the early return, so a new product step reaches databases that finished the
    // pass long ago.
    RunProductSteps();
    // The card list's folio page reads the account folio view, also on a database
    // whose pass an earlier version did.
    createRegisteredView(QStringLiteral("PERSFOLYO"), true);
    // Everything below is skipped once the pass key is recorded. What must run at each call
    // belongs above this line.
    if (done(kGuncelleme, kPassKey))
        return;
    // Working table first, archive second, for the checks and for their lines. A column added to
    // one of a pair is added to the other by looping over the array.
    const QString hdr[] = {QStringLiteral("ADISYON"), QStringLiteral("FISARSIV")};
    const QString lines[] = {QStringLiteral("ADSSATIR"), QStringLiteral("FSSTRARV")};

    // 1
    if (stepTodo(kGuncelleme, QStringLiteral("ADISYON Tablo Duzenlemeleri 1"))) {
        // As in the steps that follow, the mark is written after the changes. A break in between
        // leaves the step open and it runs again from its start, so its changes must bear being
        // repeated.
        alterColumn(QStringLiteral("ADSIADE"), QStringLiteral("FISCOUNTER"), QStringLiteral("INT"));
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("GONDERILDI"), QStringLiteral("BIT"));
        for (const QString &t : {QStringLiteral("MASALAR"), hdr[0], hdr[1]})
            addColumn(t, QStringLiteral("ACIKLAMA"), QStringLiteral("NVARCHAR(50)"));
        for (const QString &t : hdr) {
            alterColumn(t, QStringLiteral("MODAADI"), QStringLiteral("NVARCHAR(255)"));
            addColumn(t, QStringLiteral("MUSKARTNO"), QStringLiteral("NVARCHAR(20)"));
        }
        markDone(kGuncelleme, QStringLiteral("ADISYON Tablo Duzenlemeleri 1"));
    }
    // 2
    if (stepTodo(kGuncelleme, QStringLiteral("SERVIS ve MARS Alanlari Eklendi"))) {
        addColumn(QStringLiteral("STOK"), QStringLiteral("SIPYAZICI"), QStringLiteral("NVARCHAR(20)"));
        addColumn(QStringLiteral("STOK"), QStringLiteral("SERVIS"), QStringLiteral("INT"));
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("SERVIS"), QStringLiteral("INT"));
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("MARS"), QStringLiteral("INT"));
        markDone(kGuncelleme, QStringLiteral("SERVIS ve MARS Alanlari Eklendi"));
    }
    // 3
    if (stepTodo(kGuncelleme, QStringLiteral("ADISYON FISNO INT yapildi 2"))) {
        for (const QString &t : hdr)
            alterColumn(t, QStringLiteral("FISNO"), QStringLiteral("INT"));
        markDone(kGuncelleme, QStringLiteral("ADISYON FISNO INT yapildi 2"));
    }
    // 4
    if (stepTodo(kGuncelleme, QStringLiteral("ADISYON MARSSAATI Eklendi"))) {
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("MARSSAATI"), QStringLiteral("DATETIME"));
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("SAAT"), QStringLiteral("DATETIME"));
        markDone(kGuncelleme, QStringLiteral("ADISYON MARSSAATI Eklendi"));
    }
    // 5
    if (stepTodo(kGuncelleme, QStringLiteral("GELIRGRUP BARKOD Eklendi"))) {
        addColumn(QStringLiteral("GELIRGRUP"), QStringLiteral("BARKOD"), QStringLiteral("NVARCHAR(20)"));
        markDone(kGuncelleme, QStringLiteral("GELIRGRUP BARKOD Eklendi"));
    }
    // 6: the check and line datasets' fields on the working, archive and return tables.
    {
        // This step has no mark: it runs whenever the long part runs, so fields added to
        // checkHeaderColumns or checkLineColumns reach the tables at the next full pass.
        TDDSet header(g_, QStringLiteral("ADISYON")), line(g_, QStringLiteral("ADSSATIR"));
        header.persistentFields = checkHeaderColumns();
        line.persistentFields = checkLineColumns();
        // A condition no row meets: the datasets are wanted for their fields, not for the checks
        // stored in the table.
        header.eFilter = QStringLiteral("1=0");
        line.eFilter = QStringLiteral("1=0");
        AddMissingColumns(header);
        AddMissingColumns(line);
        // Both are closed before their table name changes; the same two objects with the same
        // field lists then serve the archive tables.
        header.close();
        line.close();
        header.eTableName = QStringLiteral("FISARSIV");
        line.eTableName = QStringLiteral("FSSTRARV");
        header.AlterTable();
        line.AlterTable();
        // The line dataset moves on to a third table. There is no header counterpart to the return
        // table, so only this one is used again.
        line.close();
        line.eTableName = QStringLiteral("ADSIADE");
        AddMissingColumns(line);
    }
    // 7
    if (stepTodo(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Satir Guncellemesi"))) {
        for (const QString &t : lines)
            addColumn(t, QStringLiteral("ZAYII"), QStringLiteral("BIT"));
        markDone(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Satir Guncellemesi"));
    }
    // 8
    if (stepTodo(kGuncelleme, QStringLiteral("Cariye GERCEKLESTI ve SUBEID Eklendi"))) {
        // Both tables take the same two columns under a single mark.
        for (const QString &t : {QStringLiteral("CARI"), QStringLiteral("MVX_CARI")}) {
            addColumn(t, QStringLiteral("GERCEKLESTI"), QStringLiteral("INT"));
            addColumn(t, QStringLiteral("SUBEID"), QStringLiteral("INT"));
        }
        markDone(kGuncelleme, QStringLiteral("Cariye GERCEKLESTI ve SUBEID Eklendi"));
    }
    // 9
    if (stepTodo(QStringLiteral("Cari"), QStringLiteral("Cariisl Gerceklesti Fieldi Eklendi Guncellemesi"))) {
        addColumn(QStringLiteral("CARIISL"), QStringLiteral("GERCEKLESTI"), QStringLiteral("INT"));
        markDone(QStringLiteral("Cari"), QStringLiteral("Cariisl Gerceklesti Fieldi Eklendi Guncellemesi"));
    }
    // 10: in-house guests
    if (g_.ReadSetting(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("1"))
            != QLatin1String("0")
        || !viewExists(QStringLiteral("CIN")))
        createRegisteredView(QStringLiteral("CIN"), true);
    // 11: what the terminal needs of the suite's schema list.
    for (const TableDef &t : SchemaRegistry::instance().tables()) {
        // The schema list also covers other databases; only the definitions of the main one are
        // made through this gateway.
        if (t.db != DbKind::Main)
            continue;
        // The table comes before its indexes, which cannot be made without it.
        CreateTableOnce(t.name);
        for (const IndexDef &ix : t.indexes)
            CreateIndexOnce(t.name, ix.columns);
    }
    // The tables of the map belong to a department.
    EnsureKeysAndRelation(QStringLiteral("DEPART"), QStringLiteral("KODU"),
                          QStringLiteral("MASALAR"), QStringLiteral("MASAID"),
                          QStringLiteral("DEPART"));
    EnsureDayEndColumn();
    for (const QString &t : hdr)
        AddColumnOnce(t, QStringLiteral("AKTARILDI"), QStringLiteral("BIT"));
    for (const QString &t : {QStringLiteral("GELIRGRUP"), QStringLiteral("FISARSIV")})
        AddColumnOnce(t, QStringLiteral("SUBEID"), QStringLiteral("INT"));
    // CONFIG also holds the step marks, filed under program, section and key. The keys are whole
    // sentences, so these columns need the room.
    AlterColumnOnce(QStringLiteral("CONFIG"), QStringLiteral("PROGNAME"), QStringLiteral("NVARCHAR(50)"));
    for (const char *c : {"SECTIONSTR", "KEYNAME", "VALUESTR"})
        AlterColumnOnce(QStringLiteral("CONFIG"), QString::fromLatin1(c), QStringLiteral("NVARCHAR(200)"));
    AlterColumnOnce(QStringLiteral("LOG"), QStringLiteral("ISLEM"), QStringLiteral("NVARCHAR(50)"));
    AlterColumnOnce(QStringLiteral("LOG"), QStringLiteral("USER"), QStringLiteral("NVARCHAR(30)"));
    AlterColumnOnce(QStringLiteral("STOK"), QStringLiteral("ADI"), QStringLiteral("NVARCHAR(100)"));
    AlterColumnOnce(QStringLiteral("STOK"), QStringLiteral("BARKOD"), QStringLiteral("NVARCHAR(30)"));
    AddColumnOnce(QStringLiteral("DEPART"), QStringLiteral("ISLEMTURU"), QStringLiteral("INT"));
    // The printer table of an earlier version learns which printers speak ESC/POS.
    AddColumnOnce(QStringLiteral("YAZICITANIM"), QStringLiteral("ESCPOS"), QStringLiteral("BIT"));
    for (const char *v : {"LOGLISTESI", "QMVX_ADISYONISLEM", "QMVX_ADISYON", "TUMADSSTR", "QMVX_CARIISLEM"})
        createRegisteredView(QString::fromLatin1(v), true);
    // 12, 13: rebuilt on every pass
    createRegisteredView(QStringLiteral("CARIISLEM"), true, true);
    createRegisteredView(QStringLiteral("CARI"), true, true);
    createRegisteredView(QStringLiteral("TUMADS"), true, true);
    createRegisteredView(QStringLiteral("TUMADSSATIR"), true, true);
    // 14: every pass; harmless when already done
    addColumn(QStringLiteral("STOKGRUP"), QStringLiteral("POSAKTIF"), QStringLiteral("INT"));
    // Only empty values are filled. A group set to 0 keeps its 0, which is why the statement can
    // run on each full pass.
    runSchema(QStringLiteral("UPDATE STOKGRUP SET POSAKTIF = 1 WHERE POSAKTIF IS NULL"));
    dropColumn(QStringLiteral("ADSIADE"), QStringLiteral("URUNKODU"));
    dropColumn(QStringLiteral("OZELLIK"), QStringLiteral("KODU"));
    // Caught here so that a table that cannot be made is shown on the status line and the rest of
    // the pass still runs.
    try {
        ensureTable(g_, QStringLiteral("REZPUAN"));
    } catch (const SqlFailure &e) {
        g_.ui().ShowStatus(e.message(), 0);
    }
    // Dropped and made again from the registry, because CREATE VIEW fails on a view that exists.
    // If the registry has no such view, the one in the database is left alone.
    if (const ViewDef *v = SchemaRegistry::instance().view(QStringLiteral("VWREZPUAN"))) {
        runSchema(QStringLiteral("DROP VIEW IF EXISTS VWREZPUAN"));
        runSchema(SchemaRegistry::createViewSql(*v, g_.dialect()));
    }
    // 15
    starterData(waiterPasswords);
    // 16
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("GARSONPRIM Tablosu Eklendi"))) {
        CreateTableOnce(QStringLiteral("GARSONPRIM"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("GARSONPRIM Tablosu Eklendi"));
    }
    // 17-19
    if (StepOnce(QStringLiteral("Klavuz"), QStringLiteral("3"), QStringLiteral("Klavuz Tablosu Olusturuldu")))
        CreateTableOnce(QStringLiteral("KLAVUZ"));
    // There is no markDone after a StepOnce, unlike after stepTodo: the one call with section, key
    // and text is all the bookkeeping done here.
    if (StepOnce(QStringLiteral("POSPARAPUAN"), QStringLiteral("1"), QStringLiteral("POSPARAPUAN Tablosu Olusturuldu")))
        CreateTableOnce(QStringLiteral("POSPARAPUAN"));
    if (StepOnce(QStringLiteral("POSDEPARTMANPUAN"), QStringLiteral("1"),
                 QStringLiteral("POSDEPARTMANPUAN Tablosu Olusturuldu")))
        CreateTableOnce(QStringLiteral("POSDEPARTMANPUAN"));
    // 20
    createRegisteredView(QStringLiteral("QPOS_PARAPUAN_HESAPLA"), true);
    // 21
    AddColumnOnce(QStringLiteral("UFIYAT"), QStringLiteral("SUBEID"), QStringLiteral("NVARCHAR(20)"));
    AddColumnOnce(QStringLiteral("UFIYAT"), QStringLiteral("GGRUP"), QStringLiteral("NVARCHAR(20)"));
    // 22
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("ADSONODEME Tablosu Olusturuldu"))) {
        CreateTableOnce(QStringLiteral("ADSONODEME"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("ADSONODEME Tablosu Olusturuldu"));
    }
    // 23
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("INDTANIM a MINGECELEMES ve MAXGECELEMES Eklendi 1"))) {
        addColumn(QStringLiteral("INDTANIM"), QStringLiteral("MINGECELEMES"), QStringLiteral("INT"));
        addColumn(QStringLiteral("INDTANIM"), QStringLiteral("MAXGECELEMES"), QStringLiteral("INT"));
        addColumn(QStringLiteral("MISAFIR"), QStringLiteral("KARTGECELEMESAYISI"), QStringLiteral("INT"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("INDTANIM a MINGECELEMES ve MAXGECELEMES Eklendi 1"));
    }
    // 24
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("GARSON Tablosuna NORVA,POS Eklendi"))) {
        addColumn(QStringLiteral("GARSON"), QStringLiteral("NORVA"), QStringLiteral("BIT"));
        addColumn(QStringLiteral("GARSON"), QStringLiteral("POS"), QStringLiteral("BIT"));
        // Sets both flags for all waiters, without a condition, so it must not be repeated: a
        // later 0 would be lost. Its mark is filed under "Sistem", which AdisyonTabloVeViewDuzelt
        // does not delete.
        runSchema(QStringLiteral("UPDATE GARSON SET NORVA = 1, POS = 1"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("GARSON Tablosuna NORVA,POS Eklendi"));
    }
    // 25
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("ODERSERINO Alani Eklendi"))) {
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("ODERSERINO"), QStringLiteral("NVARCHAR(50)"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("ODERSERINO Alani Eklendi"));
    }
    // 26
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("SIPARAMALOG Tablosu Olusturuldu"))) {
        CreateTableOnce(QStringLiteral("SIPARAMALOG"));
        markDone(QStringLiteral("Sistem"), QStringLiteral("SIPARAMALOG Tablosu Olusturuldu"));
    }
    // Written last, so that a pass broken off by an exception is taken up again at the next call.
    markDone(kGuncelleme, kPassKey, false);
}

// Called at the head of each pass, before the pass key is looked at. Each step has its own mark
// under "Sistem", so a database that has them all goes through with a few lookups, and forcing the
// pass does not repeat them.
void SchemaMaintenance::RunSharedCheckSteps()
{
    const QString hdr[] = {QStringLiteral("ADISYON"), QStringLiteral("FISARSIV")};
    // The version every write to a check advances (older rows start at 0), and the
    // link from a cancelled check to the check that cancels it
    if (stepTodo(QStringLiteral("Sistem"), QStringLiteral("ADISYON Tablosuna VERSIYON Eklendi"))) {
        // The fill with 0 is needed because NULL + 1 is still NULL: a check left without a number
        // could never advance. The condition keeps numbers that are already counting.
        for (const QString &t : hdr) {
            addColumn(t, QStringLiteral("VERSIYON"), QStringLiteral("INT"));
            addColumn(t, QStringLiteral("IPTALFISCOUNTER"), QStringLiteral("INT"));
            runSchema(QStringLiteral("UPDATE ") + t
                      + QStringLiteral(" SET VERSIYON = 0 WHERE VERSIYON IS NULL"));
        }
        markDone(QStringLiteral("Sistem"), QStringLiteral("ADISYON Tablosuna VERSIYON Eklendi"));
    }
    // The fiscal receipt state of each check; older checks count as not needing one.
    if (stepTodo(QStringLiteral("Sistem"),
                 QStringLiteral("ADISYON Tablosuna YAZARKASADURUM Eklendi"))) {
        // Unlike the version above, no value is filled in by this step.
        for (const QString &t : hdr)
            addColumn(t, QStringLiteral("YAZARKASADURUM"), QStringLiteral("SMALLINT"));
        markDone(QStringLiteral("Sistem"),
                 QStringLiteral("ADISYON Tablosuna YAZARKASADURUM Eklendi"));
    }
    // The booking book of the à-la-carte restaurants, for a database older than it.
    const QString bookKey = QStringLiteral("Restoran Rezervasyon Tablolari Olusturuldu");
    if (stepTodo(QStringLiteral("Sistem"), bookKey)) {
        // The mark stands inside the try, after the loop. If one of the three tables fails, the
        // message is shown, the step stays open, and the later steps still run.
        try {
            for (const char *t : {"RESTTANIM", "RESTMASA", "RESTREZERV"})
                ensureTable(g_, QString::fromLatin1(t));
            markDone(QStringLiteral("Sistem"), bookKey);
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    }
    // Suite user passwords are kept enciphered; an older database lacks the mark.
    const QString userKey = QStringLiteral("User Tablosuna SIFRESIFRELI Eklendi");
    if (stepTodo(QStringLiteral("Sistem"), userKey)) {
        addColumn(QStringLiteral("USER"), QStringLiteral("SIFRESIFRELI"), QStringLiteral("BIT"));
        markDone(QStringLiteral("Sistem"), userKey);
    }
    // A line belongs to a stored check. Lines of an older database whose check is gone
    // are kept as they are (and counted on the status line); new ones are refused.
    const QString fkKey = QStringLiteral("ADSSATIR ADISYON Iliskisi Eklendi");
    // The second condition is evaluated only while the step is open, and the mark is written only
    // if the key was really found. Otherwise the next call tries again.
    if (stepTodo(QStringLiteral("Sistem"), fkKey)
        && AddForeignKey(QStringLiteral("ADSSATIR"), checkLineForeignKey()))
        markDone(QStringLiteral("Sistem"), fkKey);
}

// Each row is put in only after a count shows it is not there, so the method can run on each full
// pass without making duplicates. A starter row that was deleted comes back then. The hash maps a
// waiter's code to the plain password.
void SchemaMaintenance::starterData(const QHash<QString, QString> &waiterPasswords)
{
    // A failed count gives -1 and not 0. The tests for == 0 then fail and the product test for !=
    // 0 holds, so nothing is inserted where the table could not be read.
    auto count = [this](const QString &sql, const QVariantList &p) -> qint64 {
        try {
            return g_.value(sql, p).toLongLong();
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
            return -1;
        }
    };
    // A failed insert is shown and the following rows are still tried.
    auto run = [this](const QString &sql, const QVariantList &p) {
        try {
            g_.exec(sql, p);
        } catch (const SqlFailure &e) {
            g_.ui().ShowStatus(e.message(), 0);
        }
    };
    // The account has a fixed negative key, written out here instead of being drawn from a
    // counter.
    if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = -3"), {}) == 0)
        run(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI) VALUES (-3, 'GENELGELIR', 'GENEL GELIR')"), {});
    // The codes 1 and 2 are the groups the two starter products below refer to, so the groups go
    // in first.
    for (const auto &[kodu, adi] : {std::pair{"1", "YIYECEK"}, std::pair{"2", "ICECEK"}})
        if (count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
            run(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES (?, ?, 'URUN', 1)"),
                {QString::fromLatin1(kodu), QString::fromLatin1(adi)});
    struct Product
    {
        const char *grup, *kodu, *adi;
        double price;
    };
    // HAMBURGER goes into group 1 at a price of 5, COLA into group 2 at 3. A product whose code
    // already exists is passed over, whatever its name or price is now.
    for (const Product &p : {Product{"1", "1001", "HAMBURGER", 5}, Product{"2", "2001", "COLA", 3}}) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KODU = ?"), {QString::fromLatin1(p.kodu)}) != 0)
            continue;
        // The key comes from the counter "STOK", started after the largest key.
        TDDSet stok(g_, QStringLiteral("STOK"));
        // Opens the dataset without rows, as it serves only to insert one.
        stok.eFilter = QStringLiteral("1=0");
        // If the dataset cannot be opened or put into insert, this product is left out and the
        // loop goes on.
        if (!stok.open() || !stok.insert())
            continue;
        stok.setValue(QStringLiteral("GRUP"), QString::fromLatin1(p.grup));
        stok.setValue(QStringLiteral("KODU"), QString::fromLatin1(p.kodu));
        stok.setValue(QStringLiteral("ADI"), QString::fromLatin1(p.adi));
        stok.setValue(QStringLiteral("TURU"), QStringLiteral("Mamul"));
        stok.setValue(QStringLiteral("SFIYAT1"), p.price);
        stok.post();
    }
    // The department has to be there before the map table below, which refers to it by '01' and
    // may already be bound by the foreign key to DEPART.
    if (count(QStringLiteral("SELECT COUNT(*) FROM DEPART WHERE KODU = '01'"), {}) == 0)
        run(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('01', 'RESTORAN', 'B')"), {});
    // Checked by department and number together, as the same number may exist in another
    // department.
    if (count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '01' AND MASANO = '01'"), {}) == 0)
        run(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU) VALUES ('01', '01', 2, 0)"), {});
    // Waiters only into an empty table; their passwords are the installation's.
    if (count(QStringLiteral("SELECT COUNT(*) FROM GARSON"), {}) == 0) {
        struct Waiter
        {
            const char *kodu, *adi, *yetki;
        };
        // A null third member is stored as NULL: only waiter 01 gets a GYETKI value, "7".
        for (const Waiter &w : {Waiter{"01", "ALI", "7"}, Waiter{"02", "OSMAN", nullptr}, Waiter{"03", "AYSE", nullptr}}) {
            const QString code = QString::fromLatin1(w.kodu);
            // Stays null when no password was handed over for this code or when hashing fails. The
            // waiter is inserted all the same, with GSIFRE as NULL.
            QVariant secret;
            const QString plain = waiterPasswords.value(code);
            if (!plain.isEmpty()) {
                try {
                    // Only the result of HashSecret goes into the table, not the plain text.
                    secret = HashSecret(g_, plain);
                } catch (const SqlFailure &e) {
                    g_.ui().ShowStatus(e.message(), 0);
                }
            }
            run(QStringLiteral("INSERT INTO GARSON (GKODU, GADI, GYETKI, GSIFRE, NORVA, POS) VALUES (?, ?, ?, ?, 1, 1)"),
                {code, QString::fromLatin1(w.adi), w.yetki ? QVariant(QString::fromLatin1(w.yetki)) : QVariant(), secret});
        }
    }
}

// Forces the long part of the pass by forgetting its marks. If they cannot be deleted, the error
// is reported and no pass is run, since it would stop at the early return anyway.
void SchemaMaintenance::AdisyonTabloVeViewDuzelt()
{
    try {
        // Removes the pass key along with the steps of this section. Marks under other sections,
        // such as "Sistem" or "Cari", are kept, and those steps are not repeated.
        g_.exec(QStringLiteral("DELETE FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR = ?"), {kProgram, kGuncelleme});
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        return;
    }
    // Settings are cached in the gateway. Without this the deleted marks could still be read as
    // set, and the pass would end early.
    g_.ClearSettingsCache();
    // No passwords are passed on here, which matters only if the waiter table is empty.
    RunPosMaintenance();
}

// This and the functions below let callers start one piece of maintenance with just a gateway. The
// SchemaMaintenance object lives for that single call, so what must be remembered between calls is
// kept in the database.
void RunPosSchemaMaintenance(Gateway &g)
{
    SchemaMaintenance(g).RunPosMaintenance();
}

void AdisyonTabloVeViewDuzelt(Gateway &g)
{
    SchemaMaintenance(g).AdisyonTabloVeViewDuzelt();
}

void EnsureSetupDatabase(Gateway &g)
{
    SchemaMaintenance(g).EnsureSetupDatabase();
}

void EnsureScreenTables(Gateway &g)
{
    SchemaMaintenance(g).EnsureScreenTables();
}

void EnsureDayEndColumn(Gateway &g)
{
    SchemaMaintenance(g).EnsureDayEndColumn();
}

} // namespace zadu
