// Texts and screens in the login's language: the sentence rows, their cache, the
// messages of the Ui, the outside service (against a server the test runs), and the
// export and import of a language between installations.

#include "db/ddset.h"
#include "db/langtables.h"
#include "db/schema.h"
#include "login/languagefiles.h"
#include "login/machinetranslator.h"
#include "login/session.h"
#include "login/translatingui.h"
#include "login/translator.h"
#include "support/dbtest.h"
#include "support/fakeservice.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace zadu;
using namespace zadu::test;

namespace {

// Takes the first value of the result from the setup connection, where the sentence tables live.
// toLongLong turns anything that is not a number into 0, so an expected count of 0 says less than
// a positive one.
qint64 count(Gateway &g, const char *sql)
{
    return g.value(QString::fromLatin1(sql), {}, Conn::Setup).toLongLong();
}

// A sentence's translation as another person would have entered it.
void enter(Gateway &g, const QString &text, const QString &code, const QString &translation)
{
    // Goes around the Translator: the row is stored with empty form and component, under the
    // folded key and as kind 0. A Translator that has already read its language needs reload()
    // before it shows such a row.
    LanguageTables t(g);
    t.setTranslation(t.sentenceId(QString(), QString(), SentenceKey(text)), code, 0, translation);
}

} // namespace

// Fixture for the cases that need a database; they run as parameterised tests, and engine() tells
// a case which database it is on.
class TranslatorTest : public DbTest
{
protected:
    // Tests change the language here after a Translator has been built on this session, and expect
    // the next call to follow the change.
    Session session;
};

TEST(SentenceKeyTest, FoldsTurkishLettersAndCaseAndCutsAt255)
{
    // Ş becomes S, ğ becomes G, and both the dotted İ and the dotless ı end as plain I, so the key
    // holds no Turkish letters.
    EXPECT_EQ(SentenceKey(QStringLiteral("Şiş İçin ğüö çı")), QStringLiteral("SIS ICIN GUO CI"));
    EXPECT_EQ(SentenceKey(QStringLiteral("şiş kebap")), SentenceKey(QStringLiteral("ŞİŞ KEBAP")));
    EXPECT_EQ(SentenceKey(QStringLiteral("Sis Kebap")), SentenceKey(QStringLiteral("şİş kebap")));
    // 300 letters are cut to 255, so the added "xyz" falls behind the cut. Two texts that differ
    // only after the 255th character therefore share one key and one translation.
    const QString longText = QString(300, QLatin1Char('a'));
    EXPECT_EQ(SentenceKey(longText), QString(255, QLatin1Char('A')));
    EXPECT_EQ(SentenceKey(longText + QStringLiteral("xyz")), SentenceKey(longText));
}

TEST_P(TranslatorTest, TurkishLanguagesReadAndWriteNothing)
{
    Translator t(*db, session);
    // The empty code counts as Turkish too, so a session without a language leaves texts alone
    // just like "tr" in any case.
    for (const char *lang : {"tr", "TR", "Tr", ""}) {
        session.language = QString::fromLatin1(lang);
        // Read after the language is set and compared after both calls, so a single statement from
        // either of them fails the case.
        const qint64 before = db->statementCount();
        EXPECT_EQ(t.Translate(QStringLiteral("Masa Kapalı")), QStringLiteral("Masa Kapalı"))
            << lang;
        // Here the two calls differ: Translate falls back to the text it was given, while
        // knownTranslation answers with an empty string when it has nothing.
        EXPECT_EQ(t.knownTranslation(QStringLiteral("Masa Kapalı")), QString()) << lang;
        EXPECT_EQ(db->statementCount(), before) << lang;
    }
    // Kept outside the loop, because this query goes through the same gateway whose statements are
    // being counted there.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), 0);
    session.language = QStringLiteral("tr");
    EXPECT_FALSE(t.screensOn());
    session.language = QStringLiteral("TR");
    EXPECT_TRUE(t.screensOn()) << "screens compare with \"tr\" exactly";
    // Texts ignore the case of the code, so the session left at "TR" above has screens on and
    // texts off at the same moment.
    EXPECT_FALSE(t.textsOn());
}

