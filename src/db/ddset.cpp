#include "ddset.h"
#include "langtables.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zadu {

namespace {
bool isIntegerType(ColType t)
{
    return t == ColType::Int || t == ColType::BigInt || t == ColType::SmallInt || t == ColType::TinyInt;
}
} // namespace

TDDSet::TDDSet(Gateway &g, const QString &tableName)
    : eTableName(tableName)
    , g_(g)
{
}

// Both directions of the link are cut, so neither a detail nor a master keeps a pointer to a
// destroyed dataset.
TDDSet::~TDDSet()
{
    for (TDDSet *d : std::as_const(details_))
        d->master_ = nullptr;
    if (master_)
        master_->details_.removeAll(this);
}

// ---- SELECT text -----------------------------------------------------------------------

QString TDDSet::tableIdent() const
{
    return SchemaRegistry::ident(eTableName);
}

// Builds the text from the e... settings. Names of up to 30 characters are turned into
// identifiers, so a derived table must be longer than that to pass through unchanged. An empty
// result tells open() to give up.
QString TDDSet::buildSelect() const
{
    // A long text is a derived table ("(SELECT ...) X") and is used unchanged.
    const QString table = eTableName.size() <= 30 ? (eTableName.isEmpty() ? QString() : tableIdent()) : eTableName;
    if (table.isEmpty()) {
        g_.ui().ShowInfo(componentName);
        return QString();
    }
    QString s = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!eColumns.isEmpty())
        s += eColumns + QStringLiteral(" FROM ") + table;
    else
        s += QStringLiteral(" * FROM ") + table;
    QString cond;
    auto add = [&cond](const QString &c) {
        if (c.isEmpty())
            return;
        if (!cond.isEmpty())
            cond += QStringLiteral(" AND ");
        // Each filter gets its own parentheses, so an OR inside one cannot loosen the others: "A =
        // 1 OR B = 2" with "SUBEID = 3" becomes (A = 1 OR B = 2) AND (SUBEID = 3).
        cond += QStringLiteral(" (") + c + QStringLiteral(") ");
    };
    if (!eFilterOptions.testFlag(foNotUseFilter))
        add(eFilter);
    if (!eFilterOptions.testFlag(foNotUseUserFilter))
        add(eFilterUser);
    if (!eFilterOptions.testFlag(foNotUseSubeFilter))
        add(eFilterSube);
    if (!cond.isEmpty())
        s += QStringLiteral(" WHERE (") + cond + QLatin1Char(')');
    if (!eOrder.isEmpty())
        s += QStringLiteral(" ORDER BY ") + eOrder + QLatin1Char(' ');
    // The row limit stands where the original engine's TOP did: at the end on both.
    bool ok = false;
    const int top = eTop.trimmed().toInt(&ok);
    // Text that is not a number, zero and negative values all mean no limit.
    if (ok && top > 0)
        s += Dialect::limit(top);
    return s;
}

// Falls back to the word after the first "FROM " in the command text when no table name is set, so
// a program's own SELECT can still be matched to a table: select * from "CARI" c gives CARI. The
// result is empty when there is no such word.
QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    const QString upper = commandText.toUpper();
    const int i = upper.indexOf(QLatin1String("FROM "));
    if (i < 0)
        return QString();
    QString word = commandText.mid(i + 5).trimmed();
    const int blank = word.indexOf(QRegularExpression(QStringLiteral("\\s")));
    if (blank >= 0)
        word = word.left(blank);
    word.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return word;
}

const TableDef *TDDSet::tableDef() const
{
    return SchemaRegistry::instance().table(TableNameFind());
}

// ---- master-detail ------------------------------------------------------------------------

void TDDSet::setMaster(TDDSet *m)
{
    // Leaving the old master's list first keeps a dataset in one details list at a time; passing
    // null only detaches it.
    if (master_)
        master_->details_.removeAll(this);
    master_ = m;
    if (m)
        m->details_.append(this);
}

// Replaces :NAME with a ? mark and appends the master's current value to params. The marks bind by
// position and commandParams come first in the list, so a program's own ? marks must stand before
// any master parameter in the text.
QString TDDSet::bindMasterParams(const QString &sql, QVariantList *params) const
{
    if (!master_)
        return sql;
    QString out;
    out.reserve(sql.size());
    bool inQuote = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            out += c;
            continue;
        }
        // Colons inside quotes and doubled colons are not parameters, so ':CARIID' in a literal
        // and a cast such as X::int stay as written. A doubled quote inside a literal flips
        // inQuote twice and leaves it correct.
        const bool starts = !inQuote && c == QLatin1Char(':') && i + 1 < sql.size()
            && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
            && (i == 0 || sql.at(i - 1) != QLatin1Char(':'));
        if (!starts) {
            out += c;
            continue;
        }
        int j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        // A name the master does not have is left in the text; only the colon is copied here and
        // the following turns copy the letters.
        if (!master_->hasField(name)) {
            out += c;
            continue;
        }
        out += QLatin1Char('?');
        *params << master_->value(name);
        // The loop's own increment then lands on the first character after the name.
        i = j - 1;
    }
    return out;
}

