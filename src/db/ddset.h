#pragma once

// TDDSet: the table-bound dataset through which screens read and write one table (or
// view). It writes its own SELECT from its properties, keeps the rows in memory with
// their original values, and on save turns empty numbers into 0, fills the branch id,
// numbers new keys from the counters and writes audit rows into LOG.
//
// States of the dataset (one current row):
//
//   Closed --open()--> Browse --edit()/setValue()--> Edit   --post()-->  Browse
//                        |                            |   \--cancel()--> Browse
//                        |--insert()/Clone()--> Insert --post()-->  Browse
//                        |                            \--cancel()--> Browse (row dropped)
//                        |--remove()--> Browse (row deleted, or held as deleted in batch mode)
//   Browse --close()--> Closed
//
// Without batch mode post() and remove() reach the database at once. In batch mode
// (the current check of the POS data module) they change only the rows in memory;
// applyUpdates() sends every held change in one transaction, cancelUpdates() drops them.

#include "gateway.h"
#include "schema.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zadu {

class TDDSet
{
public:
    enum class State { Closed, Browse, Edit, Insert };
    enum FilterOption { foNotUseFilter = 1, foNotUseUserFilter = 2, foNotUseSubeFilter = 4 };
    Q_DECLARE_FLAGS(FilterOptions, FilterOption)
    enum UpdateKind { ukModify = 1, ukInsert = 2, ukDelete = 4 };
    Q_DECLARE_FLAGS(UpdateKinds, UpdateKind)

    explicit TDDSet(Gateway &g, const QString &tableName = QString());
    ~TDDSet();
    TDDSet(const TDDSet &) = delete;
    TDDSet &operator=(const TDDSet &) = delete;

    // ---- properties --------------------------------------------------------------
    QString eTableName;
    QString eFilter;     // without WHERE; ":NAME" parameters come from the master row
    QString eOrder;
    QString eTop;        // row limit as text; empty = none
    QString eColumns;    // column list; empty = all
    bool eNotClrCT = false;
    bool eSubeZorunlu = false;
    bool eDistinct = false;
    bool eNotSetNumFZero = false;
    QString eFilterUser;
    QString eFilterSube;
    FilterOptions eFilterOptions;
    bool eDontExc = false;
    UpdateKinds AllowedUpdateKinds = UpdateKinds(ukModify | ukInsert | ukDelete);
    QString componentName = QStringLiteral("TDDSet");

    // Client-side batch: changes stay in memory until applyUpdates().
    bool batchMode = false;

    // The command text; built from the properties when empty at open (buildSelect),
    // used unchanged when the program set it.
    QString commandText;
    // Values for "?" placeholders of a command text set by the program.
    QVariantList commandParams;

    // Fields declared by the program (the persistent fields of a screen's dataset);
    // AlterTable and AddMissingColumns add the ones the table lacks.
    QList<Column> persistentFields;

    // ---- hooks of the owner ------------------------------------------------------
    std::function<void(TDDSet &)> beforePost;   // after null-to-zero and branch, before audit
    // Values that are secrets besides the password columns (SIFRESI, GSIFRE), given the
    // column and the row's values: they never reach LOG and are shown masked.
    std::function<bool(const QString &column, const QVariantList &rowValues)> secretValue;
    std::function<void(TDDSet &)> beforeDelete;
    std::function<void(TDDSet &)> onNewRecord;  // after the key and branch of a new row
    std::function<void(TDDSet &)> afterScroll;

    // ---- master-detail -------------------------------------------------------------
    // The detail re-opens whenever the master's current row changes; its eFilter names
    // master fields as ":FIELD".
    void setMaster(TDDSet *master);
    TDDSet *master() const { return master_; }

    // ---- SELECT text -----------------------------------------------------------------
    QString buildSelect() const;
    QString TableNameFind() const;

    // ---- open / close ----------------------------------------------------------------
    bool open();
    void close();
    bool isOpen() const { return state_ != State::Closed; }
    bool CloseOpen();
    State state() const { return state_; }
    // The columns as the SELECT returned them (upper case).
    const QStringList &columns() const { return cols_; }
    int columnIndex(const QString &name) const;
    bool hasField(const QString &name) const { return columnIndex(name) >= 0; }