TEST_P(TranslatorTest, NewTextGetsOneEmptyRowAndShowsTurkishUntilTranslated)
{
    session.language = QStringLiteral("EN");
    Translator t(*db, session);
    EXPECT_EQ(t.Translate(QStringLiteral("Şiş Kebap Hazır")), QStringLiteral("Şiş Kebap Hazır"));
    // Case and Turkish letters do not make new rows.
    EXPECT_EQ(t.Translate(QStringLiteral("ŞİŞ KEBAP HAZIR")), QStringLiteral("ŞİŞ KEBAP HAZIR"));
    // Each spelling comes back exactly as passed in. The folded key is used for finding the row
    // and is not shown to the user.
    EXPECT_EQ(t.Translate(QStringLiteral("sis kebap hazir")), QStringLiteral("sis kebap hazir"));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), 1);
    // The empty TRANSLATION marks a sentence that was met but not yet translated. Translate must
    // treat it as "show the original", not as an empty text to display.
    EXPECT_EQ(
        count(*db, "SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE = 'EN' AND TRANSLATION = ''"), 1);
    // The row stores the folded key instead of the first spelling met, which is why "sis kebap
    // hazır" entered below reaches this same row.
    EXPECT_EQ(db->value("SELECT LANGSENT FROM LANGSENT", {}, Conn::Setup).toString(),
              QStringLiteral("SIS KEBAP HAZIR"));

    // Entered elsewhere: seen after a reload, by every spelling.
    enter(*db, QStringLiteral("sis kebap hazır"), QStringLiteral("EN"),
          QStringLiteral("Shish kebab ready"));
    // Translate has already read EN with the empty translation, so the cached language must be
    // read again before the new text can appear.
    t.reload();
    EXPECT_EQ(t.Translate(QStringLiteral("Şiş Kebap Hazır")), QStringLiteral("Shish kebab ready"));
    EXPECT_EQ(t.Translate(QStringLiteral("ŞİŞ KEBAP HAZIR")), QStringLiteral("Shish kebab ready"));
    // A lower-case language code is the same language.
    session.language = QStringLiteral("en");
    EXPECT_EQ(t.Translate(QStringLiteral("şiş kebap hazır")), QStringLiteral("Shish kebab ready"));
    // Still one translation row: entering the text filled the empty one, and the code "en" did not
    // open a second row beside "EN".
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENTD"), 1);
    // The database component's messages use the same rows.
    db->setUserLanguage(QStringLiteral("EN"));
    // The data set is given no session; it takes the language from the gateway, which is why
    // setUserLanguage is called first.
    TDDSet ds(*db, QStringLiteral("STOK"));
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Şiş kebap hazır")),
              QStringLiteral("Shish kebab ready"));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), 1);
}

TEST_P(TranslatorTest, KnownSentencesCostOneStatementForTheLanguage)
{
    for (int i = 0; i < 20; ++i)
        enter(*db, QStringLiteral("Metin %1").arg(i), QStringLiteral("EN"),
              QStringLiteral("Text %1").arg(i));
    session.language = QStringLiteral("EN");
    Translator t(*db, session);
    // Taken after the sentences are entered and the Translator is built, so only the lookups
    // themselves are measured.
    const qint64 before = db->statementCount();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(t.Translate(QStringLiteral("Metin %1").arg(i)), QStringLiteral("Text %1").arg(i));
    // The language's sentences in one read; the setting of the confirmation box is cached
    // by the settings store after its first read.
    EXPECT_LE(db->statementCount() - before, 3);
    const qint64 afterTexts = db->statementCount();
    // A screen without translations must be remembered as well: the two calls together cost one
    // statement, not one each, although both find nothing.
    EXPECT_TRUE(t.formTranslations(QStringLiteral("TFMAIN")).isEmpty());
    EXPECT_TRUE(t.formTranslations(QStringLiteral("TFMAIN")).isEmpty());
    EXPECT_EQ(db->statementCount() - afterTexts, 1);
}

