/*
 * Draws the tables as icons on a free-form plan and turns mouse actions into signals that carry a
 * table's key. setIcons supplies the list; iconRect derives each icon's rectangle from it, and
 * painting, hit testing and sizing all go through iconRect, so what is seen and what is clicked
 * agree. While placement_ is set, a press selects and drags an icon; otherwise it reports a click.
 * A drop is just announced: icons_ keeps the old place until setIcons brings a new list.
 */
#include "TFMasaMap.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zadu {

namespace {

struct Look
{
    QColor fill;
    QColor edge;
};

// Colours are a second hint only; every state also has its own mark below.
Look lookOf(int picture)
{
    switch (picture) {
    case PicFree: return {QColor(0xe8, 0xf5, 0xe9), QColor(0x2e, 0x7d, 0x32)};
    case PicOccupied: return {QColor(0xe5, 0x39, 0x35), QColor(0x8e, 0x1b, 0x1b)};
    case PicPayment: return {QColor(0x1e, 0x88, 0xe5), QColor(0x0d, 0x47, 0xa1)};
    case PicDirty: return {QColor(0xa1, 0x88, 0x7f), QColor(0x4e, 0x34, 0x2e)};
    case PicReserved: return {QColor(0xff, 0xc1, 0x07), QColor(0x8d, 0x6e, 0x00)};
    case PicClosed: return {QColor(0x9e, 0x9e, 0x9e), QColor(0x42, 0x42, 0x42)};
    case PicPartPaid: return {QColor(0x8e, 0x24, 0xaa), QColor(0x4a, 0x14, 0x8c)};
    case PicMixed: return {QColor(0xfb, 0x8c, 0x00), QColor(0xb3, 0x4a, 0x00)};
    case PicUnprinted: return {QColor(0xd8, 0x1b, 0x60), QColor(0x88, 0x0e, 0x4f)};
    }
    // A picture number without a case gets a plain white table; the drawing switch adds no mark to
    // it either.
    return {Qt::white, Qt::black};
}

void drawSymbol(QPainter &p, const QRectF &r, const QString &text, const QColor &colour)
{
    QFont f = p.font();
    f.setBold(true);
    // The size follows the table top: a 72 pixel high picture has a top of 43.2, which gives a 26
    // pixel font.
    f.setPixelSize(int(r.height() * 0.62));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

void drawTablePicture(QPainter &p, const QRect &rect, int picture)
{
    // Pen, brush, font and render hints are changed below; the restore() at the end gives the
    // caller its painter back as it was, so a path out of this function must not skip it.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Look look = lookOf(picture);
    const qreal w = rect.width(), h = rect.height();
    // Four chairs around a table top; the table top carries the state's mark.
    const QRectF top(rect.left() + w * 0.16, rect.top() + h * 0.2, w * 0.68, h * 0.6);
    // Taken from the shorter side, so chairs keep their shape in a wide picture: 96 by 72 gives
    // 11.52.
    const qreal cs = std::min(w, h) * 0.16;
    p.setPen(QPen(look.edge, 1.5));
    p.setBrush(picture == PicFree ? QColor(Qt::white) : look.fill.lighter(130));
    for (const QRectF &chair : {QRectF(top.center().x() - cs, rect.top() + 1, cs * 2, cs),
                                QRectF(top.center().x() - cs, rect.bottom() - cs, cs * 2, cs),
                                QRectF(rect.left() + 1, top.center().y() - cs, cs, cs * 2),
                                QRectF(rect.right() - cs, top.center().y() - cs, cs, cs * 2)})
        p.drawRoundedRect(chair, 3, 3);
    // The dashed, thicker outline sets a reserved table apart even without colour.
    p.setPen(QPen(look.edge, picture == PicReserved ? 3 : 2, picture == PicReserved ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(look.fill);
    p.drawRoundedRect(top, 6, 6);

    // Free and reserved have light fills, so their mark uses the dark edge colour; the other fills
    // are dark enough for white.
    const QColor ink = picture == PicFree || picture == PicReserved ? look.edge : QColor(Qt::white);
    switch (picture) {
    case PicFree:
        break; // an empty table
    case PicOccupied: {
        // Two plates.
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        const qreal d = top.height() * 0.5;
        p.drawEllipse(QPointF(top.left() + top.width() * 0.3, top.center().y()), d / 2, d / 2);
        p.drawEllipse(QPointF(top.left() + top.width() * 0.7, top.center().y()), d / 2, d / 2);
        break;
    }
    case PicPayment:
        drawSymbol(p, top, QStringLiteral("₺"), ink);
        break;
    case PicDirty: {
        // Crumbs: diagonal strokes over the table top.
        p.setPen(QPen(QColor(0x3e, 0x27, 0x23), 2));
        // Four strokes at 1/5 to 4/5 of the width, each leaning 12 pixels to the right from bottom
        // to top.
        for (int i = 1; i < 5; ++i) {
            const qreal x = top.left() + top.width() * i / 5.0;
            p.drawLine(QPointF(x - 6, top.bottom() - 4), QPointF(x + 6, top.top() + 4));
        }
        break;
    }
    case PicReserved:
        drawSymbol(p, top, QStringLiteral("R"), ink);
        break;
    case PicClosed:
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(top.topLeft() + QPointF(6, 4), top.bottomRight() - QPointF(6, 4));
        p.drawLine(top.topRight() + QPointF(-6, 4), top.bottomLeft() + QPointF(6, -4));
        break;
    case PicPartPaid: {
        // Half the table top paid.
        QPainterPath half;
        // The triangle covers the lower left half in translucent white. The sign is drawn after
        // it, or it would be veiled too.
        half.moveTo(top.topLeft());
        half.lineTo(top.bottomLeft());
        half.lineTo(top.bottomRight());
        half.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawPath(half);
        drawSymbol(p, top, QStringLiteral("½"), ink);
        break;
    }
    case PicMixed:
        drawSymbol(p, top, QStringLiteral("✓!"), ink);
        break;
    case PicUnprinted:
        drawSymbol(p, top, QStringLiteral("!"), ink);
        break;
    }
    p.restore();
}

TFMasaMap::TFMasaMap(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("masaMap"));
    // Tells Qt not to clear the background first, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Without tracking, move events arrive just while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
}

void TFMasaMap::setLargeIcons(bool large)
{
    // The cell size changes with this flag, but the minimum size is worked out in setIcons, so set
    // the flag before passing the icons.
    large_ = large;
    update();
}

void TFMasaMap::setPictureFiles(const QVector<QPixmap> &pictures)
{
    // The vector is indexed by the picture number; an empty one switches back to the drawn
    // pictures.
    files_ = pictures;
    update();
}

QSize TFMasaMap::cellSize() const { return large_ ? QSize(150, 128) : QSize(104, 92); }

QRect TFMasaMap::pictureRect(const QRect &cell) const
{
    const QSize s = large_ ? QSize(96, 72) : QSize(54, 40);
    // Centred across the cell and 4 pixels below its top: a small cell is 98 wide after iconRect's
    // margin, so a 54 wide picture starts 22 in.
    return QRect(cell.left() + (cell.width() - s.width()) / 2, cell.top() + 4, s.width(), s.height());
}

void TFMasaMap::setIcons(const QList<TableIcon> &icons)
{
    icons_ = icons;
    // The index belongs to the old list, so a drag in progress ends here. It must be cleared
    // before the loop, where iconRect would otherwise use the drag position.
    dragging_ = -1;
    int w = 0, h = 0;
    for (int i = 0; i < icons_.size(); ++i) {
        const QRect r = iconRect(i);
        // right() is the last pixel inside, hence the + 1: one small icon at (0,0) covers 3 to 100
        // and asks for a width of 101. An empty list gives 0 by 0.
        w = std::max(w, r.right() + 1);
        h = std::max(h, r.bottom() + 1);
    }
    setMinimumSize(w, h);
    update();
}

const TableIcon *TFMasaMap::icon(const QString &key) const
{
    // The pointer leads into icons_, so it must not be kept past the next setIcons. An unknown key
    // gives nullptr.
    for (const TableIcon &i : icons_)
        if (i.key().compare(key, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

QRect TFMasaMap::iconRect(int index) const
{
    const TableIcon &ic = icons_.at(index);
    // An icon being dragged follows the pointer, less the offset where it was gripped: pressed at
    // (120,70) on a place of (100,50), grab_ is (20,20), and with the pointer at (200,90) the icon
    // stands at (180,70).
    QPoint at = ic.place;
    if (index == dragging_ && moved_)
        at = dragPos_ - grab_;
    return QRect(at, cellSize()).adjusted(3, 3, -3, -3);
}

QPoint TFMasaMap::iconCentre(const QString &key) const
{
    for (int i = 0; i < icons_.size(); ++i)
        if (icons_[i].key().compare(key, Qt::CaseInsensitive) == 0)
            return pictureRect(iconRect(i)).center();
    return {};
}

// Keeps a usable size even with no icons.
QSize TFMasaMap::sizeHint() const { return minimumSize().expandedTo(QSize(400, 300)); }

int TFMasaMap::hit(const QPoint &p) const
{
    // Last drawn is on top.
    for (int i = int(icons_.size()) - 1; i >= 0; --i)
        if (iconRect(i).contains(p))
            return i;
    return -1;
}

void TFMasaMap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf1, 0xea));
    QFont captionFont = font();
    captionFont.setPointSize(large_ ? 10 : 8);
    captionFont.setBold(true);
    for (int i = 0; i < icons_.size(); ++i) {
        const TableIcon &ic = icons_[i];
        const QRect cell = iconRect(i);
        // The selection frame shows in placement mode alone, though a normal click sets selected_
        // as well.
        const bool isSelected = placement_ && ic.key() == selected_;
        p.setPen(isSelected ? QPen(QColor(0x15, 0x65, 0xc0), 3) : QPen(QColor(0xcf, 0xc8, 0xb8), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(cell, 8, 8);
        const QRect pic = pictureRect(cell);
        if (!files_.isEmpty()) {
            // value() gives a null pixmap for a number outside the vector; the picture area then
            // stays empty and the caption is still drawn.
            const QPixmap px = files_.value(ic.picture);
            if (!px.isNull())
                p.drawPixmap(pic, px);
        } else {
            drawTablePicture(p, pic, ic.picture);
        }
        if (ic.splitBase) {
            // The split mark: a folded corner with a slash.
            const QRect corner(cell.right() - 26, cell.top(), 26, 26);
            QPainterPath tri;
            tri.moveTo(corner.topLeft());
            tri.lineTo(corner.topRight());
            tri.lineTo(corner.bottomRight());
            tri.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x37, 0x47, 0x4f));
            p.drawPath(tri);
            p.setPen(Qt::white);
            QFont f = captionFont;
            f.setPointSize(9);
            p.setFont(f);
            p.drawText(corner.adjusted(10, 0, 0, -10), Qt::AlignCenter, QStringLiteral("/"));
        }
        p.setFont(captionFont);
        p.setPen(QColor(0x21, 0x21, 0x21));
        // The caption gets what is left under the picture: in a small cell 86 high that is 39
        // pixels.
        const QRect text(cell.left() + 3, pic.bottom() + 2, cell.width() - 6, cell.bottom() - pic.bottom() - 3);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ic.caption);
    }
}

void TFMasaMap::mousePressEvent(QMouseEvent *e)
{
    // Other buttons are ignored here; the menu comes through contextMenuEvent.
    if (e->button() != Qt::LeftButton)
        return;
    const int i = hit(e->position().toPoint());
    moved_ = false;
    if (placement_) {
        if (i >= 0) {
            selected_ = icons_[i].key();
            dragging_ = i;
            // Measured from the stored place, not from the inset rectangle, so that iconRect can
            // subtract it without a jump of 3 pixels.
            grab_ = e->position().toPoint() - icons_[i].place;
            dragPos_ = e->position().toPoint();
        }
        update();
        return;
    }
    if (i >= 0) {
        selected_ = icons_[i].key();
        emit tableClicked(selected_);
    } else {
        emit emptyClicked();
    }
}

void TFMasaMap::mouseMoveEvent(QMouseEvent *e)
{
    if (!placement_ || dragging_ < 0)
        return;
    dragPos_ = e->position().toPoint();
    // From here on iconRect uses the drag position; before the first move the icon stays at its
    // stored place.
    moved_ = true;
    update();
}

void TFMasaMap::mouseReleaseEvent(QMouseEvent *e)
{
    if (!placement_ || dragging_ < 0)
        return;
    const int i = dragging_;
    // A press and release on one spot just selects. The position test catches a release whose last
    // movement brought no move event.
    const bool moved = moved_ || e->position().toPoint() != dragPos_;
    const QPoint to = e->position().toPoint() - grab_;
    // Drag state is cleared before the signal, so a slot that repaints or calls setIcons finds no
    // drag under way.
    dragging_ = -1;
    moved_ = false;
    update();
    if (moved)
        emit tableDropped(icons_[i].key(), QPoint(std::max(0, to.x()), std::max(0, to.y())));
}

void TFMasaMap::contextMenuEvent(QContextMenuEvent *e)
{
    const int i = hit(e->pos());
    if (i < 0 || placement_)
        return;
    // A copy, because exec() runs its own event loop and icons_ may be replaced while the menu is
    // open.
    const QString key = icons_[i].key();
    selected_ = key;
    QMenu menu(this);
    menu.addAction(QStringLiteral("Yeni Siparişleri  Gir"), this, [this, key] { emit newOrdersRequested(key); });
    menu.addAction(QStringLiteral("Masaya Isim / Adisyon No Yaz"), this, [this, key] { emit nameRequested(key); });
    menu.exec(e->globalPos());
}

} // namespace zadu
