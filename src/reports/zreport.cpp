/*
 * Closes the business day: run() asks for consent, deals with open checks, saves the report text,
 * lets closeDay() do the database work and then moves the program date. closeDay() fixes the
 * chosen checks in the key table ZRKEYS; the copies, XML files, stock vouchers and deletes read
 * that table inside one transaction, so they agree on the set. XML files wait under temporary
 * names in xmlFiles_ until the commit. programDate_ and includeOpen_ carry what was settled
 * beforehand into the transaction's filter. ArchiveOldChecks() reuses the copy and delete helpers
 * for checks of earlier dates.
 */
#include "zreport.h"

#include "checkxml.h"
#include "dayendtables.h"
#include "xreport.h"
#include "xreportprint.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "login/passwords.h"
#include "printing/checkprint.h"
#include "printing/printing.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <utility>

namespace zadu {

namespace {

// The checks a day end works on, fixed once per transaction.
const QString kKeys = QStringLiteral("(SELECT FISCOUNTER FROM ZRKEYS)");

// The same names serve as source and target of the copy, so ADSSATIR and FSSTRARV both need them.
// COUNTER is not among them; copyLines() just sorts by it.
const char *const kZLineColumns[] = {"FISCOUNTER", "STOKID", "ACIKLAMA", "ADET",  "BIRIMFIYAT",
                                     "TUTAR",      "YAZ",    "GARSONKODU", "BARKOD", "HHOUR",
                                     "INDORAN",    "INDID",  "GGRUP",    "ZAYII"};

QStringList zLineColumns(bool withPersonAndKitchen)
{
    QStringList cols;
    for (const char *c : kZLineColumns)
        cols << QLatin1String(c);
    if (withPersonAndKitchen)
        cols << QStringLiteral("H") << QStringLiteral("SIP");
    return cols;
}

// FISARSIV is filled by the column names registered for ADISYON, or by checkHeaderColumns() when
// the registry has no such table. A column added to that definition has to exist in FISARSIV too,
// or the copy fails and the day end with it.
QString headerColumnList()
{
    QStringList cols;
    const TableDef *t = SchemaRegistry::instance().table(QStringLiteral("ADISYON"));
    const QList<Column> all = t ? t->columns : checkHeaderColumns();
    for (const Column &c : all)
        cols << SchemaRegistry::ident(c.name);
    return cols.join(QStringLiteral(", "));
}

// Accepts a date-time, a date or text. Of text the first ten characters count, so a time after
// "yyyy-MM-dd" is dropped; null or other text gives an invalid date, which a caller can test with
// isValid().
QDate toDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The key table of this transaction: the selected checks, locked against changes by
// other terminals on PostgreSQL (SQLite's write transaction already excludes them).
void fillKeyTable(Gateway &g, const QString &condition, const QVariantList &params)
{
    const Dialect d = g.dialect();
    for (const QString &statement : d.createKeyTable(QStringLiteral("ZRKEYS"), QStringLiteral("FISCOUNTER")))
        g.exec(statement);
    // The condition becomes part of the statement text, so it has to be fixed SQL with its values
    // in params, in the order of their question marks. From here on the set is fixed: a check
    // opened later on another terminal is in neither the copies nor the deletes.
    g.exec(QStringLiteral("INSERT INTO ZRKEYS (FISCOUNTER) SELECT FISCOUNTER FROM ADISYON WHERE ") + condition + d.lockRows(),
           params);
    for (const QString &statement : d.keyTableFilled(QStringLiteral("ZRKEYS")))
        g.exec(statement);
}

// Called after the transaction has ended, by commit or rollback, so a failure here cannot change
// the outcome.
void dropKeyTable(Gateway &g)
{
    const QString drop = g.dialect().dropKeyTable(QStringLiteral("ZRKEYS"));
    if (drop.isEmpty())
        return; // dropped with the transaction
    try {
        g.exec(drop);
    } catch (const SqlFailure &) {
        // a leftover temporary table is dropped again before its next use
    }
}

void copyChecks(Gateway &g)
{
    const QString cols = headerColumnList();
    g.exec(QStringLiteral("INSERT INTO FISARSIV (%1) SELECT %1 FROM ADISYON WHERE FISCOUNTER IN %2").arg(cols, kKeys));
}

void copyLines(Gateway &g, bool withPersonAndKitchen)
{
    const QString cols = zLineColumns(withPersonAndKitchen).join(QStringLiteral(", "));
    g.exec(QStringLiteral("INSERT INTO FSSTRARV (%1) SELECT %1 FROM ADSSATIR WHERE FISCOUNTER IN %2 ORDER BY COUNTER")
               .arg(cols, kKeys));
}

// Finds its rows through the key table and not through ADISYON, so it does not depend on the
// checks still being there. The copies have to be made first.
void deleteLines(Gateway &g)
{
    g.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER IN ") + kKeys);
}

void deleteChecks(Gateway &g)
{
    g.exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER IN ") + kKeys);
}

QString stamp(const QDateTime &now)
{
    QString s = now.date().toString(QStringLiteral("dd.MM.yyyy")) + now.time().toString(QStringLiteral("HH:mm:ss"));
    return s.remove(QLatin1Char('/')).remove(QLatin1Char('.')).remove(QLatin1Char(':'));
}

} // namespace

ZReport::ZReport(Gateway &g, ZReportRequest request, PageLayouts *layouts)
    : g_(g)
    , req_(std::move(request))
    , layouts_(layouts)
{
}

// Appends its values to params in the order of its question marks, so a caller whose statement has
// an earlier placeholder must add that value first, as the UPDATE in handleOpenChecks() does. Once
// programDate_ is set it is used instead of the current program date, which keeps a run on one
// day.
QString ZReport::zFilter(QVariantList &params) const
{
    QString w = QStringLiteral("TARIH = ?");
    params << (programDate_.isValid() ? programDate_ : g_.ProgramDate());
    if (!req_.general) {
        w += QStringLiteral(" AND UPPER(DEPKODU) = UPPER(?)");
        params << req_.department;
    }
    return w;
}

// The calls sit inside the try blocks of the work they name, so an SqlFailure thrown by onStep
// takes the way of a failing statement: at "stock-voucher" it reaches stockFailed(), at
// "archive-lines" it ends closeDay().
void ZReport::step(const char *point)
{
    if (onStep)
        onStep(QLatin1String(point));
}

bool ZReport::run(const QStringList &reportLines)
{
    // running_ is true for the length of this call; the destructor clears it on early returns and
    // exceptions as well.
    struct Flag
    {
        bool &f;
        explicit Flag(bool &b) : f(b) { f = true; }
        ~Flag() { f = false; }
    } flag(running_);
    try {
        if (hasRight && !hasRight())
            return false;
        if (!askPassword() || !confirm() || !confirmMissingReceipts())
            return false;
        // Read once the questions are answered and then kept, so the open checks and the closing
        // are filtered by the same day.
        programDate_ = g_.ProgramDate();
        if (!handleOpenChecks())
            return false;
        SaveReportFile(g_, reportLines, req_.department, req_.general);
        if (!closeDay(reportLines))
            return false;
        // Reached only after closeDay() has committed: the date must not move while the day's
        // checks could still come back by a rollback.
        changeDay();
        return true;
    } catch (const OperationStopped &e) {
        lastError_ = e.message();
        g_.ui().ShowError(e.message());
        return false;
    }
}

bool ZReport::askPassword()
{
    const QString section = QStringLiteral("Sistem"), key = QStringLiteral("Z Raporu Şifresi");
    // No password is built in: until the installation sets one, no Z report is taken.
    if (g_.ReadSetting(section, key, QString()).isEmpty()) {
        g_.ui().ShowError(QStringLiteral("Z Raporu Şifresi Tanımlanmamış"));
        return false;
    }
    const auto typed = g_.ui().AskText(QStringLiteral("Şifre"), QStringLiteral("Z Raporu Şifresini Giriniz"),
                                       QString(), true);
    return typed && !typed->isEmpty() && MatchStoredPassword(g_, section, key, *typed);
}

bool ZReport::confirm()
{
    // A no here ends the run quietly with false; a no to the general question below goes through
    // StopOperation(), so run() shows its message.
    if (!g_.ui().ShowPosMessage(QStringLiteral("Adisyonlarınız Arsivlenecek; Tüm İşlemlerinizi Tamamladınız mı ?"),
                                true, 16, QStringLiteral("black")))
        return false;
    if (req_.general
        && !g_.ui().AskYesNoCancel(QStringLiteral("Tüm Departmanlara Ait Z Raporu Alınacak. Emin misiniz ?")))
        StopOperation(QStringLiteral("İşlem Durduruldu !"));
    return true;
}

// Counts in the departments the report covers and asks nothing when the count is zero. With three
// such checks the question names 3, and a no ends the run before a check has been changed.
bool ZReport::confirmMissingReceipts()
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE YAZARKASADURUM IN (2, 3)");
    QVariantList p;
    if (!req_.general) {
        sql += QStringLiteral(" AND UPPER(DEPKODU) = UPPER(?)");
        p << req_.department;
    }
    const int n = g_.value(sql, p).toInt();
    if (n == 0)
        return true;
    return g_.ui().AskConfirm(
        QStringLiteral(
            "Yazarkasa Fişi Gönderilmemiş %1 Çek Var; Arşivlendikten Sonra Tekrar Gönderilemez.\n"
            "Gün Yine de Kapatılsın mı ?")
            .arg(n));
}

