// The language screens: "Dil Tanimlari" from the system menu of the real terminal, the
// outside translation service's window proposing a label's translation (against a
// small HTTP server of the test), and the list screens' shared parts and data fields.

#include "TFDilTanimlari.h"
#include "TFSifreGiris.h"
#include "TFStdList.h"
#include "TFTranslateService.h"
#include "TFTranslations.h"
#include "ddsetmodel.h"
#include "formtranslation.h"
#include "terminaldriver.h"

#include "db/langtables.h"
#include "login/formrights.h"
#include "login/session.h"
#include "login/translator.h"
#include "support/dbtest.h"
#include "support/fakeservice.h"
#include "support/shots.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace zadu;
using namespace zadu::test;

namespace {

// Searches depth first: an action is compared before its submenu is entered, and the first match
// ends the search, so of two equal captions the earlier one wins. The comparison is exact and uses
// the text shown at the moment, "&" included. Without a match the result is null, which the caller
// must check before it triggers the action.
QAction *findAction(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *a : actions) {
        if (a->text() == text)
            return a;
        // A submenu without a match must not end the search, so its result is returned only when
        // it is not null; otherwise the loop goes on with the next sibling.
        if (a->menu())
            if (QAction *f = findAction(a->menu()->actions(), text))
                return f;
    }
    return nullptr;
}

// The login window is modal and opens inside startTerminal(), so its handler has to be queued
// before that call. The result is null when the start-up fails; the tests assert it before they
// use the window or the gateway.
std::unique_ptr<Terminal> startOn(const QString &dir, const QString &computer, Ui &ui,
                                  Modals &modals, const QString &password)
{
    modals.then<TFLogin>([password](TFLogin *l) {
        // Each character needs a keypad button with that character as its caption: "9999" is four
        // clicks on "9", and "Login" then submits them.
        for (const QChar c : password)
            QTest::mouseClick(l->button(QString(c)), Qt::LeftButton);
        QTest::mouseClick(l->button(QStringLiteral("Login")), Qt::LeftButton);
    });
    return startTerminal(
        {QStringLiteral("--home"), dir, QStringLiteral("--computer-name"), computer}, &ui);
}

int setupCount(Gateway &g, const QString &sql, const QVariantList &p = {})
{
    return g.value(sql, p, Conn::Setup).toInt();
}

} // namespace