TEST_P(TranslatorTest, TwoTerminalsMeetingTheSameNewTextMakeOneRowAndNoError)
{
    // The second terminal has its own gateway, messages and session but shares the database, so
    // its Translator cannot see what the first one has cached.
    ScriptedUi otherUi;
    auto other = otherTerminal(QStringLiteral("KASA2"), otherUi);
    Session otherSession;
    session.language = otherSession.language = QStringLiteral("EN");
    Translator mine(*db, session);
    Translator theirs(*other, otherSession);
    // Both read the (empty) language before either meets the new text.
    mine.Translate(QStringLiteral("Hazırlık"));
    theirs.Translate(QStringLiteral("Hazırlık"));
    // The other terminal adds the row for MASA BOS first. This terminal's cache was filled before
    // that, so its own lookup misses and it has to cope with a row that already exists.
    EXPECT_EQ(theirs.Translate(QStringLiteral("Masa Boş")), QStringLiteral("Masa Boş"));
    EXPECT_EQ(mine.Translate(QStringLiteral("MASA BOŞ")), QStringLiteral("MASA BOŞ"));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT WHERE LANGSENT = 'MASA BOS'"), 1);
    EXPECT_EQ(
        count(*db,
              "SELECT COUNT(*) FROM LANGSENTD d JOIN LANGSENT s ON s.LANGSENTID = d.LANGSENTID "
              "WHERE s.LANGSENT = 'MASA BOS'"),
        1);
    // The unique key also holds against an insert that missed the other's row.
    LanguageTables tables(*db);
    const qint64 id = tables.sentenceId(QString(), QString(), QStringLiteral("MASA BOS"));
    // The number 9999 is new, but form, component and sentence repeat an existing row. The unique
    // key over these three makes the insert a conflict, so 0 rows are written and the old number
    // stays valid.
    EXPECT_EQ(db->exec("INSERT INTO LANGSENT (LANGSENTID, FORMNAME, COMPNAME, LANGSENT) VALUES "
                       "(9999, '', '', 'MASA BOS') "
                       "ON CONFLICT DO NOTHING",
                       {}, Conn::Setup),
              0);
    EXPECT_EQ(tables.sentenceId(QString(), QString(), QStringLiteral("MASA BOS")), id);
    // On an existing row ensureTranslation returns what is stored, here the empty string, and does
    // not overwrite it with the text passed in.
    EXPECT_EQ(tables.ensureTranslation(id, QStringLiteral("EN"), 0, QStringLiteral("ignored")),
              QString());
    // A collision between the terminals must stay invisible to both users, so the two recorders
    // are checked separately.
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(otherUi.texts(QStringLiteral("error")).isEmpty())
        << otherUi.texts().join('|').toStdString();
}

TEST_P(TranslatorTest, MessagesOfTheUiAreShownTranslatedAndNotLookedUpTwice)
{
    enter(*db, QStringLiteral("Kapanmış Çekte Ödeme Alınamaz."), QStringLiteral("EN"),
          QStringLiteral("A closed check cannot take a payment."));
    session.language = QStringLiteral("EN");
    // Wraps the recording Ui: calls go in through tui, and ui keeps what would really have been
    // shown, sorted by the kind of message.
    TranslatingUi tui(ui);
    Translator t(*db, session);
    // With no Translator attached the text must pass through unchanged, and it also leaves no
    // sentence row, as the count of 1 further down shows.
    tui.ShowError(QStringLiteral("Untranslated before attach"));
    tui.attach(&t);
    tui.ShowPosMessage(QStringLiteral("Kapanmış Çekte Ödeme Alınamaz."), false, 20,
                       QStringLiteral("red"));
    // Logic that translated a text itself and then shows it.
    tui.ShowWarning(tui.Translate(QStringLiteral("Kapanmış Çekte Ödeme Alınamaz.")));
    EXPECT_EQ(ui.texts(QStringLiteral("pos")),
              QStringList {QStringLiteral("A closed check cannot take a payment.")});
    EXPECT_EQ(ui.texts(QStringLiteral("warning")),
              QStringList {QStringLiteral("A closed check cannot take a payment.")});
    // ShowWarning received a text that was already English. Had it been looked up as if it were
    // Turkish, a second sentence row would have appeared.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), 1)
        << "the English text got a row of its own";
    EXPECT_EQ(ui.texts(QStringLiteral("error")),
              QStringList {QStringLiteral("Untranslated before attach")});
}

