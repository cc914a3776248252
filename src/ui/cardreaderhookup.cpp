/*
 * Opens the card reader chosen in the settings for a screen. Each function compares the configured
 * kind with its own and returns null before creating anything when they differ.
 */
#include "cardreaderhookup.h"

#include "TFMifareOku.h"
#include "TFPICCKartOku.h"
#include "db/gateway.h"
#include "devices/mifarecard.h"
#include "devices/readerkind.h"

#include <QLabel>
#include <QWidget>

namespace zadu {

MifareCardReader *openMifareFor(Gateway &g, QWidget *screen)
{
    if (configuredReaderKind(g) != ReaderKind::Mifare)
        return nullptr;
    MifareCardReader *reader = MifareCardReader::fromSettings(g, screen);
    auto *window = new TFMifareOku(reader, screen);
    // A failed connection is only reported; the reader is still returned to the screen.
    if (!window->connectReader())
        g.ui().ShowStatus(window->statusLine()->text(), 0);
    return reader;
}

TFPICCKartOku *openPiccFor(Gateway &g, QWidget *screen)
{
    if (configuredReaderKind(g) != ReaderKind::Contactless)
        return nullptr;
    auto *window = new TFPICCKartOku(makePcscService(), screen);
    window->show();
    return window;
}

} // namespace zadu
