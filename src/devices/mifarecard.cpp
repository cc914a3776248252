#include "mifarecard.h"

#include "cardmask.h"
#include "db/gateway.h"
#include "serialsettings.h"

namespace zadu {

QByteArray mifareSwitchFrame()
{
    QByteArray f = QByteArray::fromHex("02010A707701000A0000000000");
    char bcc = 0;
    for (int i = 1; i < f.size(); ++i)
        bcc = char(bcc ^ f[i]);
    f.append(bcc);
    f.append(char(0x03));
    return f;
}

QString mifareStatusLine(const QByteArray &bytes)
{
    QString s = QStringLiteral("bytes: ");
    for (const char c : bytes) {
        const quint8 b = quint8(c);
        s += (b > 32 && b < 127 ? QStringLiteral("*") : QString::number(b)) + QLatin1Char('-');
    }
    return s;
}

// "AB12345678" CR LF in one poll delivers "12345678". If the ten characters come first and CR LF
// in the next poll, they wait in collected_ and are delivered then.
std::optional<QString> MifareCardBuffer::feed(const QByteArray &bytes)
{
    QByteArray kept;
    if (sonMicro_) {
        // Each frame replaces the collected text, so its bytes are expected within one poll. Ten
        // bytes give 20 hex characters, 18 after the first two are dropped; start 9 and count 8
        // then select bytes 6 to 9 of the frame.
        if (!bytes.isEmpty())
            collected_ = QString::fromLatin1(bytes.left(10).toHex().toUpper());
    } else {
        int last = -1;
        // The cast matters where char is signed: bytes from 128 up would otherwise be negative and
        // pass for control bytes.
        for (int i = int(bytes.size()) - 1; i >= 0; --i)
            if (quint8(bytes[i]) <= 32) {
                last = i;
                break;
            }
        if (last < 0) {
            kept = bytes;
        } else {
            kept = bytes.mid(last + 1);
            // The byte just before the last control byte (the CR of CR LF) is skipped;
            // the card text runs back from there to the control byte before it.
            const int end = last - 1;
            int begin = end;
            while (begin > 0 && quint8(bytes[begin - 1]) > 32)
                --begin;
            const QString text
                = end > begin ? QString::fromLatin1(bytes.mid(begin, end - begin)) : QString();
            if (text.size() > 9)
                collected_ = text;
            else
                collected_ += text;
        }
    }
    std::optional<QString> number;
    if (collected_.size() > 9) {
        QString n = collected_.mid(2);
        if (sonMicro_)
            n = n.mid(start_ - 1, count_);
        number = n;
        collected_.clear();
    }
    // Appended only after the number was taken and the text cleared, so the start of the next card
    // neither ends up in this number nor gets lost.
    collected_ += QString::fromLatin1(kept);
    return number;
}

MifareCardReader::MifareCardReader(QString portName, MifareCardBuffer buffer, QObject *parent)
    : CardReader(parent)
    , portName_(std::move(portName))
    , buffer_(buffer)
{
    timer_.setInterval(25);
    connect(&timer_, &QTimer::timeout, this, &MifareCardReader::poll);
}

MifareCardReader *MifareCardReader::fromSettings(Gateway &g, QObject *parent)
{
    const QString port
        = g.ReadTerminalSetting(QStringLiteral("MFReader"),
                                QStringLiteral("Terminaldeki Seri Port Nosu"), QStringLiteral("4"))
              .trimmed();
    bool number = false;
    port.toInt(&number);
    SerialSettings s;
    // "4" becomes "COM4", while "/dev/ttyUSB0" stays as it is.
    s.port = number ? QStringLiteral("COM") + port : port;
    const bool sonMicro
        = g.ReadTerminalSetting(QStringLiteral(" Mfare"), QStringLiteral("SonMicro MiFare Aktif"),
                                QStringLiteral("0"))
        == QLatin1String("1");
    bool ok = false;
    int start
        = g.ReadTerminalSetting(QStringLiteral(" Mfare"),
                                QStringLiteral("MiFare Baslangic Karakter"), QStringLiteral("9"))
              .toInt(&ok);
    if (!ok)
        start = 1;
    int count = g.ReadTerminalSetting(QStringLiteral(" Mfare"),
                                      QStringLiteral("MiFare Karakter Sayisi"), QStringLiteral("8"))
                    .toInt(&ok);
    // 100 exceeds the 18 characters a frame can leave, so the number runs from start to the end.
    if (!ok)
        count = 100;
    return new MifareCardReader(s.systemPortName(),
                                MifareCardBuffer(sonMicro, std::max(start, 1), count), parent);
}

bool MifareCardReader::open()
{
    if (port_.isOpen())
        return true;
    port_.setPortName(portName_);
    if (!port_.open(QIODevice::ReadWrite))
        return false;
    port_.setBaudRate(QSerialPort::Baud19200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.clear(QSerialPort::AllDirections);
    buffer_.clear();
    timer_.start();
    emit connectionChanged(true);
    return true;
}

void MifareCardReader::close()
{
    timer_.stop();
    const bool wasOpen = port_.isOpen();
    if (wasOpen)
        port_.close();
    buffer_.clear();
    if (wasOpen)
        emit connectionChanged(false);
}

void MifareCardReader::poll()
{
    if (!port_.isOpen())
        return;
    if (switchPending_) {
        switchPending_ = false;
        port_.write(mifareSwitchFrame());
    }
    // The port fills its queue from the event loop; whatever is queued now is one read.
    if (port_.bytesAvailable() <= 0 && !port_.waitForReadyRead(0))
        return;
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty())
        return;
    emit polled(mifareStatusLine(bytes));
    if (auto number = buffer_.feed(bytes)) {
        emit cardShown(maskedCardNumber(*number));
        emit cardRead(*number);
    }
}

} // namespace zadu
