#include "productpane.h"

#include "check/session.h"
#include "check/tfdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace zadu {

using namespace mainpane;

ProductPane::ProductPane(const MainContext &ctx, QWidget *parent)
    : QWidget(parent)
    , PaneContext(ctx)
{
    QWidget *page = this;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);
    typeTabs_ = new QTabBar(page);
    typeTabs_->setObjectName(QStringLiteral("typeTabs"));
    for (const char *t : {"Hepsi", "Yiyec.", "İçecek", "Diğer"})
        typeTabs_->addTab(QString::fromUtf8(t));
    setTouchFont(typeTabs_, 13, true);
    typeTabs_->setStyleSheet(QStringLiteral("QTabBar::tab{min-height:40px;min-width:90px}"));
    connect(typeTabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (typeTabPicked)
            typeTabPicked(tab);
    });
    v->addWidget(typeTabs_);

    auto *groups = new QHBoxLayout;
    groups->addLayout(groupGrid_.layout(), 1);
    // A step larger than the grid would skip the groups between; it is cut to the grid.
    QVBoxLayout *gnav = pagingColumn(
        groupGrid_, {QStringLiteral("◀ Menu"), QStringLiteral("groupBack")},
        {QStringLiteral("Menu ▶"), QStringLiteral("groupForward")}, false,
        [this] {
            return std::max(1, std::min<int>(logic_.settings().groupStep, groupButtonSlots()));
        },
        [this] { return int(logic_.groups().size()); }, &ProductPane::fillGroupGrid);
    groups->addLayout(gnav);
    v->addLayout(groups);

    // The letter search: 26 letters in two rows, so that each key stays touch-sized.
    letterTabs_ = new QWidget(page);
    letterTabs_->setObjectName(QStringLiteral("letterTabs"));
    auto *letters = new QGridLayout(letterTabs_);
    letters->setContentsMargins(0, 0, 0, 0);
    letters->setSpacing(2);
    for (int i = 0; i < 26; ++i) {
        auto *b = new QPushButton(QString(QLatin1Char(char('A' + i))), letterTabs_);
        b->setObjectName(QStringLiteral("letter_") + b->text());
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(40, kTouchCompact);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setTouchFont(b, 13, true);
        connect(b, &QPushButton::clicked, this, [this, i] { letterPicked(i + 1); });
        letters->addWidget(b, i / 13, i % 13);
    }
    v->addWidget(letterTabs_);

    auto *products = new QHBoxLayout;
    products->addLayout(productGrid_.layout(), 1);
    // Likewise a product step is cut to the cells of the grid.
    QVBoxLayout *pnav = pagingColumn(
        productGrid_, {QStringLiteral("Up ▲"), QStringLiteral("productUp")},
        {QStringLiteral("Down ▼"), QStringLiteral("productDown")}, true,
        [this] {
            const ScreenSettings &s = logic_.settings();
            return std::max(1, std::min(s.productStep, s.productColumns * s.productRows));
        },
        [this] { return int(products_.size()); }, &ProductPane::fillProductGrid);
    products->addLayout(pnav);
    v->addLayout(products, 1);

    // The quantity keypad.
    keypad_ = new QWidget(page);
    keypad_->setObjectName(QStringLiteral("keypad"));
    auto *k = new QGridLayout(keypad_);
    k->setContentsMargins(0, 0, 0, 0);
    k->setSpacing(3);
    quantity_ = new QLineEdit(keypad_);
    quantity_->setObjectName(QStringLiteral("quantity"));
    quantity_->setReadOnly(true);
    quantity_->setMinimumHeight(kTouch);
    quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTouchFont(quantity_, 18, true);
    k->addWidget(quantity_, 0, 0, 1, 3);
    const char *keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
    for (int i = 0; i < 10; ++i) {
        auto *b = makeTouchButton(QString::fromLatin1(keys[i]), keypad_, 52, kTouch, kMainPt,
                                  TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("key") + QString::fromLatin1(keys[i]));
        connect(b, &QPushButton::clicked, this,
                [this, key = QString::fromLatin1(keys[i])] { keypad(key); });
        k->addWidget(b, 0, 3 + i);
    }
    decimalKey_
        = makeTouchButton(QStringLiteral(","), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    decimalKey_->setObjectName(QStringLiteral("keyDecimal"));
    connect(decimalKey_, &QPushButton::clicked, this, [this] { keypad(QStringLiteral(",")); });
    k->addWidget(decimalKey_, 1, 3);
    oneHalfKey_
        = makeTouchButton(QStringLiteral("1,5"), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    connect(oneHalfKey_, &QPushButton::clicked, this, [this] { keypad(QStringLiteral("1,5")); });
    k->addWidget(oneHalfKey_, 1, 4);
    int col = 5;
    for (const char *key : {"0.5", "0.25", "-", "Sil"}) {
        auto *b = makeTouchButton(QString::fromLatin1(key), keypad_, 52, kTouch, kMainPt,
                                  TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("key") + QString::fromLatin1(key));
        connect(b, &QPushButton::clicked, this,
                [this, key = QString::fromLatin1(key)] { keypad(key); });
        k->addWidget(b, 1, col++);
    }
    zKey_ = makeTouchButton(QStringLiteral("Z"), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    connect(zKey_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.WasteFastMode()); });
    k->addWidget(zKey_, 1, col++);
    auto *hh
        = makeTouchButton(QStringLiteral("HH"), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    hh->setObjectName(QStringLiteral("keyHH"));
    connect(hh, &QPushButton::clicked, this, [this] {
        if (happyHourTouched)
            happyHourTouched();
    });
    k->addWidget(hh, 1, col++);
    v->addWidget(keypad_);
}

QVBoxLayout *ProductPane::pagingColumn(PagedButtonGrid &grid, const PageButton &back,
                                       const PageButton &forward, bool apart,
                                       const std::function<int()> &step,
                                       const std::function<int()> &count,
                                       void (ProductPane::*fill)())
{
    auto *column = new QVBoxLayout;
    auto *b = makeTouchButton(back.caption, this, 70, kTouch, kMainPt, TouchCaption::Wrap);
    auto *f = makeTouchButton(forward.caption, this, 70, kTouch, kMainPt, TouchCaption::Wrap);
    b->setObjectName(back.name);
    f->setObjectName(forward.name);
    connect(b, &QPushButton::clicked, this, [this, &grid, step, fill] {
        grid.back(step());
        (this->*fill)();
    });
    connect(f, &QPushButton::clicked, this, [this, &grid, step, count, fill] {
        grid.forward(step(), count());
        (this->*fill)();
    });
    column->addWidget(b);
    if (apart)
        column->addStretch(1);
    column->addWidget(f);
    return column;
}

void ProductPane::afterLineAction(bool)
{
    refreshCheck();
}

void ProductPane::applySettings(const ScreenSettings &s)
{
    letterTabs_->setVisible(s.letterSearch);
    letterTabs_->setFixedHeight(std::min(120, std::max(92, s.letterTabHeight + 30)));
    decimalKey_->setVisible(s.decimalKey);
    decimalKey_->setText(s.decimalKeyText);
    oneHalfKey_->setVisible(s.oneAndHalfKey);
    zKey_->setEnabled(!session_.tableMode);
}

void ProductPane::resetGroups()
{
    groupIndex_ = 0;
    groupGrid_.setOffset(0);
    productFilterKey_.clear();
    fillGroupGrid();
}

void ProductPane::showProducts()
{
    reloadProducts(false);
    fillProductGrid();
}

void ProductPane::showQuantity()
{
    quantity_->setText(dm_.quantityText());
}

int ProductPane::groupButtonSlots() const
{
    const ScreenSettings &s = logic_.settings();
    // The grid lies in its frame: the smaller of the two heights gives the rows.
    const int height = std::min(s.groupGridHeight, s.groupFrameHeight);
    const int rows = std::min({s.groupRows, std::max(1, height / kTouch), 3});
    return rows * s.groupColumns;
}

void ProductPane::fillGroupGrid()
{
    const ScreenSettings &s = logic_.settings();
    const QList<MenuGroup> &groups = logic_.groups();
    const int cells = s.groupColumns * s.groupRows;
    const int shown = std::min(cells, groupButtonSlots());
    groupGrid_.fill(shown, s.groupColumns, [&](int gi) -> QPushButton * {
        if (gi >= groups.size())
            return nullptr;
        auto *b = makeTouchButton(groups[gi].name.trimmed(), nullptr, 60, kTouch, kMainPt,
                                  TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("group_") + groups[gi].code);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setCheckable(true);
        b->setChecked(gi == groupIndex_);
        b->setStyleSheet(
            QStringLiteral("QPushButton{background:#455a64;color:white;border-radius:4px}"
                           "QPushButton:checked{background:#ff8f00;color:black}"));
        setTouchFont(b, std::max(10, s.menuFontSize + 2), true);
        connect(b, &QPushButton::clicked, this, [this, gi] { groupTouched(gi); });
        return b;
    });
}

void ProductPane::fillProductGrid()
{
    const ScreenSettings &s = logic_.settings();
    const int cells = s.productColumns * s.productRows;
    productGrid_.fill(cells, s.productColumns, [&](int pi) -> QPushButton * {
        auto *b = makeTouchButton(QString(), nullptr, 60, kTouch, kMainPt, TouchCaption::Wrap);
        b->setMinimumHeight(kLeftTouch);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        setTouchFont(b, std::max(10, s.menuFontSize + 2), true);
        if (pi < products_.size()) {
            b->setText(products_[pi].name + QLatin1Char('\n') + products_[pi].priceText);
            b->setObjectName(QStringLiteral("product_") + QString::number(products_[pi].stokId));
            b->setStyleSheet(QStringLiteral(
                "QPushButton{background:#fff8e1;border:1px solid #bcaaa4;border-radius:4px}"
                "QPushButton:pressed{background:#ffe082}"));
            connect(b, &QPushButton::clicked, this, [this, pi] { productTouched(pi); });
        } else {
            b->setEnabled(false);
            b->setFlat(true);
        }
        return b;
    });
}

QStringList ProductPane::productTexts() const
{
    QStringList r;
    for (QPushButton *b : productGrid_.buttons())
        if (b->isEnabled())
            r << b->text();
    return r;
}

void ProductPane::reloadProducts(bool force)
{
    const MenuGroup g = logic_.groups().value(groupIndex_);
    const QString key = g.code + QLatin1Char('|') + QString::number(typeTab_);
    if (!force && key == productFilterKey_)
        return;
    productFilterKey_ = key;
    products_ = logic_.products(g.code, typeTab_);
    productGrid_.setOffset(0);
}

void ProductPane::groupTouched(int index)
{
    groupIndex_ = index;
    for (QPushButton *b : groupGrid_.buttons())
        b->setChecked(b->objectName()
                      == QStringLiteral("group_") + logic_.groups().value(index).code);
    if (showMenu)
        showMenu();
}

void ProductPane::productTouched(int index)
{
    if (index < 0 || index >= products_.size())
        return;
    const qint64 id = products_[index].stokId;
    guarded([&] { afterLineAction(dm_.AddProduct(id)); });
}

void ProductPane::letterPicked(int tab)
{
    if (tab <= 0)
        return;
    if (tab > 26)
        return;
    const QString letter = QString(QLatin1Char(char('A' + tab - 1)));
    QString q = dm_.quantityText();
    if (q == QLatin1String("1"))
        q.clear();
    q += letter;
    dm_.setQuantityText(q);
    quantity_->setText(q);
    const int at = MainScreenLogic::findByPrefix(products_, q);
    if (at >= 0) {
        productGrid_.setOffset(at);
        fillProductGrid();
    }
}

void ProductPane::keypad(const QString &key)
{
    if (key.size() == 1 && key[0].isDigit())
        dm_.keyDigit(key[0]);
    else if (key == QLatin1String(","))
        dm_.keyDecimal();
    else if (key == QLatin1String("1,5"))
        dm_.keyOneAndHalf();
    else if (key == QLatin1String("0.5"))
        dm_.keyHalf();
    else if (key == QLatin1String("0.25"))
        dm_.keyQuarter();
    else if (key == QLatin1String("-"))
        dm_.keyMinus();
    else if (key == QLatin1String("Sil"))
        dm_.keyClear();
    quantity_->setText(dm_.quantityText());
}

} // namespace zadu
