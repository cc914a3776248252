/*
 * Translates the texts of Qt screens while they run and lets entitled users enter translations on
 * the spot. FormTranslation watches events: a shown window is passed to TranslateForm, a double
 * click on a label asks for its translation, and Ctrl+Alt+L opens the list for the whole screen.
 * TranslateForm gives widgets names, because stored rows are found by component name, and checks
 * rows against the Turkish caption. That caption is kept as a property on each object, so a screen
 * can be translated repeatedly without losing its original.
 */
#include "formtranslation.h"

#include "TFTranslateService.h"
#include "TFTranslations.h"
#include "ddsetmodel.h"

#include "db/gateway.h"
#include "db/inifile.h"
#include "login/machinetranslator.h"
#include "login/operationright.h"
#include "login/session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace zadu {

namespace {

// Dynamic properties on each translated object: the first holds its Turkish caption, the second
// the translation last put over it. turkishCaption compares the second with the text shown to tell
// a translation from a new text of the screen.
const char *kTurkish = "zaduTurkish";
const char *kApplied = "zaduApplied";

// The toolkit's own parts (named "qt_...") and whatever lies in a widget marked
// "noTranslate" (data captions such as product buttons) are not texts of the screen.
bool skipped(const QObject *o, const QWidget *form)
{
    if (o->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // The walk up stops below the form, so a mark on the form itself does not count here;
    // TranslateForm tests that one.
    for (const QObject *p = o; p && p != form; p = p->parent()) {
        if (p->property("noTranslate").toBool())
            return true;
    }
    return false;
}

bool hasCaption(const QObject *o)
{
    // An action that opens a submenu is left out, because its text is the title of that menu,
    // which is handled as a QMenu.
    if (auto *a = qobject_cast<const QAction *>(o))
        return !a->isSeparator() && !a->menu() && !a->text().isEmpty();
    return qobject_cast<const QLabel *>(o) || qobject_cast<const QAbstractButton *>(o)
        || qobject_cast<const QGroupBox *>(o) || qobject_cast<const QMenu *>(o);
}

bool hasItems(const QObject *o)
{
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QTabWidget *>(o)
        || qobject_cast<const QTableWidget *>(o);
}

QString captionOf(const QObject *o)
{
    if (auto *l = qobject_cast<const QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(o))
        return g->title();
    if (auto *m = qobject_cast<const QMenu *>(o))
        return m->title();
    if (auto *a = qobject_cast<const QAction *>(o))
        return a->text();
    return QString();
}

void setCaption(QObject *o, const QString &text)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(o))
        g->setTitle(text);
    else if (auto *m = qobject_cast<QMenu *>(o))
        m->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
}

QStringList itemsOf(const QObject *o)
{
    QStringList out;
    if (auto *c = qobject_cast<const QComboBox *>(o))
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    else if (auto *t = qobject_cast<const QTabWidget *>(o))
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
    else if (auto *g = qobject_cast<const QTableWidget *>(o))
        for (int i = 0; i < g->columnCount(); ++i)
            out << (g->horizontalHeaderItem(i) ? g->horizontalHeaderItem(i)->text() : QString());
    return out;
}

// Item i gets part i; parts beyond the items are dropped, items beyond the parts stay.
int setItems(QObject *o, const QStringList &parts)
{
    // Counts the positions gone through. With 3 parts and 5 items the result is 3, and the last
    // two items keep their text.
    int n = 0;
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        // The selection is put back after the texts are changed, so translating does not alter
        // what the user has chosen.
        const int current = c->currentIndex();
        for (int i = 0; i < parts.size() && i < c->count(); ++i, ++n)
            c->setItemText(i, parts[i]);
        c->setCurrentIndex(current);
    } else if (auto *t = qobject_cast<QTabWidget *>(o)) {
        for (int i = 0; i < parts.size() && i < t->count(); ++i, ++n)
            t->setTabText(i, parts[i]);
    } else if (auto *g = qobject_cast<QTableWidget *>(o)) {
        for (int i = 0; i < parts.size() && i < g->columnCount(); ++i, ++n)
            if (QTableWidgetItem *h = g->horizontalHeaderItem(i))
                h->setText(parts[i]);
    }
    return n;
}

