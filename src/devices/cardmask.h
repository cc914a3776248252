#pragma once

// Card numbers never reach a screen, a status line or a log in full: all but the last
// four characters are shown as "*" (a number of four or fewer characters entirely).

#include <QString>

namespace zadu {

inline QString maskedCardNumber(const QString &number)
{
    if (number.size() <= 4)
        return QString(number.size(), QLatin1Char('*'));
    return QString(number.size() - 4, QLatin1Char('*')) + number.right(4);
}

} // namespace zadu
