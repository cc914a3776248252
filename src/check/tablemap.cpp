// The table map's data: state reset, icons with captions and pictures, the table click
// and the table dialog's state changes. The state picture is in tablemap.h.

#include "tablemap.h"

#include "db/gateway.h"
#include "session.h"
#include "tfdm.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace zadu {

namespace {

// Keeps table states in MASALAR in step with the open checks in ADISYON, builds the sorted and
// placed icons of the table map, and decides what a click on a table leads to. MasaGoster runs
// resetStates first, then reads tables and checks together, so its pictures rest on fresh states.
// The dialog actions write STATU through setState, and the next MasaGoster shows the result.
// TableClick works apart from the icons: it queries the checks of the clicked table again, applies
// the waiter rules and then loads a check into TFDM. Both classes work within the department held
// by the shared Session.
const QString kTableRights[] = {QStringLiteral("MASA REZERV"), QStringLiteral("MASA TEMIZLE"),
                                QStringLiteral("MASA KAPATMA")};

// "hh:mm" of a duration, as the first five characters of a time of day: whole days
// fall away, so a check open for 25 hours reads "01:00".
QString durationText(qint64 secs)
{
    // A check stamped later than the current clock would give a negative duration, so it reads
    // "00:00".
    if (secs < 0)
        secs = 0;
    secs %= 24 * 3600;
    // Seconds are dropped, not rounded: 3959 gives 3959 / 3600 = 1 and 65 % 60 = 5, so "01:05".
    return QStringLiteral("%1:%2").arg(secs / 3600, 2, 10, QLatin1Char('0')).arg((secs / 60) % 60, 2, 10, QLatin1Char('0'));
}

// QString::number ignores the locale, so the caption has a decimal point and no thousands
// separator, as in "1234.50".
QString amountText(double v) { return QString::number(v, 'f', 2); }

// One open check as the map needs it. unprinted and printed count its lines by the YAZ flag,
// leaving out the note lines with STOKID -1.
struct CheckRow
{
    QString tableNo;
    QDateTime opened;
    int persons = 0;
    double total = 0;
    QString label;
    int unprinted = 0;
    int printed = 0;
};

} // namespace

QStringList tablePictureSuffixes()
{
    return {QStringLiteral("(Bos)"),    QStringLiteral("(Dolu)"),      QStringLiteral("(Odeme)"),
            QStringLiteral("(Kirli)"),  QStringLiteral("(Rezerve)"),   QStringLiteral("(Kapali)"),
            QStringLiteral("(AraOdeme)"), QStringLiteral("(7)"),       QStringLiteral("(8)")};
}

// Works because each caption form built in MasaGoster starts with the table number and a colon:
// "5:(4)" gives "5". A sub-check gives "5/1", which is why it never matches its own base in
// splitBases.
QString TableIcon::key() const { return caption.section(QLatin1Char(':'), 0, 0); }

// Fills rows from left to right. With width 1000 and cells 120 wide, 8 fit in a row, so index 10
// lands in column 2 of row 1, at x = 240 and y = one cell height.
QPoint MapGeometry::autoPlace(int index) const
{
    // The inner max prevents a division by zero for a cell without width; the outer one keeps at
    // least one column when the map is narrower than a cell, which the modulo below depends on.
    const int perRow = std::max(1, width / std::max(1, cell.width()));
    return QPoint((index % perRow) * cell.width(), (index / perRow) * cell.height());
}

// Natural order for table numbers: "M2" comes before "M10" because 2 < 10, where a plain text
// comparison would put "M10" first.
bool tableNoLess(const QString &a, const QString &b)
{
    // Compare runs of digits by value, everything else by text without case.
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            int ie = i, je = j;
            while (ie < a.size() && a[ie].isDigit())
                ++ie;
            while (je < b.size() && b[je].isDigit())
                ++je;
            const qulonglong x = a.mid(i, ie - i).toULongLong();
            const qulonglong y = b.mid(j, je - j).toULongLong();
            if (x != y)
                return x < y;
            // Equal values may differ in length, as in "01" and "1", so each side jumps to the end
            // of its own digit run.
            i = ie;
            j = je;
            continue;
        }
        const QChar ca = a[i].toUpper(), cb = b[j].toUpper();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // At least one text is used up here, so the shorter remainder comes first and "5" stands
    // before its sub-check "5/1".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Reached when the texts differ only in case or leading zeros, or not at all. The plain
    // comparison gives such pairs a fixed order, "A01" before "A1", and returns false for
    // identical texts, as a sort predicate must.
    return a < b;
}

