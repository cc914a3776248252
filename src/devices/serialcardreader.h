#pragma once

// The magnetic card reader on a serial port ("ComPort Okuyucu"): received bytes feed a
// MagneticCardBuffer on the user-interface thread; a complete number is emitted.

#include "cardreader.h"
#include "magneticcard.h"
#include "serialsettings.h"

#include <QSerialPort>

namespace zadu {

class Gateway;

class SerialCardReader : public CardReader
{
    Q_OBJECT
public:
    SerialCardReader(SerialSettings settings, MagneticCardBuffer buffer, QObject *parent = nullptr);

    // The magnetic reader of this terminal as the settings store describes it:
    // ("ComPort Okuyucu" terminal section, "Manyetik" start text and length).
    static SerialCardReader *fromSettings(Gateway &g, QObject *parent = nullptr);

    // Opens the port with the settings and clears both buffers. False with errorString().
    bool open();
    bool isOpen() const override { return port_.isOpen(); }
    void close() override;
    QString errorString() const { return port_.errorString(); }
    const QSerialPort &port() const { return port_; }
    const MagneticCardBuffer &buffer() const { return buffer_; }

private:
    void onReadyRead();

    SerialSettings settings_;
    MagneticCardBuffer buffer_;
    QSerialPort port_;
};

} // namespace zadu