TEST_P(TranslatorTest, CollectingAScreenTwiceAddsNothingAndReusesKnownCaptions)
{
    session.language = QStringLiteral("EN");
    Translator t(*db, session);
    // "Kapat" is already translated on another screen.
    LanguageTables tables(*db);
    // Unlike a sentence, a screen caption is stored under its form and component and keeps its
    // original spelling, "Kapat" and not "KAPAT".
    tables.setTranslation(tables.sentenceId(QStringLiteral("TFOTHER"), QStringLiteral("btnClose"),
                                            QStringLiteral("Kapat")),
                          QStringLiteral("EN"), 0, QStringLiteral("Close"));
    // "Ödeme" has a sentence translation.
    enter(*db, QStringLiteral("ÖDEME"), QStringLiteral("EN"), QStringLiteral("Payment"));
    // The four entries cover a form title, a button, a list with items but no caption, and a menu
    // entry that must be left out.
    const QList<ScreenText> texts
        = {{QStringLiteral("TFPAY"), QStringLiteral("Ödeme"), {}, false},
           {QStringLiteral("btnClose"), QStringLiteral("Kapat"), {}, false},
           {QStringLiteral("kind"),
            QString(),
            {QStringLiteral("Nakit"), QStringLiteral("Kart")},
            true},
           {QStringLiteral("mnuRecInfo"), QStringLiteral("Kayıt Bilgisi"), {}, false}};
    t.CollectScreenTexts(QStringLiteral("TFPAY"), texts);
    const qint64 sentences = count(*db, "SELECT COUNT(*) FROM LANGSENT");
    const qint64 translations = count(*db, "SELECT COUNT(*) FROM LANGSENTD");
    // Two rows existed before, for TFOTHER and for the sentence. TFPAY, btnClose and kind add
    // three, which makes 5.
    EXPECT_EQ(sentences, 5) << "three rows of the screen beside the other screen's and the "
                               "sentence, none for mnuRecInfo";
    // Two translations existed before. The captions of TFPAY and btnClose add two and the items of
    // kind add one, again 5. The list has no caption and so gets no caption row.
    EXPECT_EQ(translations, 5)
        << "caption rows for the two captions beside the other two, an items row for the list";
    // Collecting the same screen again must find its own rows, so both counts have to stay at 5.
    t.CollectScreenTexts(QStringLiteral("TFPAY"), texts);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), sentences);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENTD"), translations);
    // The key is the component followed by the kind, 0 for a caption and 1 for list items, so
    // "kind1" is the item list of the component kind.
    QHash<QString, QString> byComponent;
    for (const ComponentTranslation &c : t.formTranslations(QStringLiteral("TFPAY")))
        byComponent.insert(c.component + QString::number(c.kind), c.translation);
    EXPECT_EQ(byComponent.value(QStringLiteral("btnClose0")), QStringLiteral("Close"));
    EXPECT_EQ(byComponent.value(QStringLiteral("TFPAY0")), QStringLiteral("Payment"));
    EXPECT_EQ(byComponent.value(QStringLiteral("kind1")), QString()) << "the service is off";
    // The lookup above gives an empty string for a missing key as well, so this check is what
    // proves that the untranslated items row exists.
    EXPECT_TRUE(byComponent.contains(QStringLiteral("kind1")));

    session.language = QStringLiteral("TR");
    // There is nothing to collect for Turkish, and the call stops with an exception instead of
    // writing rows, even though screensOn() answers true for the spelling "TR".
    EXPECT_THROW(t.CollectScreenTexts(QStringLiteral("TFPAY"), texts), OperationStopped);
}

// ---- the outside service -------------------------------------------------------------------


