// The terminal in another language, through the real start-up on the demo home: the
// bar terminal BAR1 logs in in English, the lobby terminal LOBI1 in Arabic (right to
// left). Screens are translated as they are shown, messages as they are given, and a
// supervisor enters a missing translation on the window itself.

#include "TFTranslations.h"
#include "formtranslation.h"
#include "terminaldriver.h"

#include "TFMasaIslem.h"
#include "TFXRapor.h"
#include "db/inifile.h"
#include "db/langtables.h"
#include "login/session.h"
#include "login/translator.h"
#include "support/dbtest.h"
#include "support/shots.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zadu;
using namespace zadu::test;

namespace {

// startTerminal() does not return while the modal login window is open, so the handler that types
// the password is queued first. A null result means that the start-up failed, and the tests assert
// it before they touch the window.
std::unique_ptr<Terminal> startOn(const QString &dir, const QString &computer, Ui &ui,
                                  Modals &modals, const QString &password)
{
    modals.then<TFLogin>([password](TFLogin *l) {
        for (const QChar c : password)
            QTest::mouseClick(l->button(QString(c)), Qt::LeftButton);
        QTest::mouseClick(l->button(QStringLiteral("Login")), Qt::LeftButton);
    });
    return startTerminal(
        {QStringLiteral("--home"), dir, QStringLiteral("--computer-name"), computer}, &ui);
}

} // namespace

