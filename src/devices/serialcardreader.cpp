/*
 * Turns bytes arriving on a serial port into card numbers. open() prepares the port, and from then
 * on readyRead drains it into the buffer, which decides when a number is complete and cardRead
 * goes out. Both open() and close() empty the buffer, so half a card from an earlier session never
 * joins the next one.
 */
#include "serialcardreader.h"

#include "db/gateway.h"

namespace zadu {

SerialCardReader::SerialCardReader(SerialSettings settings, MagneticCardBuffer buffer, QObject *parent)
    : CardReader(parent)
    , settings_(std::move(settings))
    , buffer_(std::move(buffer))
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialCardReader::onReadyRead);
}

SerialCardReader *SerialCardReader::fromSettings(Gateway &g, QObject *parent)
{
    const SerialSettings s = SerialSettings::readTerminal(g, QStringLiteral("ComPort Okuyucu"), SerialSettings{});
    const QString start = g.ReadSetting(QStringLiteral("Manyetik"), QStringLiteral("Baslangic Karakterleri"), QStringLiteral("XY"));
    const int length = g.ReadSetting(QStringLiteral("Manyetik"), QStringLiteral("KartNo Karakter Sayisi"), QStringLiteral("12")).toInt();
    return new SerialCardReader(s, MagneticCardBuffer(start, length), parent);
}

bool SerialCardReader::open()
{
    if (port_.isOpen())
        return true;
    port_.setPortName(settings_.systemPortName());
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    settings_.applyTo(port_);
    // applyLineStates() does nothing on a closed port, so it has to follow the successful open.
    settings_.applyLineStates(port_);
    port_.clear(QSerialPort::AllDirections);
    buffer_.clear();
    return true;
}

void SerialCardReader::close()
{
    if (port_.isOpen())
        port_.close();
    buffer_.clear();
}

void SerialCardReader::onReadyRead()
{
    // Card readers send plain ASCII; Latin-1 keeps every byte as one character.
    const QString received = QString::fromLatin1(port_.readAll());
    // A card may arrive in several pieces; until the buffer yields a number, nothing is emitted.
    if (auto number = buffer_.feed(received))
        emit cardRead(*number);
}

} // namespace zadu
