/*
 * Turns a sale item, a barcode with an amount, into the text lines a serial cash register expects
 * and sends them at a pace it can follow. The format comes from the terminal settings,
 * fiscalItemTexts builds the texts for it, and FiscalTransfer writes each one with a carriage
 * return through a FiscalRegister. The serial implementation opens its port by itself on the first
 * write.
 */
#include "fiscalregister.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "serialsettings.h"

#include <QThread>
#include <cmath>

namespace zadu {

// Gramaj wins when both formats are switched on. The Bcc switch is read only for Gramaj, so bcc
// stays false in the other formats.
FiscalItemFormat FiscalItemFormat::readTerminal(Gateway &g)
{
    const auto on = [&](const char *key) {
        return g.ReadTerminalSetting(QStringLiteral("Odeme Al"), QString::fromUtf8(key), QStringLiteral("0"))
            == QLatin1String("1");
    };
    FiscalItemFormat f;
    if (on("Yazarkasaya Gramaj Gonderimi Aktif")) {
        f.kind = Gramaj;
        f.bcc = on("Yazarkasaya Gonderimde Bcc Ekle");
    } else if (on("Yazarkasa Olivetti Aktif")) {
        f.kind = Olivetti;
    }
    return f;
}

int gs1CheckDigit(const QString &digits)
{
    int sum = 0;
    int weight = 3;
    // For "123" the sum is 3*3 + 2*1 + 1*3 = 14, so the digit is 10 - 4 = 6. The last modulo turns
    // 10 into 0 when the sum is a multiple of ten.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        const int d = c.isDigit() ? c.digitValue() : 0;
        sum += d * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return (10 - sum % 10) % 10;
}

namespace {
// Rounds instead of cutting off, because 0.29 * 100 lies just below 29 in binary. The width only
// pads and never shortens; the limits checked by the callers keep the result within five digits.
QString scaled(double amount, int factor, int width)
{
    const qint64 v = std::llround((long double)amount * factor);
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}
} // namespace

QStringList fiscalItemTexts(const QString &barcode, double amount, const FiscalItemFormat &f)
{
    switch (f.kind) {
    // With bcc, barcode "2700001" and 12.50 give "01250" and check digit 4, so "2700001012504" is
    // sent. Without bcc the amount is scaled by 1000 and the text is "270000112500".
    case FiscalItemFormat::Gramaj: {
        if (amount > 99.99)
            StopOperation(QStringLiteral("Kalem Toplamı 99.99 dan Büyük Olamaz!"));
        QString text = scaled(amount, f.bcc ? 100 : 1000, 5);
        if (f.bcc)
            text += QString::number(gs1CheckDigit(barcode + text));
        return {barcode + text};
    }
    case FiscalItemFormat::Olivetti: {
        if (amount > 999.99)
            StopOperation(QStringLiteral("Kalem Toplamı 999.99 dan Büyük Olamaz!"));
        QString text = scaled(amount, 100, 5);
        // The check digit covers the prefix "27" as well: barcode "00001" and 12.50 give
        // "2700001012504".
        text += QString::number(gs1CheckDigit(QStringLiteral("27") + barcode + text));
        return {QStringLiteral("27") + barcode + text};
    }
    case FiscalItemFormat::Plain:
        break;
    }
    return {barcode, QString::number(std::llround((long double)amount * 100))};
}

FiscalTransfer::FiscalTransfer(FiscalRegister &reg, FiscalItemFormat format, std::function<void(const QString &)> log)
    : reg_(reg)
    , format_(format)
    , log_(std::move(log))
{
}

void FiscalTransfer::sendItem(const QString &barcode, double amount)
{
    // All texts are built before the first write, so an amount over the limit throws before any
    // byte of this item is sent.
    const QStringList texts = fiscalItemTexts(barcode, amount, format_);
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            reg_.pause(kPauseMs); // the plain format gives the register time between barcode and amount
        reg_.writeLine(texts.at(i).toLatin1() + '\r');
        if (log_)
            log_(texts.at(i));
    }
    reg_.pause(kPauseMs);
}

void logFiscalLine(Gateway &g, const QString &text)
{
    g.WriteActionLog(g.clock().today().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("_yazarkasa.log"), text);
}

SerialFiscalRegister::SerialFiscalRegister(QString portName, int baud)
    : portName_(std::move(portName))
    , baud_(baud)
{
}

SerialFiscalRegister::~SerialFiscalRegister()
{
    if (port_.isOpen())
        port_.close();
}

std::unique_ptr<SerialFiscalRegister> SerialFiscalRegister::fromTerminalSettings(Gateway &g)
{
    // A speed outside this list, an empty one included, falls back to 9600.
    static const QStringList accepted = {QStringLiteral("600"),  QStringLiteral("1200"),  QStringLiteral("2400"),
                                         QStringLiteral("4800"), QStringLiteral("9600"),  QStringLiteral("19200"),
                                         QStringLiteral("38400")};
    const QString speed = g.ReadTerminalSetting(QStringLiteral("Yazarkasa"), QStringLiteral("Hız"), QStringLiteral("9600"));
    SerialSettings s;
    s.port = g.ReadTerminalSetting(QStringLiteral("Yazarkasa"), QStringLiteral("Port"), QStringLiteral("COM1"));
    return std::make_unique<SerialFiscalRegister>(s.systemPortName(),
                                                  accepted.contains(speed.trimmed()) ? speed.trimmed().toInt() : 9600);
}

void SerialFiscalRegister::open()
{
    // writeLine calls this for each text, so an open port must be left as it is; clearing it again
    // could drop bytes still on their way.
    if (port_.isOpen())
        return;
    port_.setPortName(portName_);
    port_.setBaudRate(baud_);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite))
        StopOperation(QStringLiteral("Yazarkasa Portu Açılamadı : ") + portName_ + QStringLiteral(" (")
                      + port_.errorString() + QLatin1Char(')'));
    port_.clear(QSerialPort::AllDirections);
}

void SerialFiscalRegister::writeLine(const QByteArray &bytes)
{
    open();
    port_.write(bytes);
    // Give the driver the bytes now: the pauses between items only mean something when
    // each item has left the terminal before the next one.
    while (port_.bytesToWrite() > 0)
        if (!port_.waitForBytesWritten(3000))
            break;
}

void SerialFiscalRegister::pause(int ms)
{
    // Blocks the calling thread, so its event loop does not run meanwhile.
    QThread::msleep(ms);
}

} // namespace zadu