TableMap::TableMap(Gateway &db, Session &login)
    : db_(db)
    , login_(login)
{
    // Open durations are measured against the gateway's clock. The lambda holds this, so it is
    // valid only while this object stays alive at the same address.
    now = [this] { return db_.clock().now(); };
}

// Tab names for the current department: the "all" and "open" tabs, then the named halls in
// alphabetical order. Without a named hall the list is empty, without even the two general tabs.
QStringList TableMap::hallTabs()
{
    Rows r = db_.query(QStringLiteral("SELECT DISTINCT MASAGRUP FROM MASALAR WHERE DEPART = ? AND MASAGRUP IS NOT NULL "
                                      "AND MASAGRUP <> '' ORDER BY MASAGRUP"),
                       {login_.department});
    QStringList halls;
    for (int i = 0; i < r.count(); ++i)
        halls << r.value(i, QStringLiteral("MASAGRUP")).toString();
    if (halls.isEmpty())
        return {};
    return QStringList{QString::fromUtf8(kHallAll), QString::fromUtf8(kHallOpen)} + halls;
}

// States above these limits survive: 2 and up while the table has a check, 3 and up without one,
// so a reservation is not wiped by a redraw. State 2 whose check is gone falls back to 0. MASANO
// must match in full, so a sub-check "5/1" does not make table "5" occupied here; MasaGoster
// corrects that picture through splitBases.
void TableMap::resetStates()
{
    const QString dep = login_.department;
    // One statement for both moves: a table without a check and below 3 goes to 0, a
    // table with a check and below 2 goes to 1 (the two sets never meet).
    db_.RunSql(
        QStringLiteral(
            "UPDATE MASALAR SET STATU = CASE WHEN EXISTS (SELECT 1 FROM ADISYON A WHERE "
            "A.DEPKODU = MASALAR.DEPART AND A.MASANO = MASALAR.MASANO) THEN 1 ELSE 0 END "
            "WHERE DEPART = ? AND (CASE WHEN EXISTS (SELECT 1 FROM ADISYON A WHERE "
            "A.DEPKODU = MASALAR.DEPART AND A.MASANO = MASALAR.MASANO) "
            "THEN COALESCE(STATU, 0) < 2 ELSE COALESCE(STATU, 0) < 3 END)"),
        {dep});
}

