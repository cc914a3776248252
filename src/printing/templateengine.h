#pragma once

// The text report template engine: fills a template (plain lines from a header
// dataset, one block line repeated for the rows of a detail dataset, with group and
// grand totals) and returns the printed lines. It never opens a window and never
// prints: the caller decides where the lines go.
//
// Template lines:
//   a line holding ">>>>>>>>>>>>>>>"  the next line is a SELECT whose rows become the
//                                     detail dataset; both lines vanish
//   a line holding "{" and "}"        the block line: one printed row per detail row;
//                                     two digits after "}" give a minimum row count
//   any other line                    printer commands decoded, fields filled from the
//                                     header dataset
// A field runs from "[" to the next "]" and prints exactly as wide as it is written.

#include "db/rows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace zadu {

class Gateway;

// What the engine needs from the rest of the program. The gateway-backed one is the
// real thing; tests and the fuzzer use their own.
class TemplateEnv
{
public:
    virtual ~TemplateEnv() = default;
    // Runs a statement of a query marker; null with *error set when it fails.
    virtual std::unique_ptr<Rows> runQuery(const QString &sql, const QVariantList &params,
                                           QString *error)
        = 0;
    virtual QDate programDate() = 0;
    virtual QDateTime now() = 0;
    virtual QString setting(const QString &section, const QString &key, const QString &def) = 0;
    virtual QString terminalSetting(const QString &section, const QString &key, const QString &def) = 0;
    virtual QString userName() = 0;
    virtual QString databaseName() = 0;
    // A yes/no question; true for yes.
    virtual bool askContinue(const QString &question) = 0;
    // A message that does not stop the work (bad printer commands).
    virtual void showMessage(const QString &text) = 0;
    virtual QString translate(const QString &text) { return text; }
};

class GatewayTemplateEnv : public TemplateEnv
{
public:
    explicit GatewayTemplateEnv(Gateway &g)
        : g_(g)
    {
    }
    std::unique_ptr<Rows> runQuery(const QString &sql, const QVariantList &params, QString *error) override;
    QDate programDate() override;
    QDateTime now() override;
    QString setting(const QString &section, const QString &key, const QString &def) override;
    QString terminalSetting(const QString &section, const QString &key, const QString &def) override;
    QString userName() override;
    QString databaseName() override;
    bool askContinue(const QString &question) override;
    void showMessage(const QString &text) override;
    QString translate(const QString &text) override;

private:
    Gateway &g_;
};

struct FillOptions
{
    QString templateName;        // decides the kind (".RPF", ".LST") and special templates
    QString filterDescription;   // FILITRE, and the line above the page header of lists
    QString filterCondition;     // extra condition put after every WHERE of a query marker
    // The interim bill of print-and-leave-at-the-table mode: rows already printed on an
    // earlier bill (header YAZCOUNT not 0, row YAZ true) print as empty lines. Only that
    // bill sets it; other bills of a check in that mode show every line.
    bool printAndLeave = false;
};

struct FillResult
{
    bool ok = true;    // false: stopped; lines are then empty
    QString error;     // why it stopped (empty when the user chose to stop)
    QStringList lines;
    QString pageHeader1, pageHeader2;
    // The detail dataset the last block used (a query marker's rows live in ownedDetail).
    Rows *detail = nullptr;
    std::unique_ptr<Rows> ownedDetail;
};

// Fills the template lines. header and detail may be null; the detail's current row
// moves during the work and is put back to the first row afterwards.
FillResult fillTemplate(TemplateEnv &env, const QStringList &templateLines, Rows *header, Rows *detail,
                        const FillOptions &options = {});

// Reads a template file (UTF-8, or the Windows Turkish code page when the file is not
// valid UTF-8), line ends removed. False when it cannot be read.
bool readTemplateFile(const QString &path, QStringList *lines);

// Fits a value into a field of width w: cut to w; right-aligned values padded on the
// left, centred ones get ceil((w - n + 1) / 2) blanks on the left; then blanks up to w.
// "[" and "]" in the value become blanks.
enum class Align { Left, Right, Centre };
QString fitField(const QString &value, int w, Align align);

} // namespace zadu
