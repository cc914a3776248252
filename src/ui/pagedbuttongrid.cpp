/*
 * Builds one page of buttons at a time from a list offset, which back and forward move without
 * redrawing.
 */
#include "pagedbuttongrid.h"

#include <QGridLayout>
#include <QPushButton>
#include <algorithm>

namespace zadu {

PagedButtonGrid::PagedButtonGrid(int spacing)
    : grid_(new QGridLayout)
{
    grid_->setSpacing(spacing);
}

void PagedButtonGrid::back(int step)
{
    offset_ = std::max(0, offset_ - step);
}

void PagedButtonGrid::forward(int step, int count)
{
    // With offset 8, step 8 and count 16, 16 < 16 fails, so no empty page opens.
    if (offset_ + step < count)
        offset_ += step;
}

void PagedButtonGrid::fill(int cells, int columns,
                           const std::function<QPushButton *(int item)> &make, bool evenColumns)
{
    qDeleteAll(buttons_);
    buttons_.clear();
    // Columns left from a wider earlier fill get stretch 0, so they claim no share.
    if (evenColumns)
        for (int c = 0; c < std::max(columns, grid_->columnCount()); ++c)
            grid_->setColumnStretch(c, c < columns ? 1 : 0);
    for (int i = 0; i < cells; ++i) {
        QPushButton *b = make(offset_ + i);
        if (!b)
            break;
        grid_->addWidget(b, i / columns, i % columns);
        b->show();
        buttons_ << b;
    }
}

} // namespace zadu