// The Turkish caption of a widget: the one it had before any translation, or the one
// the screen has set since.
QString turkishCaption(QObject *o, const QString &current)
{
    // Example: a label reads "Masa"; the first call stores and returns it. After "Table" is set
    // and noted as applied, the next call sees that text and still returns "Masa". If the screen
    // then sets "Menü", the text no longer matches the applied one and "Menü" becomes the new
    // Turkish caption. Code that shows a translation must therefore set kApplied with it, or the
    // translation would be taken for Turkish.
    const QVariant tr = o->property(kTurkish);
    if (!tr.isValid() || current != o->property(kApplied).toString()) {
        o->setProperty(kTurkish, current);
        o->setProperty(kApplied, QVariant());
        return current;
    }
    return tr.toString();
}

QString shortClassName(const QObject *o)
{
    // Drops the namespace: "zadu::TFMain" gives "TFMain". Without a colon lastIndexOf returns -1,
    // and mid(0) keeps the whole name.
    QString c = QString::fromLatin1(o->metaObject()->className());
    return c.mid(c.lastIndexOf(QLatin1Char(':')) + 1);
}

// The objects of a screen that may carry texts, in creation order.
QList<QObject *> textObjects(QWidget *form)
{
    QList<QObject *> out;
    for (QObject *o : form->findChildren<QObject *>()) {
        if ((hasCaption(o) || hasItems(o)) && !skipped(o, form))
            out << o;
    }
    return out;
}

bool isListScreen(const QWidget *form)
{
    return form->property("listScreen").toBool();
}

// A part of the list screen base (the same on every list screen).
bool sharedPart(const QObject *o, const QWidget *form)
{
    // A null object gives false. TranslateForm relies on this when a shared row names a component
    // that the screen does not have.
    return o && isListScreen(form) && o->property("sharedPart").toBool();
}

// A column of a grid over a dataset: a data field, whose display label is its header.
struct DataField
{
    QString component;
    QAbstractItemModel *model = nullptr;
    int section = -1;
    QString turkish;
    QString module; // the data module the field belongs to; empty: the screen's own
};

QList<DataField> dataFields(QWidget *form)
{
    QList<DataField> out;
    for (QTableView *v : form->findChildren<QTableView *>()) {
        // A QTableWidget is a QTableView too, but its headers are already treated as items.
        if (qobject_cast<QTableWidget *>(v) || skipped(v, form) || !v->model())
            continue;
        QAbstractItemModel *m = v->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            // A model that knows nothing of this role returns an empty name, and its columns are
            // passed over.
            const QString name = m->headerData(c, Qt::Horizontal, FieldNameRole).toString();
            if (name.isEmpty() || v->isColumnHidden(c))
                continue;
            out.append({FieldComponentName(name), m, c,
                        m->headerData(c, Qt::Horizontal, FieldTurkishRole).toString(),
                        m->headerData(c, Qt::Horizontal, FieldModuleRole).toString().toUpper()});
        }
    }
    return out;
}

} // namespace

bool RightToLeftLanguage(const QString &language)
{
    static const QStringList rtl
        = {QStringLiteral("AR"), QStringLiteral("FA"), QStringLiteral("HE"), QStringLiteral("UR")};
    return rtl.contains(LanguageCode(language));
}

QString ScreenNameOf(const QWidget *form)
{
    // The object name wins over the class name, and capitals make the key independent of spelling.
    // The variants listed below share one set of translations: "FonBuroB" is looked up as
    // "FONBUROR".
    QString name = form->objectName().isEmpty() ? shortClassName(form) : form->objectName();
    name = name.toUpper();
    static const QStringList variants
        = {QStringLiteral("FONBUROB"), QStringLiteral("FONBUROI"), QStringLiteral("FONBUROO"),
           QStringLiteral("FONBUROP"), QStringLiteral("FONBURON"), QStringLiteral("FONBUROX"),
           QStringLiteral("FONBURO1"), QStringLiteral("FONBURO3")};
    return variants.contains(name) ? QStringLiteral("FONBUROR") : name;
}