// Goes through fixed stages: reset states, read, collect tables and checks, make icons, sort, mark
// split tables, place. Sorting must come before placing because the automatic place depends on the
// position in the list. Besides reading, it writes: states through resetStates, and first
// positions when stored places are on.
QList<TableIcon> TableMap::MasaGoster(const QString &hallTab, const MapGeometry &geometry)
{
    // The difference to this count ends up in lastStatements_, on the failed read as well as at
    // the normal end.
    const qint64 before = db_.statementCount();
    const QString dep = login_.department;
    resetStates();

    const bool withName = db_.ReadSetting(QStringLiteral("Gorunum"), QStringLiteral("Adisyon Nosu Resmin Altında Gorunsun"),
                                          QStringLiteral("1"))
        == QLatin1String("1");
    // Takes precedence over withName: when both are on, the label is the room number alone,
    // without check name or waiter.
    const bool withRoom = db_.settingOn(QStringLiteral("Gorunum"), QStringLiteral("Odano Nosu Resmin Altında Gorunsun"));
    const bool onlyDefined = db_.settingOn(QStringLiteral("Gorunum"), QStringLiteral("Sadece Masa Listesindekiler Gorunsun"));
    const bool storedPlaces = db_.settingOn(QStringLiteral("Menu"), QStringLiteral("Masaları X Y Pos Gore Yerlestir"));

    // The department's tables, every one of them (the hall filter is applied below so
    // that a check of a table in another hall is recognised as such), and its open
    // checks with their line flags (note lines do not count), in one read: the tables
    // come first (K 'T', in MASAID order), then the checks (K 'C', by MASANO).
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral(
            "SELECT 'T' AS K, MASAID, MASANO, KISIS, STATU, ACIKLAMA, XPOS, YPOS, MASAGRUP, "
            "NULL AS FISCOUNTER, NULL AS ASAATI, NULL AS KISI, NULL AS TOPLAM, NULL AS GARSONKODU, "
            "NULL AS ADISYONNO, NULL AS MODANO, NULL AS UNPRINTED, NULL AS PRINTED "
            "FROM MASALAR WHERE DEPART = ? "
            "UNION ALL "
            "SELECT 'C', NULL, A.MASANO, NULL, NULL, NULL, NULL, NULL, NULL, "
            "A.FISCOUNTER, A.ASAATI, A.KISI, A.TOPLAM, A.GARSONKODU, A.ADISYONNO, A.MODANO, "
            "(SELECT COUNT(*) FROM ADSSATIR S WHERE S.FISCOUNTER = A.FISCOUNTER AND "
            "COALESCE(S.STOKID, 0) <> -1 "
            "AND COALESCE(S.YAZ, 0) = 0), "
            "(SELECT COUNT(*) FROM ADSSATIR S WHERE S.FISCOUNTER = A.FISCOUNTER AND "
            "COALESCE(S.STOKID, 0) <> -1 "
            "AND COALESCE(S.YAZ, 0) <> 0) "
            "FROM ADISYON A WHERE A.DEPKODU = ? AND A.MASANO NOT LIKE 'Z%' "
            "ORDER BY 1 DESC, 2, 3, 10"),
        {dep, dep});
    if (!r) {
        lastStatements_ = db_.statementCount() - before;
        return {};
    }

    const QString all = QString::fromUtf8(kHallAll);
    const QString open = QString::fromUtf8(kHallOpen);
    // An empty tab name means no filter. The "open" tab selects by table state, which resetStates
    // has just updated; other tabs compare the hall name exactly.
    auto inHall = [&](int statu, const QString &hall) {
        if (hallTab.isEmpty() || hallTab == all)
            return true;
        if (hallTab == open)
            return statu == 1 || statu == 2;
        return hall == hallTab;
    };

    struct TableRow
    {
        qint64 id;
        QString no;
        int seats, statu;
        QString note, hall;
        QPoint stored;
        bool shown;
    };
    QList<TableRow> tables;
    QHash<QString, int> tableIndex; // upper-case MASANO -> index
    // Shared by both loops: the first stops at the first check row and the second carries on from
    // there, which relies on the query returning the tables first.
    int i = 0;
    for (; i < r->count() && r->value(i, QStringLiteral("K")).toString() == QLatin1String("T");
         ++i) {
        TableRow t {r->value(i, QStringLiteral("MASAID")).toLongLong(),
                    r->value(i, QStringLiteral("MASANO")).toString(),
                    r->value(i, QStringLiteral("KISIS")).toInt(),
                    r->value(i, QStringLiteral("STATU")).toInt(),
                    r->value(i, QStringLiteral("ACIKLAMA")).toString(),
                    r->value(i, QStringLiteral("MASAGRUP")).toString(),
                    QPoint(r->value(i, QStringLiteral("XPOS")).toInt(),
                           r->value(i, QStringLiteral("YPOS")).toInt()),
                    false};
        t.shown = inHall(t.statu, t.hall);
        // Taken before the append, so the current size is the index this table is about to get.
        tableIndex.insert(t.no.toUpper(), int(tables.size()));
        tables << t;
    }

    QList<CheckRow> checks;
    QHash<QString, QList<int>> checksOfTable; // upper-case MASANO -> check indexes
    // Summed over the checks with the same table number, so when a table has several checks their
    // icons agree on the print picture.
    QHash<QString, int> unprintedOf, printedOf;
    QSet<QString> splitBases;
    for (; i < r->count(); ++i) {
        CheckRow cr;
        cr.tableNo = r->value(i, QStringLiteral("MASANO")).toString();
        // A check without a table number could be neither matched to a table nor captioned, so it
        // is left off the map.
        if (cr.tableNo.isEmpty())
            continue;
        cr.opened = r->value(i, QStringLiteral("ASAATI")).toDateTime();
        cr.persons = r->value(i, QStringLiteral("KISI")).toInt();
        cr.total = r->value(i, QStringLiteral("TOPLAM")).toDouble();
        const QString waiter = r->value(i, QStringLiteral("GARSONKODU")).toString();
        cr.label = waiter;
        if (withName)
            cr.label
                = (r->value(i, QStringLiteral("ADISYONNO")).toString() + QLatin1Char(' ') + waiter)
                      .trimmed();
        if (withRoom)
            cr.label = r->value(i, QStringLiteral("MODANO")).toString();
        cr.unprinted = r->value(i, QStringLiteral("UNPRINTED")).toInt();
        cr.printed = r->value(i, QStringLiteral("PRINTED")).toInt();
        const QString key = cr.tableNo.toUpper();
        checksOfTable[key] << int(checks.size());
        unprintedOf[key] += cr.unprinted;
        printedOf[key] += cr.printed;
        // "5/1" records "5", so the base table can be marked as split after the icons exist.
        if (cr.tableNo.contains(QLatin1Char('/')))
            splitBases.insert(cr.tableNo.section(QLatin1Char('/'), 0, 0).toUpper());
        checks << cr;
    }

    const QDateTime nowTime = now();
    QList<TableIcon> icons;
    // At least one of the two pointers must be set. Without a table the icon has masaId 0, state 0
    // and no stored position, so the placing step never writes to MASALAR for it.
    auto addIcon = [&](const TableRow *table, const CheckRow *check) {
        TableIcon ic;
        ic.tableNo = table ? table->no : check->tableNo;
        ic.masaId = table ? table->id : 0;
        ic.statu = table ? table->statu : 0;
        ic.stored = table ? table->stored : QPoint();
        ic.hall = table ? table->hall : QString();
        const QString seats = table ? QString::number(table->seats) : QString();
        ic.caption = ic.tableNo + QStringLiteral(":(") + seats + QLatin1Char(')');
        // A check with fewer than one person is drawn like a table without a check: seats or note
        // in the caption, the picture from the state, and hasCheck not set. A note such as a
        // reservation replaces the seat count.
        if (!check || check->persons < 1) {
            if (table && !table->note.trimmed().isEmpty())
                ic.caption = ic.tableNo + QStringLiteral(": ( ") + table->note + QStringLiteral(" )");
            // STATU comes from the database and may hold any number; the clamp keeps it a valid
            // picture index.
            ic.picture = std::clamp(ic.statu, 0, kTablePictureCount - 1);
        } else {
            ic.hasCheck = true;
            ic.persons = check->persons;
            ic.total = check->total;
            const QString labelPart = check->label.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + check->label;
            // With 3 persons, label "12 W1", 65 minutes open and a total of 45.5, the caption
            // becomes "5:(3 12 W1) Sure:01:05 45.50 TL". Without a valid opening time it ends at
            // the bracket.
            ic.caption = ic.tableNo + QStringLiteral(":(") + QString::number(check->persons) + labelPart + QLatin1Char(')');
            if (check->opened.isValid())
                ic.caption += QStringLiteral(" Sure:") + durationText(check->opened.secsTo(nowTime)) + QLatin1Char(' ')
                    + amountText(check->total) + QStringLiteral(" TL");
            ic.picture = ic.statu == 2 ? PicPayment : ic.statu == 6 ? PicPartPaid : PicOccupied;
            // Unprinted lines outrank the payment pictures: a table in state 2 with one unprinted
            // and two printed lines shows PicMixed, and with no printed line PicUnprinted.
            const QString key = ic.tableNo.toUpper();
            if (unprintedOf.value(key) > 0)
                ic.picture = printedOf.value(key) > 0 ? PicMixed : PicUnprinted;
        }
        icons << ic;
    };

    // One icon for each listed table, showing only its first check. Checks whose number is not in
    // MASALAR, sub-checks included, get no icon of their own.
    if (onlyDefined) {
        for (const TableRow &tr : tables) {
            if (!tr.shown)
                continue;
            const QList<int> mine = checksOfTable.value(tr.no.toUpper());
            addIcon(&tr, mine.isEmpty() ? nullptr : &checks[mine.first()]);
        }
    } else {
        // Here each check gets its own icon, so a table with two checks appears twice, while a
        // table without checks appears once.
        for (const TableRow &tr : tables) {
            if (!tr.shown)
                continue;
            const QList<int> mine = checksOfTable.value(tr.no.toUpper());
            if (mine.isEmpty())
                addIcon(&tr, nullptr);
            for (int k : mine)
                addIcon(&tr, &checks[k]);
        }
        for (const CheckRow &cr : checks) {
            const QString key = cr.tableNo.toUpper();
            if (tableIndex.contains(key))
                continue; // drawn with its table (or its table is in another hall)
            // A sub-check follows its base table into that table's hall.
            const auto base = tableIndex.constFind(cr.tableNo.section(QLatin1Char('/'), 0, 0).toUpper());
            if (base != tableIndex.constEnd() && !tables[*base].shown)
                continue;
            // Such a check still appears on the "all" and "open" tabs and when no tab is given.
            if (!hallTab.isEmpty() && hallTab != all && hallTab != QString::fromUtf8(kHallOpen)
                && base == tableIndex.constEnd())
                continue; // a check without a table belongs to no hall
            addIcon(nullptr, &cr);
        }
    }

    // Stable, so several checks with the same table number keep the FISCOUNTER order of the query.
    std::stable_sort(icons.begin(), icons.end(),
                     [](const TableIcon &a, const TableIcon &b) { return tableNoLess(a.tableNo, b.tableNo); });

    // Runs after the pictures were chosen and overrides them: the base of a split table shows as
    // occupied even if it has no check of its own or its state says otherwise.
    for (TableIcon &ic : icons)
        if (splitBases.contains(ic.key().toUpper())) {
            ic.picture = PicOccupied;
            ic.splitBase = true;
        }

    for (int i = 0; i < icons.size(); ++i) {
        TableIcon &ic = icons[i];
        ic.place = geometry.autoPlace(i);
        if (!storedPlaces)
            continue;
        // (0, 0) stands for "not placed yet". Such a table takes its automatic place, which is
        // saved at once so that it stays there when the sort order changes later.
        if (ic.stored != QPoint(0, 0)) {
            ic.place = ic.stored;
        } else if (ic.masaId > 0) {
            db_.RunSql(QStringLiteral("UPDATE MASALAR SET XPOS = ?, YPOS = ? WHERE MASAID = ?"),
                       {ic.place.x(), ic.place.y(), ic.masaId});
            ic.stored = ic.place;
        }
    }
    lastStatements_ = db_.statementCount() - before;
    return icons;
}

