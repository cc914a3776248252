#pragma once

// The serial Mifare reader: a small module that sends each card as a text line (or,
// with a SonMicro module, as a binary frame). MifareCardBuffer turns the bytes read in
// one poll into card numbers; MifareCardReader polls the port every 25 ms.
//
//   collected text --poll(bytes)--> card text of the poll (text lines: the bytes > 32
//       before the skipped byte that precedes the last control byte; SonMicro: the
//       first ten bytes as hex)
//     card text of 10+ characters replaces the collected text, a shorter one is appended
//     collected text of 10+ characters --> number delivered (first two characters
//       dropped; SonMicro: cut to its window), collected text emptied
//     then, in every case, the bytes after the last control byte are appended (the
//       start of the next line)

#include "cardreader.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <optional>

namespace zadu {

class Gateway;

// The frame "Switch" sends once: 02 01 0A 70 77 01 00 0A 00 00 00 00 00 BCC 03, BCC the
// exclusive-or of the twelve bytes between the first and the last two.
QByteArray mifareSwitchFrame();

// The bytes of one poll as the window's status line shows them: "bytes: " and each
// byte's decimal value followed by "-"; printable bytes (a card's digits) as "*".
QString mifareStatusLine(const QByteArray &bytes);

class MifareCardBuffer
{
public:
    // sonMicro: binary frames; start (1-based) and count cut the number out of them.
    explicit MifareCardBuffer(bool sonMicro = false, int start = 9, int count = 8)
        : sonMicro_(sonMicro)
        , start_(start)
        , count_(count)
    {
    }

    // The bytes of one poll; the card number when this poll completed one.
    std::optional<QString> feed(const QByteArray &bytes);
    const QString &collected() const { return collected_; }
    void clear() { collected_.clear(); }

private:
    bool sonMicro_;
    int start_;
    int count_;
    QString collected_;
};

class MifareCardReader : public CardReader
{
    Q_OBJECT
public:
    MifareCardReader(QString portName, MifareCardBuffer buffer, QObject *parent = nullptr);

    // The reader of this terminal: port ("MFReader", "Terminaldeki Seri Port Nosu", "4")
    // as "COM" + number (a device path is taken as it is), frames from the terminal
    // section " Mfare".
    static MifareCardReader *fromSettings(Gateway &g, QObject *parent = nullptr);

    // 19200 baud, 8 data bits, no parity, one stop bit; both queues purged; polling
    // starts. False with errorString() when the port cannot be opened.
    bool open();
    bool isOpen() const override { return port_.isOpen(); }
    void close() override;
    QString portName() const { return portName_; }
    // Another port for the next open() (the window's port list); an open port stays.
    void setPortName(const QString &name) { portName_ = name; }
    QString errorString() const { return port_.errorString(); }
    // The next poll sends the switch frame once.
    void requestSwitch() { switchPending_ = true; }
    bool switchPending() const { return switchPending_; }

signals:
    // The bytes of every poll that read some, and each collected card text (masked).
    void polled(const QString &statusLine);
    void cardShown(const QString &masked);
    void connectionChanged(bool open);

private:
    void poll();

    QString portName_;
    MifareCardBuffer buffer_;
    QSerialPort port_;
    QTimer timer_;
    bool switchPending_ = false;
};

} // namespace zadu
