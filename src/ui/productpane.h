#pragma once

// The "Menü" page of the main window: the product type tabs, the product groups, the
// letter search, the products of the chosen group and the quantity keypad.
//
// State: groupIndex() is the group whose products are shown; products() are that
// group's products for the chosen type tab, read again only when the group or the tab
// changes (or after resetGroups). The quantity field always shows the check module's
// quantity text: the keypad changes it only through TFDM.
//
// A product touched is added to the current check through the context's guarded runner;
// the check is redrawn afterwards.

#include "check/mainscreen.h"
#include "mainpanes.h"
#include "pagedbuttongrid.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;

namespace zadu {

class ProductPane : public QWidget, private PaneContext
{
    Q_OBJECT
public:
    ProductPane(const MainContext &ctx, QWidget *parent = nullptr);

    std::function<void()> showMenu; // redraws the menu page (MenuGoster)
    std::function<void(int tab)> typeTabPicked; // a product type tab was touched
    std::function<void()> happyHourTouched; // "HH"

    int typeTab() const { return typeTab_; }
    void setTypeTab(int tab) { typeTab_ = tab; }

    void applySettings(const ScreenSettings &s);
    // The department changed: back to its first group.
    void resetGroups();
    // The products of the chosen group, read again when the group or the type changed.
    void showProducts();
    void showQuantity();

    void groupTouched(int index);
    void productTouched(int index);
    void letterPicked(int tab);
    void keypad(const QString &key);

    QList<QPushButton *> groupButtons() const { return groupGrid_.buttons(); }
    QList<QPushButton *> productButtons() const { return productGrid_.buttons(); }
    // The product button texts in order.
    QStringList productTexts() const;
    const QList<MenuProduct> &productList() const { return products_; }
    QLineEdit *quantityField() const { return quantity_; }

private:
    struct PageButton
    {
        QString caption, name; // the caption and the object name
    };
    // The back and forward buttons of grid, one above the other (apart: as far apart as
    // the column lets them), each paging by step() through count() buttons and filling
    // the grid again with fill.
    QVBoxLayout *pagingColumn(PagedButtonGrid &grid, const PageButton &back,
                              const PageButton &forward, bool apart,
                              const std::function<int()> &step, const std::function<int()> &count,
                              void (ProductPane::*fill)());
    void fillGroupGrid();
    // How many group buttons the grid shows at once: at most three rows of touch-sized
    // buttons, since more would push the keypad off a 1024 × 768 screen.
    int groupButtonSlots() const;
    void fillProductGrid();
    void reloadProducts(bool force);
    void afterLineAction(bool changed);

    QTabBar *typeTabs_ = nullptr;
    QWidget *letterTabs_ = nullptr;
    PagedButtonGrid groupGrid_ {3};
    PagedButtonGrid productGrid_ {3};
    QLineEdit *quantity_ = nullptr;
    QWidget *keypad_ = nullptr;
    QPushButton *zKey_ = nullptr;
    QPushButton *decimalKey_ = nullptr;
    QPushButton *oneHalfKey_ = nullptr;

    int typeTab_ = 0;
    int groupIndex_ = 0;
    QString productFilterKey_;
    QList<MenuProduct> products_;
};

} // namespace zadu