// Matches the trimmed number without case and returns true only when a row was updated. The note
// is replaced each time, so cleaning or closing a table also removes its reservation text; longer
// notes are cut to 50 characters.
bool TableMap::setState(const QString &tableNo, int statu, const QString &aciklama)
{
    return db_.ExecuteSql(QStringLiteral("UPDATE MASALAR SET STATU = ?, ACIKLAMA = ? WHERE DEPART = ? AND UPPER(MASANO) = UPPER(?)"),
                          {statu, aciklama.left(50), login_.department, tableNo.trimmed()})
        > 0;
}

bool TableMap::reserve(Rights &rights, const QString &tableNo, const QString &persons, const QString &name)
{
    // The index ties each action to its entry in kTableRights: 0 reserve, 1 clean, 2 close.
    // Reordering that array would make these methods ask for the wrong right.
    if (!rights.hasOperationRight(kTableRights[0]))
        return false;
    // "4" and "Grup" give "4 Kişi -> Grup", which the map then shows as "5: ( 4 Kişi -> Grup )".
    // The person count is free text and is not checked.
    return setState(tableNo, PicReserved, persons.trimmed() + QStringLiteral(" Kişi -> ") + name.trimmed());
}

bool TableMap::clean(Rights &rights, const QString &tableNo)
{
    if (!rights.hasOperationRight(kTableRights[1]))
        return false;
    return setState(tableNo, PicFree, QString());
}

