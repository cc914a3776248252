// Changing a dataset: inserting, editing, posting and deleting rows, batch updates
// and the audit rows of each change.
#include "ddset.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zadu {

namespace {
// Columns whose values never reach LOG: passwords and card numbers.
bool isSecretColumn(const QString &upperName)
{
    return upperName == QLatin1String("SIFRESI") || upperName == QLatin1String("GSIFRE");
}

// An integer first field named ...ID is numbered from the table's counter.
bool isIntegerType(ColType t)
{
    return t == ColType::Int || t == ColType::BigInt || t == ColType::SmallInt || t == ColType::TinyInt;
}
} // namespace

// ---- changes ---------------------------------------------------------------------------------

bool TDDSet::insert()
{
    if (!isOpen() || !kindAllowed(ukInsert))
        return false;
    if ((state_ == State::Edit || state_ == State::Insert) && !post())
        return false;
    Row r;
    for (int i = 0; i < cols_.size(); ++i)
        r.values << QVariant();
    r.original = r.values;
    r.inserted = true;
    // A first field that is an integer key named ...ID (not an identity) is numbered
    // from the counter named after the table. The number is drawn before the row is
    // added, so that a draw that fails (it throws) leaves the dataset as it was.
    QVariant key;
    if (!cols_.isEmpty()) {
        const QString name = cols_.first();
        bool known = false;
        const ColType t = fieldType(0, &known);
        if (known && isIntegerType(t) && name.endsWith(QLatin1String("ID"))
            && name.indexOf(QLatin1String("ID")) == name.size() - 2)
            key = SayacBul();
    }
    rows_.append(r);
    pos_ = int(rows_.size()) - 1;
    eof_ = false;
    saved_ = Row();
    state_ = State::Insert;
    notify(Change::RowInserted, pos_);
    if (key.isValid())
        rows_[pos_].values[0] = key;
    fillBranch(rows_[pos_]);
    if (onNewRecord)
        onNewRecord(*this);
    notify(Change::RowChanged, pos_);
    return true;
}

bool TDDSet::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return true;
    if (state_ != State::Browse || rows_.isEmpty() || !kindAllowed(ukModify))
        return false;
    saved_ = rows_[pos_];
    state_ = State::Edit;
    return true;
}

void TDDSet::cancel()
{
    if (state_ == State::Insert) {
        rows_.removeAt(pos_);
        if (pos_ >= rows_.size())
            pos_ = qMax(0, int(rows_.size()) - 1);
        eof_ = rows_.isEmpty();
        state_ = State::Browse;
        notify(Change::RowRemoved, pos_);
        return;
    }
    if (state_ == State::Edit) {
        rows_[pos_] = saved_;
        state_ = State::Browse;
        notify(Change::RowChanged, pos_);
    }
}

void TDDSet::nullToZero(Row &r)
{
    for (int i = 0; i < cols_.size(); ++i) {
        if (!r.values[i].isNull() || cols_[i].contains(QLatin1String("ID")) || isIdentityField(i))
            continue;
        if (isNumberField(i))
            r.values[i] = 0;
    }
}

void TDDSet::fillBranch(Row &r)
{
    if (!eSubeZorunlu || g_.identity().branchId.isEmpty())
        return;
    const int c = columnIndex(QStringLiteral("SUBEID"));
    if (c < 0)
        return;
    const QVariant v = r.values[c];
    if (v.isNull() || v.toString().isEmpty() || v.toString() == QLatin1String("0"))
        r.values[c] = g_.identity().branchId;
}

QString TDDSet::asText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return Dialect::isoDateTime(v.toDateTime());
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

QString TDDSet::auditText(const Row &r, bool editing, QString *degisiklik) const
{
    QString changes = QStringLiteral("BP : ");
    QString content;
    for (int i = 0; i < cols_.size(); ++i) {
        if (isBlobField(i) || isSecretIn(r.values, i) || isSecretIn(r.original, i))
            continue;
        const QString oldText = asText(r.original.value(i));
        const QString newText = asText(r.values.value(i));
        const bool changed = editing && oldText != newText;
        if (changed)
            changes += cols_[i] + QLatin1Char(':') + oldText + QStringLiteral("->") + newText + QStringLiteral(" / ");
        QString line = cols_[i].leftJustified(12, QLatin1Char(' ')) + QLatin1Char(':');
        if (changed)
            line += QLatin1Char(' ') + oldText + QStringLiteral("\t-->");
        line += QLatin1Char(' ') + newText;
        if (line.size() < 1000)
            content += line + QLatin1Char('\r');
    }
    *degisiklik = changes.left(100).replace(QLatin1Char('\''), QLatin1Char(' '));
    return content.replace(QLatin1Char('\''), QLatin1Char(' '));
}

