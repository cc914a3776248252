#pragma once

// The fiscal cash register on a serial line. The terminal only sends items (an
// income-group barcode and an amount) and never reads the device's answer. Three item
// formats exist, chosen by terminal settings:
//   plain     barcode CR, pause 500 ms, amount×100 CR
//   gramaj    barcode + amount text [+ GS1 check digit with Bcc] CR   (amount <= 99.99)
//   Olivetti  "27" + barcode + amount×100 + GS1 check digit CR        (amount <= 999.99)
// After every item the sender pauses 500 ms, so that the register can keep up.

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zadu {

class Gateway;

// The line the items go down. Implementations must send the bytes before returning.
class FiscalRegister
{
public:
    virtual ~FiscalRegister() = default;
    virtual void writeLine(const QByteArray &bytes) = 0;
    virtual void pause(int ms) = 0;
};

struct FiscalItemFormat
{
    enum Kind { Plain, Gramaj, Olivetti };
    Kind kind = Plain;
    bool bcc = false; // "Yazarkasaya Gonderimde Bcc Ekle" (gramaj format only)

    // From the terminal settings of section "Odeme Al".
    static FiscalItemFormat readTerminal(Gateway &g);
};

// GS1 (EAN) check digit of a digit string: weights 3, 1, 3 ... from the right.
// Characters that are not digits count as 0.
int gs1CheckDigit(const QString &digits);

// The texts sent for one item, without the carriage returns, in sending order (the
// plain format gives two). Throws OperationStopped when the amount is over the format's
// limit ("Kalem Toplamı 99.99 dan Büyük Olamaz!", "Kalem Toplamı 999.99 dan Büyük Olamaz!").
QStringList fiscalItemTexts(const QString &barcode, double amount, const FiscalItemFormat &format);

// Sends items with the pauses, logging every text sent through log.
class FiscalTransfer
{
public:
    FiscalTransfer(FiscalRegister &reg, FiscalItemFormat format, std::function<void(const QString &)> log = {});
    // Throws OperationStopped on an amount over the limit; items sent before stay sent.
    void sendItem(const QString &barcode, double amount);

    static constexpr int kPauseMs = 500;

private:
    FiscalRegister &reg_;
    FiscalItemFormat format_;
    std::function<void(const QString &)> log_;
};

// The action log line of the register: "<date>_yazarkasa.log" in the terminal's
// Actions folder ("/" of the date becomes ".").
void logFiscalLine(Gateway &g, const QString &text);

// The register on a QSerialPort: 8 data bits, no parity, one stop bit, no flow
// control; speed and port from the terminal settings ("Yazarkasa", "Hız", "9600") and
// ("Yazarkasa", "Port", "COM1"). Opened on the first item; buffers cleared on opening.
class SerialFiscalRegister : public FiscalRegister
{
public:
    SerialFiscalRegister(QString portName, int baud);
    static std::unique_ptr<SerialFiscalRegister> fromTerminalSettings(Gateway &g);
    ~SerialFiscalRegister() override;

    // Throws OperationStopped when the port cannot be opened.
    void open();
    void writeLine(const QByteArray &bytes) override;
    void pause(int ms) override;
    QString portName() const { return portName_; }
    int baud() const { return baud_; }

private:
    QString portName_;
    int baud_;
    QSerialPort port_;
};

} // namespace zadu
