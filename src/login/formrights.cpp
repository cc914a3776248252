/*
 * Decides whether a rights subject may list, refresh or pick from a screen. The opener checks end
 * in a search of USERD by the folded caption: a matching row decides, and the login level counts
 * only when there is none. ApplyFormRights reads the same rows directly to switch the actions and
 * menu items of a screen. The recording mode and the custom refusal text are settings kept in the
 * object from its construction on, so a later change of the refusal text needs a new object. The
 * functions at the end pack codes into comma-delimited text and search it.
 */
#include "formrights.h"

#include "db/gateway.h"
#include "db/langtables.h"
#include "db/schema.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace zadu {

QString FormKey(const QString &caption)
{
    return FoldTurkishUpper(caption);
}

bool RightGranted(const QVariant &v)
{
    // A NULL column refuses, and so does text that is no number, because toInt turns it into 0.
    if (v.isNull() || !v.isValid())
        return false;
    const int i = v.toInt();
    return i == 1 || i == -1;
}

const QStringList &FormActionCaptions()
{
    // The order is that of FormAction, so an action's number is also the index of its caption.
    static const QStringList c = {QStringLiteral("&Ekle"),   QStringLiteral("&Yenile"),
                                  QStringLiteral("&Sil"),    QStringLiteral("Se&ç"),
                                  QStringLiteral("Ç&oğalt"), QStringLiteral("Ya&zdır"),
                                  QStringLiteral("&Listele"), QStringLiteral("&Detay")};
    return c;
}

ScreenRights::ScreenRights(Gateway &g)
    : g_(g)
{
    // Only the exact text "1" turns recording on.
    recording_ = g.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"),
                               QStringLiteral("0"))
                 == QLatin1String("1");
    customRefusal_ = g.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"));
}

namespace {
// All USERD rows of the subject whose FORM folds to formKey, oldest first. The folding
// is done here rather than in SQL: both engines would need twelve nested REPLACEs and
// PostgreSQL's UPPER follows the server's locale.
Rows formRows(Gateway &g, const QString &subject, const QString &formKey)
{
    Rows all;
    if (auto r = g.OpenQueryOn(QStringLiteral("SELECT * FROM USERD WHERE UPPER(KODU) = UPPER(?) ORDER BY USERDID"), {subject}))
        all = std::move(*r);
    Rows out;
    // The column names go along with the filtered rows because callers ask for values by column
    // name.
    out.setColumns(all.columns());
    // Both sides are compared as form keys: a stored "Şube" and a caption "SUBE" both become
    // "SUBE" and match.
    for (int i = 0; i < all.count(); ++i)
        if (FormKey(all.value(i, QStringLiteral("FORM")).toString()) == formKey)
            out.append(all.row(i));
    out.setOpen(true);
    return out;
}
} // namespace

ScreenRights::Match ScreenRights::lookup(const QString &subject, const QString &formKey, const char *column)
{
    Match m;
    const Rows rows = formRows(g_, subject, formKey);
    m.found = !rows.isEmpty();
    const QString col = QString::fromLatin1(column);
    // The loop ends at the first row that grants, so two rows with 0 and 1 in the column give a
    // grant whatever their order.
    for (int i = 0; i < rows.count() && !m.granted; ++i)
        m.granted = RightGranted(rows.value(i, col));
    // An empty subject gets no grant from rows, but found keeps its value, so without rows the
    // level still decides in check.
    if (subject.isEmpty())
        m.granted = false;
    return m;
}

bool ScreenRights::check(const QString &subject, const QString &caption, const char *column, bool byLevel)
{
    // Recording comes before the lookup, so a screen whose check is refused is listed as well.
    RecordFormName(caption);
    const Match m = lookup(subject, FormKey(caption), column);
    // A row outranks the level in both directions: with 0 in the column a login of level 9 is
    // refused, and with 1 a login of level 0 is let in.
    return m.found ? m.granted : byLevel;
}

bool ScreenRights::HasListRight(const QString &subject, const QString &caption, int level)
{
    // Listing has the lowest bar: without a row, level 1 is enough, while refreshing and selecting
    // need level 3.
    const bool ok = check(subject, caption, "LISTE", level > 0);
    g_.ui().ShowStatus(subject + QStringLiteral(" İçin ") + caption
                           + QStringLiteral(" Formunda Listeleme Yetkisi Kontrol Edildi"),
                       0);
    return ok;
}