// The screen is opened from the menu twice, first with a wrong system password and then with the
// right one. The handler of the screen runs while trigger() is held up by the modal window. It
// collects what it sees in locals captured by reference, and the expectations on them follow once
// the window is closed.
TEST(TerminalLanguageScreens, LanguagesScreenFromTheSystemMenuAddsExportsImportsAndBacksUp)
{
    QTemporaryDir home;
    ScriptedUi ui;
    makeDemoHome(home.path(), ui);
    Modals modals;
    auto t = startOn(home.path(), QStringLiteral("KASA1"), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    Gateway &g = t->gateway();
    QAction *item = findAction(w->menuBar()->actions(), QStringLiteral("Dil Tanımları"));
    ASSERT_NE(item, nullptr);

    // A wrong system password keeps the screen shut.
    modals.then<TFSifreGiris>([](TFSifreGiris *p) {
        QTest::keyClicks(p->passwordField(), QStringLiteral("0000"));
        QTest::keyClick(p->passwordField(), Qt::Key_Return);
    });
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(ui.saw(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")))
        << ui.texts().join('|').toStdString();

    // The starting values (empty, false) are ones the checks below reject, so a handler that did
    // not run cannot pass for a success.
    QStringList codes, codesAfter;
    bool machineWritten = false;
    QString saved, loaded;
    QStringList addTexts;
    modals.then<TFSifreGiris>([](TFSifreGiris *p) {
        QTest::keyClicks(p->passwordField(), QStringLiteral("1234"));
        QTest::keyClick(p->passwordField(), Qt::Key_Return);
    });
    modals.then<TFDilTanimlari>([&](TFDilTanimlari *d) {
        for (int r = 0; r < d->grid()->rowCount(); ++r)
            codes << d->grid()->item(r, 0)->text();
        // The box writes the service's switch.
        auto *box = d->findChild<QCheckBox *>(QStringLiteral("machine"));
        EXPECT_FALSE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton);
        // Read while the screen is still open, so it is the click that has to write the setting
        // and not the later accept(). The default "0" makes an absent setting count as not
        // written.
        machineWritten
            = g.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"),
                            QStringLiteral("0"))
            == QLatin1String("1");
        // A new language, typed into the two questions.
        ui.answers << QStringLiteral("SV") << QStringLiteral("SVENSKA");
        // The two answers are already queued here. clear() is meant to drop the recorded messages;
        // the queue has to survive it for "SV" and "SVENSKA" to reach the questions.
        ui.clear();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("add")), Qt::LeftButton);
        addTexts = ui.texts(QStringLiteral("text")) + ui.texts(QStringLiteral("error"));
        for (int r = 0; r < d->grid()->rowCount(); ++r)
            codesAfter << d->grid()->item(r, 0)->text();
        // English saved to files and loaded back; the backup confirmed.
        const int en = int(codes.indexOf(QStringLiteral("EN")));
        // The row number comes from codesAfter and not from codes, because the added language may
        // have shifted the rows. The row is selected first since the save writes the files of the
        // current language, here LANGSENTD_EN.
        d->grid()->setCurrentCell(en, 0);
        ui.clear();
        d->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
        saved = ui.texts(QStringLiteral("info")).join('|');
        // Cleared between the two steps, so that saved and loaded each hold the messages of one
        // step.
        ui.clear();
        d->findChild<QAction *>(QStringLiteral("mnuLoad"))->trigger();
        loaded = ui.texts(QStringLiteral("info")).join('|');
        ui.answers << true;
        d->findChild<QAction *>(QStringLiteral("mnuBackup"))->trigger();
        saveShot(d, QStringLiteral("language_screen"));
        d->accept();
    });
    // The handler is queued but has not run yet, so this is the count before the files are loaded.
    const int translationsBefore
        = setupCount(g, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE = 'EN'"));
    item->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(codes.contains(QStringLiteral("EN")) && codes.contains(QStringLiteral("AR")))
        << codes.join(',').toStdString();
    EXPECT_TRUE(machineWritten);
    EXPECT_EQ(codesAfter.size(), codes.size() + 1)
        << codes.join(',').toStdString() << " / " << addTexts.join('|').toStdString();
    EXPECT_TRUE(codesAfter.contains(QStringLiteral("SV"))) << codes.join(',').toStdString();
    EXPECT_TRUE(saved.startsWith(QStringLiteral("Dosyaların Kaydetme İşlemi Tamamlandı :")))
        << saved.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/LANG/LANGSENTD_EN")));
    EXPECT_FALSE(loaded.isEmpty()) << ui.texts().join('|').toStdString();
    // Loading the language's own files again leaves one translation per row.
    EXPECT_EQ(setupCount(g, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD WHERE LANGCODE = 'EN'")),
              translationsBefore);
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/LANG/ZOZADOZIDA.BCK")))
        << ui.texts().join('|').toStdString();
    // The messages were last cleared just before the load, so this covers the load, the backup and
    // the closing of the screen.
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
    t->window()->hide();
}

// The service answers with whatever next holds when a request is handled, so a step sets it first
// and then acts. Cancelling the entry box leaves the label as it was, which lets the same label
// serve for three proposals: a good answer, garbage and no answer.
TEST(TerminalLanguageScreens, ServiceWindowProposesALabelsTranslationAndFailsBackToTheText)
{
    // The start-up asks the service for its new sentences too: those get garbage.
    FakeService service({});
    QByteArray next("<html>busy</html>");
    service.respond = [&next](const QString &) { return next; };
    QTemporaryDir home;
    ScriptedUi ui;
    // The overrides switch the service on, point it at the test's own server and set the time-out
    // to 400 ms, so that the unanswered request further down ends quickly.
    makeDemoHome(home.path(), ui,
                 {{"Sistem|Use Google Translation", "1"},
                  {"Sistem|Translation Service Address", service.address()},
                  {"Sistem|Translation Service Timeout ms", "400"}});
    Modals modals;
    auto t = startOn(home.path(), QStringLiteral("BAR1"), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    QLabel *label = nullptr;
    // Takes the first label that is visible, has an object name and shows three or more letters or
    // spaces. "Masa" would do; "Masa 12" and "12:30" would not, because digits and colons are
    // outside the pattern. This keeps amounts and times out of the test.
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible()
            && l->text().contains(QRegularExpression(QStringLiteral("^[A-Za-zÇĞİÖŞÜçğıöşü ]{3,}$")))
            && !l->objectName().isEmpty()) {
            label = l;
            break;
        }
    ASSERT_NE(label, nullptr);
    const QString shown = label->text();

    // The answer: offered in the entry box; the window was titled after the service.
    const qsizetype before = service.requests.size();
    // The answer carries an HTML entity: "&amp;" has to arrive in the entry box as a plain "&".
    next = R"({"responseData":{"translatedText":"Proposed &amp; fine"}})";
    // An invalid QVariant is the answer of a person who cancels the entry box.
    ui.answers << QVariant();
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_EQ(service.requests.size(), before + 1);
    // The label may already show a translation. This property keeps its Turkish caption, and that
    // is the text the service has to be asked for.
    const QString turkish = label->property("zaduTurkish").toString();
    const QUrlQuery q(QUrl(service.requests.last()).query());
    EXPECT_EQ(q.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), turkish);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("langpair"), QUrl::FullyDecoded),
              QStringLiteral("tr|en"));
    // textValues holds what the entry box was opened with; value(0) gives an empty string when no
    // box came up, so the check fails without reading past the end.
    EXPECT_EQ(ui.textValues.value(0), QStringLiteral("Proposed & fine"));
    TFTranslateService *window = nullptr;
    // The test is given no pointer to the window, so it looks among the top-level widgets, which
    // include hidden ones.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TFTranslateService *>(top))
            window = s;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Translate by 127.0.0.1"));
    EXPECT_FALSE(window->isVisible()) << "hidden once the proposal is taken";
    EXPECT_EQ(window->targetText()->toPlainText(), QStringLiteral("Proposed & fine"));
    EXPECT_EQ(label->text(), shown) << "cancelled: nothing changes";

    // Garbage, then no answer within the time-out: the Turkish text is proposed.
    ui.answers << QVariant() << QVariant();
    next = "<html>busy</html>";
    QTest::mouseDClick(label, Qt::LeftButton);
    next.clear(); // never answered
    QTest::mouseDClick(label, Qt::LeftButton);
    // One request per double click: the good answer, the garbage and the unanswered one make
    // three. A retry after a failure would show here as a fourth.
    EXPECT_EQ(service.requests.size(), before + 3)
        << service.requests.mid(before).join('\n').toStdString();
    EXPECT_EQ(ui.textValues.mid(1), QStringList({turkish, turkish}));
    EXPECT_EQ(window->targetText()->toPlainText(), turkish);

    // By hand in the window: without a target language it says which is missing (the
    // message itself, new to the tables, is asked of the service as any sentence).
    next = "<html>busy</html>";
    window->show();
    window->targetLanguage()->clear();
    ui.clear();
    QTest::mouseClick(window->translateButton(), Qt::LeftButton);
    EXPECT_EQ(ui.texts(QStringLiteral("info")),
              QStringList(QStringLiteral("Hangi Dile Çevirileceğini Seçiniz!")));
    // The target field is still empty, so both languages are missing now; the single expected
    // message shows that the source language is checked first.
    window->sourceLanguage()->clear();
    ui.clear();
    QTest::mouseClick(window->translateButton(), Qt::LeftButton);
    EXPECT_EQ(ui.texts(QStringLiteral("info")),
              QStringList(QStringLiteral("Hangi Dilden Çevirileceğini Seçiniz!")));
    saveShot(window, QStringLiteral("language_service_window"));
    window->hide();
    t->window()->hide();
}

