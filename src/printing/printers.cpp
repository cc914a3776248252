/*
 * Finds the printer a job goes to and how to talk to it. The definitions are plain settings whose
 * keys are put together from a prefix (department, table group, user or computer) and a fixed
 * tail, and the resolvers read them in layers, handing the value found so far to the next read as
 * its default. The chooser side collects the CUPS queues and the names found in those same
 * definitions, and asks the user only when the preselection rule finds nothing. The ESC/POS flag
 * lives in its own table, keyed by the printer name.
 */
#include "printers.h"

#include "printsink.h"
#include "tranprn.h"

#include "db/schema.h"

#include "db/gateway.h"

namespace zadu {

namespace {
const QString kSection = QStringLiteral("Yazici Ayarlari");
}

QStringList availablePrinters(Gateway &g)
{
    QStringList names = cupsPrinterNames();
    // The printers named in the definitions: direct printers are known nowhere else.
    std::unique_ptr<Rows> r = g.OpenQueryOn(
        QStringLiteral("SELECT DISTINCT VALUESTR FROM CONFIG WHERE PROGNAME = ? AND SECTIONSTR LIKE ? "
                       "AND KEYNAME LIKE ?"),
        {QStringLiteral("ZADU"), QStringLiteral("%Yazici Ayarlari"), QStringLiteral("% Nolu Departman %")});
    if (r) {
        for (r->first(); !r->eof(); r->next()) {
            const QString v = r->str(QStringLiteral("VALUESTR")).trimmed();
            // Switches such as "... Yazicisi Farkli" share this key pattern, so the values "0" and
            // "1" are skipped and do not show up as printer names.
            if (!v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("1")
                && !names.contains(v))
                names << v;
        }
    }
    return names;
}

QString preselectPrinter(const QStringList &printers, const QString &given)
{
    // Needed because every string contains the empty string: without this return the loop below
    // would pick the last printer.
    if (given.isEmpty())
        return {};
    for (const QString &p : printers)
        if (p == given)
            return p;
    // There is no break on purpose of the rule: with "Bar 1" and "Bar 2" in the list, "Bar"
    // selects "Bar 2". The comparison is case-sensitive.
    QString chosen;
    for (const QString &p : printers)
        if (p.contains(given))
            chosen = p;
    return chosen;
}

std::optional<QString> ChoosePrinter(Gateway &g, Printing &p, const QString &given)
{
    // A direct printer (socket://, file:) needs no list: it is its own address.
    if (given.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive)
        || given.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return given;
    const QStringList printers = availablePrinters(g);
    const QString pre = preselectPrinter(printers, given);
    if (!pre.isEmpty())
        return pre;
    const QString def = cupsDefaultPrinter();
    // With screens the dialog gets the CUPS default as its preselection; the Ui question below has
    // no use for it.
    if (p.screens())
        return p.screens()->choosePrinter(printers, def);
    if (printers.isEmpty()) {
        g.ui().ShowError(QStringLiteral("Tanımlı yazıcı yok"));
        return std::nullopt;
    }
    const int i = g.ui().AskChoice(QStringLiteral("Yazici Seçimi"), printers);
    if (i < 0 || i >= printers.size())
        return std::nullopt;
    return printers[i];
}

QString printerKeyPrefix(Gateway &g, const QString &department, const QString &tableGroup)
{
    // For table group "BAHCE" and department "1" the prefix is "BAHCE 1", otherwise just "1".
    if (g.settingOn(QStringLiteral("Sistem"), QStringLiteral("Siparisler Masagrubuna Gore Gonderilsin")))
        return tableGroup + QLatin1Char(' ') + department;
    return department;
}

QString printerSection(Gateway &g)
{
    if (g.settingOn(kSection, QStringLiteral("Yazicilar Bilgisayar Ismine Gore Tanimlansin")))
        return g.host().computerName + QLatin1Char(' ') + kSection;
    return kSection;
}

// The tails begin with a blank because they are appended directly to the prefix. They are part of
// the stored keys, so changing a letter here cuts the link to definitions already saved.
QString checkPrinterTail()
{
    return QStringLiteral(" Nolu Departman Adisyon Yazıcısı");
}

QString invoicePrinterTail()
{
    return QStringLiteral(" Nolu Departman Fatura Yazıcısı");
}

QString groupPrinterTail(int place)
{
    return QStringLiteral(" Nolu Departman %1.GrupYazicisi").arg(place);
}

// Later layers win: the plain definition, then the one of the operating system user, then the
// computer's, and last the one of the check type. Each read gets the value so far as its default,
// so the order of the blocks is the order of precedence.
QString ResolveCheckPrinter(Gateway &g, const QString &department, const QString &checkType,
                            const QString &tableGroup)
{
    const QString prefix = printerKeyPrefix(g, department, tableGroup);
    QString value = g.ReadSetting(kSection, prefix + checkPrinterTail(), QString());
    if (g.settingOn(kSection, QStringLiteral("Departman Yazicisi NetworkUserName Gore")))
        value = g.ReadSetting(kSection, g.host().osUser + QLatin1Char(' ') + department + checkPrinterTail(),
                              value);
    if (g.settingOn(kSection, QStringLiteral("Yazicilar Bilgisayar Ismine Gore Tanimlansin"))) {
        const QString computer = g.host().computerName;
        const QString def
            = g.ReadSetting(kSection, computer + QLatin1Char(' ') + department + checkPrinterTail(), value);
        // The computer's own section is read last and so wins over the computer-prefixed key in
        // the common section. Only this key carries the table group; the one above uses the bare
        // department.
        value = g.ReadSetting(computer + QLatin1Char(' ') + kSection, prefix + checkPrinterTail(), def);
    }
    if (g.settingOn(kSection, department + QStringLiteral(" Nolu Departman ") + checkType
                                  + QStringLiteral(" Yazicisi Farkli")))
        value = g.ReadSetting(kSection,
                              department + QStringLiteral(" Nolu Departman ") + checkType
                                  + QStringLiteral(" Yazicisi"),
                              value);
    return value;
}

// Unlike the check printer, the first read goes to one section only: in per-computer mode the
// common section is not used as a fallback. The user's definition is read from the common section
// in both modes.
QString ResolveGroupPrinter(Gateway &g, const QString &department, int place, const QString &tableGroup)
{
    const QString prefix = printerKeyPrefix(g, department, tableGroup);
    QString value = g.ReadSetting(printerSection(g), prefix + groupPrinterTail(place), QString());
    if (g.settingOn(kSection, QStringLiteral("Departman Yazicisi NetworkUserName Gore")))
        value = g.ReadSetting(kSection,
                              g.host().osUser + QLatin1Char(' ') + department + groupPrinterTail(place),
                              value);
    return value;
}

bool printerSpeaksEscPos(Gateway &g, const QString &printer)
{
    const QString name = printer.trimmed();
    if (!name.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive))
        return false; // only a direct network printer is asked
    try {
        // MAX with COALESCE yields one row even for an unknown printer, which then reads as 0. The
        // name is trimmed and cut to 255 characters just as storePrinterEscPos stores it; the two
        // must stay alike or the flag is not found.
        return g.value(QStringLiteral(
                           "SELECT COALESCE(MAX(ESCPOS), 0) FROM YAZICITANIM WHERE ADI = ?"),
                       {name.left(255)})
                   .toInt()
            != 0;
    } catch (const SqlFailure &e) {
        // A database made before the table existed has no flags.
        if (TableExists(g, QStringLiteral("YAZICITANIM")))
            g.ReportError(e.message());
        return false;
    }
}

void storePrinterEscPos(Gateway &g, const QString &printer, bool on)
{
    const QString name = printer.trimmed().left(255);
    if (name.isEmpty())
        return;
    g.exec(QStringLiteral("INSERT INTO YAZICITANIM (ADI, ESCPOS) VALUES (?, ?) ON CONFLICT (ADI) "
                          "DO UPDATE SET ESCPOS = excluded.ESCPOS"),
           {name, on ? 1 : 0});
}

SinkOptions printerSinkOptions(Gateway &g, const QString &printer)
{
    SinkOptions o = sinkOptionsFromSettings(g);
    o.escPosStatus = printerSpeaksEscPos(g, printer);
    return o;
}

} // namespace zadu
