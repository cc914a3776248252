#pragma once

// The contactless (PICC) reader, reached through the PC/SC smart-card service.
//
//   Stopped --start()--> Started (context, reader list, first "ACR128U PICC" reader
//                        selected, else the first; the 1 s read timer runs)
//   Started --connectReader()--> Connected (any earlier card unpowered first; shared
//                        mode T=0/T=1, direct mode for an "ACR128U SAM" that refuses)
//   readCard(): [Stopped: start, 900 ms] connect, 100 ms, FF CA 00 00 00;
//               UID + 90 00 --> cardRead(number); other answers and errors are logged
//   close() --> Stopped (card unpowered, context released, timer stopped)
//
// The waits are timers, never sleeps: the screen stays live. A read asked for while one
// is under way is dropped (the timer asks again a second later). Every PC/SC call runs
// on the thread that owns the reader; it returns as soon as the service answers.
//
// SmartCardService is the device interface: PcscService talks to pcscd; tests can put
// their own in its place, or run the real one against pcscd with a virtual reader.

#include "cardreader.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace zadu {

class SmartCardService
{
public:
    virtual ~SmartCardService() = default;
    // Each returns 0 on success, else the service's error code.
    virtual qint64 establish() = 0;
    virtual qint64 listReaders(QStringList *readers) = 0;
    virtual qint64 connect(const QString &reader, bool direct) = 0;
    // Unpowers and leaves the card, when one is connected.
    virtual void disconnect() = 0;
    virtual bool connected() const = 0;
    virtual qint64 transmit(const QByteArray &send, QByteArray *receive) = 0;
    virtual void release() = 0;
    virtual QString errorText(qint64 code) const = 0;
};

// pcsc-lite (user scope context).
std::unique_ptr<SmartCardService> makePcscService();

class PiccCardReader : public CardReader
{
    Q_OBJECT
public:
    explicit PiccCardReader(std::unique_ptr<SmartCardService> service, QObject *parent = nullptr);
    ~PiccCardReader() override;

    bool start();
    bool started() const { return started_; }
    bool isOpen() const override { return started_; }
    void close() override;

    const QStringList &readers() const { return readers_; }
    int selectedReader() const { return selected_; }
    void selectReader(int index);

    bool connectReader();
    // Asynchronous: the answer arrives as cardRead or a log line.
    void readCard();
    bool reading() const { return reading_; }

    void setTimerActive(bool on);
    bool timerActive() const { return timer_.isActive(); }

    // Test seams for the waits of a read (900 ms after a start, 100 ms after connecting).
    void setWaits(int afterStartMs, int afterConnectMs);

signals:
    // A line of the window's log; error lines are shown in red, the others in teal.
    void logged(const QString &line, bool error);
    // The card number as the window may show it (masked).
    void cardShown(const QString &masked);
    void stateChanged();

private:
    void logError(qint64 code);

    void readAfterStart();
    void transmitCommand();

    std::unique_ptr<SmartCardService> service_;
    QStringList readers_;
    int selected_ = -1;
    bool started_ = false;
    bool reading_ = false;
    QTimer timer_;
    int afterStartMs_ = 900;
    int afterConnectMs_ = 100;
};

} // namespace zadu
