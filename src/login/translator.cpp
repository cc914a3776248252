/*
 * Finds the translation of a text in the language tables, remembers it per language and fills gaps
 * from the optional machine translator. Methods that use cachedCode_ call ensureLanguage first, so
 * the cache and the queries follow the language now in the session. General sentences are kept in
 * sentences_, the component rows of screens in forms_, and translations handed out in outputs_.
 * Translate and the read-only lookups fall back to the original text or an empty result when a
 * query fails, while the methods that store entered or collected texts let the failure reach their
 * caller. The label functions at the end work apart from this cache, on one text column of the
 * screen's row.
 */
#include "translator.h"

#include "machinetranslator.h"
#include "session.h"

#include "db/errors.h"
#include "db/gateway.h"

namespace zadu {

namespace {
// The separator keeps the parts apart: "ab" + "c" and "a" + "bc" give different keys. A general
// sentence has empty form and component.
QString cacheKey(const QString &form, const QString &component, const QString &key)
{
    return form + QChar(0x1f) + component + QChar(0x1f) + key;
}
} // namespace

Translator::Translator(Gateway &g, const Session &s, MachineTranslator *machine)
    : g_(g)
    , s_(s)
    , machine_(machine)
    , tables_(g)
{
}

QString Translator::language() const
{
    return s_.language;
}

QString Translator::code() const
{
    return LanguageCode(s_.language);
}

bool Translator::textsOn() const
{
    const QString c = code();
    return !c.isEmpty() && c != QLatin1String("TR");
}

// Compares the language as it stands, unlike textsOn: "TR" switches texts off but screens on.
bool Translator::screensOn() const
{
    return s_.language != QLatin1String("tr") && !s_.language.trimmed().isEmpty();
}

// outputs_ is kept, so a message translated before a language change is still recognised as a
// translation. Clearing reported_ allows one new error report.
void Translator::reload()
{
    cachedCode_.clear();
    sentencesLoaded_ = false;
    reported_ = false;
    sentences_.clear();
    forms_.clear();
}

void Translator::ensureLanguage()
{
    if (cachedCode_ != code()) {
        reload();
        // Set after reload, which empties it; the other order would drop the cache at every call.
        cachedCode_ = code();
    }
}

void Translator::reportOnce(const QString &message)
{
    if (reported_)
        return;
    // Set before the report, so a failure during the report does not start another one.
    reported_ = true;
    g_.ReportError(message);
}

void Translator::loadSentences()
{
    if (sentencesLoaded_)
        return;
    // Set before the query, so a failing query is not repeated at each text; until the next
    // reload, Translate then works row by row through the tables.
    sentencesLoaded_ = true;
    // The left join also returns sentences without a translation in this language. Their
    // LANGSENTDID is null, which Entry keeps apart from a stored but empty translation.
    const Rows r = g_.query(
        QStringLiteral(
            "SELECT s.LANGSENTID, s.LANGSENT, d.LANGSENTDID, d.TRANSLATION FROM LANGSENT s "
            "LEFT JOIN LANGSENTD d ON d.LANGSENTID = s.LANGSENTID AND d.LANGCODE = ? "
            "AND COALESCE(d.CTYPE, 0) = 0 "
            "WHERE COALESCE(s.FORMNAME, '') = '' AND COALESCE(s.COMPNAME, '') = '' "
            "ORDER BY s.LANGSENTID DESC"),
        {cachedCode_}, Conn::Setup);
    // Descending, so that the oldest of any copies is the one kept.
    for (int i = 0; i < r.count(); ++i) {
        Entry e;
        e.id = r.value(i, QStringLiteral("LANGSENTID")).toLongLong();
        e.hasTranslation = !r.value(i, QStringLiteral("LANGSENTDID")).isNull();
        e.translation = r.value(i, QStringLiteral("TRANSLATION")).toString();
        // insert replaces an equal key: with ids 9 and 4 for the same text, 4 comes last and
        // stays.
        sentences_.insert(
            cacheKey(QString(), QString(), r.value(i, QStringLiteral("LANGSENT")).toString()), e);
        if (!e.translation.isEmpty())
            outputs_.insert(e.translation);
    }
}

QString Translator::Translate(const QString &text, const QString &form, const QString &component)
{
    if (!textsOn() || text.trimmed().isEmpty())
        return text;
    ensureLanguage();
    const QString key = SentenceKey(text);
    const QString ck = cacheKey(form, component, key);
    try {
        loadSentences();
        Entry e = sentences_.value(ck);
        // Id 0 means the text is not in the cache; sentenceId then finds or creates its row. Texts
        // with a form or component get here on first use, since loadSentences reads only general
        // ones.
        if (!e.id)
            e.id = tables_.sentenceId(form, component, key);
        // The machine translator is asked only when no translation row is known. A stored empty
        // translation counts as known and leads to the original text.
        if (!e.hasTranslation) {
            const QString initial = machine_ ? machine_->translate(text, language()) : QString();
            e.translation = tables_.ensureTranslation(e.id, cachedCode_, 0, initial);
            e.hasTranslation = true;
        }
        if (g_.ReadSetting(QStringLiteral("LANG"), QStringLiteral("Textlerin Tercumesini Onaylat"),
                           QStringLiteral("0"))
            == QLatin1String("1")) {
            // With this setting on, the question comes at every call, also for cached texts. A
            // cancelled box gives no value and leaves the translation as it was.
            const auto v = g_.ui().AskText(QStringLiteral("Please Enter ") + language()
                                               + QStringLiteral(" Translation :"),
                                           text, e.translation);
            if (v && *v != e.translation) {
                tables_.setTranslation(e.id, cachedCode_, 0, *v);
                e.translation = *v;
            }
        }
        // Cached before the empty test, so an untranslated text does not go to the tables again. A
        // failure above skips this line, and the next call tries anew.
        sentences_.insert(ck, e);
        if (e.translation.isEmpty())
            return text;
        outputs_.insert(e.translation);
        return e.translation;
    } catch (const SqlFailure &f) {
        reportOnce(f.message());
    } catch (const OperationStopped &f) {
        reportOnce(f.message());
    }
    return text;
}

QString Translator::knownTranslation(const QString &text)
{
    if (!textsOn() || text.trimmed().isEmpty())
        return QString();
    ensureLanguage();
    try {
        loadSentences();
    } catch (const SqlFailure &f) {
        reportOnce(f.message());
        return QString();
    }
    // Looks only in the cache. For "&Kaydet" the text is tried as it stands, then as "Kaydet", so
    // a caption with a shortcut mark can use the plain sentence.
    QString t = sentences_.value(cacheKey(QString(), QString(), SentenceKey(text))).translation;
    if (t.isEmpty() && text.contains(QLatin1Char('&')))
        t = sentences_
                .value(cacheKey(QString(), QString(),
                                SentenceKey(QString(text).remove(QLatin1Char('&')))))
                .translation;
    if (!t.isEmpty())
        outputs_.insert(t);
    return t;
}

const QList<ComponentTranslation> &Translator::formTranslations(const QString &formName)
{
    ensureLanguage();
    auto it = forms_.find(formName);
    if (it == forms_.end()) {
        QList<ComponentTranslation> rows;
        try {
            rows = tables_.formTranslations(formName, cachedCode_);
        } catch (const SqlFailure &f) {
            reportOnce(f.message());
        }
        // After a failed query the empty list is cached too, so the query is not repeated until
        // the entry is dropped. The returned reference points into forms_ and must not be held
        // across calls that change it.
        it = forms_.insert(formName, rows);
    }
    return *it;
}

void Translator::enterComponentTranslation(const QString &formName, const QString &component,
                                           const QString &caption, const QString &translation,
                                           int kind)
{
    ensureLanguage();
    const qint64 id = tables_.sentenceId(formName, component, caption);
    tables_.setTranslation(id, cachedCode_, kind, translation);
    // Makes the next formTranslations read this screen from the tables again.
    forms_.remove(formName);
    if (!translation.isEmpty())
        outputs_.insert(translation);
}

int Translator::CollectScreenTexts(const QString &formName, const QList<ScreenText> &texts)
{
    if (!textsOn())
        StopOperation(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
    ensureLanguage();
    g_.ui().ShowStatus(formName + QStringLiteral(" Cevriliyor..."), 0);
    int written = 0;
    // Fills one translation row unless it already has text. Sources are tried in order: the same
    // text elsewhere in the tables, the general sentence for captions only, then the machine
    // translator.
    const auto fill = [&](qint64 id, int kind, const QString &text) {
        if (!tables_.translation(id, cachedCode_, kind).value_or(QString()).isEmpty())
            return;
        QString t = tables_.translationOfText(text, cachedCode_, kind);
        if (t.isEmpty() && kind == 0)
            t = knownTranslation(text); // the sentence of the same text
        if (t.isEmpty() && machine_)
            t = machine_->translate(text, language());
        // Opened only after the machine translator has answered, so no transaction waits for it.
        // Removing empty rows and storing the new one succeed or fail together.
        Transaction tx(g_, Conn::Setup);
        g_.exec(QStringLiteral("DELETE FROM LANGSENTD WHERE LANGSENTID = ? AND LANGCODE = ? AND "
                               "COALESCE(CTYPE, 0) = ? "
                               "AND COALESCE(TRANSLATION, '') = ''"),
                {id, cachedCode_, kind}, Conn::Setup);
        tables_.setTranslation(id, cachedCode_, kind, t);
        tx.commit();
        // Rows stored with an empty translation count as well.
        ++written;
    };
    for (const ScreenText &st : texts) {
        if (st.caption.isEmpty() && !st.hasItems)
            continue;
        const QString &form = st.shared ? kSharedListForm : formName;
        // Searched without creating, because mnuRecInfo is handled only where its row already
        // exists.
        std::optional<qint64> id = tables_.findSentence(form, st.component, st.caption);
        if (!id && st.component == QLatin1String("mnuRecInfo"))
            continue;
        if (!id)
            id = tables_.sentenceId(form, st.component, st.caption);
        if (!st.caption.isEmpty())
            fill(*id, 0, st.caption);
        // Caption and items share one sentence id and differ by kind. Items are stored as one
        // text, such as "A,B,C", so an untranslated component with both adds 2 to the result.
        if (st.hasItems)
            fill(*id, 1, st.items.join(QLatin1Char(',')));
    }
    // Both lists are dropped, as shared components were stored under the other screen name.
    forms_.remove(formName);
    forms_.remove(kSharedListForm);
    return written;
}

int Translator::translateEverywhere(const QString &caption, const QString &translation)
{
    ensureLanguage();
    // Matches the caption on every screen but changes existing rows only; nothing is inserted, and
    // 0 means no row matched.
    const int n = g_.exec(
        QStringLiteral(
            "UPDATE LANGSENTD SET TRANSLATION = ? WHERE LANGCODE = ? AND COALESCE(CTYPE, 0) = 0 "
            "AND LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ?)"),
        {translation, cachedCode_, caption}, Conn::Setup);
    // Any screen may hold the caption, so all cached screens are dropped.
    forms_.clear();
    return n;
}

namespace {
// Blank entries are dropped and the others kept untrimmed: "a=1; ;b=2;" gives "a=1" and "b=2".
QStringList labelEntries(const QString &labels)
{
    QStringList out;
    for (const QString &e : labels.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            out << e;
    return out;
}
} // namespace

QString LabelCaptionIn(const QString &labels, const QString &label)
{
    QString found;
    // The label ends at the first "=", so "x=a=b" gives the caption "a=b". If a label occurs
    // twice, the last entry wins.
    for (const QString &e : labelEntries(labels))
        if (e.section(QLatin1Char('='), 0, 0) == label)
            found = e.section(QLatin1Char('='), 1);
    return found;
}

bool StoreLabelCaption(Gateway &g, const QString &screenName, const QString &label,
                       const QString &caption)
{
    // Each attempt reads the row afresh and merges into what it finds, so another terminal's
    // change is taken in rather than overwritten.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Rows r = g.query(
            QStringLiteral("SELECT FORMID, ETIKETLER FROM FORMLAR WHERE UPPER(FORMADI) = UPPER(?) "
                           "ORDER BY FORMID LIMIT 1"),
            {screenName});
        if (r.isEmpty())
            return false;
        const QVariant id = r.value(0, QStringLiteral("FORMID"));
        const QVariant old = r.value(0, QStringLiteral("ETIKETLER"));
        QStringList entries;
        for (const QString &e : labelEntries(old.toString()))
            if (e.section(QLatin1Char('='), 0, 0) != label)
                entries << e;
        // The new entry goes to the end: storing 9 for a in "a=1;b=2;" gives "b=2;a=9;".
        entries << label + QLatin1Char('=') + caption;
        const QString text = entries.join(QLatin1Char(';')) + QLatin1Char(';');
        // SQL equality never matches NULL, so a column not yet filled needs its own condition. No
        // changed row means the text is no longer the one read, and the loop tries again.
        const int n = old.isNull()
            ? g.exec(QStringLiteral(
                         "UPDATE FORMLAR SET ETIKETLER = ? WHERE FORMID = ? AND ETIKETLER IS NULL"),
                     {text, id})
            : g.exec(QStringLiteral(
                         "UPDATE FORMLAR SET ETIKETLER = ? WHERE FORMID = ? AND ETIKETLER = ?"),
                     {text, id, old.toString()});
        if (n == 1)
            return true;
    }
    throw SqlFailure(
        QStringLiteral("Etiket kaydedilemedi: ekran başka bir terminalde değiştiriliyor."),
        QString());
}

} // namespace zadu