bool ScreenRights::HasRefreshRight(const QString &subject, const QString &caption, int level)
{
    const bool ok = check(subject, caption, "YENILE", level > 2);
    g_.ui().ShowStatus(subject + QStringLiteral(" İçin ") + caption
                           + QStringLiteral(" Formunda Yenileme Yetkisi Kontrol Edildi"),
                       0);
    return ok;
}

bool ScreenRights::HasSelectRight(const QString &subject, const QString &caption, int level)
{
    // Same level limit as the refresh right, but read from SEC and without a status line.
    return check(subject, caption, "SEC", level > 2);
}

FormRights ScreenRights::ApplyFormRights(const QString &subject, const QString &caption, int level,
                                   int menuItems)
{
    FormRights fr;
    fr.actions.fill(true);
    g_.ui().ShowStatus(QStringLiteral("User : ") + subject + QStringLiteral("    Form : ") + caption
                           + QStringLiteral("  ve  ") + caption + QStringLiteral(" Menu "),
                       0);

    // Action and menu switches follow the first matching row (oldest first).
    const Rows rows = formRows(g_, subject, FormKey(caption));
    // Only row 0 counts here, unlike in lookup: if the oldest row has 0 and a later one 1, the
    // action stays off.
    if (!rows.isEmpty()) {
        // The columns must stay in the order of FormAction, as the index links the two; Listele,
        // at index 6, reads RAPOR.
        static const char *const cols[kFormActionCount] = {"EKLE",   "YENILE", "SIL",   "SEC",
                                                          "COGALT", "YAZDIR", "RAPOR", "DETAY"};
        for (int i = 0; i < kFormActionCount; ++i)
            fr.actions[i] = RightGranted(rows.value(0, QString::fromLatin1(cols[i])));
    } else {
        // Without a row the level opens the actions step by step: level 2 gives all but Yenile and
        // Sil, level 3 adds Yenile, level 4 adds Sil.
        fr.actions[int(FormAction::Ekle)] = level > 1;
        fr.actions[int(FormAction::Yenile)] = level > 2;
        fr.actions[int(FormAction::Sil)] = level > 3;
        for (FormAction a : {FormAction::Sec, FormAction::Cogalt, FormAction::Yazdir,
                             FormAction::Listele, FormAction::Detay})
            fr.actions[int(a)] = level > 1;
    }

    // The menu has USERD rows of its own, filed under the caption plus " Menu", so the form may
    // follow a row while its menu follows the level, or the other way round.
    const Rows menu = formRows(g_, subject, FormKey(caption + QStringLiteral(" Menu")));
    static const char *const menuCols[] = {"LISTE", "EKLE",   "YENILE", "SIL",  "SEC",
                                           "COGALT", "YAZDIR", "RAPOR",  "DETAY"};
    for (int i = 0; i < menuItems; ++i) {
        // Items are matched to columns by position: item 0 reads LISTE, item 8 DETAY, and each
        // item from index 9 on shares RAPOR.
        if (menu.isEmpty())
            fr.menu.append(level > 1);
        else
            fr.menu.append(RightGranted(menu.value(0, QString::fromLatin1(i < 9 ? menuCols[i] : "RAPOR"))));
    }
    return fr;
}

void ScreenRights::RecordFormName(const QString &caption)
{
    if (!recording_ || caption.isEmpty())
        return;
    const QString path = g_.homePath(QStringLiteral("Users.Cfg"));
    QStringList lines;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd())
            lines << in.readLine();
        f.close();
    }
    // The comparison is exact, not by form key, so two spellings of one caption are both kept.
    if (f.exists() && lines.contains(caption))
        return;
    // Blank lines are dropped whenever the list is rewritten.
    lines.removeAll(QString());
    lines << caption;
    // QSaveFile writes to a temporary file and replaces Users.Cfg only in commit, so a failed
    // write leaves the old list in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream ts(&out);
    for (const QString &l : lines)
        ts << l << '\n';
    // The stream buffers its text; it has to reach the file before commit closes it.
    ts.flush();
    out.commit();
}

