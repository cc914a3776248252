/*
 * Keeps serial settings as the text that was stored and converts them when a port is set up.
 * readTerminal() fills the fields, the value methods parse them, applyTo() passes the results to
 * the port, and applyLineStates() follows once the port is open. Text that cannot be parsed yields
 * nullopt, and applyTo() then leaves that property of the port alone.
 */
#include "serialsettings.h"

#include "db/gateway.h"

#include <QRegularExpression>

namespace zadu {

SerialSettings SerialSettings::readTerminal(Gateway &g, const QString &section, const SerialSettings &d)
{
    SerialSettings s;
    // Keys go through fromUtf8 because some, such as "Hız" and "Eşlik", hold letters outside
    // ASCII. Each missing setting falls back to the caller's default.
    auto rd = [&](const char *key, const QString &def) { return g.ReadTerminalSetting(section, QString::fromUtf8(key), def); };
    s.port = rd("Port", d.port);
    s.speed = rd("Hız", d.speed);
    s.dataBits = rd("Veri Biti", d.dataBits);
    s.parity = rd("Eşlik", d.parity);
    s.stopBits = rd("Durak Biti", d.stopBits);
    s.dtr = rd("CDTR", d.dtr);
    s.rts = rd("CRTS", d.rts);
    s.cts = rd("CTS", d.cts);
    s.dsr = rd("DSR", d.dsr);
    s.xonXoffIn = rd("CXOnXOff", d.xonXoffIn);
    s.xonXoffOut = rd("CXOnXOffOut", d.xonXoffOut);
    return s;
}

QString SerialSettings::systemPortName() const
{
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(port.trimmed());
    // COM numbers count from 1 and ttyS from 0. COM0, or a number too large for int (toInt then
    // gives 0), fails the test and is returned as written.
    if (m.hasMatch() && m.captured(1).toInt() > 0)
        return QStringLiteral("ttyS") + QString::number(m.captured(1).toInt() - 1);
    return port.trimmed();
}

QString SerialSettings::comNameOf(const QString &systemName)
{
    static const QRegularExpression tty(QStringLiteral("^(?:/dev/)?ttyS(\\d+)$"));
    const auto m = tty.match(systemName.trimmed());
    if (!m.hasMatch())
        return QString();
    return QStringLiteral("COM") + QString::number(m.captured(1).toInt() + 1);
}

std::optional<QSerialPort::Parity> SerialSettings::parityValue() const
{
    if (parity == QLatin1String("YOK"))
        return QSerialPort::NoParity;
    if (parity == QLatin1String("TEK"))
        return QSerialPort::OddParity;
    // Latin-1 has no İ, so this text needs a UTF-16 literal, unlike the two above.
    if (parity == QStringLiteral("ÇİFT"))
        return QSerialPort::EvenParity;
    return std::nullopt;
}

// Accepts just the listed speeds: " 9600 " gives 9600, while "57600" or "fast" gives nullopt.
std::optional<QSerialPort::BaudRate> SerialSettings::baudValue() const
{
    static const int allowed[] = {600, 1200, 2400, 4800, 9600, 19200, 38400};
    bool ok = false;
    const int v = speed.trimmed().toInt(&ok);
    for (int a : allowed)
        if (ok && v == a)
            return QSerialPort::BaudRate(v);
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> SerialSettings::dataBitsValue() const
{
    bool ok = false;
    const int v = dataBits.trimmed().toInt(&ok);
    if (!ok || v < 5 || v > 8)
        return std::nullopt;
    // The enum's values equal the number of bits, so 5 to 8 can be cast directly.
    return QSerialPort::DataBits(v);
}

// Compared as text, so "1.5" is recognised but "1,5" or "2.0" gives nullopt.
std::optional<QSerialPort::StopBits> SerialSettings::stopBitsValue() const
{
    const QString s = stopBits.trimmed();
    if (s == QLatin1String("1"))
        return QSerialPort::OneStop;
    if (s == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    if (s == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return std::nullopt;
}

// Hardware handshake wins when both kinds are stored: rts "2" with xonXoffIn "1" gives
// HardwareControl.
QSerialPort::FlowControl SerialSettings::flowControl() const
{
    // QSerialPort knows one hardware handshake (RTS/CTS) and XON/XOFF; the DTR/DSR
    // handshakes of the stored settings have no counterpart and count as RTS/CTS.
    if (rts == QLatin1String("2") || dtr == QLatin1String("2") || cts == QLatin1String("1")
        || dsr == QLatin1String("1"))
        return QSerialPort::HardwareControl;
    if (xonXoffIn == QLatin1String("1") || xonXoffOut == QLatin1String("1"))
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

bool SerialSettings::applyTo(QSerialPort &p) const
{
    // The results are combined with &=, so a refused value does not stop the later ones from being
    // applied. A skipped nullopt does not count as a refusal.
    bool ok = true;
    if (auto b = baudValue())
        ok &= p.setBaudRate(*b);
    if (auto d = dataBitsValue())
        ok &= p.setDataBits(*d);
    if (auto par = parityValue())
        ok &= p.setParity(*par);
    if (auto s = stopBitsValue())
        ok &= p.setStopBits(*s);
    ok &= p.setFlowControl(flowControl());
    return ok;
}

void SerialSettings::applyLineStates(QSerialPort &p) const
{
    if (!p.isOpen())
        return;
    p.setDataTerminalReady(dtr == QLatin1String("1"));
    // Under hardware flow control the driver operates RTS itself and QSerialPort refuses to set it
    // by hand.
    if (flowControl() != QSerialPort::HardwareControl)
        p.setRequestToSend(rts == QLatin1String("1"));
}

} // namespace zadu
