#pragma once

// The program's texts in the login's language. All texts are written in Turkish; when
// the session's language is another one, Translate looks each text up in the language
// tables of the setup database (LanguageTables) and creates its row on first use, so
// the tables fill themselves while the program is used.
//
// Two switches, both read from the session at each call (the login sets the language):
//  - texts: the language is not empty and not "TR" in any letter case;
//  - screens: the language differs from "tr" exactly.
// Cache: the sentence rows of the language are read in one statement at the first
// Translate, and the component rows of a screen in one statement the first time that
// screen is translated; a language change drops the cache. Translations entered here
// update the cache at once; those entered on another terminal are seen after the next
// login in another language or a restart (caller duty: call reload() to see them
// sooner).

#include "db/langtables.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;
class MachineTranslator;
struct Session;

// One text of a screen that CollectScreenTexts stores.
struct ScreenText
{
    QString component; // the component's name; the screen's own name for its caption
    QString caption; // caption, else display label
    QStringList items; // item captions of a list control, tabs, grid bands; empty: none
    bool hasItems = false;
    bool shared = false; // a part every list screen has: stored under kSharedListForm
};

// The screen name of the rows shared by all list screens.
inline const QString kSharedListForm = QStringLiteral("FSTDDEV");

// The Turkish rename of a label (a label double-click with the language "TR" when
// ("Language", "Etikete DblClick Ile Translation Gir", "1") is not "1"): the entry
// label + "=" + caption + ";" in ETIKETLER of the screen's FORMLAR row, its old entry
// removed. False when the screen has no FORMLAR row (nothing is stored). The write is
// conditional on the text read, so a rename made at the same moment on another terminal
// is kept (read again and merged); throws SqlFailure.
bool StoreLabelCaption(Gateway &g, const QString &screenName, const QString &label,
                       const QString &caption);
// The stored caption of a label in an ETIKETLER text, or empty.
QString LabelCaptionIn(const QString &labels, const QString &label);

class Translator
{
public:
    // machine may be null (no outside service). All must outlive the translator.
    Translator(Gateway &g, const Session &s, MachineTranslator *machine = nullptr);

    QString language() const; // as the login set it
    QString code() const; // LANGCODE: the language in capitals
    bool textsOn() const;
    bool screensOn() const;

    // The text in the program language, or the text itself (also when the lookup
    // fails: the gateway reports the error once per language).
    QString Translate(const QString &text, const QString &form = QString(),
                      const QString &component = QString());
    // True when text is a translation this translator handed out (so a message that
    // is already translated is not looked up again as Turkish).
    bool isTranslation(const QString &text) const { return outputs_.contains(text); }

    // The stored translation of a sentence, without creating a row: for captions of a
    // screen that have no component row of their own. Empty when there is none.
    QString knownTranslation(const QString &text);

    // The stored translations of a screen (FORMNAME = formName, upper case).
    const QList<ComponentTranslation> &formTranslations(const QString &formName);
    // A translation entered in place for a component of a screen (label double-click,
    // the "Translations" list): the component row is found or inserted with caption as
    // its text, the translation stored over any earlier one.
    void enterComponentTranslation(const QString &formName, const QString &component,
                                   const QString &caption, const QString &translation,
                                   int kind = 0);
    // "Tercüme et": the rows of a screen's texts and their translations in the current
    // language. A component that already has a translation is left alone; an empty one
    // is replaced by the translation of the same text elsewhere or the outside service's.
    // Stops (StopOperation) when the language is Turkish or unset. Returns the number of
    // translation rows written.
    int CollectScreenTexts(const QString &formName, const QList<ScreenText> &texts);
    // "&Tüm Formlarda Çevir": every caption translation of this text in the language
    // gets this translation. Returns how many rows changed.
    int translateEverywhere(const QString &caption, const QString &translation);

    // Drops the cache.
    void reload();

    // The tables, for the lists of the translation screens (call reload() after a
    // change made through them).
    LanguageTables &tables() { return tables_; }
    Gateway &gateway() const { return g_; }
    MachineTranslator *machine() const { return machine_; }

private:
    void ensureLanguage();
    void loadSentences();
    void reportOnce(const QString &message);

    struct Entry
    {
        qint64 id = 0;
        bool hasTranslation = false;
        QString translation;
    };
    Gateway &g_;
    const Session &s_;
    MachineTranslator *machine_;
    LanguageTables tables_;
    QString cachedCode_;
    bool sentencesLoaded_ = false;
    bool reported_ = false;
    QHash<QString, Entry> sentences_; // form + '\x1f' + component + '\x1f' + key
    QHash<QString, QList<ComponentTranslation>> forms_;
    QSet<QString> outputs_;
};

} // namespace zadu
