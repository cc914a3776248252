/*
 * Reads and writes the language tables on the setup connection. A caption or sentence first gets a
 * LANGSENT number from sentenceId(); translation(), ensureTranslation() and setTranslation() then
 * work on the LANGSENTD rows under that number, one per language and kind. sentenceId() and
 * ensureTranslation() take no lock: they keep a row that another terminal stored first and read it
 * back. The list queries serve a whole screen, and updateTranslation() saves an edit by the row
 * number that listForm() returned.
 */
#include "langtables.h"

#include "gateway.h"

namespace zadu {

namespace {
// A null QString binds as NULL; these columns hold empty texts, so that the unique keys
// (which let NULLs repeat) apply to sentence rows too.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
} // namespace

// Works in two steps per character: the switch turns a Turkish letter into its plain form, then
// the range check raises a to z. So 'ş' becomes 's' and then 'S', and 'ı', 'i' and 'İ' all end as
// 'I'. The length never changes, one character in and one out.
QString FoldTurkishUpper(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        char16_t u = c.unicode();
        switch (u) {
        case u'Ç':
            u = 'C';
            break;
        case u'ç':
            u = 'c';
            break;
        case u'Ğ':
            u = 'G';
            break;
        case u'ğ':
            u = 'g';
            break;
        case u'İ':
            u = 'I';
            break;
        case u'ı':
            u = 'i';
            break;
        case u'Ö':
            u = 'O';
            break;
        case u'ö':
            u = 'o';
            break;
        case u'Ş':
            u = 'S';
            break;
        case u'ş':
            u = 's';
            break;
        case u'Ü':
            u = 'U';
            break;
        case u'ü':
            u = 'u';
            break;
        default:
            break;
        }
        if (u >= 'a' && u <= 'z')
            u = char16_t(u - 'a' + 'A');
        out.append(QChar(u));
    }
    return out;
}

QString SentenceKey(const QString &text)
{
    // Long texts that agree in their first 255 folded characters get the same key.
    return FoldTurkishUpper(text).left(255);
}

std::optional<qint64> LanguageTables::findSentence(const QString &form, const QString &component,
                                                   const QString &text)
{
    // The oldest row wins should an old database hold a copy with null names beside one
    // with empty names.
    const QVariant id = g_.value(
        QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE COALESCE(FORMNAME, '') = ? "
                       "AND COALESCE(COMPNAME, '') = ? AND LANGSENT = ? "
                       "ORDER BY LANGSENTID LIMIT 1"),
        {zadu::text(form), zadu::text(component), zadu::text(text)}, Conn::Setup);
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

qint64 LanguageTables::sentenceId(const QString &form, const QString &component,
                                  const QString &text)
{
    if (auto id = findSentence(form, component, text))
        return *id;
    // Another terminal may insert the same row between the read and the insert: the
    // unique key makes the second insert a no-op, and the row is read again.
    const qint64 fresh = g_.NextCounter(QStringLiteral("LANGSENT"), Conn::Setup);
    g_.exec(
        QStringLiteral(
            "INSERT INTO LANGSENT (LANGSENTID, FORMNAME, COMPNAME, LANGSENT) VALUES (?, ?, ?, ?) "
            "ON CONFLICT DO NOTHING"),
        {fresh, zadu::text(form), zadu::text(component), zadu::text(text)}, Conn::Setup);
    // Reads the number back instead of relying on fresh, because after a refused insert the row
    // carries the other terminal's number.
    if (auto id = findSentence(form, component, text))
        return *id;
    return fresh;
}

std::optional<QString> LanguageTables::translation(qint64 id, const QString &code, int kind)
{
    // COALESCE turns a NULL translation into an empty text, so only a missing row gives an invalid
    // value. A NULL CTYPE counts as kind 0, and the lowest LANGSENTDID wins among several rows.
    const QVariant t = g_.value(
        QStringLiteral("SELECT COALESCE(TRANSLATION, '') FROM LANGSENTD WHERE LANGSENTID = ? "
                       "AND LANGCODE = ? AND COALESCE(CTYPE, 0) = ? ORDER BY LANGSENTDID LIMIT 1"),
        {id, code, kind}, Conn::Setup);
    if (!t.isValid())
        return std::nullopt;
    return t.toString();
}

QString LanguageTables::ensureTranslation(qint64 id, const QString &code, int kind,
                                          const QString &initial)
{
    // A stored empty text also ends here: the optional has a value even when the string is empty,
    // so initial never replaces a row that exists.
    if (auto t = translation(id, code, kind))
        return *t;
    g_.exec(
        QStringLiteral(
            "INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION, CTYPE) VALUES (?, ?, ?, ?) "
            "ON CONFLICT DO NOTHING"),
        {id, zadu::text(code), zadu::text(initial.left(500)), kind}, Conn::Setup);
    // The read back matters for two reasons: another terminal's text may have won, and an initial
    // text of more than 500 characters was stored cut.
    return translation(id, code, kind).value_or(QString());
}

void LanguageTables::setTranslation(qint64 id, const QString &code, int kind, const QString &text)
{
    // One statement covers insert and update, so no other terminal can slip in between. ON
    // CONFLICT with these three columns needs a unique key over exactly them.
    g_.exec(
        QStringLiteral(
            "INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION, CTYPE) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (LANGSENTID, LANGCODE, CTYPE) DO UPDATE SET TRANSLATION = "
            "excluded.TRANSLATION"),
        {id, zadu::text(code), zadu::text(text.left(500)), kind}, Conn::Setup);
}