TEST_P(TranslatorTest, OutsideServiceIsOffByDefaultAndAskedWithAnEncodedQuery)
{
    // The answers are handed out in order, one per request: a good one, one that is not JSON, and
    // none at all. The order of the Translate calls below depends on this.
    FakeService service(
        {QByteArray(
             R"({"responseData":{"translatedText":"Shish &amp; kebab for two"},"responseStatus":200})"),
         QByteArray("<html>not json</html>"), QByteArray()});
    MachineTranslator machine(*db);
    session.language = QStringLiteral("EN");
    // The service is an optional third argument; the other cases leave it out and so work from the
    // database alone.
    Translator t(*db, session, &machine);

    // Off: no address, no request.
    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                     QStringLiteral("1"));
    EXPECT_EQ(machine.translate(QStringLiteral("Şiş"), QStringLiteral("EN")), QString());
    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Translation Service Address"),
                     service.address());
    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                     QStringLiteral("0"));
    // Now the address is there but the switch is off. The switch and the address are both needed
    // before a request goes out.
    EXPECT_EQ(machine.translate(QStringLiteral("Şiş"), QStringLiteral("EN")), QString());
    EXPECT_TRUE(service.requests.isEmpty());

    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                     QStringLiteral("1"));
    // Keeps the case short, because the third request gets no answer and has to run into this
    // time-out.
    db->WriteSetting(QStringLiteral("Sistem"), QStringLiteral("Translation Service Timeout ms"),
                     QStringLiteral("400"));
    // A new sentence row is filled by the service.
    EXPECT_EQ(t.Translate(QStringLiteral("İki kişilik şiş & kebap 100% + ekstra")),
              QStringLiteral("Shish & kebab for two"));
    // An ASSERT, since the next line reads the first request and must not run on an empty list.
    ASSERT_EQ(service.requests.size(), 1);
    const QUrlQuery q(QUrl(service.requests[0]).query());
    // The & and the % are taken out before sending, which leaves two spaces between "şiş" and
    // "kebap". The + stays, and must arrive as a plus sign, not as a space.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("İki kişilik şiş  kebap 100 + ekstra"));
    // The session's code is upper case, but the service is asked with the lower-case pair.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("langpair"), QUrl::FullyDecoded),
              QStringLiteral("tr|en"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("v")), QStringLiteral("1.0"));
    // The answer is stored with its entities decoded, &amp; as &, so the database holds the text
    // that is shown and not the service's markup.
    EXPECT_EQ(db->value("SELECT TRANSLATION FROM LANGSENTD", {}, Conn::Setup).toString(),
              QStringLiteral("Shish & kebab for two"));

    // Garbage, then no answer within the time-out: the text stays Turkish, the row empty.
    EXPECT_EQ(t.Translate(QStringLiteral("Tatlı")), QStringLiteral("Tatlı"));
    EXPECT_EQ(t.Translate(QStringLiteral("Çorba")), QStringLiteral("Çorba"));
    // One good request and two failed ones: a failure is not retried within the call.
    EXPECT_EQ(service.requests.size(), 3);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENTD WHERE TRANSLATION = ''"), 2);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
}

