#pragma once

// Happy hour of one terminal: the happy-hour step of the unit-price rule
// (HappyHourUygula) and the manual switch "HH" of the current check.
//
// The manual switch, as a state picture:
//
//   off --"HH" on an empty check--> on for that check (FISCOUNTER, or the next check
//   opened when no check is current yet)
//   on --clear() (touch login, main screen shown, table touch, payment start, closed
//   check cancelled)--> off
//
// While on, every line of that check is priced by its happy-hour rows whatever the day
// and time; any other check is priced by the clock only, so the switch never reaches
// the next guest's check even when a clear() was missed.
//
// Time test: the terminal's Clock (the one the gateway was built with), weekday digits
// Monday = 1 ... Sunday = 7 as the happy-hour maintenance dialog states them. A row
// applies when today's digit occurs in GUNLER and start ≤ now ≤ end (both inclusive,
// to the millisecond); a row without times, or whose end lies before its start, never
// applies by time. Of several rows the lowest HHOURID wins.
//
// Caller guarantees: used from the user-interface thread; the gateway, the rights and
// the TFDM given to attach() outlive it.

#include <QString>
#include <optional>

namespace zadu {

class Gateway;
class Rights;
class TFDM;

class HappyHour
{
public:
    HappyHour(Gateway &db, Rights &rights);

    // Fills dm's price hook so that the unit-price rule calls HappyHourUygula for dm's
    // current check and department, and shows the label through dm's hooks.
    void attach(TFDM &dm);

    // The happy-hour price of product stokId in department for the working price, or
    // nullopt when no row applies. A row found shows "Happy Hour Devrede" (through the
    // attached check's hooks) even when it leaves the price as it was.
    std::optional<double> HappyHourUygula(qint64 stokId, const QString &department, double price,
                                          qint64 checkCounter);

    // "HH" on dm's current check: right "HAPPY HOUR", then the switch goes on only while
    // the check has no lines. Shows the program's message in every case but the
    // missing right.
    enum class Result { NoRight, Started, AlreadyOn, NotEmpty };
    Result ManualHappyHour(TFDM &dm);
    // The switch is on for this check.
    bool manualFor(qint64 checkCounter) const;
    void clear();

private:
    Gateway &db_;
    Rights &rights_;
    bool manual_ = false;
    qint64 manualCheck_ = 0; // 0: taken by the next check that asks
    TFDM *dm_ = nullptr;
};

} // namespace zadu