bool TDDSet::isSecretIn(const QVariantList &values, int column) const
{
    const QString name = cols_.value(column);
    return isSecretColumn(name) || (secretValue && secretValue(name, values));
}

bool TDDSet::isSecret(int row, int column) const
{
    return row >= 0 && row < rows_.size() && isSecretIn(rows_[row].values, column);
}

void TDDSet::writeAudit(const Row &r, const QString &action)
{
    QString degisiklik, content;
    if (action == QLatin1String("SIL")) {
        degisiklik = QStringLiteral("BD");
        for (int i = 0; i < cols_.size(); ++i) {
            if (isBlobField(i) || isSecretIn(r.values, i))
                continue;
            content += cols_[i].leftJustified(12, QLatin1Char(' ')) + QStringLiteral(": ") + asText(r.values.value(i))
                + QLatin1Char('\r');
        }
        content.replace(QLatin1Char('\''), QLatin1Char(' '));
    } else {
        content = auditText(r, action == QLatin1String("YENILE"), &degisiklik);
    }
    const QDateTime now = g_.clock().now();
    try {
        g_.exec(QStringLiteral("INSERT INTO LOG (TARIH, SAAT, %1, ISLEM, %2, KAYITNO, DEGISIKLIK, ICERIK1) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(Dialect::q(QStringLiteral("USER")), Dialect::q(QStringLiteral("TABLE"))),
                {QDateTime(now.date(), QTime(0, 0)), now.toString(QStringLiteral("HH:mm:ss")), g_.identity().auditUser.left(30),
                 action, TableNameFind().left(15), asText(r.values.value(0)).left(25), degisiklik, content});
    } catch (const SqlFailure &e) {
        g_.ui().ShowPlain(QStringLiteral("Log Kaydedilemedi; ") + e.message());
    }
}

void TDDSet::writeRow(Row &r)
{
    const QString table = tableIdent();
    if (r.inserted) {
        QStringList names, marks;
        QVariantList params;
        for (int i = 0; i < cols_.size(); ++i) {
            // Only values that were set are sent, so the table's defaults apply to the rest.
            if (!isTableColumn(i) || r.values[i].isNull() || !r.values[i].isValid())
                continue;
            names << SchemaRegistry::ident(cols_[i]);
            marks << QStringLiteral("?");
            params << r.values[i];
        }
        QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        const QString id = identityColumn();
        const int idCol = id.isEmpty() ? -1 : columnIndex(id);
        if (idCol >= 0 && r.values[idCol].isNull()) {
            Rows back = g_.query(sql + QStringLiteral(" RETURNING ") + SchemaRegistry::ident(id), params);
            if (!back.isEmpty())
                r.values[idCol] = back.value(0);
        } else {
            g_.exec(sql, params);
        }
        return;
    }
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < cols_.size(); ++i) {
        if (!isTableColumn(i) || isIdentityField(i))
            continue;
        const QVariant &n = r.values[i], &o = r.original[i];
        if (n.isNull() == o.isNull() && asText(n) == asText(o))
            continue;
        sets << SchemaRegistry::ident(cols_[i]) + QStringLiteral(" = ?");
        params << n;
    }
    if (sets.isEmpty())
        return;
    QStringList where;
    for (const QString &k : keyColumns()) {
        where << SchemaRegistry::ident(k) + QStringLiteral(" = ?");
        params << r.original[columnIndex(k)];
    }
    const int n = g_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                              .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                          params);
    if (n == 0)
        throw SqlFailure(QStringLiteral("Güncellenecek kayıt bulunamadı"), table);
}

void TDDSet::deleteRow(const Row &r)
{
    QStringList where;
    QVariantList params;
    for (const QString &k : keyColumns()) {
        where << SchemaRegistry::ident(k) + QStringLiteral(" = ?");
        params << r.original[columnIndex(k)];
    }
    g_.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableIdent(), where.join(QStringLiteral(" AND "))), params);
}

