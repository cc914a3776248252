#pragma once

// Screens in the program language. FormTranslation watches every window of the
// application: each time a window is shown it is translated (TranslateForm) from the
// translator's rows of that screen, and it is laid out right to left for a
// right-to-left language. It also gives every label the in-place entry of a translation
// (double-click) and every screen Ctrl+Alt+L, the "Translations" list of the screen in
// front, both behind the operation right "TERCUME GIR" (with its password override).
//
// A screen's name is its object name (else its class name), upper case. Widgets without
// an object name get a stable one from their class and their place among the unnamed
// widgets of that class, so their rows are found again the next time. A translation is
// applied only to a widget whose Turkish caption is the one the row was made for (the
// Turkish caption is kept on the widget in the property "zaduTurkish"), so a caption the
// screen has since replaced by data is never overwritten. A widget whose property
// "noTranslate" is true is left alone and never collected.

#include "login/translator.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;
class QMenu;

namespace zadu {

class Gateway;
class TFTranslateService;
class Ui;
struct Session;

// The upper-case screen name rows are stored under (the FONBURO variants as FONBUROR).
QString ScreenNameOf(const QWidget *form);
// Gives every unnamed widget and action of form its stable name.
void NameWidgets(QWidget *form);
// Applies the stored translations (when the screen switch is on). Returns how many
// captions it set.
int TranslateForm(QWidget *form, Translator &t);
// The texts "Tercüme et" stores for a screen: its caption first, then its components.
QList<ScreenText> ScreenTextsOf(QWidget *form);
// The display labels of the data modules' fields that a screen shows (the check
// lines' grid of the main screen), by module name: what "Data Module Tercüme Et" stores.
QHash<QString, QList<ScreenText>> ModuleTextsOf(QWidget *form);
// True for the languages written right to left.
bool RightToLeftLanguage(const QString &language);

// Menu captions per language from the ini file "Lng/" + program + screen + menu +
// ".Ln2" of the home: a key with a value sets the caption, a missing key is written
// with the current caption.
void TranslateMenusFromFile(Gateway &g, const QString &language, QWidget *screen, QWidget *menu);

class FormTranslation : public QObject
{
public:
    // plain: the Ui without translation, for the entry box whose prompt is the Turkish
    // caption itself.
    FormTranslation(Gateway &g, Session &s, Translator &t, Ui &plain);
    // Translates every visible window again (after a login in another language).
    void translateAll();
    // Opens the "Translations" list of this screen (Ctrl+Alt+L does so for the active
    // window); the screen is translated again when the list closes.
    void openTranslations(QWidget *form);
    // The in-place entry on a label (double-click). With the outside service switched
    // on, its window proposes the translation.
    void enterLabel(QWidget *label);
    // The service's window, while it exists (made on the first proposal).
    TFTranslateService *serviceWindow() const { return service_.get(); }
    ~FormTranslation() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void translateShown(QWidget *w);
    bool mayEnter();
    Gateway &g_;
    Session &s_;
    Translator &t_;
    Ui &plain_;
    bool busy_ = false;
    std::unique_ptr<TFTranslateService> service_;
};

} // namespace zadu
