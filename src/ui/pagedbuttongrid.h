#pragma once

// One page of touch buttons over a list longer than the page: the menu's groups and
// products and the waiters share it.
//
// State: offset() is the list index of the first button; 0 <= offset(). buttons() are
// exactly the buttons in layout(), row by row; every fill() deletes the previous page's
// buttons, so a caller never keeps a button past the next fill. back() and forward()
// only move the offset; the caller fills again afterwards.
//
// The layout has no parent until the caller adds it to its own layout, which then owns
// it; the PagedButtonGrid must not outlive that layout.

#include <QList>
#include <functional>

class QGridLayout;
class QPushButton;

namespace zadu {

class PagedButtonGrid
{
public:
    explicit PagedButtonGrid(int spacing);

    QGridLayout *layout() const { return grid_; }
    const QList<QPushButton *> &buttons() const { return buttons_; }

    int offset() const { return offset_; }
    void setOffset(int offset) { offset_ = offset < 0 ? 0 : offset; }
    // A step back, never before the first item.
    void back(int step);
    // A step forward while the step still lands on one of count items.
    void forward(int step, int count);

    // Replaces the page by up to cells buttons, columns to a row: make(item) gives the
    // button for list item offset() + i, or nullptr to end the page there. evenColumns:
    // columns of equal width whatever the captions (the buttons wrap or shrink them).
    void fill(int cells, int columns, const std::function<QPushButton *(int item)> &make,
              bool evenColumns = true);

private:
    QGridLayout *grid_;
    QList<QPushButton *> buttons_;
    int offset_ = 0;
};

} // namespace zadu
