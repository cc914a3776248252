/*
 * Turns the bytes of a serial caller ID modem into calls and emits each with the configured line
 * name. feed cuts the bytes into lines, line fills the pending record field by field, and finish
 * hands it over once it has a number. The unfinished line and record are kept between calls, so a
 * read may end anywhere. start must open the port before anything arrives.
 */
#include "callerid.h"

#include "db/gateway.h"

namespace zadu {

namespace {

// "NMBR = 0532" / "NMBR=0532": the key and the value, both trimmed.
bool splitField(const QByteArray &text, QByteArray *key, QByteArray *value)
{
    // Only the first "=" splits, so a value may contain more of them. A line without one, or with
    // nothing before it, is no field.
    const int eq = int(text.indexOf('='));
    if (eq <= 0)
        return false;
    *key = text.left(eq).trimmed().toUpper();
    *value = text.mid(eq + 1).trimmed();
    return true;
}

} // namespace

QList<CallerIdCall> CallerIdParser::feed(const QByteArray &bytes)
{
    QList<CallerIdCall> out;
    for (const char c : bytes) {
        // CR LF ends one line; a blank line is a second line end.
        const bool pairEnd = c == '\n' && lastWasCr_;
        // Kept as a member, so a CR at the end of one read and the LF at the start of the next
        // still count as one line end.
        lastWasCr_ = c == '\r';
        if (pairEnd)
            continue;
        if (c == '\r' || c == '\n') {
            line(buffer_, out);
            buffer_.clear();
            continue;
        }
        // The buffer stops at exactly kMaxLine bytes, and line takes that size as the mark of an
        // overlong line.
        if (buffer_.size() >= kMaxLine)
            continue; // the rest of an overlong line is dropped with it
        buffer_.append(c);
    }
    return out;
}

QList<CallerIdCall> CallerIdParser::flush()
{
    QList<CallerIdCall> out;
    if (!buffer_.isEmpty() && buffer_.size() < kMaxLine)
        line(buffer_, out);
    buffer_.clear();
    finish(out);
    return out;
}

void CallerIdParser::finish(QList<CallerIdCall> &out)
{
    // A record without a number is dropped, since the reset below happens either way.
    if (hasNumber_)
        out.append(pending_);
    pending_ = CallerIdCall();
    hasNumber_ = false;
}

void CallerIdParser::line(const QByteArray &raw, QList<CallerIdCall> &out)
{
    if (raw.size() >= kMaxLine)
        return;
    const QByteArray text = raw.trimmed();
    // Before the number has come, a blank line changes nothing: DATE, a blank line and NMBR still
    // make one record.
    if (text.isEmpty()) {
        // A blank line ends a record that has its number.
        if (hasNumber_)
            finish(out);
        return;
    }
    if (text.toUpper() == "RING") {
        finish(out);
        return;
    }
    QByteArray key, value;
    if (!splitField(text, &key, &value))
        return;
    const QString v = QString::fromLatin1(value);
    if (key == "DATE" || key == "TIME") {
        // A new record begins when the current one already has its number or this
        // field is already filled.
        if (hasNumber_ || (key == "DATE" ? !pending_.date.isEmpty() : !pending_.time.isEmpty()))
            finish(out);
        (key == "DATE" ? pending_.date : pending_.time) = v;
    } else if (key == "NMBR") {
        if (hasNumber_)
            finish(out);
        // For "P" and "O" the letter itself stays in number; it has no digits, so findCaller
        // matches nobody.
        pending_.number = v;
        pending_.privateNumber = v.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
        pending_.unavailable = v.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
        hasNumber_ = true;
    } else if (key == "NAME") {
        pending_.name = v;
    } else if (key == "MESG") {
        pending_.message = v;
    }
}

CallerIdSettings CallerIdSettings::read(Gateway &g)
{
    CallerIdSettings s;
    const QString section = QStringLiteral("CallerID");
    s.port = g.ReadTerminalSetting(section, QStringLiteral("Port"), QString()).trimmed();
    bool ok = false;
    const int baud = g.ReadTerminalSetting(section, QStringLiteral("Baud"), QStringLiteral("9600"))
                         .trimmed()
                         .toInt(&ok);
    // Text that is no number, 0 and negative values all fall back to 9600.
    s.baud = ok && baud > 0 ? baud : 9600;
    s.init = g.ReadTerminalSetting(section, QStringLiteral("Init"), s.init).trimmed();
    s.line = g.ReadTerminalSetting(section, QStringLiteral("Hat"), s.line).trimmed();
    return s;
}

SerialCallerIdSource::SerialCallerIdSource(CallerIdSettings settings, QObject *parent)
    : CallerIdSource(parent)
    , settings_(std::move(settings))
{
    // Connected before start, but onError ignores errors of opening the port; start reports those
    // through its error text.
    connect(&port_, &QSerialPort::readyRead, this, &SerialCallerIdSource::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialCallerIdSource::onError);
}

bool SerialCallerIdSource::start(QString *error)
{
    if (settings_.port.isEmpty()) {
        if (error)
            *error = QStringLiteral("port tanımsız");
        return false;
    }
    port_.setPortName(settings_.port);
    port_.setBaudRate(settings_.baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = port_.errorString();
        return false;
    }
    if (!settings_.init.isEmpty()) {
        // The carriage return ends the command for the modem.
        port_.write(settings_.init.toLatin1() + "\r");
        port_.flush();
    }
    return true;
}

void SerialCallerIdSource::onReadyRead()
{
    // One read may complete no call or several.
    const QList<CallerIdCall> calls = parser_.feed(port_.readAll());
    for (const CallerIdCall &c : calls) {
        QString other = c.name;
        if (!c.message.isEmpty())
            other += (other.isEmpty() ? QString() : QStringLiteral(" ")) + c.message;
        emit callArrived(settings_.line, c.number, other);
    }
}

void SerialCallerIdSource::onError(QSerialPort::SerialPortError e)
{
    // A pseudo terminal whose other end went away, or a USB modem pulled out.
    if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError) {
        // Taken before close, which clears the error text.
        const QString reason = port_.errorString();
        port_.close();
        emit failed(reason);
    }
}

} // namespace zadu