bool TDDSet::post()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return true;
    Row &r = rows_[pos_];
    const bool inserting = state_ == State::Insert;
    if (!eNotSetNumFZero)
        nullToZero(r);
    fillBranch(r);
    if (beforePost)
        beforePost(*this);
    bool changed = inserting;
    if (!inserting)
        for (int i = 0; i < cols_.size() && !changed; ++i)
            if (!isBlobField(i) && asText(r.values.value(i)) != asText(r.original.value(i)))
                changed = true;
    if (!g_.identity().auditUser.isEmpty() && changed)
        writeAudit(r, inserting ? QStringLiteral("EKLE") : QStringLiteral("YENILE"));
    if (batchMode) {
        if (!inserting)
            r.modified = true;
        state_ = State::Browse;
        notify(Change::RowChanged, pos_);
        return true;
    }
    try {
        writeRow(r);
    } catch (const SqlFailure &e) {
        g_.ReportError(DDSetExcStr(e.message()));
        return false;
    }
    r.inserted = false;
    r.modified = false;
    r.original = r.values;
    state_ = State::Browse;
    notify(Change::RowChanged, pos_);
    return true;
}

bool TDDSet::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    if (state_ == State::Edit)
        cancel();
    if (state_ != State::Browse || rows_.isEmpty() || !kindAllowed(ukDelete))
        return false;
    if (beforeDelete)
        beforeDelete(*this);
    const Row r = rows_[pos_];
    if (!g_.identity().auditUser.isEmpty())
        writeAudit(r, QStringLiteral("SIL"));
    if (!r.inserted) {
        if (batchMode) {
            deleted_.append(r);
        } else {
            try {
                deleteRow(r);
            } catch (const SqlFailure &e) {
                g_.ReportError(DDSetExcStr(e.message()));
                return false;
            }
        }
    }
    rows_.removeAt(pos_);
    if (pos_ >= rows_.size())
        pos_ = qMax(0, int(rows_.size()) - 1);
    eof_ = rows_.isEmpty();
    notify(Change::RowRemoved, pos_);
    return true;
}

bool TDDSet::Clone()
{
    if (rows_.isEmpty())
        return true;
    const QVariantList remembered = rows_[pos_].values;
    if (!insert())
        return true;
    for (int i = 0; i < cols_.size(); ++i) {
        const QString &name = cols_[i];
        if (remembered.value(i).isNull() || !remembered.value(i).isValid())
            continue;
        if (!isTableColumn(i) || name == QLatin1String("ID") || name.contains(QLatin1String("OTOID"))
            || isIdentityField(i))
            continue;
        if (i == 0 && name.contains(QLatin1String("ID")))
            continue;
        rows_[pos_].values[i] = remembered.value(i);
    }
    notify(Change::RowChanged, pos_);
    return true;
}

bool TDDSet::hasPendingUpdates() const
{
    if (!deleted_.isEmpty())
        return true;
    for (const Row &r : rows_)
        if (r.inserted || r.modified)
            return true;
    return false;
}

bool TDDSet::applyUpdates()
{
    if ((state_ == State::Edit || state_ == State::Insert) && !post())
        return false;
    if (!hasPendingUpdates())
        return true;
    // Identity values given during a failed attempt must not stay in the rows.
    const QList<Row> before = rows_;
    try {
        Transaction t(g_);
        for (const Row &r : std::as_const(deleted_))
            deleteRow(r);
        for (Row &r : rows_)
            if (r.inserted || r.modified)
                writeRow(r);
        t.commit();
    } catch (const SqlFailure &e) {
        rows_ = before;
        g_.ReportError(DDSetExcStr(e.message()));
        return false;
    }
    deleted_.clear();
    for (Row &r : rows_) {
        r.inserted = false;
        r.modified = false;
        r.original = r.values;
    }
    notify(Change::Reset, -1);
    return true;
}

void TDDSet::cancelUpdates()
{
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    QList<Row> kept;
    for (Row &r : rows_) {
        if (r.inserted)
            continue;
        r.values = r.original;
        r.modified = false;
        kept << r;
    }
    for (Row &r : deleted_) {
        r.values = r.original;
        kept << r;
    }
    deleted_.clear();
    rows_ = kept;
    pos_ = qMin(pos_, qMax(0, int(rows_.size()) - 1));
    eof_ = rows_.isEmpty();
    notify(Change::Reset, -1);
}

} // namespace zadu
