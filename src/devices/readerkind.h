#pragma once

// Which card reader a receiving screen opens, from the settings store.
//   ("Okuyucu", "Yok:0/Hafele:1/Mifare:2/RfID:3", "0"): "1" hotel lock, "2" serial
//   Mifare, "3" the room dialog's "Kart Oku" button (numbers typed into the card field);
//   any other value: the contactless reader when ("Okuyucu", "PICC Kart Okuyucu Aktif",
//   "0") is "1", else none.
//   The older key ("Okuyucu", "Yok:0/Hafele:1/Mifare:2", "0") = "1": the hotel-lock
//   reader of the inquiry and of the card list's "Oku".

namespace zadu {

class Gateway;

enum class ReaderKind { None, HotelLock, Mifare, CardButton, Contactless };

ReaderKind configuredReaderKind(Gateway &g);
bool olderKeyHotelLock(Gateway &g);

} // namespace zadu
