#pragma once

// "Indirim Tablosu": the discount definitions (INDTANIM) as a grid and a record page.
// "Ekle" starts a new definition with its defaults, "Kaydet" writes the page, "Sil"
// deletes the row; the code lists are chosen in the "Liste" dialog
// (DiscountDefinitions does the reading and writing).

#include <QDialog>
#include <QMap>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace zadu {

class Gateway;
struct CodeEntry;

class TFIndirimTablosu : public QDialog
{
    Q_OBJECT
public:
    TFIndirimTablosu(Gateway &db, QWidget *parent = nullptr);

    QTableWidget *list() const { return list_; }
    // The record page's field of the column (INDADI, SAAT1, DEPART ...).
    QLineEdit *field(const QString &column) const { return fields_.value(column); }
    QCheckBox *posField() const { return pos_; }
    qint64 currentId() const { return id_; }

    void reload();
    void addNew();
    bool saveRecord();
    void deleteRecord();
    // Opens "Liste" for the code-list column and writes the ticked codes to its field.
    void pickCodes(const QString &column);

private:
    void showRow(int row);
    Gateway &db_;
    QTableWidget *list_ = nullptr;
    QMap<QString, QLineEdit *> fields_;
    QCheckBox *pos_ = nullptr;
    qint64 id_ = 0;
    QList<QVariantMap> rows_;
};

// The check-list dialog of a code list.
class DiscountCodeListDialog : public QDialog
{
    Q_OBJECT
public:
    DiscountCodeListDialog(const QList<CodeEntry> &entries, const QList<bool> &ticked,
                           QWidget *parent = nullptr);
    QListWidget *entries() const { return list_; }
    // The codes ticked, in the order offered.
    QStringList ticked() const;

private:
    QListWidget *list_ = nullptr;
    QStringList codes_;
};

} // namespace zadu