void NameWidgets(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(shortClassName(form));
    // Unnamed objects are numbered per class: the first two unnamed labels become "QLabel1" and
    // "QLabel2". Stored translations refer to these names, so adding or reordering unnamed widgets
    // in a screen shifts the rows to other widgets. Names already given are kept.
    QHash<QString, int> next;
    for (QObject *o : textObjects(form)) {
        if (!o->objectName().isEmpty())
            continue;
        const QString cls = shortClassName(o);
        o->setObjectName(cls + QString::number(++next[cls]));
    }
}

QList<ScreenText> ScreenTextsOf(QWidget *form)
{
    NameWidgets(form);
    QList<ScreenText> out;
    // The first entry is the screen itself, with its window title as the caption.
    out.append({form->objectName(), turkishCaption(form, form->windowTitle()), {}, false});
    for (QObject *o : textObjects(form)) {
        // Visibility is measured relative to the form, so the texts can be collected even while
        // the form itself is not shown.
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isVisibleTo(form))
            continue;
        ScreenText st;
        st.component = o->objectName();
        st.shared = sharedPart(o, form);
        if (hasCaption(o))
            st.caption = turkishCaption(o, captionOf(o));
        if (hasItems(o)) {
            st.items = itemsOf(o);
            st.hasItems = !st.items.isEmpty();
        }
        // Captions made only of digits or signs (keypads, amounts) are not texts.
        if (!st.caption.contains(QRegularExpression(QStringLiteral("[A-Za-zÇĞİÖŞÜçğıöşü]"))))
            st.caption.clear();
        // An object whose caption was cleared is still listed if it has items.
        if (!st.caption.isEmpty() || st.hasItems)
            out.append(st);
    }
    // The data fields of the grids, unless a label of the same field came first.
    QSet<QString> seen;
    for (const ScreenText &st : std::as_const(out))
        seen.insert(st.component);
    for (const DataField &f : dataFields(form)) {
        // A data module's fields are collected for the module ("Data Module Tercüme Et").
        if (f.turkish.isEmpty() || !f.module.isEmpty() || seen.contains(f.component))
            continue;
        seen.insert(f.component);
        out.append({f.component, f.turkish, {}, false});
    }
    return out;
}

// Groups the grid columns by data module. A field shown in several grids is taken once, with the
// Turkish caption of the first grid that has it; fields without a module are left to
// ScreenTextsOf.
QHash<QString, QList<ScreenText>> ModuleTextsOf(QWidget *form)
{
    QHash<QString, QList<ScreenText>> out;
    QHash<QString, QSet<QString>> seen;
    for (const DataField &f : dataFields(form)) {
        if (f.module.isEmpty() || f.turkish.isEmpty() || seen[f.module].contains(f.component))
            continue;
        seen[f.module].insert(f.component);
        out[f.module].append({f.component, f.turkish, {}, false});
    }
    return out;
}

