#pragma once

// The card readers a receiving screen opens when it opens, as the settings choose them
// (devices/readerkind.h). Each reader and its window become children of the screen and
// close with it; the screen connects the reader's cardRead to what it does with a number.

class QWidget;

namespace zadu {

class Gateway;
class MifareCardReader;
class TFPICCKartOku;

// Reader kind "2": the terminal's serial Mifare reader with its hidden window, opened.
// A port that cannot be opened is said in the status line ("COMn Çalıştırılamadı !") and
// the reader stays closed ("Connect" in the window tries again). Null for other kinds.
MifareCardReader *openMifareFor(Gateway &g, QWidget *screen);

// The contactless reader's window "PICC Kart Oku" beside the screen, started. Null
// unless the settings choose the contactless reader.
TFPICCKartOku *openPiccFor(Gateway &g, QWidget *screen);

} // namespace zadu
