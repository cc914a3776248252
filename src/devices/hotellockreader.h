#pragma once

// The hotel-lock reader on its serial port ("Haefele Okuyucu", shared by all terminals):
// received characters feed a HotelLockCardBuffer on the user-interface thread. A number
// is emitted as cardRead; a message that fails the block check as rejected, with the
// text the screen shows ("Kart okuyucudan hatalı mesaj alındı! Alınan mesaj: " + the
// message, its key characters masked).
//
// The port belongs to the screen that opened the reader and closes with it.

#include "cardreader.h"
#include "hotellockcard.h"
#include "serialsettings.h"

#include <QSerialPort>

namespace zadu {

class Gateway;

class HotelLockReader : public CardReader
{
    Q_OBJECT
public:
    explicit HotelLockReader(SerialSettings settings, QObject *parent = nullptr);
    ~HotelLockReader() override;

    // The shared "Haefele Okuyucu" settings (port "COM1", 9600 baud by default).
    static HotelLockReader *fromSettings(Gateway &g, QObject *parent = nullptr);
    static SerialSettings defaults();

    bool open();
    bool isOpen() const override { return port_.isOpen(); }
    void close() override;
    QString errorString() const { return port_.errorString(); }
    const HotelLockCardBuffer &buffer() const { return buffer_; }

signals:
    void rejected(const QString &message);

private:
    void onReadyRead();

    SerialSettings settings_;
    HotelLockCardBuffer buffer_;
    QSerialPort port_;
};

} // namespace zadu