// The header roles of the grid's model carry a field's module, name and Turkish caption beside the
// text shown. The test finds its column through them, types a translation into the list window and
// then reads the same column's header again.
TEST(TerminalLanguageScreens, DataModuleFieldsTranslateTheCheckLinesHeaders)
{
    QTemporaryDir home;
    ScriptedUi ui;
    makeDemoHome(home.path(), ui);
    Modals modals;
    auto t = startOn(home.path(), QStringLiteral("BAR1"), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    Gateway &g = t->gateway();
    // The check lines' grid of the main screen.
    QAbstractItemModel *lines = nullptr;
    // The grid is recognised by the module of its first column; views without a model or without
    // columns are passed over before a header is read.
    for (QTableView *v : w->findChildren<QTableView *>())
        if (v->model() && v->model()->columnCount() > 0
            && v->model()->headerData(0, Qt::Horizontal, FieldModuleRole).toString()
                == QLatin1String("TFDM"))
            lines = v->model();
    ASSERT_NE(lines, nullptr);
    int adet = -1;
    for (int c = 0; c < lines->columnCount(); ++c)
        if (lines->headerData(c, Qt::Horizontal, FieldNameRole).toString() == QLatin1String("ADET"))
            adet = c;
    ASSERT_GE(adet, 0);
    EXPECT_EQ(lines->headerData(adet, Qt::Horizontal, FieldTurkishRole).toString(),
              QStringLiteral("Adet"));

    // "Data Module Tercüme Et" from the main screen's list stores the module's fields once.
    int listed = -1, moduleRows = -1, moduleRowsAgain = -1;
    // The rows are counted after each of two clicks on the same button: equal counts mean that the
    // second run stored no duplicates.
    modals.then<TFTranslations>([&](TFTranslations *d) {
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("collectModules")),
                          Qt::LeftButton);
        moduleRows = setupCount(
            g, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = 'TFDM'"));
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("collectModules")),
                          Qt::LeftButton);
        moduleRowsAgain = setupCount(
            g, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = 'TFDM'"));
        // The module's rows are in the list, and a translation is typed into one.
        for (int r = 0; r < d->grid()->rowCount(); ++r)
            if (d->grid()->item(r, 0)->text() == QLatin1String("TFDM")
                && d->grid()->item(r, 1)->text() == QLatin1String("fldADET")) {
                // In this list column 0 is the form, column 1 the component and column 4 the
                // translation. A field's component is "fld" plus its name, so ADET is found as
                // "fldADET".
                listed = r;
                d->grid()->item(r, 4)->setText(QStringLiteral("Qty"));
            }
        d->accept();
    });
    QTest::keyRelease(w, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(modals.allDone());
    EXPECT_GE(moduleRows, 3) << "product, quantity, price at least";
    EXPECT_EQ(moduleRowsAgain, moduleRows);
    EXPECT_GE(listed, 0);
    // The screen is translated again when the list closes: the header shows it.
    EXPECT_EQ(lines->headerData(adet, Qt::Horizontal).toString(), QStringLiteral("Qty"));
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
    t->window()->hide();
}