// Reloads only when a master value named in eFilter differs from the one noted at the last open,
// so moving between master rows with equal values costs no query. The values must be gathered
// exactly as in runOpen, in the same column order, or the lists would never compare equal.
// Parameters that stand only in commandText are not watched.
void TDDSet::masterScrolled()
{
    if (!isOpen() || !master_)
        return;
    QVariantList now;
    for (const QString &c : master_->columns())
        if (eFilter.contains(QLatin1Char(':') + c, Qt::CaseInsensitive))
            now << master_->value(c);
    if (now == lastMasterValues_)
        return;
    CloseOpen();
}

// The order matters to listeners: afterScroll runs first, then the details reload, and observers
// hear of the move last, when the details already match the new row.
void TDDSet::scrolled()
{
    if (afterScroll)
        afterScroll(*this);
    for (TDDSet *d : std::as_const(details_))
        d->masterScrolled();
    notify(Change::CurrentMoved, pos_);
}

// ---- open / close --------------------------------------------------------------------------

bool TDDSet::open()
{
    if (isOpen())
        return true;
    // An existing command text wins over the settings; buildSelect is used only when there is
    // none.
    if (commandText.isEmpty()) {
        commandText = buildSelect();
        if (commandText.isEmpty())
            return false;
    }
    return runOpen();
}

// The query runs before any member is touched, so a failure is reported and leaves the dataset as
// it was.
bool TDDSet::runOpen()
{
    QVariantList params = commandParams;
    const QString sql = bindMasterParams(commandText, &params);
    Rows r;
    try {
        r = g_.query(sql, params);
    } catch (const SqlFailure &e) {
        g_.ReportError(DDSetExcStr(e.message()));
        return false;
    }
    cols_ = r.columns();
    index_.clear();
    // When a join returns the same column name twice, lookups by name find the first one.
    for (int i = 0; i < cols_.size(); ++i)
        if (!index_.contains(cols_[i]))
            index_.insert(cols_[i], i);
    rows_.clear();
    deleted_.clear();
    for (int i = 0; i < r.count(); ++i) {
        Row row;
        row.values = r.row(i);
        row.original = row.values;
        rows_.append(row);
    }
    // Notes which result columns belong to the table itself. Joined and computed columns are
    // missing from this list, and writeRow leaves them out of its INSERT and UPDATE.
    tableColumns_.clear();
    if (const TableDef *t = tableDef()) {
        for (const Column &c : t->columns)
            tableColumns_ << c.name.toUpper();
    } else if (!TableNameFind().isEmpty()) {
        tableColumns_ = TableColumns(g_, TableNameFind());
    }
    lastMasterValues_.clear();
    if (master_)
        for (const QString &c : master_->columns())
            if (eFilter.contains(QLatin1Char(':') + c, Qt::CaseInsensitive))
                lastMasterValues_ << master_->value(c);
    // State and cursor are settled before anyone is notified, because observers and afterScroll
    // may read values at once. An empty result has pos_ 0 with eof_ set, and value() then returns
    // an invalid QVariant.
    state_ = State::Browse;
    pos_ = 0;
    eof_ = rows_.isEmpty();
    notify(Change::Reset, -1);
    scrolled();
    return true;
}

// Nothing is posted here: an open edit and batch changes that were not applied are dropped with
// the rows. Details close too, since their rows depended on this dataset's current row.
void TDDSet::close()
{
    if (!isOpen())
        return;
    state_ = State::Closed;
    rows_.clear();
    deleted_.clear();
    pos_ = 0;
    eof_ = true;
    // A closed dataset rebuilds its SELECT on the next open, so a changed filter or
    // order takes effect; eNotClrCT keeps a program's own text.
    if (!eNotClrCT)
        commandText.clear();
    notify(Change::Reset, -1);
    for (TDDSet *d : std::as_const(details_))
        d->close();
}

bool TDDSet::CloseOpen()
{
    close();
    // close() returns early on a dataset that is already closed and then keeps the old text, so it
    // is cleared here as well for a changed filter to be used.
    if (!eFilter.isEmpty() && !eTableName.isEmpty() && !eNotClrCT)
        commandText.clear();
    open();
    return isOpen();
}

