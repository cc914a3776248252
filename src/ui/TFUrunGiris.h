#pragma once

// "Ürün Giriş": the product groups, the products of the chosen group, the product's
// extra requests and its department prices, each a grid with its navigator. The
// "Satış Dept" field shows the product's sales departments; its first button (or F11
// in a grid) opens the sales-department chooser, its second the list of every
// department. ProductCatalog does the reading and writing.

#include <QDialog>
#include <memory>

class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;
class ProductCatalog;
class RecordGrid;

class TFUrunGiris : public QDialog
{
    Q_OBJECT
public:
    TFUrunGiris(Gateway &db, QWidget *parent = nullptr);
    ~TFUrunGiris() override;

    RecordGrid *groups() const { return groups_; }
    RecordGrid *products() const { return products_; }
    RecordGrid *extras() const { return extras_; }
    RecordGrid *prices() const { return prices_; }
    QLineEdit *salesDepartments() const { return sdepart_; }
    QFrame *chooser() const { return chooser_; }
    QListWidget *chooserList() const { return chooserList_; }

    // The sales-department chooser: open with the product's ticks, "Aktar (Enter)"
    // stores the ticked codes, "Vazgeç (ESC)" only hides it.
    void openChooser(bool allDepartments = false);
    void transferChooser();
    void cancelChooser();
    void applyToGroup();
    void addAllDepartments();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void reloadGroups();
    void reloadProducts();
    void reloadDetails();
    qint64 currentProduct() const;

    Gateway &db_;
    std::unique_ptr<ProductCatalog> catalog_;
    RecordGrid *groups_ = nullptr;
    RecordGrid *products_ = nullptr;
    RecordGrid *extras_ = nullptr;
    RecordGrid *prices_ = nullptr;
    QLineEdit *sdepart_ = nullptr;
    QFrame *chooser_ = nullptr;
    QListWidget *chooserList_ = nullptr;
    QStringList chooserCodes_;
};

} // namespace zadu