TEST(MachineTranslatorAnswer, ReadsTranslatedTextAndDecodesEntities)
{
    // The text may stand at the top level or inside responseData. Broken JSON, a null responseData
    // and an empty answer all give an empty string, so the caller needs just one check for "no
    // translation".
    const struct
    {
        const char *answer, *expected;
    } cases[] = {
        {R"({"translatedText":"a &quot;b&quot; &lt;c&gt; &#39;d&#39;"})", "a \"b\" <c> 'd'"},
        {R"({"responseData":{"translatedText":"Ça va \u0026 ok"}})", "Ça va & ok"},
        {R"({"responseData":{"translatedText":""}})", ""},
        {R"({"responseData":null})", ""},
        {"translatedText", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MachineTranslator::parseAnswer(QByteArray(c.answer)),
                  QString::fromUtf8(c.expected))
            << c.answer;
}

// ---- export and import -----------------------------------------------------------------------

TEST_P(TranslatorTest, ExportFromSqliteImportedTwiceGivesTheSameTranslationsAndNoOrphans)
{
    // The source installation: a file database of its own.
    QTemporaryDir sourceHome;
    // The directory is declared before the database and the gateway, so it is destroyed after them
    // and their files are not removed while still in use.
    TestDatabase sourceDb(Engine::SQLite, sourceHome.path());
    ASSERT_TRUE(sourceDb.ok()) << sourceDb.error().toStdString();
    ScriptedUi sourceUi;
    Gateway source(sourceHome.path(), Host {QStringLiteral("MERKEZ"), QStringLiteral("u")}, clock,
                   sourceUi);
    source.useConfig(sourceDb.config());
    ASSERT_TRUE(source.connect());
    QString error;
    // The source starts as an empty database, so the language tables must be created before any
    // sentence can be entered.
    ASSERT_TRUE(CreateMissingTables(source, &error)) << error.toStdString();
    enter(source, QStringLiteral("Hesap Lütfen"), QStringLiteral("EN"),
          QStringLiteral("The bill, please"));
    enter(source, QStringLiteral("Afiyet Olsun"), QStringLiteral("EN"),
          QStringLiteral("Enjoy your meal"));
    enter(source, QStringLiteral("Afiyet Olsun"), QStringLiteral("DE"),
          QStringLiteral("Guten Appetit"));
    LanguageTables st(source);
    // Adds a row of the other kind: list items joined by commas, belonging to one component. The
    // export has to carry form, component and kind, not just plain sentences.
    st.setTranslation(st.sentenceId(QStringLiteral("TFMAIN"), QStringLiteral("cmbKind"),
                                    QStringLiteral("Nakit,Kart")),
                      QStringLiteral("EN"), 1, QStringLiteral("Cash,Card"));
    const QString folder = home.path() + QStringLiteral("/export");
    // The lower-case code must still find the rows stored as EN, and the file name below carries
    // the code in upper case.
    const LanguageFileResult saved = SaveLanguageFiles(source, QStringLiteral("en"), folder);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/LANGSENT.sql")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/LANGSENT_EN")));

    // The target already knows one of the sentences, under another number, untranslated,
    // and has a translation of its own that the file lacks.
    LanguageTables tt(*db);
    // The sentence gets a number from the target's own sequence of rows. The import must match by
    // form, component and text, and translate the file's numbers into local ones.
    tt.ensureTranslation(
        tt.sentenceId(QString(), QString(), SentenceKey(QStringLiteral("Hesap lütfen"))),
        QStringLiteral("EN"), 0, QString());
    enter(*db, QStringLiteral("Masa"), QStringLiteral("EN"), QStringLiteral("Table"));

    // Describes each translation by its sentence and leaves out LANGSENTID, because the numbers
    // differ between installations. The fixed sort order lets two snapshots be compared as lists.
    const auto snapshot = [this] {
        const Rows r = db->query(
            "SELECT s.FORMNAME, s.COMPNAME, s.LANGSENT, d.LANGCODE, d.TRANSLATION, d.CTYPE "
            "FROM LANGSENTD d JOIN LANGSENT s ON s.LANGSENTID = d.LANGSENTID "
            "ORDER BY s.LANGSENT, d.CTYPE",
            {}, Conn::Setup);
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << QStringList {r.value(i, QStringLiteral("FORMNAME")).toString(),
                                r.value(i, QStringLiteral("COMPNAME")).toString(),
                                r.value(i, QStringLiteral("LANGSENT")).toString(),
                                r.value(i, QStringLiteral("LANGCODE")).toString(),
                                r.value(i, QStringLiteral("TRANSLATION")).toString(),
                                r.value(i, QStringLiteral("CTYPE")).toString()}
                       .join(QLatin1Char('|'));
        return out;
    };
    const LanguageFileResult first = LoadLanguageFiles(*db, QStringLiteral("EN"), folder);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    const QStringList once = snapshot();
    // The empty HESAP LUTFEN row has been filled, MASA has survived although the file lacks it,
    // and the item list has kept its kind 1.
    EXPECT_EQ(once,
              (QStringList {QStringLiteral("||AFIYET OLSUN|EN|Enjoy your meal|0"),
                            QStringLiteral("||HESAP LUTFEN|EN|The bill, please|0"),
                            QStringLiteral("||MASA|EN|Table|0"),
                            QStringLiteral("TFMAIN|cmbKind|Nakit,Kart|EN|Cash,Card|1")}))
        << once.join(QLatin1Char('\n')).toStdString();
    const LanguageFileResult second = LoadLanguageFiles(*db, QStringLiteral("EN"), folder);
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    // The second import finds each translation already in place and so reports none written.
    EXPECT_EQ(second.translations, 0);
    EXPECT_EQ(snapshot(), once);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), 4);
    // Looks for translations whose sentence is missing, which would be left behind if the file's
    // numbers were stored without being mapped.
    EXPECT_EQ(count(*db,
                    "SELECT COUNT(*) FROM LANGSENTD WHERE LANGSENTID NOT IN (SELECT LANGSENTID "
                    "FROM LANGSENT)"),
              0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE = 'DE'"), 0)
        << "only the chosen language";
}