// Names are stored in upper case, so lookups ignore the caller's case. The result is -1 for an
// unknown name.
int TDDSet::columnIndex(const QString &name) const
{
    auto it = index_.constFind(name.toUpper());
    return it == index_.constEnd() ? -1 : *it;
}

// ---- navigation ----------------------------------------------------------------------------

void TDDSet::first()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    pos_ = 0;
    eof_ = rows_.isEmpty();
    scrolled();
}

// On the last row the cursor stays and only eof_ is set, without a scroll event. With three rows
// pos_ goes 0, 1, 2, and the next call ends a loop that tests for the end while row 2 remains
// current.
void TDDSet::next()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    if (pos_ + 1 < rows_.size()) {
        ++pos_;
        scrolled();
    } else {
        eof_ = true;
    }
}

void TDDSet::prior()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    if (pos_ > 0)
        --pos_;
    eof_ = rows_.isEmpty();
    scrolled();
}

void TDDSet::last()
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    pos_ = rows_.isEmpty() ? 0 : int(rows_.size()) - 1;
    eof_ = rows_.isEmpty();
    scrolled();
}

void TDDSet::seek(int row)
{
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    // An out-of-range row leaves the cursor alone, but a pending edit has been posted by then.
    if (row < 0 || row >= rows_.size())
        return;
    pos_ = row;
    eof_ = false;
    scrolled();
}

// Searches from the first row, wherever the cursor is, and stops at the first match. Whole values
// are compared as text without regard to case, so the number 5 matches "5" and a null matches an
// empty text.
bool TDDSet::locate(const QString &field, const QVariant &v)
{
    const int c = columnIndex(field);
    if (c < 0)
        return false;
    for (int i = 0; i < rows_.size(); ++i)
        if (asText(rows_[i].values.value(c)).compare(asText(v), Qt::CaseInsensitive) == 0) {
            seek(i);
            return true;
        }
    return false;
}

// ---- fields --------------------------------------------------------------------------------

QVariant TDDSet::value(const QString &field) const
{
    const int c = columnIndex(field);
    if (c < 0 || pos_ < 0 || pos_ >= rows_.size())
        return {};
    return rows_[pos_].values.value(c);
}

QVariant TDDSet::originalValue(const QString &field) const
{
    const int i = columnIndex(field);
    if (pos_ < 0 || pos_ >= rows_.size() || i < 0)
        return {};
    return rows_[pos_].original.value(i);
}

QVariant TDDSet::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_[row].values.value(column);
}

// Gives the value as loaded or last written to the database. In batch mode a posted change does
// not alter it until applyUpdates succeeds.
QVariant TDDSet::oldValue(const QString &field) const
{
    const int c = columnIndex(field);
    if (c < 0 || pos_ < 0 || pos_ >= rows_.size())
        return {};
    return rows_[pos_].original.value(c);
}

// Changes memory only and starts an edit by itself when the dataset is browsing. It returns false
// when the column is unknown, there are no rows or editing is not allowed.
bool TDDSet::setValue(const QString &field, const QVariant &v)
{
    const int c = columnIndex(field);
    if (c < 0 || rows_.isEmpty())
        return false;
    if (state_ == State::Browse && !edit())
        return false;
    if (state_ != State::Edit && state_ != State::Insert)
        return false;
    rows_[pos_].values[c] = v;
    notify(Change::RowChanged, pos_);
    return true;
}

// Looks the column up by name in the table's definition. For an alias or an unregistered table
// known becomes false and the Text result is only a filler, so callers must test known first.
ColType TDDSet::fieldType(int column, bool *known) const
{
    *known = false;
    const TableDef *t = tableDef();
    if (!t || column < 0 || column >= cols_.size())
        return ColType::Text;
    if (const Column *c = t->column(cols_[column])) {
        *known = true;
        return c->type;
    }
    return ColType::Text;
}

bool TDDSet::isNumberField(int column) const
{
    bool known = false;
    const ColType t = fieldType(column, &known);
    if (!known)
        return false;
    return isIntegerType(t) || t == ColType::Float || t == ColType::Bit || t == ColType::Identity;
}

bool TDDSet::isBlobField(int column) const
{
    bool known = false;
    const ColType t = fieldType(column, &known);
    return known && t == ColType::Blob;
}

bool TDDSet::isIdentityField(int column) const
{
    bool known = false;
    const ColType t = fieldType(column, &known);
    return known && t == ColType::Identity;
}

bool TDDSet::isTableColumn(int column) const
{
    return column >= 0 && column < cols_.size() && tableColumns_.contains(cols_[column]);
}

QString TDDSet::identityColumn() const
{
    if (const TableDef *t = tableDef())
        for (const Column &c : t->columns)
            if (c.type == ColType::Identity)
                return c.name.toUpper();
    return QString();
}

