#include "hotellockmaintenance.h"

#include "cardmask.h"
#include "db/gateway.h"
#include "hotellockcard.h"
#include "serialsettings.h"

namespace zadu {

HotelLockMaintenance::HotelLockMaintenance(QString systemPort, QObject *parent, int replyTimeoutMs)
    : QObject(parent)
    , portName_(std::move(systemPort))
{
    timeout_.setSingleShot(true);
    timeout_.setInterval(replyTimeoutMs);
    connect(&timeout_, &QTimer::timeout, this, &HotelLockMaintenance::deliver);
    connect(&port_, &QSerialPort::readyRead, this, &HotelLockMaintenance::onReadyRead);
}

QString HotelLockMaintenance::portOf(Gateway &g)
{
    SerialSettings s;
    s.port = g.ReadTerminalSetting(QStringLiteral("Haefele Kart Okuyucu"), QStringLiteral("Port"),
                                   QStringLiteral("COM1"));
    return s.systemPortName();
}

bool HotelLockMaintenance::begin()
{
    if (busy_)
        return false;
    info_.clear();
    errors_.clear();
    received_.clear();
    port_.setPortName(portName_);
    if (!port_.open(QIODevice::ReadWrite)) {
        emit finished(QString(),
                      {QStringLiteral("Kart okuyucu portu açılamadı: ") + port_.errorString()});
        return false;
    }
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    busy_ = true;
    return true;
}

void HotelLockMaintenance::finish()
{
    timeout_.stop();
    then_ = nullptr;
    if (port_.isOpen())
        port_.close();
    busy_ = false;
    emit finished(info_, errors_);
}

void HotelLockMaintenance::fail(const QString &error)
{
    errors_ << error;
    finish();
}

void HotelLockMaintenance::exchange(int clears, const QByteArray &command, int count,
                                    std::function<void(const QString &)> then)
{
    for (int i = 0; i < clears; ++i) {
        port_.clear(QSerialPort::Input);
        port_.readAll();
        received_.clear();
    }
    if (!command.isEmpty())
        port_.write(command + '\r');
    wanted_ = count;
    then_ = std::move(then);
    timeout_.start();
    // What an earlier read left may already be enough (the rest of a long mode reply).
    QTimer::singleShot(0, this, &HotelLockMaintenance::onReadyRead);
}

void HotelLockMaintenance::onReadyRead()
{
    received_ += port_.readAll();
    if (then_ && received_.size() >= wanted_)
        deliver();
}

void HotelLockMaintenance::deliver()
{
    if (!then_)
        return;
    timeout_.stop();
    const QString reply = QString::fromLatin1(received_.left(wanted_));
    received_.remove(0, qMin<qsizetype>(wanted_, received_.size()));
    auto then = std::exchange(then_, nullptr);
    then(reply);
}

bool HotelLockMaintenance::takeMode(const QString &reply, int *mode)
{
    const auto value = hotelLockReplyValue(reply, QLatin1Char('m'));
    if (!value) {
        fail(QStringLiteral("Mod No Okunamadı!"));
        return false;
    }
    bool ok = false;
    *mode = value->toInt(&ok);
    if (!ok) {
        fail(QStringLiteral("Mod No Yanlış!"));
        return false;
    }
    info_ += QStringLiteral("Mod No: ") + QString::number(*mode) + QLatin1Char('\n');
    return true;
}

bool HotelLockMaintenance::showSettings()
{
    if (!begin())
        return false;
    exchange(1, "m", 10, [this](const QString &reply) {
        int mode = 0;
        if (!takeMode(reply, &mode))
            return;
        int extra = 0;
        replyLength_ = hotelLockReplyLength(mode, &extra);
        exchange(0, {}, extra, [this](const QString &) { settingsFrom(0); });
    });
    return true;
}

void HotelLockMaintenance::settingsFrom(int index)
{
    struct Query
    {
        char letter;
        const char *caption;
        const char *missing;
    };
    static const Query queries[] = {
        {'v', "Yazılım Versiyonu: ", "Yazılım Versiyonu Okunamadı!"},
        {'c', "Proje Kodu: ", "Proje Kodu Okunamadı!"},
        {'a', "Otomatik Gönderim: ", "Otomatik Gönderim Okunamadı!"},
    };
    if (index >= int(std::size(queries))) {
        finish();
        return;
    }
    const Query q = queries[index];
    exchange(1, QByteArray(1, q.letter), replyLength_, [this, q, index](const QString &reply) {
        const auto value = hotelLockReplyValue(reply, QLatin1Char(q.letter));
        if (!value) {
            // What was read so far is still shown.
            fail(QString::fromUtf8(q.missing));
            return;
        }
        QString shown = *value;
        if (q.letter == 'a')
            shown = *value == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
        info_ += QString::fromUtf8(q.caption) + shown + QLatin1Char('\n');
        settingsFrom(index + 1);
    });
}

bool HotelLockMaintenance::configure()
{
    if (!begin())
        return false;
    exchange(2, "m6", 10, [this](const QString &reply) {
        int mode = 0;
        if (!takeMode(reply, &mode))
            return;
        replyLength_ = hotelLockReplyLength(mode);
        exchange(1, "a1", replyLength_, [this](const QString &reply) {
            const auto value = hotelLockReplyValue(reply, QLatin1Char('a'));
            if (!value) {
                fail(QStringLiteral("Otomatik Gönderim Okunamadı!"));
                return;
            }
            info_ += QStringLiteral("Otomatik Gönderim: ")
                + (*value == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False"))
                + QLatin1Char('\n');
            finish();
        });
    });
    return true;
}

bool HotelLockMaintenance::readCard()
{
    if (!begin())
        return false;
    exchange(1, "?", 25, [this](const QString &reply) {
        const QString key = reply.left(qMax<qsizetype>(0, reply.size() - 2)).trimmed();
        if (key.isEmpty()) {
            fail(QStringLiteral("Anahtar bilgisi okunamadı!"));
            return;
        }
        const QString code = key.mid(1, 10);
        bool whole = false;
        const qlonglong number = code.toLongLong(&whole);
        if (whole && number == 0) {
            fail(QStringLiteral("Kartın anahtar kodu sıfır: bu kart hiçbir kapıyı açmaz!"));
            return;
        }
        info_ += QStringLiteral("Anahtar bilgisi: ") + key.left(1) + maskedCardNumber(code)
            + key.mid(11) + QLatin1Char('\n');
        if (whole && code.size() == 10)
            info_ += QStringLiteral("Kart anahtar kodu: ")
                + maskedCardNumber(QString::number(number)) + QLatin1Char('\n');
        finish();
    });
    return true;
}

} // namespace zadu