bool TableMap::closeTable(Rights &rights, const QString &tableNo)
{
    if (!rights.hasOperationRight(kTableRights[2]))
        return false;
    return setState(tableNo, PicClosed, QString());
}

// Storing (0, 0) has the effect of clearing the position: with stored places on, MasaGoster then
// assigns an automatic one. False means that no table of the department has this number.
bool TableMap::storePosition(const QString &tableNo, const QPoint &p)
{
    return db_.ExecuteSql(QStringLiteral("UPDATE MASALAR SET XPOS = ?, YPOS = ? WHERE DEPART = ? AND UPPER(MASANO) = UPPER(?)"),
                          {p.x(), p.y(), login_.department, tableNo})
        > 0;
}

// Tries hotel guests first and customer accounts second, so a number present in both is reported
// as a room. The three texts are a heading, the holder and the details; a blank or unknown number
// gives "Kart Tanımsız" with the other two empty.
CardLookup lookupCard(Gateway &db, const QString &cardNo)
{
    const QString card = cardNo.trimmed();
    if (!card.isEmpty()) {
        std::unique_ptr<Rows> g = db.OpenQueryOn(
            QStringLiteral("SELECT C.ODANO, C.MADI1, C.CITARIHI, C.COUTTARIHI, R.AD, R.SOYAD FROM REZKISI R "
                           "JOIN CIN C ON C.KNO = R.KNO WHERE R.MKARTNO = ?"),
            {card});
        if (g && !g->isEmpty()) {
            // The trim leaves an empty name when both parts are missing, which lets the name from
            // the check-in record step in.
            QString name = (g->str(QStringLiteral("AD")) + QLatin1Char(' ') + g->str(QStringLiteral("SOYAD"))).trimmed();
            if (name.isEmpty())
                name = g->str(QStringLiteral("MADI1"));
            const QString fmt = QStringLiteral("dd.MM.yyyy");
            return {QStringLiteral("Oda Bulundu"), g->str(QStringLiteral("ODANO")) + QLatin1Char('/') + name,
                    g->dateTime(QStringLiteral("CITARIHI")).toString(fmt) + QLatin1Char('/')
                        + g->dateTime(QStringLiteral("COUTTARIHI")).toString(fmt)};
        }
        std::unique_ptr<Rows> c = db.OpenQueryOn(
            QStringLiteral("SELECT C.UNVANI, (SELECT COALESCE(SUM(I.BORC), 0) - COALESCE(SUM(I.ALACAK), 0) FROM CARIISL I "
                           "WHERE I.CARIID = C.CARIID) AS BAKIYE FROM MVX_CARI C WHERE C.KARTNO = ?"),
            {card});
        // The balance is debit minus credit: BORC 150 and ALACAK 40 read "Bakiye : 110.00". An
        // account without movements reads 0.00, because the query turns the empty sums into 0.
        if (c && !c->isEmpty())
            return {QStringLiteral("Cari Kart Bulundu"), c->str(QStringLiteral("UNVANI")),
                    QStringLiteral("Bakiye : ") + QString::number(c->num(QStringLiteral("BAKIYE")), 'f', 2)};
    }
    return {QStringLiteral("Kart Tanımsız"), QString(), QString()};
}