// Picks the columns that find a row again for UPDATE and DELETE: the identity column if it was
// selected, otherwise the complete primary key, otherwise the first column.
QStringList TDDSet::keyColumns() const
{
    // The identity column names a row for good even when its declared key (a code a
    // person typed) is being changed.
    const QString id = identityColumn();
    if (!id.isEmpty() && index_.contains(id))
        return {id};
    if (const TableDef *t = tableDef()) {
        QStringList k;
        for (const QString &c : t->primaryKey)
            if (index_.contains(c.toUpper()))
                k << c.toUpper();
        // A partly selected key is not used: with key (A, B) and only A in the result, a condition
        // on A alone could hit several rows.
        if (!k.isEmpty() && k.size() == t->primaryKey.size())
            return k;
    }
    return cols_.isEmpty() ? QStringList() : QStringList{cols_.first()};
}

// ---- key numbering ----------------------------------------------------------------------------

qint64 TDDSet::SayacBul()
{
    const QString name = TableNameFind();
    QString firstField = cols_.value(0);
    if (firstField.isEmpty())
        if (const TableDef *t = tableDef(); t && !t->columns.isEmpty())
            firstField = t->columns.first().name;
    try {
        // Raising and reading the counter is one statement, so terminals never share a
        // number. A new counter starts after the table's largest key; when two
        // terminals create it at once, the loser goes round again and raises it.
        for (int attempt = 0; attempt < 5; ++attempt) {
            Rows up = g_.query(QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 1) + 1 "
                                              "WHERE TABLENAME = ? RETURNING SIRANO"),
                               {name});
            if (!up.isEmpty())
                return up.value(0).toLongLong() - 1;
            const QVariant mx = g_.value(QStringLiteral("SELECT MAX(%1) FROM %2")
                                             .arg(SchemaRegistry::ident(firstField), tableIdent()));
            const qint64 result = (!mx.isValid() || mx.isNull()) ? 1 : mx.toLongLong() + 1;
            const int inserted = g_.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?) "
                                                        "ON CONFLICT (TABLENAME) DO NOTHING"),
                                         {name, result + 1});
            if (inserted == 1)
                return result;
        }
        throw SqlFailure(QStringLiteral("SAYACLAR"), QString());
    } catch (const SqlFailure &e) {
        // A made-up key (0) would be written and collide: the insert stops instead.
        throw CounterUnavailable(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                                 + e.message() + QLatin1Char(')'));
    }
}

// ---- schema -------------------------------------------------------------------------------------

void TDDSet::AlterTable()
{
    const QString table = TableNameFind();
    const QStringList existing = TableColumns(g_, table);
    const Dialect d = g_.dialect();
    for (const Column &f : std::as_const(persistentFields)) {
        if (existing.isEmpty() || existing.contains(f.name.toUpper()))
            continue;
        Column c = f;
        // A column added later can no longer number rows by itself.
        if (c.type == ColType::Identity)
            c.type = ColType::Int;
        // Rows already in the table have no value for the new column, so a NOT NULL rule without a
        // default would make the statement fail.
        c.defaultSql.clear();
        c.notNull = false;
        try {
            g_.exec(QStringLiteral("ALTER TABLE ") + SchemaRegistry::ident(table) + QStringLiteral(" ADD ")
                    + SchemaRegistry::columnSql(c, d));
        } catch (const SqlFailure &e) {
            // One failed column is reported and the remaining ones are still tried.
            g_.ReportError(e.message());
        }
    }
    close();
    open();
}

// ---- messages -----------------------------------------------------------------------------------

QString TDDSet::DDSetExcStr(const QString &message)
{
    const QString lang = LanguageCode(g_.identity().language);
    if (lang.isEmpty() || lang == QLatin1String("TR"))
        return message;
    try {
        LanguageTables tables(g_);
        const qint64 id = tables.sentenceId(QString(), QString(), SentenceKey(message));
        const QString tr = tables.ensureTranslation(id, lang, 0, QString());
        if (!tr.isEmpty())
            return tr;
    } catch (const SqlFailure &) {
    } catch (const CounterUnavailable &) {
        // the message is shown untranslated; no number was taken
    }
    return message;
}

// ---- observers ----------------------------------------------------------------------------------

int TDDSet::addObserver(std::function<void(Change, int)> fn)
{
    const int id = nextObserver_++;
    observers_.insert(id, std::move(fn));
    return id;
}

void TDDSet::removeObserver(int id)
{
    observers_.remove(id);
}

// The loop walks the live container, so a callback must not add or remove observers.
void TDDSet::notify(Change c, int row)
{
    for (auto it = observers_.cbegin(); it != observers_.cend(); ++it)
        it.value()(c, row);
}

} // namespace zadu