int TranslateForm(QWidget *form, Translator &t)
{
    // Returns before any name or property is set, so an untranslated screen remains untouched.
    if (!t.screensOn() || form->property("noTranslate").toBool())
        return 0;
    NameWidgets(form);
    // A copy: reading the shared rows below may move the translator's cache.
    const QList<ComponentTranslation> rows = t.formTranslations(ScreenNameOf(form));
    // Rows are matched through this map. When two objects carry the same name, the later one gets
    // the row.
    QHash<QString, QObject *> byName;
    const QList<QObject *> objects = textObjects(form);
    for (QObject *o : objects)
        byName.insert(o->objectName(), o);
    const QList<DataField> fields = dataFields(form);
    int set = 0;
    // First the sentence translations of the captions, then the screen's own rows over
    // them: a caption entered for this screen wins.
    for (const DataField &f : fields)
        if (const QString tr = t.knownTranslation(f.turkish); !tr.isEmpty())
            set += f.model->setHeaderData(f.section, Qt::Horizontal, tr) ? 1 : 0;
    if (const QString title = t.knownTranslation(turkishCaption(form, form->windowTitle()));
        !title.isEmpty()) {
        // The title and its mark are set together, as turkishCaption needs both at the next run.
        form->setWindowTitle(title);
        form->setProperty(kApplied, title);
        ++set;
    }
    for (QObject *o : objects) {
        if (hasCaption(o)) {
            const QString tr = t.knownTranslation(turkishCaption(o, captionOf(o)));
            if (!tr.isEmpty()) {
                setCaption(o, tr);
                o->setProperty(kApplied, tr);
                ++set;
            }
        } else if (hasItems(o)) {
            // Items have no stored Turkish original: each text is looked up as it stands now.
            // Those without a translation are written back unchanged, and the whole is skipped if
            // none was found.
            QStringList parts = itemsOf(o);
            bool any = false;
            for (QString &p : parts)
                if (const QString tr = t.knownTranslation(p); !tr.isEmpty()) {
                    p = tr;
                    any = true;
                }
            if (any)
                set += setItems(o, parts) > 0;
        }
    }
    // A list screen: the rows shared by all list screens for the base's parts first.
    QList<std::pair<ComponentTranslation, bool>> all;
    // The order matters because later rows overwrite earlier ones: a shared row gives the common
    // text, then the screen's own row replaces it. The Turkish check still holds in between, since
    // turkishCaption recognises the shared text as an applied one.
    if (isListScreen(form))
        for (const ComponentTranslation &r : t.formTranslations(kSharedListForm))
            all.append({r, true});
    for (const ComponentTranslation &r : rows)
        all.append({r, false});
    // The data modules' fields, from their module's rows.
    QSet<QString> modules;
    // Collected as a set, so the rows of a module are asked for once however many of its fields
    // are shown.
    for (const DataField &f : fields)
        if (!f.module.isEmpty())
            modules.insert(f.module);
    for (const QString &m : std::as_const(modules))
        for (const ComponentTranslation &r : t.formTranslations(m))
            for (const DataField &f : fields)
                if (f.module == m && r.kind == 0 && !r.translation.isEmpty()
                    && f.component == r.component && f.turkish == r.caption)
                    set += f.model->setHeaderData(f.section, Qt::Horizontal, r.translation) ? 1 : 0;
    for (const auto &[r, sharedRow] : std::as_const(all)) {
        if (r.translation.isEmpty())
            continue;
        // A screen row reaches grid columns only when both the component and the Turkish caption
        // agree. Shared rows are kept away from them, as they are meant for the parts of the list
        // base.
        if (r.kind == 0 && !sharedRow)
            for (const DataField &f : fields)
                if (f.component == r.component && f.turkish == r.caption)
                    set += f.model->setHeaderData(f.section, Qt::Horizontal, r.translation) ? 1 : 0;
        // Other widgets of a list screen may happen to have the same name as a shared part; the
        // mark on the object decides.
        if (sharedRow && !sharedPart(byName.value(r.component), form))
            continue;
        // A row named after the form is about its title, and the form is not among the objects in
        // byName.
        if (r.component == form->objectName()) {
            if (r.kind == 0 && turkishCaption(form, form->windowTitle()) == r.caption) {
                form->setWindowTitle(r.translation);
                form->setProperty(kApplied, r.translation);
                ++set;
            }
            continue;
        }
        QObject *o = byName.value(r.component);
        if (!o)
            continue;
        // A row of kind 1 holds the item texts in one string: "Open,Closed" sets items 0 and 1. A
        // comma always separates, so an item text cannot contain one, and no Turkish caption is
        // compared here.
        if (r.kind == 1) {
            if (hasItems(o))
                set += setItems(o, r.translation.split(QLatin1Char(','))) > 0;
            continue;
        }
        // A row entered for "Masa" is not applied once the screen shows another Turkish text
        // there, so an outdated translation does not cover a new meaning.
        if (!hasCaption(o) || turkishCaption(o, captionOf(o)) != r.caption)
            continue;
        setCaption(o, r.translation);
        o->setProperty(kApplied, r.translation);
        ++set;
    }
    // The count is of settings made, not of objects: a caption set by a sentence translation and
    // then by a row counts twice.
    return set;
}