QList<ComponentTranslation> LanguageTables::formTranslations(const QString &formName,
                                                             const QString &code)
{
    // The inner join leaves out component rows that have no translation row in this language; a
    // row with a NULL or empty translation is listed with an empty text.
    const Rows r = g_.query(
        QStringLiteral(
            "SELECT s.COMPNAME, s.LANGSENT, d.TRANSLATION, COALESCE(d.CTYPE, 0) AS CTYPE "
            "FROM LANGSENTD d JOIN LANGSENT s ON s.LANGSENTID = d.LANGSENTID "
            "WHERE d.LANGCODE = ? AND s.FORMNAME = ? ORDER BY d.LANGSENTDID"),
        {code, formName}, Conn::Setup);
    QList<ComponentTranslation> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("COMPNAME")).toString(),
                    r.value(i, QStringLiteral("LANGSENT")).toString(),
                    r.value(i, QStringLiteral("TRANSLATION")).toString(),
                    r.value(i, QStringLiteral("CTYPE")).toInt()});
    return out;
}

QString LanguageTables::translationOfText(const QString &text, const QString &code, int kind)
{
    return g_
        .value(
            QStringLiteral("SELECT d.TRANSLATION FROM LANGSENTD d JOIN LANGSENT s ON s.LANGSENTID "
                           "= d.LANGSENTID "
                           "WHERE s.LANGSENT = ? AND d.LANGCODE = ? AND COALESCE(d.CTYPE, 0) = ? "
                           "AND COALESCE(d.TRANSLATION, '') <> '' ORDER BY d.LANGSENTDID LIMIT 1"),
            {text, code, kind}, Conn::Setup)
        .toString();
}

QList<TranslationRow> LanguageTables::listForm(const QString &formName, const QString &code)
{
    // English comes from a subselect, not a join, so a row without an "EN" translation still
    // appears with english empty, and LIMIT 1 keeps duplicates from multiplying rows. The
    // subselect matches the kind too, so a caption is not shown beside a list of items.
    const Rows r
        = g_.query(QStringLiteral("SELECT d.LANGSENTDID, d.LANGSENTID, s.FORMNAME, s.COMPNAME, "
                                  "s.LANGSENT, d.LANGCODE, d.TRANSLATION, "
                                  "COALESCE(d.CTYPE, 0) AS CTYPE, (SELECT e.TRANSLATION FROM "
                                  "LANGSENTD e WHERE e.LANGSENTID = d.LANGSENTID "
                                  "AND e.LANGCODE = 'EN' AND COALESCE(e.CTYPE, 0) = "
                                  "COALESCE(d.CTYPE, 0) ORDER BY e.LANGSENTDID LIMIT 1) AS EN "
                                  "FROM LANGSENTD d JOIN LANGSENT s ON s.LANGSENTID = d.LANGSENTID "
                                  "WHERE d.LANGCODE = ? AND s.FORMNAME = ? ORDER BY d.LANGSENTDID"),
                   {code, formName}, Conn::Setup);
    QList<TranslationRow> out;
    for (int i = 0; i < r.count(); ++i) {
        TranslationRow t;
        t.rowId = r.value(i, QStringLiteral("LANGSENTDID")).toLongLong();
        t.sentenceId = r.value(i, QStringLiteral("LANGSENTID")).toLongLong();
        t.form = r.value(i, QStringLiteral("FORMNAME")).toString();
        t.component = r.value(i, QStringLiteral("COMPNAME")).toString();
        t.caption = r.value(i, QStringLiteral("LANGSENT")).toString();
        t.language = r.value(i, QStringLiteral("LANGCODE")).toString();
        t.translation = r.value(i, QStringLiteral("TRANSLATION")).toString();
        t.kind = r.value(i, QStringLiteral("CTYPE")).toInt();
        t.english = r.value(i, QStringLiteral("EN")).toString();
        out.append(t);
    }
    return out;
}

void LanguageTables::updateTranslation(qint64 rowId, const QString &text)
{
    // Exactly one row has to change. A count of 0 means the row vanished after listForm() read it,
    // and the edit is reported by an exception instead of being lost silently.
    if (g_.exec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION = ? WHERE LANGSENTDID = ?"),
                {zadu::text(text.left(500)), rowId}, Conn::Setup)
        != 1)
        throw SqlFailure(QStringLiteral("Çeviri kaydı bulunamadı (silinmiş olabilir)."), QString());
}

QList<LanguageRow> LanguageTables::languages()
{
    const Rows r
        = g_.query(QStringLiteral("SELECT LANGCODE, LANGNAME FROM LANGCODE ORDER BY LANGCODE"), {},
                   Conn::Setup);
    QList<LanguageRow> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("LANGCODE")).toString(),
                    r.value(i, QStringLiteral("LANGNAME")).toString()});
    return out;
}

void LanguageTables::addLanguage(const QString &code, const QString &name)
{
    // The code is normalised before the cut: " en " is stored as "EN" and "engb" as "ENG". An
    // existing code keeps its old name.
    g_.exec(QStringLiteral(
                "INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES (?, ?) ON CONFLICT DO NOTHING"),
            {LanguageCode(code).left(3), name.left(20)}, Conn::Setup);
}

} // namespace zadu
