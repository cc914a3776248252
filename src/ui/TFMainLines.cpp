/*
 * Presents the lines held by TFDM as a Qt table and writes cell edits back to it. No line is
 * copied here: data() reads TFDM on each request, so a change made there shows once reload() or
 * dataChanged tells the view. The column list built by setOptions() drives the rest, since data(),
 * flags(), setData() and the header methods turn a column number into a field name through it. An
 * edit passes from the delegate through setData(), which asks flags() for permission first, to
 * EditLineCell or, for the extra last row, to addByCode.
 */
#include "TFMainLines.h"

#include "ddsetmodel.h"

#include "check/tfdm.h"
#include "check/totals.h"

#include <QFont>
#include <QKeyEvent>
#include <QWidget>

namespace zadu {

// dm is kept by reference and must outlive the model. The first setOptions() call gives the model
// its three fixed columns before any settings are applied.
CheckLineModel::CheckLineModel(TFDM &dm, QObject *parent)
    : QAbstractTableModel(parent)
    , dm_(dm)
{
    setOptions(false, false, false, false, 0);
}

// Column positions shift with the options, so code outside should look them up with columnOf().
// With course and amount on and the rest off, the order is URUNADI, ADET, BIRIMFIYAT, TUTAR,
// SERVIS, which puts SERVIS at 4; without amount it is at 3.
void CheckLineModel::setOptions(bool person, bool course, bool discount, bool amount, int fontSize)
{
    beginResetModel();
    cols_.clear();
    if (person)
        cols_ << QStringLiteral("H");
    cols_ << QStringLiteral("URUNADI") << QStringLiteral("ADET") << QStringLiteral("BIRIMFIYAT");
    if (amount)
        cols_ << QStringLiteral("TUTAR");
    if (discount)
        cols_ << QStringLiteral("IORAN");
    if (course)
        cols_ << QStringLiteral("SERVIS");
    fontSize_ = fontSize;
    endResetModel();
}

// A full reset is needed because listEntry can add or remove the last row, and both values change
// what flags() returns.
void CheckLineModel::setEditing(bool listEntry, bool priceEditable)
{
    beginResetModel();
    listEntry_ = listEntry;
    priceEditable_ = priceEditable;
    endResetModel();
}

void CheckLineModel::reload()
{
    // A reset while the view is committing an editor's value would pull the editor
    // away under it; an in-place edit changes values only (the rows stay), unless the
    // empty last row became a line.
    if (inSetData_) {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    endResetModel();
}

bool CheckLineModel::appendRowShown() const { return listEntry_ && dm_.hasCheck() && !dm_.isClosed(); }

// With three lines and the entry row shown this returns 4: rows 0 to 2 are lines, and row 3 equals
// lineCount(), which is how the other methods recognise the entry row.
int CheckLineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dm_.lineCount() + (appendRowShown() ? 1 : 0);
}

Qt::ItemFlags CheckLineModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !dm_.hasCheck() || dm_.isClosed())
        return f;
    const QString col = cols_.value(index.column());
    // This test must come before dm_.line(), as the entry row has no record behind it.
    if (index.row() >= dm_.lineCount())
        return col == QLatin1String("URUNADI") ? f | Qt::ItemIsEditable : f;
    const Record &l = dm_.line(index.row());
    if (l.flag(QStringLiteral("SIP")) || l.flag(QStringLiteral("YAZ")))
        return f;
    // The course needs neither setting. Person, amount and discount match no case here, so they
    // stay read only.
    const bool editable = (col == QLatin1String("ADET") && (listEntry_ || priceEditable_))
        || (col == QLatin1String("BIRIMFIYAT") && priceEditable_) || col == QLatin1String("SERVIS");
    return editable ? f | Qt::ItemIsEditable : f;
}

bool CheckLineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    if (index.row() >= dm_.lineCount()) {
        // The empty last row: a product code adds that product (the rows change).
        if (text.isEmpty() || !addByCode)
            return false;
        // inSetData_ stays false on this path, so a reload() during the call does a full reset,
        // which the added row requires.
        return addByCode(text);
    }
    // While this is set, a reload() reached from EditLineCell only emits dataChanged and leaves
    // the open editor in place.
    inSetData_ = true;
    const bool ok = dm_.EditLineCell(index.row(), cols_.value(index.column()), text);
    inSetData_ = false;
    // The whole row is announced because other cells, such as the amount, can depend on the edited
    // one.
    if (ok)
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return ok;
}

int CheckLineModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

bool CheckLineModel::setHeaderData(int section, Qt::Orientation o, const QVariant &value, int role)
{
    if (o != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= cols_.size())
        return false;
    // Labels are stored by field name, so they survive a change of columns. An empty value removes
    // the label and brings the Turkish caption back.
    if (value.toString().isEmpty())
        labels_.remove(cols_[section]);
    else
        labels_.insert(cols_[section], value.toString());
    emit headerDataChanged(o, section, section);
    return true;
}

QVariant CheckLineModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= cols_.size())
        return {};
    if (role == FieldNameRole)
        return cols_[section];
    if (role == FieldModuleRole)
        return QStringLiteral("TFDM");
    // Only the display role sees a label set through setHeaderData(); FieldTurkishRole goes on to
    // the built-in caption, so the original text stays readable after a translation.
    if (role == Qt::DisplayRole && labels_.contains(cols_[section]))
        return labels_.value(cols_[section]);
    if (role != Qt::DisplayRole && role != FieldTurkishRole)
        return {};
    static const QHash<QString, QString> titles = {{QStringLiteral("H"), QStringLiteral("H")},
                                                   {QStringLiteral("URUNADI"), QStringLiteral("Ürün")},
                                                   {QStringLiteral("ADET"), QStringLiteral("Adet")},
                                                   {QStringLiteral("BIRIMFIYAT"), QStringLiteral("Fiyat")},
                                                   {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
                                                   {QStringLiteral("IORAN"), QStringLiteral("İnd.")},
                                                   {QStringLiteral("SERVIS"), QStringLiteral("Servis")}};
    return titles.value(cols_[section]);
}

QVariant CheckLineModel::data(const QModelIndex &index, int role) const
{
    // The entry row returns nothing for every role, so it is drawn blank and its editor starts
    // empty.
    if (!index.isValid() || index.row() >= dm_.lineCount())
        return {};
    const Record &l = dm_.line(index.row());
    const QString col = cols_.value(index.column());
    if (role == Qt::EditRole) {
        // The editor starts from the plain number, as it is typed back.
        if (col == QLatin1String("ADET") || col == QLatin1String("BIRIMFIYAT"))
            return QString::number(l.num(col), 'g', 10).replace(QLatin1Char('.'), dm_.decimalSeparator);
        if (col == QLatin1String("SERVIS"))
            return QString::number(l.integer(col));
    }
    if (role == Qt::BackgroundRole) {
        // Sent: SIP neither empty nor 0.
        if (!l.isNull(QStringLiteral("SIP")) && l.flag(QStringLiteral("SIP")))
            return sentColour();
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return col == QLatin1String("URUNADI") ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // With a font size of 0 this is skipped and the role ends in an empty value, which leaves the
    // view's own font in use.
    if (role == Qt::FontRole && fontSize_ > 0
        && (col == QLatin1String("URUNADI") || col == QLatin1String("ADET") || col == QLatin1String("BIRIMFIYAT"))) {
        QFont f;
        f.setPointSize(fontSize_);
        return f;
    }
    if (role != Qt::DisplayRole)
        return {};
    if (col == QLatin1String("URUNADI")) {
        const QString text = l.str(QStringLiteral("ACIKLAMA"));
        const QString name = l.str(QStringLiteral("URUNADI"));
        return text.isEmpty() ? name : name + QStringLiteral(" (") + text + QLatin1Char(')');
    }
    if (col == QLatin1String("ADET"))
        return QLocale(QLocale::Turkish).toString(l.num(QStringLiteral("ADET")), 'g', 10);
    if (col == QLatin1String("BIRIMFIYAT"))
        return QLocale(QLocale::Turkish).toString(l.num(QStringLiteral("BIRIMFIYAT")), 'f', 2);
    if (col == QLatin1String("TUTAR"))
        return QLocale(QLocale::Turkish).toString(lineAmount(l), 'f', 2);
    if (col == QLatin1String("IORAN"))
        return lineDiscountText(l);
    return l.value(col);
}

bool NextCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto *editor = qobject_cast<QWidget *>(object);
            // The value has to be committed before closeEditor, which lets the view dispose of the
            // editor. EditNextItem then asks the view to open the next cell.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            // Consuming the key keeps the base delegate from handling Enter a second time in its
            // own way, which closes the editor without moving on.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace zadu
