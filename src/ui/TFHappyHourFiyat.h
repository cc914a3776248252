#pragma once

// "Happy Hour Fiyat Bilgileri": the happy-hour price rows (HHOUR) by department and
// product, with the product's code, name and list price and the department's name.
// Rows are added ("Ekle": a product code and a bar department, 17:00-19:00 every day)
// and deleted here; the menus copy the products in, update the selected rows in bulk
// and copy them to another department (HappyHourPrices does the writing).

#include <QDialog>
#include <QTime>

class QLineEdit;
class QMenuBar;
class QTableWidget;
class QTimeEdit;

namespace zadu {

class Gateway;

class TFHappyHourFiyat : public QDialog
{
    Q_OBJECT
public:
    TFHappyHourFiyat(Gateway &db, QWidget *parent = nullptr);

    QTableWidget *list() const { return list_; }
    QMenuBar *menus() const { return menus_; }
    void reload();
    // The selected rows and the focused one.
    QList<qint64> selectedIds() const;

    // The menu commands.
    void transferProducts();
    void updateSelected();
    void copySelected();
    void addRow();
    void deleteSelected();
    // The record page of the focused row.
    void editCurrent();

private:
    Gateway &db_;
    QMenuBar *menus_ = nullptr;
    QTableWidget *list_ = nullptr;
};

// The record page of one happy-hour row: "HH Fiyat", "Oran", "Baş", "Bitiş", "Günler".
// "&Kaydet" writes the row and closes; a value that cannot be read is refused and the
// page stays open.
class HappyHourRecordDialog : public QDialog
{
    Q_OBJECT
public:
    HappyHourRecordDialog(Gateway &db, qint64 rowId, const QString &caption,
                          QWidget *parent = nullptr);
    QLineEdit *priceField() const { return price_; }
    QLineEdit *rateField() const { return rate_; }
    QTimeEdit *fromField() const { return from_; }
    QTimeEdit *toField() const { return to_; }
    QLineEdit *daysField() const { return days_; }
    bool save();

private:
    Gateway &db_;
    qint64 id_;
    QLineEdit *price_ = nullptr;
    QLineEdit *rate_ = nullptr;
    QTimeEdit *from_ = nullptr;
    QTimeEdit *to_ = nullptr;
    QLineEdit *days_ = nullptr;
};

// The bulk-change dialog of the happy-hour list.
class HappyHourUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HappyHourUpdateDialog(QWidget *parent = nullptr);
    QTimeEdit *fromField() const { return from_; }
    QTimeEdit *toField() const { return to_; }
    QLineEdit *rateField() const { return rate_; }
    QLineEdit *daysField() const { return days_; }

private:
    QTimeEdit *from_ = nullptr;
    QTimeEdit *to_ = nullptr;
    QLineEdit *rate_ = nullptr;
    QLineEdit *days_ = nullptr;
};

} // namespace zadu
