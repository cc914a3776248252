#pragma once

// Serial port settings of a card reader as the settings store keeps them (section
// "ComPort Okuyucu" for the magnetic reader), and how they map onto QSerialPort.

#include <QSerialPort>
#include <QString>
#include <optional>

namespace zadu {

class Gateway;

struct SerialSettings
{
    QString port = QStringLiteral("COM3");
    QString speed = QStringLiteral("19200");
    QString dataBits = QStringLiteral("8");
    QString parity = QStringLiteral("Yok");
    QString stopBits = QStringLiteral("1");
    QString dtr = QStringLiteral("0");
    QString rts = QStringLiteral("0");
    QString cts = QStringLiteral("0");
    QString dsr = QStringLiteral("0");
    QString xonXoffIn = QStringLiteral("0");
    QString xonXoffOut = QStringLiteral("0");

    // Terminal settings of the section (computer name prefixed), with these defaults.
    static SerialSettings readTerminal(Gateway &g, const QString &section, const SerialSettings &defaults);

    // "COM3" becomes "ttyS2"; any other name is used as it is (a path such as /dev/pts/4).
    QString systemPortName() const;
    // The other way: "ttyS2" (or "/dev/ttyS2") is "COM3"; empty for any other name.
    static QString comNameOf(const QString &systemName);

    // Parity only when the text is exactly "YOK", "TEK" or "ÇİFT"; nullopt leaves the
    // port as it was (the stored default "Yok" does so).
    std::optional<QSerialPort::Parity> parityValue() const;
    std::optional<QSerialPort::BaudRate> baudValue() const;
    std::optional<QSerialPort::DataBits> dataBitsValue() const;
    std::optional<QSerialPort::StopBits> stopBitsValue() const;
    QSerialPort::FlowControl flowControl() const;

    // Applies everything to a port (before or after opening). False when the driver
    // refused a value.
    bool applyTo(QSerialPort &port) const;
    // The line states that only make sense on an open port (DTR, RTS).
    void applyLineStates(QSerialPort &port) const;
};

} // namespace zadu