void ScreenRights::RecordFormNameNow(const QString &caption)
{
    // The value read here stays in the object, so it also governs later RecordFormName calls.
    recording_ = g_.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"),
                                QStringLiteral("0"))
                 == QLatin1String("1");
    RecordFormName(caption);
}

void ScreenRights::refuse(const QString &subject, const QString &caption, bool dotted, bool custom)
{
    // The custom text replaces the whole message, including subject and caption; callers that pass
    // custom as false get the standard text even when one is set.
    if (custom && !customRefusal_.isEmpty()) {
        g_.ui().ShowInfo(customRefusal_);
        return;
    }
    // The two texts differ only in spelling, with or without the Turkish letters.
    if (dotted)
        g_.ui().ShowInfo(subject + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption
                         + QStringLiteral(" Formunu Açma Yetkisi Yok"));
    else
        g_.ui().ShowInfo(subject + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption
                         + QStringLiteral(" Formunu Acma Yetkisi Yok"));
}

bool ScreenRights::MayShowFormModal(ScreenKind kind, int page, const QString &subject,
                              const QString &caption, int level)
{
    if (kind == ScreenKind::Login || kind == ScreenKind::OtherWindow)
        return true;
    // Page 0 asks for the list right, any other page for the refresh right; without a row, level 1
    // passes the first but not the second.
    const bool ok = page == 0 ? HasListRight(subject, caption, level)
                              : HasRefreshRight(subject, caption, level);
    if (!ok)
        refuse(subject, caption, false, true);
    else if (kind != ScreenKind::ListScreen)
        RecordFormName(caption);
    return ok;
}

bool ScreenRights::MayOpenForm(ScreenKind kind, int mode, const QString &subject, const QString &caption,
                         int level)
{
    bool ok;
    // Screens other than lists ignore mode and need the refresh right. A list opened with a mode
    // other than 0 passes with either right, so YENILE 0 and SEC 1 are enough, and SEC is looked
    // up only after the refresh check fails.
    if (kind != ScreenKind::ListScreen)
        ok = HasRefreshRight(subject, caption, level);
    else if (mode == 0)
        ok = HasListRight(subject, caption, level);
    else
        ok = HasRefreshRight(subject, caption, level) || HasSelectRight(subject, caption, level);
    if (!ok)
        refuse(subject, caption, true, true);
    else if (kind != ScreenKind::ListScreen)
        RecordFormName(caption);
    return ok;
}

bool ScreenRights::MayPickFromForm(ScreenKind kind, const QString &subject, const QString &caption, int level)
{
    const bool ok = kind == ScreenKind::ListScreen ? HasListRight(subject, caption, level)
                                                   : HasRefreshRight(subject, caption, level);
    if (!ok)
        refuse(subject, caption, false, true);
    else if (kind != ScreenKind::ListScreen)
        RecordFormName(caption);
    return ok;
}

bool ScreenRights::MayOpenTableList(const QString &table, const QString &subject, int level)
{
    // Table lists have rights under the table name plus " Listesi", so the USERD row must carry
    // that caption.
    const QString caption = table + QStringLiteral(" Listesi");
    const bool ok = HasListRight(subject, caption, level);
    if (!ok)
        refuse(subject, caption, true, false);
    return ok;
}

QString MakeCodeList(const QStringList &codes)
{
    if (codes.isEmpty())
        return {};
    // The outer commas give the first and last code the same delimiters as the others, which
    // CodeListContains relies on. A code must not contain a comma itself.
    return QLatin1Char(',') + codes.join(QLatin1Char(',')) + QLatin1Char(',');
}

QStringList CodeListCodes(const QString &list)
{
    QStringList out;
    // Skipping empty parts removes the blanks that the outer commas would yield: ",01,02," gives
    // "01" and "02".
    for (const QString &c : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << c;
    return out;
}

bool CodeListContains(const QString &list, const QString &code)
{
    // Searching with both commas matches whole codes only: "01" is not found in ",101,02,",
    // because ",01," does not occur there.
    return !code.isEmpty() && list.contains(QLatin1Char(',') + code + QLatin1Char(','));
}

QString ItemCode(const QString &item)
{
    const int blank = int(item.indexOf(QLatin1Char(' ')));
    // "01 Merkez" gives "01", an item without a blank is returned whole, and one that starts with
    // a blank gives an empty code.
    return blank < 0 ? item : item.left(blank);
}

} // namespace zadu