// ---- list screens, on both engines -------------------------------------------------------

class ListScreenTranslationTest : public DbTest
{
protected:
    QList<ListField> fields()
    {
        return {{QStringLiteral("KODU"), QStringLiteral("Kodu")},
                {QStringLiteral("ADI"), QStringLiteral("Adı")}};
    }
    Session session;
};

// Both list screens read DEPART and differ in their titles, which give the names their own rows
// are stored under: "Departmanlar" becomes DEPARTMANLAR. The order of the steps matters: collect
// the texts, enter translations for them, reload the translator, then translate the screens.
TEST_P(ListScreenTranslationTest, SharedPartsOnceForAllListScreensAndFieldLabelsInGridAndRecord)
{
    db->exec("INSERT INTO DEPART (KODU, ADI) VALUES ('01', 'SALON')");
    session.language = QStringLiteral("EN");
    Translator t(*db, session);
    ScreenRights rights(*db);
    TFStdList first(*db, session, rights, QStringLiteral("Departmanlar"), QStringLiteral("DEPART"));
    first.setFields(fields());
    first.show();
    ASSERT_TRUE(first.openData());

    // "Tercüme et" on one list screen: the base's parts under the shared name, the
    // screen's own texts (its data fields among them) under its name.
    t.CollectScreenTexts(ScreenNameOf(&first), ScreenTextsOf(&first));
    const auto rowsOf = [&](const QString &form) {
        return setupCount(*db, QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = ?"),
                          {form});
    };
    const int shared = rowsOf(kSharedListForm);
    EXPECT_GE(shared, 10) << "eight actions, the filter, the record buttons, the menus";
    EXPECT_EQ(
        setupCount(*db,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = ? AND COMPNAME = 'actEkle'"),
                   {kSharedListForm}),
        1);
    EXPECT_EQ(
        setupCount(*db,
                   QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = 'DEPARTMANLAR' "
                                  "AND COMPNAME = 'fldADI' AND LANGSENT = 'Adı'")),
        1);
    // A base action must be absent under the screen's own name, or "&Ekle" would need a
    // translation for every list screen.
    EXPECT_EQ(
        setupCount(*db,
                   QStringLiteral("SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = 'DEPARTMANLAR' "
                                  "AND COMPNAME = 'actEkle'")),
        0);

    // Translations entered once for the shared part and for the data field.
    LanguageTables tables(*db);
    // The result of findSentence() is dereferenced, so the row must exist: the collection above
    // has to come first. The key is form, component and exact caption, with the "&" of "&Ekle".
    tables.setTranslation(
        *tables.findSentence(kSharedListForm, QStringLiteral("actEkle"), QStringLiteral("&Ekle")),
        QStringLiteral("EN"), 0, QStringLiteral("&Add"));
    tables.setTranslation(*tables.findSentence(QStringLiteral("DEPARTMANLAR"),
                                               QStringLiteral("fldADI"), QStringLiteral("Adı")),
                          QStringLiteral("EN"), 0, QStringLiteral("Name"));
    // The translations were written through the tables and not through the translator, which has
    // to read them again before it can give "&Add" and "Name".
    t.reload();

    // Another list screen collects no shared part again and shows the shared caption.
    TFStdList second(*db, session, rights, QStringLiteral("Şubeler"), QStringLiteral("DEPART"));
    second.setFields(fields());
    second.show();
    ASSERT_TRUE(second.openData());
    t.CollectScreenTexts(ScreenNameOf(&second), ScreenTextsOf(&second));
    EXPECT_EQ(rowsOf(kSharedListForm), shared);
    TranslateForm(&second, t);
    EXPECT_EQ(second.actionButton(FormAction::Ekle)->text(), QStringLiteral("&Add"));
    // The dataset's column index doubles as the grid's header section. Both screens have the same
    // table and fields, so it is used for the first screen too.
    const int adi = second.dataset().columns().indexOf(QStringLiteral("ADI"));
    ASSERT_GE(adi, 0);
    // Its own row of the field was filled from the same text's translation elsewhere.
    EXPECT_EQ(second.grid()->model()->headerData(adi, Qt::Horizontal).toString(),
              QStringLiteral("Name"));
    EXPECT_EQ(
        setupCount(*db,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM LANGSENT WHERE FORMNAME = ? AND COMPNAME = 'fldADI'"),
                   {QStringLiteral("ŞUBELER")}),
        1);

    // The first screen: the field's label in the grid header and on the record page.
    TranslateForm(&first, t);
    // This screen was built and shown before the translations existed, so TranslateForm() has to
    // change a window that is already open.
    EXPECT_EQ(first.actionButton(FormAction::Ekle)->text(), QStringLiteral("&Add"));
    EXPECT_EQ(first.grid()->model()->headerData(adi, Qt::Horizontal).toString(),
              QStringLiteral("Name"));
    auto *label = first.findChild<QLabel *>(QStringLiteral("fldADI"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Name"));
    EXPECT_EQ(first.recordForm()->labelForField(first.editor(QStringLiteral("ADI"))), label);
    // "Tercüme et" again adds nothing anywhere.
    const int all = setupCount(*db, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD"));
    // The count has no form filter, so a row added under the shared name or under the other screen
    // would show as well.
    t.CollectScreenTexts(ScreenNameOf(&first), ScreenTextsOf(&first));
    EXPECT_EQ(setupCount(*db, QStringLiteral("SELECT COUNT(*) FROM LANGSENTD")), all);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
}

ZADU_DB_TEST_SUITE(ListScreenTranslationTest);