// ---- table click ---------------------------------------------------------------------

TableClick::TableClick(Gateway &db, TFDM &dm, Session &login, Rights &rights)
    : db_(db)
    , dm_(dm)
    , login_(login)
    , rights_(rights)
{
}

// A leading "Z" in MASANO marks a closed check. The highest FISCOUNTER comes first, so the limit
// drops the lowest ones.
QList<TableCheck> TableMap::departmentChecks(bool closed, int limit)
{
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral("SELECT FISCOUNTER, MASANO, GARSONKODU, YETKILIKODU, KISI, TOPLAM, MODANO, ADISYONNO FROM ADISYON "
                       "WHERE DEPKODU = ? AND ")
            + (closed ? QStringLiteral("MASANO LIKE 'Z%'") : QStringLiteral("MASANO NOT LIKE 'Z%'"))
            + QStringLiteral(" ORDER BY FISCOUNTER DESC LIMIT ?"),
        {login_.department, limit});
    QList<TableCheck> out;
    if (!r)
        return out;
    for (int i = 0; i < r->count(); ++i)
        out << TableCheck{r->value(i, QStringLiteral("FISCOUNTER")).toLongLong(), r->value(i, QStringLiteral("MASANO")).toString(),
                          r->value(i, QStringLiteral("GARSONKODU")).toString(),
                          r->value(i, QStringLiteral("YETKILIKODU")).toString(), r->value(i, QStringLiteral("KISI")).toInt(),
                          r->value(i, QStringLiteral("TOPLAM")).toDouble(), r->value(i, QStringLiteral("MODANO")).toString(),
                          r->value(i, QStringLiteral("ADISYONNO")).toString()};
    return out;
}

