#pragma once

// The table operations on the main window: the options "Çek &Transfer" (TFCekTransfer,
// "CEK TRANSFER"), "Çek &Böl" (TFAdisyonBol, right
// "CEK BOL"), "Masa B&öl" (TFMasaBol, "Masa BOL"), "Masa &Transfer" (TFMasaBirlestir,
// "MASA TRANSFER"), "Masa &Birleştir" (TFMasaBirlestir, "MASA BIRLESTIR"), "Kişi / Garson /
// &Masa Değiştir" / "Masa/K&işi/Grs" (TFMasaListesi, "KISI-GARSON-MASA DEGISTIR") and the
// check number screen behind the table number of the open check (TFMasaNo, "MASA ADI
// DEGISTIR").
//
// Around every screen that writes checks other than through the working copy, the
// working copy is saved and put away first; after a split the split check is loaded
// again, after a transfer or merge nothing is current (the map shows the result).

namespace zadu {

class OrderDispatch;
class Rights;
class TFMain;

void connectTableOperations(TFMain &w, Rights &rights, OrderDispatch &dispatch);

} // namespace zadu
