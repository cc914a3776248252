#pragma once

// The Z report: closes the business day of a department (or of all departments).
//
//   run()
//    ├─ right "Z RAPORU", Z password, confirmation, general question,
//    │  missing fiscal receipts warning
//    ├─ handleOpenChecks(): move to the next day / stop / delete / keep
//    ├─ the shown report text saved as a .ZRP file
//    ├─ closeDay(): ONE transaction, its steps shown in a progress window
//    │     key set of the day's checks (locked on PostgreSQL)
//    │     → archive copy (FISARSIV, FSSTRARV) → XML files → stock vouchers
//    │     → delete lines and checks → XRAP row → head-office transfer → commit
//    │   any failure rolls the whole of it back: every check of the day is then still
//    │   in the working tables and nowhere else
//    ├─ printGraphicReport(): the "Xrap" page layout, after the commit
//    └─ changeDay(): the program date moves on when the earliest day is empty
//
// The key set is taken once at the start of the transaction and every later
// statement works on exactly those checks, so checks that other terminals open or
// close meanwhile stay in the working tables for the next Z report.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zadu {

class Gateway;
class PageLayouts;
class SqlFailure;
class ProgressRun;

struct ZReportRequest
{
    QString department;   // the terminal's department
    QString userName;     // the logged-in user (YETKILI of the vouchers)
    int branch = 0;       // the default branch (SUBEID of the vouchers)
    bool general = false; // all departments
};

class ZReport
{
public:
    // layouts (may be null, must outlive the object) prints the "Xrap.fr3" page layout.
    ZReport(Gateway &g, ZReportRequest request, PageLayouts *layouts = nullptr);

    // The operation right "Z RAPORU"; the screens install the rights check. Without
    // one the right is taken as given (command line, tests).
    std::function<bool()> hasRight;

    // The whole Z report; reportLines is the X report text currently shown. True when
    // the day's checks were archived and removed from the working tables.
    bool run(const QStringList &reportLines);

    // The single steps, in the order run() takes them.
    bool askPassword();
    bool confirm();
    // Closed checks still missing their fiscal receipt: the cashier is warned and may stop.
    bool confirmMissingReceipts();
    bool handleOpenChecks();
    bool closeDay(const QStringList &reportLines);
    void changeDay();
    // After a closed day, when ("X Raporu", department + "Nolu Departmanda X Raporunu
    // Grafik Yazdir") is "1": the page layout "Xrap" with the day's XRAP rows of the
    // department (lines: TARIH, DEPT, SAAT, XRAP; header: TARIH, DEPT, DEPADI,
    // RAPORLAR) on the report printer (a CUPS queue, or a PDF for "file:" names). A
    // missing layout or a failed print is shown; the day stays closed. True when printed.
    bool printGraphicReport();

    // Called at each named point of the transaction ("keys", "archive-checks",
    // "archive-lines", "xml", "stock-voucher" after each voucher head, "stock-lines"
    // before the vouchers' lines, "stock", "delete-lines", "delete-checks", "xrap",
    // "head-office", "commit"). A hook that throws (or runs a failing statement) makes
    // the Z report fail right there. Tests use it; it is empty in the terminal.
    std::function<void(const QString &point)> onStep;

    // True while the Z report runs (also cleared after an error).
    bool running() const { return running_; }
    // Checks archived by the last closeDay().
    int archivedChecks() const { return archived_; }
    QString lastError() const { return lastError_; }

    // The Z filter over ADISYON (no alias): program date, and the department unless general.
    QString zFilter(QVariantList &params) const;

private:
    void step(const char *point);
    void fillKeys(bool includeOpen);
    void archive();
    void writeXml();
    void discardXml();
    void publishXml();
    void postStock();
    // One voucher: the stock lines of the day's checks of one department, date and
    // type, food or the rest, as the grouping pass of postStock() found them.
    struct VoucherSet
    {
        QString department;
        QVariant date; // TARIH as stored
        QString type;
        bool food = false;
        double total = 0;
        QDate latestDate;
        qint64 number = 0; // DEPOFISID once its head is written
    };
    // The head of one voucher in its own savepoint; false when it failed and the cashier
    // chose to go on without it. Sets set.number.
    bool postVoucher(const QString &headerTable, VoucherSet &set, const QString &depot);
    // The lines of all written vouchers in one statement; when it fails every voucher of
    // the run is undone (the cashier may still stop the Z report).
    void postVoucherLines(const QString &lineTable, const QString &typeOf,
                          const QList<VoucherSet> &posted);
    // A failed stock statement: asks whether to stop the Z report (then rethrows e) and logs it.
    void stockFailed(const SqlFailure &e, const QString &statement);

    Gateway &g_;
    ZReportRequest req_;
    PageLayouts *layouts_ = nullptr;
    // The progress window of the running closeDay(): selecting, archive copy, XML,
    // stock, deleting, storing, done.
    static constexpr qint64 kZSteps = 6;
    ProgressRun *progress_ = nullptr;
    QDate programDate_;
    bool running_ = false;
    bool includeOpen_ = false;
    int archived_ = 0;
    QString lastError_;
    // XML files of the running transaction: (temporary path, final path).
    QList<QPair<QString, QString>> xmlFiles_;
};

// Moves the program date on by one day and resets the daily receipt settings; says
// "Gün Kapatıldı ; Program Tarihi :" + the new date.
void AdvanceProgramDate(Gateway &g, const QString &department);

// "Eski Tarihli Adisyonları Arşivle": every check dated before the program date moves
// with its lines into the archive, in one transaction. The caller has asked for the
// system password. True on success.
bool ArchiveOldChecks(Gateway &g);

} // namespace zadu
