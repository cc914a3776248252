#pragma once

// The rights of screens: USERD rows per rights subject (a group or a user code) and
// screen, matched by the form key of the screen's caption; without a row every right
// follows the rights level of the login.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace zadu {

class Gateway;

// The caption with the twelve Turkish letters folded to their plain forms and then
// a to z upper-cased; other characters stay as they are.
QString FormKey(const QString &caption);

// A right stored in a bit column counts when it is 1 or -1.
bool RightGranted(const QVariant &v);

// The eight actions of a list screen, in this order.
enum class FormAction { Ekle, Yenile, Sil, Sec, Cogalt, Yazdir, Listele, Detay };
constexpr int kFormActionCount = 8;
const QStringList &FormActionCaptions(); // "&Ekle", "&Yenile", ...

struct FormRights
{
    std::array<bool, kFormActionCount> actions{};
    QList<bool> menu; // one per top-level menu item
    bool enabled(FormAction a) const { return actions[int(a)]; }
};

enum class ScreenKind {
    ListScreen,   // a list screen base
    FormScreen,   // multilingual screen base or simple dialog base
    OtherWindow,  // any other window: ShowFormModal opens it without a check
    Login,        // the touch login ("FLogin"): always opens
};

class ScreenRights
{
public:
    // Reads the recording mode and the custom refusal text once (they are read at start).
    explicit ScreenRights(Gateway &g);

    bool HasListRight(const QString &subject, const QString &caption, int level);
    bool HasRefreshRight(const QString &subject, const QString &caption, int level);
    bool HasSelectRight(const QString &subject, const QString &caption, int level);

    FormRights ApplyFormRights(const QString &subject, const QString &caption, int level,
                               int menuItems);

    // Adds the caption to "Users.Cfg" in the terminal home when the recording mode is on.
    void RecordFormName(const QString &caption);
    // The same, with the mode read now (the simple dialog base does so).
    void RecordFormNameNow(const QString &caption);
    bool recordingMode() const { return recording_; }

    // The right checks of the screen openers. Refused: the refusal text is shown
    // (ShowInfo) and false returned. mode/page as the opener receives them.
    bool MayShowFormModal(ScreenKind kind, int page, const QString &subject,
                          const QString &caption, int level);
    bool MayOpenForm(ScreenKind kind, int mode, const QString &subject, const QString &caption,
                     int level);
    bool MayPickFromForm(ScreenKind kind, const QString &subject, const QString &caption,
                         int level);
    bool MayOpenTableList(const QString &table, const QString &subject, int level);

private:
    struct Match
    {
        bool found = false;
        bool granted = false; // any matching row grants the column
    };
    Match lookup(const QString &subject, const QString &formKey, const char *column);
    bool check(const QString &subject, const QString &caption, const char *column, bool byLevel);
    void refuse(const QString &subject, const QString &caption, bool dotted, bool custom);

    Gateway &g_;
    bool recording_ = false;
    QString customRefusal_;
};

// A code list: "," then every code followed by "," (",01,02,"); empty holds no code.
QString MakeCodeList(const QStringList &codes);
QStringList CodeListCodes(const QString &list);
bool CodeListContains(const QString &list, const QString &code);
// The code of a pick-list item: its text up to the first blank.
QString ItemCode(const QString &item);

} // namespace zadu
