#pragma once

// The X report: the cashier's plain-text summary of the program date, 31 characters
// wide, per department or for all departments ("general"). The Z report reuses the
// same text as the day's record.

#include "db/rows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace zadu {

class Gateway;

inline constexpr const char *kNoWindowStart = "00:00:01";
inline constexpr const char *kNoWindowEnd = "23:59:59";

struct XReportRequest
{
    QString department;      // the terminal's department (DEPART.KODU)
    bool general = false;    // all departments
    bool fiscalOnly = false; // totals over checks that went through the fiscal register
    // The closing-time window as "hh:mm:ss" texts; the pair kNoWindowStart/kNoWindowEnd
    // means no window.
    QString start = QString::fromLatin1(kNoWindowStart);
    QString end = QString::fromLatin1(kNoWindowEnd);
    bool hasWindow() const { return start != QLatin1String(kNoWindowStart) || end != QLatin1String(kNoWindowEnd); }
    // Headings marked for translation pass through this lookup when the caller gives
    // one; without it through the gateway's Ui (the terminal's language tables).
    std::function<QString(const QString &)> translate;
};

// The totals of the report over the filtered checks (fiscal checks only in the
// fiscal-only form). The divisors are replaced by 1 when zero before the text is
// built, so a day without persons shows 1 person.
struct XTotals
{
    double cash = 0, card = 0, ticket1 = 0, ticket2 = 0, ticket3 = 0, points = 0, open = 0;
    double net = 0, discount = 0, service = 0, checks = 0, persons = 0;
    double sales = 0, personnel = 0, nonPayable = 0, complimentary = 0, waste = 0;
    double paid = 0, allTypes = 0;
};

enum class XReportAccess { Denied, Full, FiscalOnly };

// The typed entry against ("ZURO", "X Raporu Sadece Fişli") first, then ("ZURO",
// "X Raporu"); both stored in the safe form (an empty stored value matches an empty
// entry, so with neither set an empty entry gives the fiscal-only report).
XReportAccess XReportAccessFor(Gateway &g, const QString &typed);
// Asks "X Raporu Şifresini Giriniz" through the Ui; a wrong or cancelled entry shows
// "Yetkiniz Yok" and gives Denied.
XReportAccess AskXReportPassword(Gateway &g);

// The time fields of the window dialog read back as "hh:mm:ss"; an unreadable start
// becomes "00:00", an unreadable end "23:59".
QString normaliseWindowTime(const QString &text, bool isEnd);

class XReport
{
public:
    XReport(Gateway &g, XReportRequest request);

    // Builds the text. No matching check: the error "X Raporu Almak İçin Adisyon Yok",
    // an empty text and false.
    bool build();
    const QStringList &lines() const { return lines_; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    const XTotals &totals() const { return totals_; }
    const XReportRequest &request() const { return req_; }

    // The report filter over ADISYON (alias a): program date, department unless
    // general, closed checks unless open ones are shown, and the closing-time window
    // when withWindow and one is set. Appends its values to params.
    QString filterSql(QVariantList &params, bool withWindow, const QString &a = QStringLiteral("A")) const;

private:
    QString tr(const QString &s) const;
    QString pick(const char *turkish, const char *english) const;
    void add(const QString &line) { lines_ << line; }
    void empty(int n = 1);
    bool collect();
    double paidFigure();
    void header();
    void salesAnalysis();
    void creditDetail();
    void accountDetail();
    void accountPayments();
    void cashTotal();
    void currencies();
    void cards();
    void tickets();
    void discountService();
    void personsChecks();
    void allOperations();
    void products(bool returned);
    void returnedProducts();
    void soldProducts();
    void blank();
    void incomeGroups();
    void ingredientCost();
    void waiters();
    void personnel();
    void missingReceipts();
    bool on(const QString &key, const char *def) const;

    // A section of the report: written when wanted says so.
    struct Section
    {
        std::function<bool(const XReport &)> wanted;
        void (XReport::*write)();
    };
    static const QList<Section> &sections();

    // A list section: its heading lines, a query whose %1 is the report filter (with
    // the closing-time window when window is set), one line per row, and the closing
    // lines, given the sum of the column T over the rows.
    struct ListSection
    {
        QStringList heading;
        QString sql;
        bool window = true;
        std::function<QString(const Rows &)> row;
        std::function<QStringList(double)> closing;
    };
    void list(const ListSection &section);

    Gateway &g_;
    XReportRequest req_;
    XTotals totals_;
    QStringList lines_;
    bool english_ = false;
    bool hotel_ = false;
    double accountCash_ = 0;
    QString departmentName_;
};

// Saves the text as "<GX or department><ddMMyyyy><hhmmss>.ZRP" in the folder "ZRAP" of
// the terminal home (created when missing) and says "Rapor Kaydedildi : " + file
// name. Returns the path, empty when the file could not be written.
QString SaveReportFile(Gateway &g, const QStringList &lines, const QString &department, bool general);

// The integration mode of the payment ("0" hotel, "1" restaurant, "2" members),
// per department when the site says so.
QString IntegrationMode(Gateway &g, const QString &department);

} // namespace zadu