bool ZReport::handleOpenChecks()
{
    if (!programDate_.isValid())
        programDate_ = g_.ProgramDate();
    const QString section = QStringLiteral("X Raporu");
    // An open check is one whose MASANO does not begin with "Z". COALESCE is needed because NULL
    // NOT LIKE yields NULL, and such a check would count neither as open nor as closed.
    const QString openCond = QStringLiteral(" AND COALESCE(MASANO, '') NOT LIKE 'Z%'");
    auto openCount = [&] {
        QVariantList p;
        const QString w = zFilter(p);
        return g_.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE ") + w + openCond, p);
    };
    qint64 open = openCount();
    if (open > 0 && g_.settingOn(section, QStringLiteral("Z Raporu Alinirken Acik Adisyonlari Uzat"))
        && g_.ui().AskYesNoCancel(QStringLiteral("Açık Masalar Bir Gün Sonraya Aktarılsın Mı?"))) {
        // The checks go to the day after the latest date in PTARIH, not simply after the program
        // date: with the program date on the 5th and the latest on the 6th they move to the 7th.
        // An empty table leaves the program date as the base.
        QDate latest = toDate(g_.value(QStringLiteral("SELECT MAX(TARIH) FROM PTARIH")));
        if (!latest.isValid())
            latest = programDate_;
        QVariantList p{latest.addDays(1)};
        const QString w = zFilter(p);
        // A terminal holding one of these checks loses its next write and reloads it.
        g_.RunSql(QStringLiteral(
                      "UPDATE ADISYON SET TARIH = ?, VERSIYON = COALESCE(VERSIYON, 0) + 1 WHERE ")
                      + w + openCond,
                  p);
        open = openCount();
    }
    // Set even when no check is open, because closeDay() reads it: with the stop setting on, which
    // is its default, a check opened after the count is kept out by the "Z" condition there.
    includeOpen_ = !g_.settingOn(section, QStringLiteral("Z Raporu Alınırken Açık Adisyon Varsa Durdur"),
                                 QStringLiteral("1"));
    if (open > 0 && !includeOpen_)
        StopOperation(QStringLiteral("Açık Adisyonlar Var Once Onları Kapatınız"));
    // includeOpen_ is true when this question comes up. Without both the yes and the setting, the
    // open checks stay and are closed together with the day.
    if (open > 0 && g_.ui().AskYesNoCancel(QStringLiteral("Acık Adisyonlar Var Once Onlar Silinsin mi ?"))
        && g_.settingOn(section, QStringLiteral("Z Raporu Alınırken Açık Adisyonları Sil"))) {
        QVariantList p;
        const QString w = zFilter(p) + openCond;
        // This transaction commits before closeDay() begins, so a Z report failing later does not
        // bring the checks back. The lines go first because their subquery finds them through
        // ADISYON.
        Transaction tx(g_);
        g_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER IN (SELECT FISCOUNTER FROM ADISYON WHERE ") + w
                    + QLatin1Char(')'),
                p);
        g_.exec(QStringLiteral("DELETE FROM ADISYON WHERE ") + w, p);
        tx.commit();
    }
    return true;
}

