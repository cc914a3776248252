#pragma once

// The table map widget of the "Masa" page: draws the icons TableMap::MasaGoster
// returns (picture and caption), reports touches, offers the map's pop-up menu and, in
// placement mode, lets the selected table be dragged to a new place.
//
// The whole map is painted in one paintEvent into Qt's backing store, so a redraw with
// new icons never flickers.

#include "check/tablemap.h"

#include <QPixmap>
#include <QVector>
#include <QWidget>

namespace zadu {

// Draws one of the nine built-in table pictures into rect: each state has its own
// colour and its own shape or symbol, so the states differ without colour too.
void drawTablePicture(QPainter &p, const QRect &rect, int picture);

class TFMasaMap : public QWidget
{
    Q_OBJECT
public:
    explicit TFMasaMap(QWidget *parent = nullptr);

    // Large (96 × 72 picture) or small (54 × 40) icons.
    void setLargeIcons(bool large);
    // Picture files replacing the built-in pictures (index 0-8); a null pixmap leaves
    // its place empty.
    void setPictureFiles(const QVector<QPixmap> &pictures);
    void clearPictureFiles() { files_.clear(); }
    // The cell every icon occupies in the automatic arrangement.
    QSize cellSize() const;

    void setIcons(const QList<TableIcon> &icons);
    const QList<TableIcon> &icons() const { return icons_; }
    // The icon of a table key (caption up to ":"), or nullptr.
    const TableIcon *icon(const QString &key) const;
    // The rectangle an icon occupies (picture and caption), in widget coordinates.
    QRect iconRect(int index) const;
    QPoint iconCentre(const QString &key) const;

    void setPlacementMode(bool on) { placement_ = on; }
    bool placementMode() const { return placement_; }
    QString selected() const { return selected_; }

    QSize sizeHint() const override;

signals:
    void tableClicked(const QString &key);
    void emptyClicked();
    // Placement mode: the selected table was dropped with its icon's top left at pos.
    void tableDropped(const QString &key, const QPoint &pos);
    // Pop-up menu entries.
    void newOrdersRequested(const QString &key);
    void nameRequested(const QString &key);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    int hit(const QPoint &p) const;
    QRect pictureRect(const QRect &cell) const;

    QList<TableIcon> icons_;
    QVector<QPixmap> files_;
    bool large_ = true;
    bool placement_ = false;
    QString selected_;
    int dragging_ = -1;
    QPoint grab_;
    QPoint dragPos_;
    bool moved_ = false;
};

} // namespace zadu
