#pragma once

#include <QString>

namespace zadu {

// A number in the Turkish system format: "." between thousands, "," before the
// decimals, halves rounded away from zero ("1.234,50", "-12", "1.235").
QString formatNumber(double value, int decimals);

} // namespace zadu
