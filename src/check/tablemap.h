#pragma once

// The table map of the main screen: which icons the department's map shows, with their
// pictures and captions, the state reset of the tables, the table click, the table
// dialog's actions and the placement of icons.
//
// A table's state (MASALAR.STATU) as this code moves it:
//
//   0 free --check opened, next redraw (resetStates)--> 1 occupied
//   1 occupied --check printed for payment (check printing)--> 2
//   1/2 --last open check gone, next redraw (resetStates)--> 0
//   0/3 --reserve()--> 4 reserved      any --closeTable()--> 5 closed
//   any --clean()--> 0 free            3, 4 and 5 survive the reset while the table is free
//
// Icons are drawn by the screen; this code only says what each one shows.

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zadu {

class Gateway;
class TFDM;
struct Session;
class Rights;

// The nine pictures of the map, by index.
enum TablePicture {
    PicFree = 0,      // "(Bos)"
    PicOccupied = 1,  // "(Dolu)"
    PicPayment = 2,   // "(Odeme)"
    PicDirty = 3,     // "(Kirli)"
    PicReserved = 4,  // "(Rezerve)"
    PicClosed = 5,    // "(Kapali)"
    PicPartPaid = 6,  // "(AraOdeme)"
    PicMixed = 7,     // "(7)": printed and unprinted lines
    PicUnprinted = 8, // "(8)": unprinted lines only
};
constexpr int kTablePictureCount = 9;
// The setting suffixes of the picture files, in index order.
QStringList tablePictureSuffixes();

// The hall tabs' two fixed captions.
inline const char *kHallAll = "HEPSİ";
inline const char *kHallOpen = "AÇIK";

struct TableIcon
{
    QString tableNo;   // MASANO of the table, or of the check when no table is defined
    QString caption;
    int picture = PicFree;
    qint64 masaId = 0; // 0 when no table of MASALAR stands behind the icon
    int statu = 0;
    bool hasCheck = false;
    bool splitBase = false; // the table's checks were split ("5/1" ...)
    QPoint stored;          // XPOS, YPOS
    QPoint place;           // where the screen draws it (stored or automatic)
    int persons = 0;
    double total = 0;
    QString hall;

    // The caption up to ":", the key a click selects.
    QString key() const;
};

// The cells of the automatic arrangement: icons fill rows left to right.
struct MapGeometry
{
    QSize cell{132, 118};
    int width = 800; // usable width of the map
    QPoint autoPlace(int index) const;
};

struct TableCheck;

class TableMap
{
public:
    TableMap(Gateway &db, Session &login);

    // Hall tabs: "HEPSİ", "AÇIK" and the department's distinct non-empty MASAGRUP
    // values, or nothing when the department has no halls.
    QStringList hallTabs();

    // Redraw data (the statement part of MasaGoster): resets the states, then returns
    // the icons for the hall tab (empty or "HEPSİ" = all). geometry places icons whose
    // stored position is 0,0; with stored positions on, that place is written back.
    QList<TableIcon> MasaGoster(const QString &hallTab, const MapGeometry &geometry);

    // The reset statement of the department's tables.
    void resetStates();

    // The table dialog's actions on the table of the current department; each checks
    // its operation right and returns false when refused or when no such table exists.
    bool reserve(Rights &rights, const QString &tableNo, const QString &persons, const QString &name);
    bool clean(Rights &rights, const QString &tableNo);
    bool closeTable(Rights &rights, const QString &tableNo);

    // Placement mode: stores the new place of a table of the department.
    bool storePosition(const QString &tableNo, const QPoint &p);

    // The department's checks for the pick lists of the options: the open ones (MASANO
    // not beginning with "Z") or only the closed ones, newest first, at most limit.
    QList<TableCheck> departmentChecks(bool closed, int limit = 200);

    // Statements sent by the last MasaGoster (benchmarks).
    qint64 lastStatements() const { return lastStatements_; }

    // The clock the captions' durations are measured with (defaults to the gateway's).
    std::function<QDateTime()> now;

private:
    bool setState(const QString &tableNo, int statu, const QString &aciklama);

    Gateway &db_;
    Session &login_;
    qint64 lastStatements_ = 0;
};

// One check of a table, as the sub-check list shows it.
struct TableCheck
{
    qint64 fisCounter = 0;
    QString tableNo;
    QString waiter;    // GARSONKODU
    QString authority; // YETKILIKODU
    int persons = 0;
    double total = 0;
    QString room; // MODANO
    QString name; // ADISYONNO
};

// The table click (RMasaClick) after the icon was chosen. The screen supplies the
// dialogs; the logic decides.
class TableClick
{
public:
    TableClick(Gateway &db, TFDM &dm, Session &login, Rights &rights);

    // "Yetki Kontrol": true when a waiter identified himself (and became current).
    std::function<bool()> askWaiterPassword;
    // The check list of a split table: the chosen check's counter, or nullopt.
    std::function<std::optional<qint64>(const QList<TableCheck> &)> pickSubCheck;

    enum class Outcome {
        Refused,     // password not given or the ownership rule refused
        Cancelled,   // the sub-check list was left without a choice
        Loaded,      // a check is current; the menu page is shown
        OpenDialog,  // the table dialog should open for the table
    };
    // The ownership rule lets a waiter whose authority (the login's waiterAuthority,
    // GYETKI) is "SEF" or "7" into another waiter's table.
    Outcome click(const QString &tableNo);

    // The department's open checks of the table: the table itself and its sub-checks
    // ("5" and "5/1", "5/2", but not "50").
    QList<TableCheck> checksOfTable(const QString &tableNo);

private:
    Gateway &db_;
    TFDM &dm_;
    Session &login_;
    Rights &rights_;
};

// "Bul" of the table dialog: the card as an in-house guest card, else as a customer
// card of the suite.
struct CardLookup
{
    QString status; // "Oda Bulundu", "Cari Kart Bulundu" or "Kart Tanımsız"
    QString line1, line2;
};
CardLookup lookupCard(Gateway &db, const QString &cardNo);

// Natural order of table numbers: "2" before "10", text compared without case.
bool tableNoLess(const QString &a, const QString &b);

} // namespace zadu