bool ZReport::closeDay(const QStringList &reportLines)
{
    if (!programDate_.isValid())
        programDate_ = g_.ProgramDate();
    archived_ = 0;
    // After the try block an empty lastError_ stands for success, so the text of an earlier run
    // must not remain.
    lastError_.clear();
    ensureDayEndTables(g_);
    std::optional<ProgressRun> run;
    ProgressRun &progress = run.emplace(g_.ui(), QStringLiteral("Z Raporu"));
    progress_ = &progress;
    // Declared after run and so destroyed before it: progress_ does not outlive the ProgressRun it
    // points to, even when an exception leaves the function.
    struct Unset
    {
        ProgressRun *&p;
        ~Unset() { p = nullptr; }
    } unset {progress_};
    try {
        // tx lives inside the try block, so an exception destroys it uncommitted before a handler
        // runs. The handlers just keep the message; it is shown once the progress window is gone.
        Transaction tx(g_);
        QVariantList p;
        QString w = zFilter(p);
        if (!includeOpen_)
            w += QStringLiteral(" AND MASANO LIKE 'Z%'");
        progress.step(QStringLiteral("Günün Adisyonları Seçiliyor"), 0, kZSteps);
        fillKeyTable(g_, w, p);
        archived_ = int(g_.value(QStringLiteral("SELECT COUNT(*) FROM ZRKEYS")).toLongLong());
        step("keys");
        const QString checks = QStringLiteral(" (%1 Adisyon)").arg(archived_);
        progress.step(QStringLiteral("Adisyonlar Arşive Kopyalanıyor") + checks, 1, kZSteps);
        // Archive, XML and stock read ADISYON and ADSSATIR, so they have to finish before the
        // deletes remove those rows.
        archive();
        progress.step(QStringLiteral("XML Dosyaları Yazılıyor") + checks, 2, kZSteps);
        writeXml();
        progress.step(QStringLiteral("Stoktan Düşülüyor") + checks, 3, kZSteps);
        postStock();
        step("stock");
        progress.step(QStringLiteral("Adisyonlar Siliniyor") + checks, 4, kZSteps);
        deleteLines(g_);
        step("delete-lines");
        deleteChecks(g_);
        step("delete-checks");
        progress.step(QStringLiteral("Z Raporu Kaydediliyor"), 5, kZSteps);
        // The report is kept as one text with line breaks, and printGraphicReport() finds it again
        // by the same date and department. A general report is stored under the department of the
        // request.
        g_.exec(QStringLiteral("INSERT INTO XRAP (TARIH, DEPT, SAAT, XRAP) VALUES (?, ?, ?, ?)"),
                {programDate_, req_.department, g_.clock().now().time().toString(QStringLiteral("HH:mm:ss")),
                 reportLines.join(QLatin1Char('\n'))});
        step("xrap");
        // The suite's procedure; a database without stored procedures skips it.
        const QString toHeadOffice
            = g_.dialect().callProcedureSql(QStringLiteral("SP_POS_SATISLARI_MERKEZE_AKTAR"));
        // Counts what the deletes left over all departments and dates: while department 2 still
        // has a check, the Z report of department 1 skips the procedure, and the one that empties
        // the table runs it. It runs before the commit, so its failure undoes the closing too.
        if (g_.settingOn(QStringLiteral("X Raporu"), QStringLiteral("Satislari Merkeze Gonder"))
            && g_.value(QStringLiteral("SELECT COUNT(*) FROM ADISYON")).toLongLong() == 0
            && !toHeadOffice.isEmpty()) {
            g_.exec(toHeadOffice);
        }
        step("head-office");
        step("commit");
        tx.commit();
        progress.step(QStringLiteral("Z Raporu Tamamlanıyor"), kZSteps, kZSteps);
        publishXml();
    } catch (const SqlFailure &e) {
        lastError_ = e.message();
    } catch (const OperationStopped &e) {
        lastError_ = e.message();
    } catch (const std::exception &e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    dropKeyTable(g_);
    progress_ = nullptr;
    run.reset(); // the window closes before the outcome is told
    if (!lastError_.isEmpty()) {
        // The rollback has put the checks back, so the temporary XML files go and the count
        // returns to zero.
        discardXml();
        archived_ = 0;
        g_.ui().ShowPosMessage(QStringLiteral("Z Raporu Alınamadı.") + lastError_, false, 16, QStringLiteral("maroon"));
        return false;
    }
    g_.ui().ShowPosMessage(QStringLiteral("Z Raporu Tamamlandı."), false, 16, QStringLiteral("maroon"));
    printGraphicReport();
    return true;
}

bool ZReport::printGraphicReport()
{
    if (!g_.settingOn(QStringLiteral("X Raporu"),
                      req_.department
                          + QStringLiteral("Nolu Departmanda X Raporunu Grafik Yazdir")))
        return false;
    // After the commit: a printer that fails does not undo the closed day, it is told.
    const QString layout = QStringLiteral("Xrap.fr3");
    if (!layouts_ || !layouts_->has(layout)) {
        g_.ui().ShowError(
            QStringLiteral("Xrap Sayfa Düzeni Bulunamadı; Z Raporu Grafik Yazdırılamadı."));
        return false;
    }
    CheckPrintData data;
    // Takes the day's reports of this department, not just the latest: a day closed twice gives
    // two rows in order of time, and RAPORLAR below becomes 2.
    data.lines = g_.query(
        QStringLiteral("SELECT TARIH, DEPT, SAAT, XRAP FROM XRAP WHERE TARIH = ? AND DEPT = ? "
                       "ORDER BY SAAT"),
        {programDate_, req_.department});
    data.header
        = g_.query(QStringLiteral("SELECT ? AS TARIH, ? AS DEPT, ADI AS DEPADI, ? AS RAPORLAR "
                                  "FROM DEPART WHERE UPPER(KODU) = UPPER(?)"),
                   {programDate_.toString(QStringLiteral("dd.MM.yyyy")), req_.department,
                    data.lines.count(), req_.department});
    if (!layouts_->print(layout, data, XReportPrinter(g_, req_.department), false)) {
        g_.ui().ShowError(QStringLiteral("Z Raporu Grafik Yazdırılamadı."));
        return false;
    }
    return true;
}

void ZReport::archive()
{
    // Only the exact value "0" switches the copy off; closeDay() then still deletes the checks,
    // and FISARSIV gets no row for them.
    if (g_.ReadSetting(QStringLiteral("Z Raporu"), QStringLiteral("Adisyonları Arsive Kaydet"), QStringLiteral("1"))
        == QLatin1String("0"))
        return;
    // A failing archive copy ends the Z report: going on would delete checks that have
    // no archive copy.
    copyChecks(g_);
    step("archive-checks");
    copyLines(g_, false);
    step("archive-lines");
}

void ZReport::writeXml()
{
    if (!g_.settingOn(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Alinirken Adisyonlari XML Kaydet")))
        return;
    const QDateTime now = g_.clock().now();
    QString dep = req_.department;
    // Slashes in a department code would act as folder separators, so "A/1" becomes "A_1". Both
    // files share one name part, which lets the pair be matched.
    dep.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    const QString name = dep + stamp(now) + QStringLiteral(".XML");
    const QString folder = g_.homePath(QStringLiteral("XML"));
    QDir().mkpath(folder);
    const Rows checks = g_.query(QStringLiteral("SELECT * FROM ADISYON WHERE FISCOUNTER IN %1 ORDER BY FISCOUNTER").arg(kKeys));
    const Rows lines = g_.query(
        QStringLiteral("SELECT * FROM ADSSATIR WHERE FISCOUNTER IN %1 ORDER BY FISCOUNTER, COUNTER").arg(kKeys));
    const SchemaRegistry &reg = SchemaRegistry::instance();
    // The files get their names only after the commit (publishXml): a Z report that rolls
    // back leaves no file that someone could take for the day's record.
    for (const auto &[table, rows] : {std::pair {QStringLiteral("ADISYON"), &checks},
                                      std::pair {QStringLiteral("ADSSATIR"), &lines}}) {
        const QString final = folder + QLatin1Char('/') + table + name;
        const QString temp = folder + QStringLiteral("/.") + table + name + QStringLiteral(".tmp");
        // Noted before it is written, so discardXml() also removes a file whose writing broke off
        // halfway.
        xmlFiles_ << qMakePair(temp, final);
        QString err;
        // Thrown as an SqlFailure so that closeDay() rolls back as for a failed statement: the day
        // is not closed without the files the setting asks for.
        if (!WriteRowsetXml(*rows, table, reg.table(table), temp, &err))
            throw SqlFailure(err, final);
    }
    step("xml");
}

namespace {

// The voucher types in the order their vouchers are written.
const char *const kVoucherTypes[] = {"SATIS", "PERSONEL", "IKRAM", "ODENMEZ", "ZAYI"};

// The voucher type of a line of a check, from the check's TUR and the line's ACIKLAMA
// (by default the columns of aliases A and S); NULL for a line in no voucher. Taken
// apart, a complimentary line goes to "IKRAM" whatever its check's type.
QString voucherTypeOf(bool splitComplimentary, const QString &tur = QStringLiteral("A.TUR"),
                      const QString &aciklama = QStringLiteral("S.ACIKLAMA"))
{
    const QString byCheck = QStringLiteral("WHEN UPPER(%1) IN ('SATIS', 'PERSONEL', 'IKRAM', 'ODENMEZ') "
                                           "THEN UPPER(%1) "
                                           "WHEN UPPER(%1) IN ('ZAYI', 'ZAYII') THEN 'ZAYI' END")
                                .arg(tur);
    if (!splitComplimentary)
        return QStringLiteral("CASE ") + byCheck;
    // CASE takes the first match, so the complimentary test has to stand before the check's type:
    // a line with ACIKLAMA 'IKRAM' on a 'SATIS' check gives 'IKRAM' here, but 'SATIS' without
    // splitting. A TUR outside the list matches nothing in byCheck and, with no ELSE, gives NULL.
    return QStringLiteral("CASE WHEN UPPER(%1) = 'IKRAM' OR UPPER(COALESCE(%2, '')) = "
                          "'IKRAM' THEN 'IKRAM' ")
               .arg(tur, aciklama)
        + byCheck;
}

// 1 for a food line (the product's POSTURU, by default of alias K), else 0.
QString foodMark(const QString &posturu = QStringLiteral("K.POSTURU"))
{
    return QStringLiteral("CASE WHEN COALESCE(%1, '') = '1' THEN 1 ELSE 0 END").arg(posturu);
}

// INDORAN is a fraction, not a percentage: a price of 100 with 0.1 gives 90. NULL counts as no
// discount; without COALESCE the whole price would become NULL.
const QString kVoucherPrice = QStringLiteral("S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))");

// The stock lines of the day's checks.
QString stockLinesFrom()
{
    // The LEFT JOIN keeps lines whose product is not in STOK; their POSTURU is NULL, so foodMark()
    // puts them with the drinks. postVoucherLines() repeats the STOKID condition, and the two must
    // stay alike or voucher totals and lines would differ.
    return QStringLiteral("FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                          "LEFT JOIN STOK K ON K.STOKID = S.STOKID WHERE A.FISCOUNTER IN %1 AND "
                          "S.STOKID <> -1")
        .arg(kKeys);
}

} // namespace

void ZReport::discardXml()
{
    for (const auto &f : std::as_const(xmlFiles_))
        QFile::remove(f.first);
    xmlFiles_.clear();
}

void ZReport::publishXml()
{
    for (const auto &f : std::as_const(xmlFiles_)) {
        // QFile::rename() does not overwrite, so a file already under the final name is removed
        // first.
        QFile::remove(f.second);
        if (!QFile::rename(f.first, f.second))
            // The day is closed; the file is kept under its temporary name for the staff.
            g_.ReportError(QStringLiteral("XML Dosyası Adlandırılamadı : ") + f.first);
    }
    xmlFiles_.clear();
}

void ZReport::postStock()
{
    if (g_.ReadSetting(QStringLiteral("Z Raporu"), QStringLiteral("Adisyonları Stoktan Düş"), QStringLiteral("1"))
        == QLatin1String("0"))
        return;
    const bool consumption = g_.settingOn(QStringLiteral("Z Raporu"), QStringLiteral("DEPOFIS yerine TUKETIMFIS i kullan"));
    const QString headerTable = consumption ? QStringLiteral("TUKETIMFIS") : QStringLiteral("DEPOFIS");
    const QString lineTable = headerTable + QStringLiteral("ISL");
    const bool splitComplimentary
        = g_.settingOn(QStringLiteral("Z Raporu"), QStringLiteral("Satir Ikramlarini Ayir"));
    const QString typeOf = voucherTypeOf(splitComplimentary);
    // The same rule as typeOf, on the columns of the grouping query. The two must stay in step: a
    // line typed differently there would not find its voucher.
    const QString groupType = voucherTypeOf(splitComplimentary, QStringLiteral("G.TUR"),
                                            QStringLiteral("G.ACIKLAMA"));
    const QString groupFood = foodMark(QStringLiteral("G.POSTURU"));

    // Every voucher of the day in one pass over the lines: department, date, type and
    // food or not, with its line count, its total and its date. The lines are summed by
    // the plain columns first, so the type and the food mark are worked out once for
    // each of the few sums instead of once for each line.
    const QString split = splitComplimentary ? QStringLiteral(", S.ACIKLAMA") : QString();
    // The placeholder numbers start again after stockLinesFrom(): in the tail %1 is the split
    // column. ACIKLAMA is in the inner grouping only when lines are split, the one case in which
    // groupType mentions it. Types that differ inside can meet outside: sums of 20 for 'ZAYI' and
    // 30 for 'ZAYII' become one voucher of 50.
    const Rows groups = g_.query(
        QStringLiteral("SELECT G.DEPKODU, G.TARIH, %1 AS ZTUR, %2 AS YIYECEK, SUM(G.N) AS N, "
                       "SUM(G.T) AS T, MAX(G.D) AS D FROM (SELECT A.DEPKODU, A.TARIH, A.TUR, "
                       "K.POSTURU%3, COUNT(*) AS N, SUM(%4 * S.ADET) AS T, MAX(A.TARIH) AS D ")
                .arg(groupType, groupFood, split, kVoucherPrice)
        + stockLinesFrom()
        + QStringLiteral(" GROUP BY A.DEPKODU, A.TARIH, A.TUR, K.POSTURU%1) G "
                         "GROUP BY G.DEPKODU, G.TARIH, %2, %3 ORDER BY G.DEPKODU, G.TARIH")
              .arg(split, groupType, groupFood));
    // The groups of one department and date, in the order of the query.
    struct Day
    {
        QString department;
        QVariant date;
        QList<int> rows;
    };
    QList<Day> days;
    for (int i = 0; i < groups.count(); ++i) {
        // Groups in no voucher come out of the query too and are skipped here.
        if (groups.value(i, QStringLiteral("ZTUR")).isNull())
            continue;
        const QString dep = groups.value(i, QStringLiteral("DEPKODU")).toString();
        const QVariant date = groups.value(i, QStringLiteral("TARIH"));
        // Comparing with the last entry is enough because the query sorts by department and date.
        if (days.isEmpty() || days.last().department != dep || days.last().date != date)
            days.append({dep, date, {}});
        days.last().rows << i;
    }
    // Needed beside depotsOf because an empty department code equals its start value, and its
    // depots would then not be looked up.
    bool haveDepots = false;
    QString depotsOf, food, drink;
    // The vouchers whose heads stand, in the order they were written.
    QList<VoucherSet> posted;
    // Taken before the first head so that postVoucherLines() can undo the heads together. ROLLBACK
    // TO leaves a savepoint in place, so the release at the end fits both outcomes.
    g_.exec(QStringLiteral("SAVEPOINT ZSTOKFIS"));
    for (const Day &day : days) {
        if (!haveDepots || day.department != depotsOf) {
            haveDepots = true;
            depotsOf = day.department;
            const Rows depots = g_.query(
                QStringLiteral("SELECT DEPOY, DEPOI FROM DEPART WHERE UPPER(KODU) = UPPER(?)"),
                {day.department});
            auto depot = [&](const char *col) {
                // A department that is missing from DEPART or has no depot gets a single blank as
                // its depot.
                const QString v
                    = depots.isEmpty() ? QString() : depots.value(0, QLatin1String(col)).toString();
                return v.isEmpty() ? QStringLiteral(" ") : v;
            };
            food = depot("DEPOY");
            drink = depot("DEPOI");
        }
        // A day with SATIS food, SATIS drink and ZAYI food gets three vouchers in just that order.
        // postVoucherLines() relies on the food and drink vouchers of one type standing side by
        // side in posted.
        for (const char *t : kVoucherTypes) {
            const QString type = QLatin1String(t);
            int foodRow = -1, drinkRow = -1;
            for (int i : day.rows)
                if (groups.value(i, QStringLiteral("ZTUR")).toString() == type)
                    (groups.value(i, QStringLiteral("YIYECEK")).toInt() == 1 ? foodRow : drinkRow)
                        = i;
            if (foodRow < 0 && drinkRow < 0)
                continue;
            g_.ui().ShowStatus(type + QStringLiteral("  ") + QStringLiteral(" Fişleri İşleniyor"),
                               0);
            if (progress_)
                progress_->step(type + QStringLiteral("  ") + QStringLiteral(" Fişleri İşleniyor"),
                                3, kZSteps);
            for (const auto &[row, isFood] :
                 {std::pair {foodRow, true}, std::pair {drinkRow, false}}) {
                if (row < 0)
                    continue;
                VoucherSet set {day.department,
                                day.date,
                                type,
                                isFood,
                                groups.value(row, QStringLiteral("T")).toDouble(),
                                toDate(groups.value(row, QStringLiteral("D")))};
                // postVoucher() fills set.number through the reference before the copy goes into
                // posted. A set whose head failed is left out, so its lines are not written
                // either.
                if (postVoucher(headerTable, set, isFood ? food : drink))
                    posted << set;
            }
        }
    }
    postVoucherLines(lineTable, typeOf, posted);
    g_.exec(QStringLiteral("RELEASE SAVEPOINT ZSTOKFIS"));
}

bool ZReport::postVoucher(const QString &headerTable, VoucherSet &set, const QString &depot)
{
    // Each voucher head in a savepoint: when the cashier chooses to go on after a failed
    // voucher, only that voucher is undone, not the archive copy before it.
    g_.exec(QStringLiteral("SAVEPOINT ZSTOK"));
    try {
        // With 41 from the counter, and 41 and 42 already in the table, the loop below ends at 43.
        qint64 number = g_.NextCounter(headerTable);
        // Numbers handed out before the counter existed may already be taken.
        while (g_.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DEPOFISID = ?").arg(headerTable), {number})
                   .toLongLong()
               > 0)
            ++number;
        g_.exec(QStringLiteral("INSERT INTO %1 (DEPOFISID, SUBEID, TARIH, ISLEM, CDEPOID, TTUTAR, "
                               "YETKILI, GSKODU, "
                               "CSKODU, SDEPART) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(headerTable),
                {number, req_.branch, set.latestDate, set.type, depot, set.total, req_.userName,
                 g_.ReadSetting(QStringLiteral("Adisyon"),
                                QStringLiteral("UrunFis Aktarimi Sube Kodu"), QStringLiteral("01")),
                 g_.ReadSetting(QStringLiteral("Adisyon"),
                                QStringLiteral("UrunFis Aktarimi Sube Kodu"), QStringLiteral("01")),
                 set.department});
        step("stock-voucher");
        g_.exec(QStringLiteral("RELEASE SAVEPOINT ZSTOK"));
        set.number = number;
        return true;
    } catch (const SqlFailure &e) {
        // Comes before other work on the database, because PostgreSQL refuses further statements
        // after an error until the transaction goes back to a savepoint. When stockFailed()
        // throws, the release below is skipped and closeDay() gives up the whole transaction.
        g_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ZSTOK"));
        const QString statement = e.statement().isEmpty()
            ? QStringLiteral("INSERT INTO ") + headerTable
            : e.statement();
        stockFailed(e, statement);
        g_.exec(QStringLiteral("RELEASE SAVEPOINT ZSTOK"));
        return false;
    }
}

void ZReport::stockFailed(const SqlFailure &e, const QString &statement)
{
    // A yes means cancel: the failure is thrown on and the day end is rolled back. After a no the
    // statement is reported and the Z report goes on without the voucher or lines concerned.
    if (g_.ui().AskYesNoCancel(
            QStringLiteral(
                "Stoktan düşerken hata oluştu; Z Raporu alma işlemini iptal etmek ister misiniz ? ")
            + e.message())) {
        g_.ReportError(QStringLiteral("Z Raporu Iptal Hatali SQL :") + statement);
        throw e;
    }
    g_.ReportError(QStringLiteral("Z Raporu Hatali SQL :") + statement);
}

void ZReport::postVoucherLines(const QString &lineTable, const QString &typeOf,
                               const QList<VoucherSet> &posted)
{
    // Without vouchers the UNION ALL list would be empty and the statement invalid.
    if (posted.isEmpty())
        return;
    // The lines of every voucher in one pass over the day's lines: each line finds its
    // voucher in a small table of the written vouchers, one row for each department, date
    // and type holding its food and its drink voucher; the vouchers' lines follow one
    // another in the order of the vouchers, each in the order of its check lines.
    const Dialect d = g_.dialect();
    struct Pair
    {
        int first; // index in posted of the first voucher of this department, date and type
        int food = -1, drink = -1;
    };
    QList<Pair> pairs;
    // Looking at the last pair is enough because of the order postStock() writes in. With SATIS
    // food as number 41 at index 0 and SATIS drink as 42 at index 1, one pair results: first 0,
    // food 0, drink 1.
    for (int i = 0; i < posted.count(); ++i) {
        const VoucherSet &v = posted.at(i);
        if (pairs.isEmpty() || posted.at(pairs.last().first).department != v.department
            || posted.at(pairs.last().first).date != v.date || posted.at(pairs.last().first).type != v.type)
            pairs.append(Pair {i});
        (v.food ? pairs.last().food : pairs.last().drink) = i;
    }
    // Indexes and numbers are integers and go into the text directly. A missing side gets a typed
    // NULL, so the columns of the UNION ALL stay integers.
    auto orNull = [&](int i, qint64 value) {
        return i < 0 ? QStringLiteral("CAST(NULL AS INTEGER)") : QString::number(value);
    };
    QStringList vouchers;
    QVariantList params;
    for (const Pair &p : std::as_const(pairs)) {
        const VoucherSet &v = posted.at(p.first);
        vouchers << QStringLiteral("SELECT %1 AS ZD, %2 AS ZT, %3 AS ZTUR, %4 AS ZVF, %5 AS ZNF, %6 AS ZVD, "
                                   "%7 AS ZND")
                        .arg(d.typedParam(QStringLiteral("VARCHAR(15)")), d.typedParam(d.dateTimeType()),
                             d.typedParam(QStringLiteral("VARCHAR(15)")), orNull(p.food, p.food),
                             orNull(p.food, p.food < 0 ? 0 : posted.at(p.food).number), orNull(p.drink, p.drink),
                             orNull(p.drink, p.drink < 0 ? 0 : posted.at(p.drink).number));
        params << v.department << toDate(v.date) << v.type;
    }
    // The join runs check, voucher, line (CROSS JOIN fixes that order on SQLite): a
    // check's type is then worked out once per check, not once per line.
    const QString food = foodMark();
    const QString sql
        = QStringLiteral("INSERT INTO %1 (STOKID, MIKTAR, FMIKTAR, FBFIYAT, BFIYAT, SFIYAT, "
                         "DEPOFISID, YETKILI) "
                         "SELECT L.STOKID, L.ADET, L.ADET, L.ZP, L.ZP, L.ZP, L.ZN, L.MODANO FROM "
                         "(SELECT S.STOKID, S.ADET, %2 AS ZP, A.MODANO, S.COUNTER AS ZC, "
                         "CASE WHEN %6 = 1 THEN V.ZNF ELSE V.ZND END AS ZN, "
                         "CASE WHEN %6 = 1 THEN V.ZVF ELSE V.ZVD END AS ZV "
                         "FROM ADISYON A CROSS JOIN (%3) V CROSS JOIN ADSSATIR S "
                         "LEFT JOIN STOK K ON K.STOKID = S.STOKID "
                         "WHERE A.FISCOUNTER IN %4 AND V.ZD = A.DEPKODU AND V.ZT = A.TARIH "
                         "AND V.ZTUR = %5 AND S.FISCOUNTER = A.FISCOUNTER AND S.STOKID <> -1 "
                         ") L WHERE L.ZN IS NOT NULL ORDER BY L.ZV, L.ZC")
              .arg(lineTable, kVoucherPrice, vouchers.join(QStringLiteral(" UNION ALL ")), kKeys,
                   typeOf, food);
    // Lines that cannot be written undo their vouchers' heads as well (back to the
    // savepoint postStock() took before the first head): a voucher is there with all its
    // lines or not at all.
    try {
        step("stock-lines");
        g_.exec(sql, params);
    } catch (const SqlFailure &e) {
        // Undoes the heads of every voucher written in this run, not just one; if the cashier goes
        // on, the day closes without stock vouchers.
        g_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ZSTOKFIS"));
        stockFailed(e,
                    e.statement().isEmpty() ? QStringLiteral("INSERT INTO ") + lineTable
                                            : e.statement());
    }
}

void ZReport::changeDay()
{
    // In hotel mode the hotel's night audit moves the date.
    if (IntegrationMode(g_, req_.department) == QLatin1String("0"))
        return;
    QDate earliest = toDate(g_.LookupString(QStringLiteral("SELECT MIN(TARIH) FROM PTARIH")));
    if (!earliest.isValid())
        earliest = g_.ProgramDate();
    // The count covers all departments: with two of them, the first Z report leaves the date alone
    // and the one that clears the last check moves it. Checks postponed to a later date do not
    // hold it back.
    const qint64 remaining = g_.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE TARIH = ?"), {earliest});
    if (remaining > 0)
        return;
    const bool evenBeforeMidnight =
        g_.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Z Raporu Alındığında Gün Bitmesede Tarihi Ilerlet"),
                       QStringLiteral("0"))
        != QLatin1String("0");
    // With the program date on the 5th, a Z report at 23:00 on the 5th leaves it there, one at
    // 02:00 on the 6th moves it on. A setting other than "0" skips this comparison.
    if (evenBeforeMidnight || g_.clock().today() != g_.ProgramDate())
        AdvanceProgramDate(g_, req_.department);
}

void AdvanceProgramDate(Gateway &g, const QString &department)
{
    // One day after the program date, not today's date: a day end taken three days late still
    // moves it by one day.
    const QDate next = g.ProgramDate().addDays(1);
    g.SetProgramDate(next);
    if (g.ReadSetting(QStringLiteral("ZRaporu"), QStringLiteral("FisNo Gunluk Sifirlansin"), QStringLiteral("0"))
        == QLatin1String("0"))
        g.WriteSetting(QStringLiteral("Sayaclar"), QStringLiteral("ADISYONFISNO") + department, QStringLiteral("2"));
    // The keys are two digits wide, "01" to "08".
    for (int i = 1; i <= 8; ++i)
        g.WriteSetting(QStringLiteral("Fis Noları"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("0"));
    g.ui().ShowInfo(QStringLiteral("Gün Kapatıldı ; Program Tarihi :")
                    + next.toString(QStringLiteral("dd.MM.yyyy")));
}

// Archives checks dated before the program date, of all departments and open or closed, in one
// transaction. Unlike closeDay() it writes no XML, stock vouchers or XRAP row, and it copies H and
// SIP with the lines.
bool ArchiveOldChecks(Gateway &g)
{
    QString error;
    {
        ProgressRun progress(g.ui(), QStringLiteral("Eski Tarihli Adisyonlar Arşivleniyor"));
        try {
            Transaction tx(g);
            progress.step(QStringLiteral("Eski Tarihli Adisyonlar Seçiliyor"), 0, 5);
            fillKeyTable(g, QStringLiteral("TARIH < ?"), {g.ProgramDate()});
            const QString checks
                = QStringLiteral(" (%1 Adisyon)")
                      .arg(g.value(QStringLiteral("SELECT COUNT(*) FROM ZRKEYS")).toLongLong());
            progress.step(QStringLiteral("Satırlar Arşive Kopyalanıyor") + checks, 1, 5);
            copyLines(g, true);
            progress.step(QStringLiteral("Satırlar Siliniyor") + checks, 2, 5);
            deleteLines(g);
            progress.step(QStringLiteral("Adisyonlar Arşive Kopyalanıyor") + checks, 3, 5);
            copyChecks(g);
            progress.step(QStringLiteral("Adisyonlar Siliniyor") + checks, 4, 5);
            deleteChecks(g);
            tx.commit();
            progress.step(QStringLiteral("Eski Tarihli Adisyonlar Arşivlendi") + checks, 5, 5);
        } catch (const SqlFailure &e) {
            error = e.message();
        }
        // Still inside the block, so the key table is gone and the progress window closed before
        // the outcome is shown.
        dropKeyTable(g);
    }
    if (!error.isEmpty()) {
        g.ui().ShowPosMessage(QStringLiteral("Eski Tarihli Adisyonlar Arşivlenemedi! Hata : ") + error, false, 16,
                              QStringLiteral("maroon"));
        return false;
    }
    g.ui().ShowPosMessage(QStringLiteral("Eski Tarihli Adisyonlar Arşivlendi"), false, 16, QStringLiteral("green"));
    return true;
}

} // namespace zadu