// Finds the table's own check and its sub-checks, lowest FISCOUNTER first; click judges the waiter
// by the first one. Room and check name are not read here and keep their defaults.
QList<TableCheck> TableClick::checksOfTable(const QString &tableNo)
{
    // The slash belongs to the compared prefix: for table "5" the first 2 characters must be "5/",
    // so "5/1" matches and "51" does not. SUBSTR also keeps % and _ in a table number from acting
    // as wildcards, as they would with LIKE.
    const QString sub = tableNo + QLatin1Char('/');
    std::unique_ptr<Rows> r = db_.OpenQueryOn(
        QStringLiteral("SELECT FISCOUNTER, MASANO, GARSONKODU, YETKILIKODU, KISI, TOPLAM FROM ADISYON WHERE DEPKODU = ? "
                       "AND (UPPER(MASANO) = UPPER(?) OR UPPER(SUBSTR(MASANO, 1, ?)) = UPPER(?)) ORDER BY FISCOUNTER"),
        {login_.department, tableNo, int(sub.size()), sub});
    QList<TableCheck> out;
    if (!r)
        return out;
    for (int i = 0; i < r->count(); ++i)
        out << TableCheck{r->value(i, QStringLiteral("FISCOUNTER")).toLongLong(), r->value(i, QStringLiteral("MASANO")).toString(),
                          r->value(i, QStringLiteral("GARSONKODU")).toString(),
                          r->value(i, QStringLiteral("YETKILIKODU")).toString(), r->value(i, QStringLiteral("KISI")).toInt(),
                          r->value(i, QStringLiteral("TOPLAM")).toDouble()};
    return out;
}

// The order matters: the password comes first because the waiter it establishes is compared with
// the check's waiter, and both tests come before anything is loaded. OpenDialog tells the caller
// that no check was loaded for an unsplit table.
TableClick::Outcome TableClick::click(const QString &tableNo)
{
    const bool askPassword
        = db_.ReadTerminalSetting(QStringLiteral("Garson"), QStringLiteral("Garson Sifre Sor"), QStringLiteral("0"))
        == QLatin1String("1");
    if (askPassword) {
        // Cleared before asking, so a refused prompt does not leave the previous waiter active. A
        // missing callback counts as a refusal, and the check held by dm_ is unloaded too.
        login_.waiter.clear();
        if (!askWaiterPassword || !askWaiterPassword()) {
            dm_.UnloadCheck();
            return Outcome::Refused;
        }
    }
    const QList<TableCheck> checks = checksOfTable(tableNo);
    // Applies only to a table that already has a check; an empty one is open to any waiter.
    // Authority "SEF" or "7" may enter a colleague's table.
    if (!checks.isEmpty() && db_.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Garson Sadece Kendi Masasina Mudahele Edebilir"))) {
        const TableCheck &c = checks.first();
        const QString a = login_.waiterAuthority.trimmed().toUpper();
        if (c.waiter != login_.waiter && a != QLatin1String("SEF") && a != QLatin1String("7")) {
            db_.ui().ShowPosMessage(QStringLiteral("Bu Masaya Mudahele Yetkiniz Yok.\rYetkili Kodu: ") + c.authority, false, 20,
                                    QStringLiteral("red"));
            return Outcome::Refused;
        }
    }
    // The length test protects at() from reading past the end. Clicking the sub-check "5/1" itself
    // does not count as split, so it loads directly.
    const bool split = std::any_of(checks.begin(), checks.end(), [&](const TableCheck &c) {
        return c.tableNo.size() > tableNo.size() && c.tableNo.at(tableNo.size()) == QLatin1Char('/');
    });
    if (split) {
        // Without a picker, or when nothing is picked, the click ends as Cancelled. The chosen
        // check is loaded by its FISCOUNTER, since the table number alone would not tell the
        // sub-checks apart.
        const std::optional<qint64> chosen = pickSubCheck ? pickSubCheck(checks) : std::nullopt;
        if (!chosen)
            return Outcome::Cancelled;
        if (!dm_.LoadCheck(QString(), *chosen))
            return Outcome::Cancelled;
    } else if (!dm_.LoadCheck(tableNo)) {
        return Outcome::OpenDialog;
    }
    // With no password asked, the session takes over the waiter of the loaded check; otherwise the
    // waiter who has just identified himself stays.
    if (!askPassword)
        login_.waiter = dm_.header().str(hdr::GARSONKODU);
    dm_.MRPageDuzenle();
    return Outcome::Loaded;
}

} // namespace zadu
