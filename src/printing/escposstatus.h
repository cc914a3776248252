#pragma once

// Real-time status of an ESC/POS printer (DLE EOT n). The printer answers each request
// with one byte at once, even while it is offline or its buffer is full:
//
//   DLE EOT 1  printer status      bit 3: offline
//   DLE EOT 2  offline cause       bit 2: cover open, bit 5: stopped at paper end,
//                                  bit 6: error
//   DLE EOT 4  roll paper sensor   bits 2+3: paper near end, bits 5+6: paper end
//
// Every status byte has bit 1 and bit 4 on and bits 0 and 7 off; a byte that does not
// is no answer to the request (the device does not speak ESC/POS, or it sent something
// else).
//
// Pure functions: the byte parser is fed directly by tests and the fuzzer.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zadu {

struct EscPosStatus
{
    bool offline = false;
    bool coverOpen = false;
    bool paperEnd = false;
    bool paperNearEnd = false; // prints still; only told
    bool error = false;
    // Paper, cover, online and no error: a job sent now can print.
    bool ready() const { return !offline && !coverOpen && !paperEnd && !error; }
    // The staff's words: "Kağıt Bitti", "Kapak Açık", "Yazıcı Hatası", "Yazıcı Kapalı"
    // (the first that holds, in that order); "Kağıt Azaldı" or "Hazır" when ready.
    QString text() const;
};

// DLE EOT 1, DLE EOT 2, DLE EOT 4: the three requests, in the order parsed below.
QByteArray escPosStatusRequest();
constexpr int kEscPosStatusAnswerSize = 3;

// True for a byte of the form every DLE EOT answer has.
bool isEscPosStatusByte(char b);

// The answers to escPosStatusRequest(): the first three bytes, in request order.
// nullopt when fewer than three bytes came or one is not a status byte.
std::optional<EscPosStatus> parseEscPosStatus(const QByteArray &answer);

} // namespace zadu
