#pragma once

// The one way the payment screens show and read money: two decimals with the decimal
// comma and "." between thousands ("1.270,00"), the form the fields show. Reading takes
// back what a field shows and what a cashier types on the keypad or the keyboard:
//
//   "1.270,00" "1270,00" "1270" "1.270"  -> 1270.00   ("." groups thousands)
//   "12,5" "12.5" "0.75"                  -> 12.50, 0.75 (one separator not followed
//                                                      by a group of three is a decimal)
//   "1,234.50"                            -> 1234.50   (both: the last one is the decimal)
//   ""                                    -> 0
//   "12a", "1,2,3", "1.23.4", "--5"       -> unreadable (nullopt)
//
// The result is rounded to the cent, so that the value a field holds is the value it
// shows.

#include <QString>
#include <optional>

namespace zadu {

// "1.270,00"; -0 shows as "0,00".
QString formatAmount(double amount);
// The amount a field shows or a cashier typed; nullopt when the text is not an amount.
std::optional<double> parseAmount(const QString &text);
// The refusal shown for a field that does not hold an amount.
QString amountUnreadableText(const QString &typed);

} // namespace zadu
