#pragma once

// Sizes and helpers shared by the touch screens of the login: buttons at least about
// one centimetre high and a readable font.

#include <QPushButton>

namespace zadu {

constexpr int kLoginTouchSize = 64;
constexpr int kLoginFontPt = 16;

QPushButton *makeTouchButton(const QString &text, QWidget *parent, int minWidth = kLoginTouchSize);
void setTouchFont(QWidget *w, int pt = kLoginFontPt, bool bold = false);

} // namespace zadu
