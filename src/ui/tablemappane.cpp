/*
 * Builds the table page of the main window and turns its signals into calls on the check data, the
 * stored table positions and the window's callbacks. A redraw goes round through the window: a tab
 * change, a naming or a dropped table calls showTables, and draw then fetches the icons of
 * currentHall_ for the geometry measured at that moment. fillingHalls_ keeps the tab bar's own
 * signals from starting such a redraw while setHalls rebuilds it. Callbacks the window has not set
 * are skipped.
 */
#include "tablemappane.h"

#include "TFMasaMap.h"
#include "check/mainscreen.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "login/session.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

namespace zadu {

using namespace mainpane;

TableMapPane::TableMapPane(const MainContext &ctx, QWidget *parent)
    : QWidget(parent)
    , PaneContext(ctx)
{
    QWidget *page = this;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    hallTabs_ = new QTabBar(page);
    hallTabs_->setObjectName(QStringLiteral("hallTabs"));
    setTouchFont(hallTabs_, 14, true);
    hallTabs_->setStyleSheet(QStringLiteral("QTabBar::tab{min-height:44px;min-width:90px}"));
    // The signal also comes while setHalls empties and refills the bar; it then only updates
    // currentHall_. Index -1, sent when the last tab goes, has no tab text and gives an empty hall
    // name.
    connect(hallTabs_, &QTabBar::currentChanged, this, [this](int i) {
        currentHall_ = i >= 0 ? hallTabs_->tabText(i) : QString();
        if (!fillingHalls_ && showTables)
            showTables();
    });
    v->addWidget(hallTabs_);
    mapScroll_ = new QScrollArea(page);
    mapWidget_ = new TFMasaMap;
    mapScroll_->setWidget(mapWidget_);
    mapScroll_->setWidgetResizable(true);
    v->addWidget(mapScroll_, 1);
    connect(mapWidget_, &TFMasaMap::nameRequested, this, [this](const QString &key) {
        guarded([&] { dm_.nameTableCheck(key); });
        // Stands outside guarded, so that the check is put away whenever guarded returns, before
        // the page is redrawn.
        dm_.UnloadCheck();
        if (showTables)
            showTables();
    });
    connect(mapWidget_, &TFMasaMap::tableDropped, this,
            [this](const QString &key, const QPoint &pos) {
                if (db_.ui().AskConfirm(
                        key + QStringLiteral(" Nolu Masa Buraya Taşınacak ; Emin misiniz ?"))) {
                    map_.storePosition(key, pos);
                    if (showTables)
                        showTables();
                }
            });

    auto *bottom = new QHBoxLayout;
    deptStrip_ = new QWidget(page);
    deptStripLayout_ = new QHBoxLayout(deptStrip_);
    deptStripLayout_->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(deptStrip_, 1);
    cashButton_ = makeTouchButton(QStringLiteral("CASH ADİSYON"), page, 160, kTouch, kMainPt,
                                  TouchCaption::Wrap);
    cashButton_->setObjectName(QStringLiteral("cashCheck"));
    connect(cashButton_, &QPushButton::clicked, this, [this] {
        if (openCashCheck)
            openCashCheck();
    });
    bottom->addWidget(cashButton_);
    placement_ = new QCheckBox(QStringLiteral("Masa Yerleştir"), page);
    placement_->setObjectName(QStringLiteral("placement"));
    setTouchFont(placement_, 12, true);
    placement_->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:32px;height:32px}"));
    connect(placement_, &QCheckBox::toggled, this,
            [this](bool on) { mapWidget_->setPlacementMode(on); });
    bottom->addWidget(placement_);
    v->addLayout(bottom);
}

// Only shows or hides the department strip; its buttons are made by fillDepartmentStrip, which
// tests the same setting again.
void TableMapPane::applySettings(const ScreenSettings &s)
{
    deptStrip_->setVisible(s.departmentStrip);
    cashButton_->setVisible(s.cashPanel);
    mapWidget_->setLargeIcons(s.largePictures);
    if (s.picturesFromFiles)
        loadPictureFiles();
    else
        mapWidget_->clearPictureFiles();
}

void TableMapPane::setHalls(const QStringList &halls)
{
    fillingHalls_ = true;
    while (hallTabs_->count() > 0)
        hallTabs_->removeTab(0);
    for (const QString &h : halls)
        hallTabs_->addTab(h);
    hallTabs_->setVisible(!halls.isEmpty());
    // A tab bar filled while its window is hidden does not tell its layout its new size.
    hallTabs_->updateGeometry();
    // Set by hand because the signals sent during the refill left whatever came last. An empty
    // list gives an empty name here, as value(0) does not need an element.
    currentHall_ = halls.value(0);
    fillingHalls_ = false;
}

void TableMapPane::draw()
{
    mapWidget_->setIcons(map_.MasaGoster(currentHall_, mapGeometry()));
}

MapGeometry TableMapPane::mapGeometry() const
{
    MapGeometry g;
    g.cell = mapWidget_->cellSize();
    // Keeps the width at one cell or more, also before the viewport has been laid out: a cell 90
    // wide with a viewport of 40 gives 90, with a viewport of 640 it gives 640.
    g.width = std::max(g.cell.width(), mapScroll_->viewport()->width());
    return g;
}

void TableMapPane::loadPictureFiles()
{
    QVector<QPixmap> pics;
    for (const QString &suffix : tablePictureSuffixes()) {
        const QString file = db_.ReadSetting(
            QStringLiteral("Gorunum"), QStringLiteral("Masa Resim Dosyasi ") + suffix, QString());
        QPixmap px;
        if (!file.isEmpty() && QFileInfo::exists(file))
            px.load(file);
        // An unset name, an absent file or a failed load still adds a null pixmap, so that
        // position i in pics stays the picture of suffix i.
        pics << px;
    }
    mapWidget_->setPictureFiles(pics);
}

void TableMapPane::fillDepartmentStrip()
{
    qDeleteAll(deptButtons_);
    deptButtons_.clear();
    if (!logic_.settings().departmentStrip)
        return;
    for (const DepartmentEntry &d : logic_.departmentStrip()) {
        auto *b = makeTouchButton(d.name, deptStrip_, 90, kTouch, kMainPt, TouchCaption::Wrap);
        b->setCheckable(true);
        b->setChecked(d.code == session_.department);
        // d is captured by value, since the loop variable is gone by the time the button is
        // touched.
        connect(b, &QPushButton::clicked, this, [this, d] {
            if (dm_.hasCheck())
                return;
            logic_.chooseDepartment(d);
            if (departmentChosen)
                departmentChosen();
        });
        deptStripLayout_->addWidget(b);
        b->show();
        deptButtons_ << b;
    }
}

} // namespace zadu