void TranslateMenusFromFile(Gateway &g, const QString &language, QWidget *screen, QWidget *menu)
{
    if (!screen || !menu)
        return;
    const QString folder = g.homePath(QStringLiteral("Lng"));
    QDir().mkpath(folder);
    // One file for each pair of screen and menu: a screen "Main" with a menu "bar" uses
    // "ZADUMainbar.Ln2" in the Lng folder. The languages are sections within it.
    IniFile ini(folder + QStringLiteral("/ZADU") + screen->objectName() + menu->objectName()
                + QStringLiteral(".Ln2"));
    // An unreadable file is neither applied nor written over.
    if (!ini.load())
        return;
    bool changed = false;
    // A std::function rather than auto, because the lambda has to call itself for the submenus.
    const std::function<void(const QList<QAction *> &, int)> walk =
        [&](const QList<QAction *> &actions, int depth) {
            // Entries deeper than the fourth level are neither translated nor written to the file.
            if (depth > 4)
                return;
            for (QAction *a : actions) {
                if (a->isSeparator())
                    continue;
                QString name = a->objectName();
                // An action without a name is identified by its text without & and blanks: "&Paket
                // Sipariş Al" gives "PaketSiparişAl".
                if (name.isEmpty())
                    name = a->text().remove(QLatin1Char('&')).simplified().remove(QLatin1Char(' '));
                // "Menu ", "..Menu ", "...Menu ", "....Menu " for the depths 1 to 4.
                const QString key = QString(depth == 1 ? 0 : depth, QLatin1Char('.'))
                    + QStringLiteral("Menu ") + name;
                const QString value = ini.value(language, key);
                if (!value.isEmpty())
                    a->setText(value);
                else {
                    // A missing entry is added with the text now shown, so the file fills itself
                    // with lines ready to be translated.
                    ini.setValue(language, key, a->text());
                    changed = true;
                }
                if (a->menu())
                    walk(a->menu()->actions(), depth + 1);
            }
        };
    walk(menu->actions(), 1);
    // Written only when entries were added, so a complete file is just read.
    if (changed)
        ini.save();
}

// ---- the watcher -------------------------------------------------------------------------

FormTranslation::FormTranslation(Gateway &g, Session &s, Translator &t, Ui &plain)
    : g_(g)
    , s_(s)
    , t_(t)
    , plain_(plain)
{
}

FormTranslation::~FormTranslation() = default;

void FormTranslation::translateAll()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            // Both directions are set here, because translateShown only ever switches to
            // right-to-left. Going from Arabic back to Turkish would otherwise leave open windows
            // mirrored.
            w->setLayoutDirection(RightToLeftLanguage(t_.language()) ? Qt::RightToLeft
                                                                     : Qt::LeftToRight);
            translateShown(w);
        }
}

void FormTranslation::translateShown(QWidget *w)
{
    // Visibility is tested here because the call from the event filter is delayed, and the window
    // may have been hidden meanwhile.
    if (!w->isVisible() || !t_.screensOn())
        return;
    // While busy_ is set the event filter ignores what it receives, so events caused by the
    // changes below do not start another round.
    busy_ = true;
    TranslateForm(w, t_);
    if (RightToLeftLanguage(t_.language()))
        w->setLayoutDirection(Qt::RightToLeft);
    const QString lang = t_.language();
    // The setting is kept per language, for example "ka language Font Name". Only "ka" has a
    // default font; for the others an empty setting leaves the window's font as it is.
    const QString font
        = g_.ReadSetting(QStringLiteral("Font"), lang + QStringLiteral(" language Font Name"),
                         lang == QLatin1String("ka") ? QStringLiteral("AcadNusx") : QString());
    if (!font.isEmpty() && w->font().family() != font) {
        QFont f = w->font();
        f.setFamily(font);
        w->setFont(f);
    }
    busy_ = false;
}

bool FormTranslation::mayEnter()
{
    return HasOperationRight(g_, s_, QStringLiteral("TERCUME GIR"));
}

