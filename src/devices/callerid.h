#pragma once

// The caller-ID modem on a serial line. After its init string (for example "AT+VCID=1")
// the modem answers "OK" and, for each call, sends formatted caller-ID text between the
// rings:
//
//   RING
//   DATE = 0102
//   TIME = 1430
//   NMBR = 05321234567        ("P" = private, "O" = out of area / unavailable)
//   NAME = AHMET YILMAZ       (optional)
//   MESG = ...                (optional)
//
// with or without blanks around "=", lines ending in CR, LF or both.
//
// CallerIdParser is pure: it takes the bytes as they come (one at a time is fine) and
// gives a call once its record is complete: at the blank line after it, at the next
// RING or DATE/TIME of a following call, or at a second NMBR. A record without NMBR is
// not a call. Lines it does not know ("OK", "ERROR", modem echo) are ignored. A line
// longer than kMaxLine is dropped so that a noisy line cannot grow the buffer.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace zadu {

class Gateway;

struct CallerIdCall
{
    QString date, time;
    // As the modem sent it ("P" and "O" included).
    QString number;
    QString name, message;
    bool privateNumber = false; // NMBR = P
    bool unavailable = false; // NMBR = O
};

class CallerIdParser
{
public:
    static constexpr int kMaxLine = 256;
    // Feeds bytes; returns the calls completed by them, oldest first.
    QList<CallerIdCall> feed(const QByteArray &bytes);
    // Ends the stream: a pending record with a number is given out.
    QList<CallerIdCall> flush();

private:
    void line(const QByteArray &text, QList<CallerIdCall> &out);
    void finish(QList<CallerIdCall> &out);
    QByteArray buffer_;
    CallerIdCall pending_;
    bool hasNumber_ = false;
    bool lastWasCr_ = false;
};

// A source of incoming calls. callArrived comes on the thread that owns the source
// (the user-interface thread), one call at a time.
class CallerIdSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts listening; false with a reason when the device cannot be used.
    virtual bool start(QString *error) = 0;
signals:
    // line: the line label of the device; number as the device delivered it.
    void callArrived(const QString &line, const QString &number, const QString &otherText);
    // The device stopped working (port lost); the text says why.
    void failed(const QString &reason);
};

// The terminal settings of the modem (section "CallerID" of this computer).
struct CallerIdSettings
{
    QString port; // "Port": empty = no modem on this terminal
    int baud = 9600; // "Baud"
    QString init = QStringLiteral("AT+VCID=1"); // "Init": sent with CR at start
    QString line = QStringLiteral("1"); // "Hat": the line label
    static CallerIdSettings read(Gateway &g);
};

// The modem on a serial port (a real line or a pseudo terminal).
class SerialCallerIdSource : public CallerIdSource
{
    Q_OBJECT
public:
    explicit SerialCallerIdSource(CallerIdSettings settings, QObject *parent = nullptr);
    bool start(QString *error) override;
    bool isOpen() const { return port_.isOpen(); }
    const CallerIdSettings &settings() const { return settings_; }

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError e);
    CallerIdSettings settings_;
    QSerialPort port_;
    CallerIdParser parser_;
};

} // namespace zadu
