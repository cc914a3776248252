#pragma once

// The language tables of the setup database: LANGSENT (one row per Turkish text, either
// a sentence or a component of a screen) and LANGSENTD (its translations, one per
// language and kind). Every writer here assumes another terminal writing the same row
// at the same moment: rows are inserted only if absent (the unique keys of both tables
// refuse a second copy) and then read back, so two terminals that meet the same new text
// end up with one row and no error.
//
// All operations run on the setup connection and throw SqlFailure (and
// CounterUnavailable for a new sentence number); callers report and go on.

#include <QList>
#include <QString>
#include <optional>

namespace zadu {

class Gateway;

// The twelve Turkish letters folded to their plain forms, then a to z upper-cased;
// other characters stay. The key of screen rights and of language sentences.
QString FoldTurkishUpper(const QString &text);

// The key a sentence is stored under: the folded text, cut to 255 characters. Texts
// that differ only in case or in Turkish letters share one key.
QString SentenceKey(const QString &text);

// The code a language's translations are stored under ("en" and "EN" are one language).
inline QString LanguageCode(const QString &language)
{
    return language.trimmed().toUpper();
}

struct ComponentTranslation
{
    QString component; // COMPNAME
    QString caption; // LANGSENT: the Turkish text
    QString translation; // empty: not translated yet
    int kind = 0; // CTYPE: 0 caption, 1 items joined by ","
};

// One row of the "Translations" list.
struct TranslationRow
{
    qint64 rowId = 0; // LANGSENTDID
    qint64 sentenceId = 0; // LANGSENTID
    QString form, component, caption, language, translation, english;
    int kind = 0;
};

struct LanguageRow
{
    QString code, name;
};

class LanguageTables
{
public:
    explicit LanguageTables(Gateway &g)
        : g_(g)
    {
    }

    // The LANGSENT row of (form, component, text), null form and component read as
    // empty; inserted (with a new number of the counter "LANGSENT") when there is none.
    // text is stored as given: callers pass SentenceKey for a sentence row and the
    // caption itself for a component row.
    qint64 sentenceId(const QString &form, const QString &component, const QString &text);
    // The same without inserting; nullopt when absent.
    std::optional<qint64> findSentence(const QString &form, const QString &component,
                                       const QString &text);

    // The stored translation of a row in a language and kind; nullopt when there is no
    // translation row (an empty string is a row not translated yet).
    std::optional<QString> translation(qint64 id, const QString &code, int kind = 0);
    // Inserts the translation row unless one exists; returns what is stored afterwards.
    QString ensureTranslation(qint64 id, const QString &code, int kind, const QString &initial);
    // Stores a translation, inserting the row when there is none.
    void setTranslation(qint64 id, const QString &code, int kind, const QString &text);

    // The translations of one screen's component rows in a language: one statement.
    QList<ComponentTranslation> formTranslations(const QString &formName, const QString &code);
    // Any non-empty translation of a row whose text equals this one (the same caption
    // on another screen), else empty.
    QString translationOfText(const QString &text, const QString &code, int kind);

    // The translation rows of a language for one screen's components, with the "EN"
    // translation of the same row beside each.
    QList<TranslationRow> listForm(const QString &formName, const QString &code);
    // A translation changed in the list (by its LANGSENTDID).
    void updateTranslation(qint64 rowId, const QString &text);

    // LANGCODE rows, and a new language (nothing when the code exists).
    QList<LanguageRow> languages();
    void addLanguage(const QString &code, const QString &name);

private:
    Gateway &g_;
};

} // namespace zadu