void FormTranslation::enterLabel(QWidget *label)
{
    // Only labels can be entered this way, and the user must hold the right; otherwise the double
    // click ends here without a message.
    auto *l = qobject_cast<QLabel *>(label);
    if (!l || !mayEnter())
        return;
    QWidget *form = l->window();
    NameWidgets(form);
    if (t_.language() == QLatin1String("TR")
        && g_.ReadSetting(QStringLiteral("Language"),
                          QStringLiteral("Etikete DblClick Ile Translation Gir"),
                          QStringLiteral("1"))
            != QLatin1String("1")) {
        // Renaming the label in Turkish, for the list screens' layouts.
        const auto v = plain_.AskText(g_.ui().Translate(QStringLiteral("Yeni Etiket")), l->text(),
                                      QString());
        if (!v || v->isEmpty())
            return;
        // The label changes first and is stored afterwards. If storing fails, the failure is
        // reported and the new text stays on this window.
        l->setText(*v);
        try {
            StoreLabelCaption(g_, form->objectName(), l->objectName(), *v);
        } catch (const SqlFailure &f) {
            g_.ReportError(f.message());
        }
        return;
    }
    // The row is stored under the Turkish caption, not under the translation that may be on the
    // label now. TranslateForm would find no match for it otherwise.
    const QString caption = turkishCaption(l, l->text());
    QString proposal = caption;
    if (t_.machine() && t_.machine()->enabled()) {
        // Created at the first use and kept for later ones. The machine's answer is only a
        // proposal in the question below; when it is empty the Turkish caption is proposed.
        if (!service_)
            service_ = std::make_unique<TFTranslateService>(g_, *t_.machine());
        const QString m = service_->translate(caption, t_.language());
        service_->hide();
        if (!m.isEmpty())
            proposal = m;
    }
    const auto v = plain_.AskText(t_.code() + QStringLiteral(" Translation"), caption, proposal);
    // No answer, or the caption left as it was, stores nothing.
    if (!v || *v == caption)
        return;
    try {
        // A part of the list base goes under the shared name, so the translation appears on the
        // other list screens as well.
        t_.enterComponentTranslation(sharedPart(l, form) ? kSharedListForm : ScreenNameOf(form),
                                     l->objectName(), caption, *v);
    } catch (const SqlFailure &f) {
        g_.ReportError(f.message());
        return;
    } catch (const OperationStopped &f) {
        g_.ui().ShowError(f.message());
        return;
    }
    // Reached only after the row was stored. The mark goes with the text, so the label's Turkish
    // caption is not lost.
    l->setText(*v);
    l->setProperty(kApplied, *v);
}

void FormTranslation::openTranslations(QWidget *form)
{
    if (!form || !mayEnter())
        return;
    {
        // The inner block ends the list's life before the form is translated again with the rows
        // just entered.
        TFTranslations list(t_, form, form);
        list.exec();
    }
    TranslateForm(form, t_);
}

bool FormTranslation::eventFilter(QObject *o, QEvent *e)
{
    // Set while a question or the list is open, so double clicks and keys in those windows do not
    // start another entry. Returning false lets the event reach its target as usual.
    if (busy_)
        return false;
    switch (e->type()) {
    case QEvent::Show: {
        auto *w = qobject_cast<QWidget *>(o);
        // Only real windows are translated; popups and tool tips also count as windows to Qt but
        // are left out. The window is the timer's context object, so the delayed call is dropped
        // if it is destroyed first.
        if (!w || !w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            break;
        // Right after the show: a screen may set its captions (and the login the
        // language) in its own show handler, which runs after this filter.
        QTimer::singleShot(0, w, [this, w] { translateShown(w); });
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Turkish is let through even with screen translation off, since labels can be renamed in
        // that language. Returning true keeps the double click from the label, whether or not
        // anything was entered.
        if (auto *l = qobject_cast<QLabel *>(o);
            l && (t_.screensOn() || t_.language() == QLatin1String("TR"))) {
            busy_ = true;
            enterLabel(l);
            busy_ = false;
            return true;
        }
        break;
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(e);
        auto *w = qobject_cast<QWidget *>(o);
        // Ctrl+Alt+L acts on the release of L, with both modifiers still held. Repeats of a key
        // held down also send releases, which are ignored so that the list opens once.
        if (k->key() == Qt::Key_L && (k->modifiers() & Qt::ControlModifier)
            && (k->modifiers() & Qt::AltModifier) && w && !k->isAutoRepeat()) {
            busy_ = true;
            openTranslations(w->window());
            busy_ = false;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace zadu