// The steps build on each other in one session: the payment needs the check opened on table 05
// with a product on it, and hasCheck() turning false afterwards shows that the payment closed it.
// The X report is opened last, from the main window's menu.
TEST(TerminalLanguage, EnglishWaiterWorksTheCheckAndThePaymentInEnglish)
{
    QTemporaryDir home;
    ScriptedUi ui;
    makeDemoHome(home.path(), ui);
    Modals modals;
    auto t = startOn(home.path(), QStringLiteral("BAR1"), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(t->session().language, QStringLiteral("EN"));
    // The main screen and the table map.
    EXPECT_EQ(w->actionButton(TFMain::Action::Kapat)->text(), QStringLiteral("&Close"));
    EXPECT_EQ(w->actionButton(TFMain::Action::Siparis)->text(), QStringLiteral("&Order"));
    // Looked up by object name, which stays the same in every language, so that the caption itself
    // can be checked.
    QPushButton *cash = namedButton(w, QStringLiteral("cashCheck"));
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->text(), QStringLiteral("CASH CHECK"));
    saveShot(w, QStringLiteral("language_en_map"));

    // A check on table 05.
    modals.then<TFMasaIslem>([](TFMasaIslem *d) {
        d->personsField()->setEditText(QStringLiteral("2"));
        QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
    });
    // The touch opens the modal table window, which is why its handler is queued beforehand. The
    // new check is there once that window has closed.
    touchTableIcon(w, QStringLiteral("05"));
    ASSERT_TRUE(modals.allDone());
    ASSERT_TRUE(w->dm().hasCheck());
    // The product gives the check an amount. With a net total of zero an empty payment would equal
    // it, and there would be nothing to refuse.
    touchProductByCode(w, t->gateway(), QStringLiteral("4003"));
    saveShot(w, QStringLiteral("language_en_check"));

    // The payment dialog in English; a close without the amount is refused in English.
    QString title, cashCaption;
    modals.then<TFKarttanOdemeAl>([&](TFKarttanOdemeAl *d) {
        // The title may still be Turkish when the handler starts, so it gets up to five seconds to
        // change before it is read.
        EXPECT_TRUE(QTest::qWaitFor(
            [d] { return d->windowTitle() == QLatin1String("Take Payment"); }, 5000))
            << d->windowTitle().toStdString();
        title = d->windowTitle();
        cashCaption = d->fullButton(PayColumn::Nakit)->text();
        saveShot(d, QStringLiteral("language_en_payment"));
        // The first press comes with nothing paid, so it is refused and the dialog stays open. The
        // cash button then enters the full amount, and the second press is accepted and closes the
        // check.
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
        QTest::mouseClick(d->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    ASSERT_TRUE(modals.allDone());
    EXPECT_EQ(title, QStringLiteral("Take Payment"));
    EXPECT_TRUE(
        ui.saw(QStringLiteral("The payment must equal the net total of the check. Please check.")))
        << ui.texts().join('|').toStdString();
    EXPECT_FALSE(
        ui.saw(QStringLiteral("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz.")));
    EXPECT_FALSE(w->dm().hasCheck()) << "paid in cash after the refusal";

    // The X report of the evening, its headings in English.
    QAction *xReport = nullptr;
    // The lambda calls itself for submenus, which needs a named std::function. An action matches
    // by its shown text or by its stored Turkish caption, so it is found whether or not the menu
    // has been translated. The search does not stop at a match; the last one is kept.
    const std::function<void(const QList<QAction *> &)> find = [&](const QList<QAction *> &as) {
        for (QAction *a : as) {
            if (a->text() == QLatin1String("XRaporu (Eski)")
                || a->property("zaduTurkish").toString() == QLatin1String("XRaporu (Eski)"))
                xReport = a;
            if (a->menu())
                find(a->menu()->actions());
        }
    };
    find(w->menuBar()->actions());
    ASSERT_NE(xReport, nullptr);
    QString report;
    modals.then<XReportHoursDialog>([](XReportHoursDialog *d) {
        QTest::mouseClick(d->button(QStringLiteral("&Raporu Hazırla")), Qt::LeftButton);
    });
    modals.then<TFXRapor>([&](TFXRapor *d) {
        // The result of the wait is not checked here: if no text comes within 30 seconds, report
        // stays empty and the checks for the English headings fail.
        QTest::qWaitFor([&] { return !d->textView()->toPlainText().isEmpty(); }, 30000);
        report = d->textView()->toPlainText();
        saveShot(d, QStringLiteral("language_en_x_report"));
        d->reject();
    });
    // Assigned and not appended, so that an answer left over from an earlier step cannot be taken
    // for the password.
    ui.answers = {QStringLiteral("100")}; // the X report's password
    xReport->trigger();
    ASSERT_TRUE(modals.allDone());
    EXPECT_TRUE(report.contains(QStringLiteral("MAVONIX POS SYSTEM"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("CREDIT CARDS"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("KREDI DETAY"))) << report.toStdString();
    EXPECT_TRUE(modals.unexpected.isEmpty()) << modals.unexpected.join('|').toStdString();
    Q_UNUSED(cashCaption);
    t->window()->hide();
}

// A translation typed on the label is followed through four places: the label itself, its row in
// the setup database, the next show of the window and the list of translations.
TEST(TerminalLanguage, SupervisorEntersAMissingTranslationOnTheLabelAndItStays)
{
    QTemporaryDir home;
    ScriptedUi ui;
    makeDemoHome(home.path(), ui);
    Modals modals;
    auto t = startOn(home.path(), QStringLiteral("BAR1"), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    // Some label of the main screen still in Turkish.
    QLabel *label = nullptr;
    // The label needs an object name because its row is looked up by that name below. The pattern
    // accepts letters and spaces, three or more, which leaves out labels with numbers in them.
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible()
            && l->text().contains(QRegularExpression(QStringLiteral("^[A-Za-zÇĞİÖŞÜçğıöşü ]{3,}$")))
            && !l->objectName().isEmpty()) {
            label = l;
            break;
        }
    ASSERT_NE(label, nullptr);
    ui.answers << QStringLiteral("Entered in place");
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(label->text(), QStringLiteral("Entered in place"))
        << ui.texts().join('|').toStdString();
    // The row is made for the label's Turkish caption, whatever it showed before.
    const QString turkish = label->property("zaduTurkish").toString();
    ASSERT_FALSE(turkish.isEmpty());
    EXPECT_EQ(ui.texts(QStringLiteral("text")).value(0),
              QStringLiteral("EN Translation / ") + turkish);
    Gateway &g = t->gateway();
    // LANGSENT has the Turkish sentence with its form and component, LANGSENTD the translation for
    // a language code. Exactly one joined row means that the entry was stored under the right key
    // and not twice. The form name is in capitals, TFMAIN for TFMain.
    EXPECT_EQ(
        g.value(
             QStringLiteral(
                 "SELECT COUNT(*) FROM LANGSENTD d JOIN LANGSENT s ON s.LANGSENTID = d.LANGSENTID "
                 "WHERE s.FORMNAME = 'TFMAIN' AND s.COMPNAME = ? AND s.LANGSENT = ? "
                 "AND d.LANGCODE = 'EN' AND d.TRANSLATION = 'Entered in place'"),
             {label->objectName(), turkish}, Conn::Setup)
            .toInt(),
        1);
    // The screen sets its Turkish caption again; the next show translates it again.
    label->setText(turkish);
    // Translation happens when a window is shown, so it has to be hidden first. The new caption
    // may come a little after show(), hence the wait.
    w->hide();
    w->show();
    EXPECT_TRUE(QTest::qWaitFor(
        [label] { return label->text() == QLatin1String("Entered in place"); }, 5000));

    // Ctrl+Alt+L lists the screen's translations, the one just entered among them.
    int rows = -1, collected = -1, collectedAgain = -1, sentences = -1, sentencesAgain = -1;
    bool found = false;
    // The row count is read before the collection, so that the growth it brings can be checked
    // afterwards.
    modals.then<TFTranslations>([&](TFTranslations *d) {
        rows = d->grid()->rowCount();
        for (int r = 0; r < rows; ++r)
            found = found || d->grid()->item(r, 4)->text() == QLatin1String("Entered in place");
        // "Tercüme et" stores the screen's captions; a second run adds nothing.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("collect")), Qt::LeftButton);
        collected = d->grid()->rowCount();
        // Two measures are taken after each run: the rows in this window's grid and the sentences
        // in the whole table, so a duplicate that the grid does not list would still be noticed.
        sentences
            = g.value(QStringLiteral("SELECT COUNT(*) FROM LANGSENT"), {}, Conn::Setup).toInt();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("collect")), Qt::LeftButton);
        collectedAgain = d->grid()->rowCount();
        sentencesAgain
            = g.value(QStringLiteral("SELECT COUNT(*) FROM LANGSENT"), {}, Conn::Setup).toInt();
        saveShot(d, QStringLiteral("language_en_translations"));
        d->accept();
    });
    QTest::keyRelease(w, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(modals.allDone());
    EXPECT_GE(rows, 1);
    EXPECT_TRUE(found);
    EXPECT_GT(collected, rows);
    EXPECT_EQ(collectedAgain, collected);
    EXPECT_EQ(sentencesAgain, sentences);
    EXPECT_TRUE(ui.texts(QStringLiteral("error")).isEmpty()) << ui.texts().join('|').toStdString();
    t->window()->hide();
}

TEST(TerminalLanguage, ArabicTerminalLaysTheScreensOutRightToLeft)
{
    QTemporaryDir home;
    ScriptedUi ui;
    makeDemoHome(home.path(), ui);
    Modals modals;
    auto t = startOn(home.path(), QStringLiteral("LOBI1"), ui, modals, QStringLiteral("9999"));
    ASSERT_TRUE(t) << ui.texts().join('|').toStdString();
    auto *w = qobject_cast<TFMain *>(t->window());
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    // The direction is not checked on the window alone: its buttons have to take it over too.
    EXPECT_TRUE(w->actionButton(TFMain::Action::Kapat)->isRightToLeft());
    EXPECT_EQ(w->actionButton(TFMain::Action::Kapat)->text(), QStringLiteral("&إغلاق"));
    EXPECT_EQ(w->font().family(), QStringLiteral("DejaVu Sans"));
    saveShot(w, QStringLiteral("language_ar_map"));
    t->window()->hide();
}

// ---- a screen's own rows, on both engines ----------------------------------------------------

class FormTranslationTest : public DbTest
{
protected:
    Session session;
};

// Rows are written straight into the language tables for a small dialog made by hand, and the
// dialog is then translated several times with its captions changed in between.
TEST_P(FormTranslationTest, ItemListsWithFewerOrMorePartsAndCaptionsReplacedByData)
{
    session.language = QStringLiteral("EN");
    Translator t(*db, session);
    LanguageTables tables(*db);
    // No texts were collected for this dialog, so sentenceId() has to supply the row for a form,
    // component and caption. Kind 0 is used for a single caption; kind 1 for a list, with an empty
    // caption and the parts separated by commas.
    const auto row = [&](const char *comp, const char *caption, const char *translation, int kind) {
        tables.setTranslation(tables.sentenceId(QStringLiteral("TFSAMPLE"), QString::fromUtf8(comp),
                                                QString::fromUtf8(caption)),
                              QStringLiteral("EN"), kind, QString::fromUtf8(translation));
    };
    QDialog d;
    d.setObjectName(QStringLiteral("TFSample"));
    d.setWindowTitle(QStringLiteral("Örnek"));
    auto *combo = new QComboBox(&d);
    combo->setObjectName(QStringLiteral("cmbKind"));
    combo->addItems({QStringLiteral("Nakit"), QStringLiteral("Kart"), QStringLiteral("Cari")});
    // The last item is selected so that a translation which disturbed the selection while
    // replacing the item texts would be noticed.
    combo->setCurrentIndex(2);
    auto *tabs = new QTabWidget(&d);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->addTab(new QWidget, QStringLiteral("Genel"));
    tabs->addTab(new QWidget, QStringLiteral("Detay"));
    auto *status = new QLabel(QStringLiteral("Durum"), &d);
    status->setObjectName(QStringLiteral("lblStatus"));
    auto *unnamed = new QLabel(QStringLiteral("Adı"), &d);
    row("TFSample", "Örnek", "Sample", 0);
    row("cmbKind", "", "Cash,Card", 1); // fewer parts: the third item stays
    row("tabs", "", "General,Detail,Extra", 1); // more parts: the extra is dropped
    row("lblStatus", "Durum", "Status", 0);
    // Rows are keyed by object name, so the unnamed label must get one before its row can be
    // written.
    NameWidgets(&d);
    ASSERT_FALSE(unnamed->objectName().isEmpty());
    row(unnamed->objectName().toUtf8().constData(), "Adı", "Name", 0);
    t.reload();

    // The five are the window title, the combo box, the tabs and the two labels; a list counts
    // once, however many items it changes.
    EXPECT_EQ(TranslateForm(&d, t), 5);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Sample"));
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Cash"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Card"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Cari"));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Detail"));
    EXPECT_EQ(status->text(), QStringLiteral("Status"));
    EXPECT_EQ(unnamed->text(), QStringLiteral("Name"));

    // The screen shows data in its label now: that caption is not the row's, it stays.
    status->setText(QStringLiteral("Masa 12 açık"));
    // The row belongs to the caption "Durum". The label holds other text now, so nothing matches
    // and the data is left alone.
    TranslateForm(&d, t);
    EXPECT_EQ(status->text(), QStringLiteral("Masa 12 açık"));
    // Back to its Turkish caption: translated again.
    status->setText(QStringLiteral("Durum"));
    TranslateForm(&d, t);
    EXPECT_EQ(status->text(), QStringLiteral("Status"));

    // In Turkish nothing is read.
    session.language = QStringLiteral("tr");
    const qint64 before = db->statementCount();
    QDialog other;
    auto *l = new QLabel(QStringLiteral("Durum"), &other);
    EXPECT_EQ(TranslateForm(&other, t), 0);
    EXPECT_EQ(l->text(), QStringLiteral("Durum"));
    // An equal statement count shows that not a single query was sent, which the result 0 alone
    // would not prove.
    EXPECT_EQ(db->statementCount(), before);
}

ZADU_DB_TEST_SUITE(FormTranslationTest);

// The first run on an empty folder writes the menu's captions to the file, the file is then edited
// as a translator would, and the second run applies it.
TEST(MenuTranslationFile, WritesMissingKeysAndAppliesTheLanguagesCaptions)
{
    QTemporaryDir home;
    ScriptedUi ui;
    ManualClock clock;
    Gateway g(home.path(), Host {QStringLiteral("KASA1"), QStringLiteral("u")}, clock, ui);
    QWidget screen;
    // The names of the screen and of the menu bar go into the file name: "ZADU", "TFRestRezerv"
    // and "mnuMain" make ZADUTFRestRezervmnuMain.Ln2.
    screen.setObjectName(QStringLiteral("TFRestRezerv"));
    auto *bar = new QMenuBar(&screen);
    bar->setObjectName(QStringLiteral("mnuMain"));
    QMenu *defs = bar->addMenu(QStringLiteral("Tanimlar"));
    // The name is set on the menu's action and not on the menu, because the key in the file is
    // made from the action's name.
    defs->menuAction()->setObjectName(QStringLiteral("mnuDefs"));
    QAction *tables = defs->addAction(QStringLiteral("Restoran ve Masalar"));
    tables->setObjectName(QStringLiteral("mnuTables"));

    TranslateMenusFromFile(g, QStringLiteral("EN"), &screen, bar);
    const QString path = home.path() + QStringLiteral("/Lng/ZADUTFRestRezervmnuMain.Ln2");
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // A key is "Menu " and the action's name, with two dots in front for an entry one level down:
    // "Menu mnuDefs", then "..Menu mnuTables".
    EXPECT_EQ(ini.value(QStringLiteral("EN"), QStringLiteral("Menu mnuDefs")),
              QStringLiteral("Tanimlar"));
    EXPECT_EQ(ini.value(QStringLiteral("EN"), QStringLiteral("..Menu mnuTables")),
              QStringLiteral("Restoran ve Masalar"));
    EXPECT_EQ(defs->title(), QStringLiteral("Tanimlar"));

    ini.setValue(QStringLiteral("EN"), QStringLiteral("Menu mnuDefs"),
                 QStringLiteral("Definitions"));
    ini.setValue(QStringLiteral("EN"), QStringLiteral("..Menu mnuTables"),
                 QStringLiteral("Restaurants and Tables"));
    // The second run reads the file from disk, so the edited values must be saved before it.
    ASSERT_TRUE(ini.save());
    TranslateMenusFromFile(g, QStringLiteral("EN"), &screen, bar);
    EXPECT_EQ(defs->menuAction()->text(), QStringLiteral("Definitions"));
    EXPECT_EQ(tables->text(), QStringLiteral("Restaurants and Tables"));
}
