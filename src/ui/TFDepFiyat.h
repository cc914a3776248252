#pragma once

// "Departman Ürün Fiyat Listesi": the department prices (UFIYAT) of every product as one
// list, for the department chosen above it (or all). Price, currency, branch and income
// group are edited in the grid; "Bu Departmana Tüm Ürünleri Ekle" adds the products
// that have no price in the chosen department at their card price.

#include <QDialog>
#include <memory>

class QComboBox;
class QMenuBar;

namespace zadu {

class Gateway;
class ProductCatalog;
class RecordGrid;

class TFDepFiyat : public QDialog
{
    Q_OBJECT
public:
    TFDepFiyat(Gateway &db, const QString &department, QWidget *parent = nullptr);
    ~TFDepFiyat() override;

    RecordGrid *list() const { return list_; }
    QComboBox *department() const { return department_; }
    QString currentDepartment() const;
    void addAllProducts();
    void reload();

private:
    Gateway &db_;
    std::unique_ptr<ProductCatalog> catalog_;
    QMenuBar *menus_ = nullptr;
    QComboBox *department_ = nullptr;
    RecordGrid *list_ = nullptr;
};

} // namespace zadu
