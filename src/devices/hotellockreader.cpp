#include "hotellockreader.h"

#include <utility>

#include "cardmask.h"
#include "db/gateway.h"

namespace zadu {

HotelLockReader::HotelLockReader(SerialSettings settings, QObject *parent)
    : CardReader(parent)
    , settings_(std::move(settings))
{
    connect(&port_, &QSerialPort::readyRead, this, &HotelLockReader::onReadyRead);
}

HotelLockReader::~HotelLockReader()
{
    close();
}

SerialSettings HotelLockReader::defaults()
{
    SerialSettings s;
    s.port = QStringLiteral("COM1");
    s.speed = QStringLiteral("9600");
    return s;
}

HotelLockReader *HotelLockReader::fromSettings(Gateway &g, QObject *parent)
{
    // Shared by all terminals: the plain section, not the terminal's.
    const SerialSettings d = defaults();
    SerialSettings s;
    const QString section = QStringLiteral("Haefele Okuyucu");
    s.port = g.ReadSetting(section, QStringLiteral("Port"), d.port);
    s.speed = g.ReadSetting(section, QStringLiteral("Hız"), d.speed);
    s.dataBits = g.ReadSetting(section, QStringLiteral("Veri Biti"), d.dataBits);
    s.parity = g.ReadSetting(section, QStringLiteral("Eşlik"), d.parity);
    s.stopBits = g.ReadSetting(section, QStringLiteral("Durak Biti"), d.stopBits);
    s.dtr = g.ReadSetting(section, QStringLiteral("CDTR"), d.dtr);
    s.rts = g.ReadSetting(section, QStringLiteral("CRTS"), d.rts);
    s.cts = g.ReadSetting(section, QStringLiteral("CTS"), d.cts);
    s.dsr = g.ReadSetting(section, QStringLiteral("DSR"), d.dsr);
    s.xonXoffIn = g.ReadSetting(section, QStringLiteral("CXOnXOff"), d.xonXoffIn);
    s.xonXoffOut = g.ReadSetting(section, QStringLiteral("CXOnXOffOut"), d.xonXoffOut);
    return new HotelLockReader(s, parent);
}

bool HotelLockReader::open()
{
    if (port_.isOpen())
        return true;
    port_.setPortName(settings_.systemPortName());
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    settings_.applyTo(port_);
    settings_.applyLineStates(port_);
    port_.clear(QSerialPort::AllDirections);
    buffer_.clear();
    return true;
}

void HotelLockReader::close()
{
    if (port_.isOpen())
        port_.close();
    buffer_.clear();
}

void HotelLockReader::onReadyRead()
{
    // One read may hold more than one message: each whole one is taken now, none waits
    // for bytes that may never come.
    QString received = QString::fromLatin1(port_.readAll());
    do {
        const HotelLockCardBuffer::Result r = buffer_.feed(std::exchange(received, QString()));
        if (r.number)
            emit cardRead(*r.number);
        else if (r.rejected)
            emit rejected(QStringLiteral("Kart okuyucudan hatalı mesaj alındı! Alınan mesaj: ")
                          + r.rejected->left(1) + maskedCardNumber(r.rejected->mid(1, 10))
                          + r.rejected->mid(11));
    } while (buffer_.buffer().size() > 24);
}

} // namespace zadu