    // ---- navigation ------------------------------------------------------------------
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    int recNo() const { return pos_; }
    bool eof() const { return eof_; }
    bool bof() const { return pos_ <= 0; }
    void first();
    void next();
    void prior();
    void last();
    void seek(int row);
    // Moves to the first row whose field equals value (text compare); false when none.
    bool locate(const QString &field, const QVariant &value);

    // ---- fields ------------------------------------------------------------------------
    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    // The current row's value as read or last saved.
    QVariant originalValue(const QString &field) const;
    // The value at row, column is a secret (see secretValue).
    bool isSecret(int row, int column) const;
    QVariant oldValue(const QString &field) const;
    QString str(const QString &field) const { return value(field).toString(); }
    double num(const QString &field) const { return value(field).toDouble(); }
    qint64 integer(const QString &field) const { return value(field).toLongLong(); }
    // Sets a field of the current row, entering edit state first when browsing.
    // False when the field is unknown or editing is not allowed.
    bool setValue(const QString &field, const QVariant &value);

    // ---- changes -----------------------------------------------------------------------
    bool insert();
    bool append() { return insert(); }
    bool edit();
    // Saves the current row; false when the save was refused or failed (reported).
    bool post();
    void cancel();
    // Deletes the current row; false when deleting is not allowed or failed.
    bool remove();
    // Inserts a copy of the current row (not posted). Always true.
    bool Clone();

    // Batch mode.
    bool hasPendingUpdates() const;
    // Sends every held change in one transaction. On failure nothing is kept in the
    // database, the changes stay held and the error is reported; returns false.
    // Inside a caller's transaction the changes count as sent once this returns true;
    // a caller that then rolls back must reopen the dataset.
    bool applyUpdates();
    void cancelUpdates();

    // ---- key numbering, schema, messages -----------------------------------------------
    // Next key for the table from the counter named after it (see the .cpp).
    qint64 SayacBul();
    // Adds every persistent field the table lacks, then opens the dataset.
    void AlterTable();
    // A database message in the user's language.
    QString DDSetExcStr(const QString &message);

    // Observers (the Qt model adaptor) learn about reopened data and changed rows.
    enum class Change { Reset, RowChanged, RowInserted, RowRemoved, CurrentMoved };
    int addObserver(std::function<void(Change, int row)> fn);
    void removeObserver(int id);

    Gateway &gateway() const { return g_; }

private:
    struct Row
    {
        QVariantList values;
        QVariantList original; // as read or as last saved
        bool inserted = false; // not yet in the database
        bool modified = false; // held changes (batch mode)
    };

    bool runOpen();
    QString tableIdent() const;
    const TableDef *tableDef() const;
    ColType fieldType(int column, bool *known) const;
    bool isNumberField(int column) const;
    bool isBlobField(int column) const;
    bool isIdentityField(int column) const;
    bool isTableColumn(int column) const;
    QString identityColumn() const;
    QStringList keyColumns() const;
    void nullToZero(Row &r);
    void fillBranch(Row &r);
    void writeAudit(const Row &r, const QString &action);
    bool isSecretIn(const QVariantList &values, int column) const;
    QString auditText(const Row &r, bool edit, QString *degisiklik) const;
    void writeRow(Row &r); // throws SqlFailure
    void deleteRow(const Row &r); // throws SqlFailure
    QString bindMasterParams(const QString &sql, QVariantList *params) const;
    void notify(Change c, int row);
    void masterScrolled();
    void scrolled();
    bool kindAllowed(UpdateKind k) const { return AllowedUpdateKinds.testFlag(k); }
    static QString asText(const QVariant &v);

    Gateway &g_;
    State state_ = State::Closed;
    QStringList cols_;
    QHash<QString, int> index_;
    QList<Row> rows_;
    QList<Row> deleted_; // batch mode: rows removed but not yet deleted in the database
    Row saved_;          // the current row before edit/insert, for cancel
    int pos_ = 0;
    bool eof_ = true;
    bool builtText_ = false;
    QStringList tableColumns_; // columns of the table itself (upper case)
    TDDSet *master_ = nullptr;
    QList<TDDSet *> details_;
    QVariantList lastMasterValues_;
    QHash<int, std::function<void(Change, int)>> observers_;
    int nextObserver_ = 1;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::FilterOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDDSet::UpdateKinds)

} // namespace zadu