TEST_P(TranslatorTest, ImportOfABrokenFileChangesNothing)
{
    const QString folder = home.path() + QStringLiteral("/broken");
    QDir().mkpath(folder);
    QFile a(folder + QStringLiteral("/LANGSENT_EN"));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // The sentence file is complete and could be imported on its own; the translation file that
    // follows is cut off in the middle of an object.
    a.write(R"([{"LANGSENTID":1,"FORMNAME":"","COMPNAME":"","LANGSENT":"KAPAT"}])");
    a.close();
    QFile b(folder + QStringLiteral("/LANGSENTD_EN"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("[{\"LANGSENTID\":1,");
    // Closing flushes the bytes to disk before the loader opens the file by name.
    b.close();
    const LanguageFileResult r = LoadLanguageFiles(*db, QStringLiteral("EN"), folder);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    // The good sentence KAPAT must not stay behind, so the two files are taken over together or
    // not at all.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM LANGSENT"), 0);
}

TEST_P(TranslatorTest, BackupWritesTheSetupDatabaseWithTheEnginesTool)
{
    enter(*db, QStringLiteral("Kapat"), QStringLiteral("EN"), QStringLiteral("Close"));
    const QString path = home.path() + QStringLiteral("/LANG/ZOZADOZIDA.BCK");
    const LanguageFileResult r = BackupSetupDatabase(*db, path);
    // pg_dump refuses to work with a server newer than itself. That says something about the
    // machine and not about the backup, so the case is skipped; any other failure still counts.
    if (!r.ok && engine() == Engine::PostgreSQL
        && r.message.contains(QStringLiteral("version mismatch")))
        GTEST_SKIP() << r.message.toStdString();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first bytes identify the format: an SQLite database file begins with "SQLite format 3",
    // an archive from pg_dump with "PGDMP".
    const QByteArray head = f.read(16);
    EXPECT_TRUE(engine() == Engine::SQLite ? head.startsWith("SQLite format 3")
                                           : head.startsWith("PGDMP"))
        << head.toStdString();
    // A second backup replaces the first.
    ASSERT_TRUE(BackupSetupDatabase(*db, path).ok);
}

TEST_P(TranslatorTest, TurkishLabelRenamesReplaceTheLabelsEntryOnItsScreenOnly)
{
    // The screen has no row in FORMLAR yet. The caption is refused with false, and no row is
    // created for it.
    EXPECT_FALSE(StoreLabelCaption(*db, QStringLiteral("TFSTOK"), QStringLiteral("lblAd"),
                                   QStringLiteral("Ürün Adı")));
    db->exec("INSERT INTO FORMLAR (FORMADI, BASLIK, ETIKETLER) VALUES ('TFStok', 'Stok', "
             "'lblKod=Kodu;')");
    // ETIKETLER is not given here, so the first caption of this screen has to start a new list
    // instead of extending one.
    db->exec("INSERT INTO FORMLAR (FORMADI, BASLIK) VALUES ('TFCari', 'Cari')");
    // The form is stored as TFStok and asked for as TFSTOK, so the screen's name is matched
    // without regard to case.
    EXPECT_TRUE(StoreLabelCaption(*db, QStringLiteral("TFSTOK"), QStringLiteral("lblAd"),
                                  QStringLiteral("Ürün Adı")));
    EXPECT_TRUE(StoreLabelCaption(*db, QStringLiteral("TFSTOK"), QStringLiteral("lblKod"),
                                  QStringLiteral("Stok Kodu")));
    EXPECT_TRUE(StoreLabelCaption(*db, QStringLiteral("TFCari"), QStringLiteral("lblAd"),
                                  QStringLiteral("Ünvan")));
    const QString stok
        = db->value("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI = 'TFStok'").toString();
    // The list began as "lblKod=Kodu;". The old lblKod entry is gone, not doubled, and lblKod now
    // stands after lblAd, so the order of entries is not preserved.
    EXPECT_EQ(stok, QStringLiteral("lblAd=Ürün Adı;lblKod=Stok Kodu;"));
    EXPECT_EQ(LabelCaptionIn(stok, QStringLiteral("lblKod")), QStringLiteral("Stok Kodu"));
    // Both screens have a label called lblAd, and each keeps its own caption.
    EXPECT_EQ(db->value("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI = 'TFCari'").toString(),
              QStringLiteral("lblAd=Ünvan;"));
}

// Parameterised cases run only when they are instantiated with parameters; the two plain TEST
// cases above need no database and no such line.
ZADU_DB_TEST_SUITE(TranslatorTest);
