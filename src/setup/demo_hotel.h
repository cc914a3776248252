#pragma once

// The hotel side of the demo (`zadu init --demo`): stays in house in rooms 101-105 with
// room cards and limits, a personnel and a member account with cards. Rows that exist
// already are left alone. `--hotel` also switches the terminal to hotel mode.

#include <QDate>

namespace zadu {

class Gateway;

// Runs inside the demo's transaction; throws SqlFailure.
void LoadHotelDemoData(Gateway &g, const QDate &today);
// Integration mode "0" (hotel) with the guest limit check on.
void UseHotelMode(Gateway &g);

} // namespace zadu
