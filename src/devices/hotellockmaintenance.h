#pragma once

// The maintenance commands of the hotel-lock encoder on the main screen's own port
// (9600 baud, 8 data bits, no parity, one stop bit, no flow control). Every command is
// text and a carriage return; each reply starts with the command letter.
//
//   Idle --showSettings()--> "m" (mode, 10 characters; the rest of a longer mode reply
//        dropped), then "v", "c", "a", each reply L characters long (L from the mode)
//   Idle --configure()-----> "m6", then "a1"
//   Idle --readCard()------> "?" (25 characters)
//   any --last reply, a bad reply or the port failing--> finished(info, errors) --> Idle
//
// A reply that has not come whole within the reply time is taken as it is, so a silent
// encoder ends in the "... Okunamadı!" error of that command, never in a wait. The port
// is opened for one command and closed when it is finished. Nothing blocks: the replies
// arrive through the port's events.
//
// The card's key is shown masked (only its last four characters), and a key of all
// zeros is refused: it opens nothing.

#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace zadu {

class Gateway;

class HotelLockMaintenance : public QObject
{
    Q_OBJECT
public:
    // systemPort: a device name such as "ttyS0" or a path.
    explicit HotelLockMaintenance(QString systemPort, QObject *parent = nullptr,
                                  int replyTimeoutMs = 2000);

    // The port of this terminal: ("Haefele Kart Okuyucu", "Port", "COM1"), terminal section.
    static QString portOf(Gateway &g);

    // "Ayarları Göster", "Ayarla", "Kart Oku". False (and nothing sent) while a command
    // is under way or when the port cannot be opened (finished then says why).
    bool showSettings();
    bool configure();
    bool readCard();
    bool busy() const { return busy_; }

signals:
    // info: the lines collected (each ending with a line break), empty when there are
    // none; errors: the messages to show, in order.
    void finished(const QString &info, const QStringList &errors);

private:
    bool begin();
    void finish();
    void fail(const QString &error);
    // Clears the input (clears times), sends command + CR (none when empty), then hands
    // the next count characters, or what came within the reply time, to then.
    void exchange(int clears, const QByteArray &command, int count,
                  std::function<void(const QString &)> then);
    void onReadyRead();
    void deliver();
    // The mode reply: false after an error.
    bool takeMode(const QString &reply, int *mode);
    void settingsFrom(int index);

    QString portName_;
    QSerialPort port_;
    QTimer timeout_;
    bool busy_ = false;
    QByteArray received_;
    int wanted_ = 0;
    std::function<void(const QString &)> then_;
    int replyLength_ = 0;
    QString info_;
    QStringList errors_;
};

} // namespace zadu
