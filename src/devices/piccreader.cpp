/*
 * Reads card identifiers through PC/SC: PcscService wraps the context, the card handle and the
 * exchange of bytes, and PiccCardReader drives them as a chain of timed steps. A read runs from
 * readCard(), through start() when needed, to readAfterStart(), which connects, and
 * transmitCommand(), which emits the number or log lines. The reading_ flag ties the chain
 * together: it is set at the beginning, turns away a second read, and the later steps stop when
 * they find it cleared.
 */
#include "piccreader.h"

#include "cardmask.h"
#include "picccard.h"

#include <PCSC/winscard.h>
#include <PCSC/wintypes.h>
#include <QByteArray>
#include <cstring>

namespace zadu {

namespace {

class PcscService : public SmartCardService
{
public:
    ~PcscService() override { release(); }

    qint64 establish() override
    {
        // start() can come here again after a failed listing, when a context is still held; it is
        // released before the new one replaces it.
        release();
        SCARDCONTEXT c = 0;
        const LONG rv = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &c);
        if (rv == SCARD_S_SUCCESS) {
            context_ = c;
            hasContext_ = true;
        }
        return rv;
    }

    qint64 listReaders(QStringList *readers) override
    {
        readers->clear();
        char buffer[2048];
        DWORD size = sizeof buffer;
        const LONG rv = SCardListReaders(context_, nullptr, buffer, &size);
        if (rv != SCARD_S_SUCCESS)
            return rv;
        // A list of names, each ending with a zero, the list with one more.
        for (DWORD i = 0; i < size && buffer[i] != '\0';) {
            // Names are decoded from the local 8-bit encoding, and connect() encodes them the same
            // way to address the reader.
            const QString name = QString::fromLocal8Bit(buffer + i);
            *readers << name;
            i += DWORD(std::strlen(buffer + i)) + 1;
        }
        return rv;
    }

    qint64 connect(const QString &reader, bool direct) override
    {
        disconnect();
        const QByteArray name = reader.toLocal8Bit();
        SCARDHANDLE h = 0;
        DWORD protocol = 0;
        // Direct mode asks for no protocol, because it reaches the reader itself and needs no card
        // in place. Shared mode lets the service choose T=0 or T=1 and reports the choice in
        // protocol.
        const LONG rv = direct
            ? SCardConnect(context_, name.constData(), SCARD_SHARE_DIRECT, 0, &h, &protocol)
            : SCardConnect(context_, name.constData(), SCARD_SHARE_SHARED,
                           SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &h, &protocol);
        if (rv == SCARD_S_SUCCESS) {
            card_ = h;
            protocol_ = protocol;
            hasCard_ = true;
        }
        return rv;
    }

    void disconnect() override
    {
        // The flag, not the handle's value, tells whether there is a card to leave, so repeated
        // calls do nothing.
        if (hasCard_)
            SCardDisconnect(card_, SCARD_UNPOWER_CARD);
        hasCard_ = false;
    }

    bool connected() const override { return hasCard_; }

    qint64 transmit(const QByteArray &send, QByteArray *receive) override
    {
        // Emptied first, so a failed exchange leaves no earlier answer behind.
        receive->clear();
        unsigned char sendBuffer[263];
        unsigned char recvBuffer[263];
        std::memset(sendBuffer, 0, sizeof sendBuffer);
        std::memset(recvBuffer, 0, sizeof recvBuffer);
        // A command longer than the buffer is cut to 263 bytes, which keeps the copy within
        // bounds.
        const DWORD sendLength
            = DWORD(std::min<qsizetype>(send.size(), qsizetype(sizeof sendBuffer)));
        std::memcpy(sendBuffer, send.constData(), sendLength);
        // On entry this is the room offered to the service, on return the number of bytes
        // received; 255 stays below the buffer's 263.
        DWORD recvLength = 255;
        // The protocol header has to match what was negotiated when the card was connected.
        const SCARD_IO_REQUEST *pci = protocol_ == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
        const LONG rv
            = SCardTransmit(card_, pci, sendBuffer, sendLength, nullptr, recvBuffer, &recvLength);
        if (rv == SCARD_S_SUCCESS)
            *receive
                = QByteArray(reinterpret_cast<const char *>(recvBuffer), qsizetype(recvLength));
        return rv;
    }

    void release() override
    {
        // The card is left before its context goes, since the handle belongs to that context.
        disconnect();
        if (hasContext_)
            SCardReleaseContext(context_);
        hasContext_ = false;
    }

    // The first two texts must keep the phrases piccShownError() searches for; changing the
    // wording here would stop the window from showing its Turkish messages. A missing card shares
    // the text of a removed one, so both become the request to present a card.
    QString errorText(qint64 code) const override
    {
        switch (LONG(code)) {
        case LONG(SCARD_E_UNKNOWN_READER):
            return QStringLiteral("The specified reader name is not recognized.");
        case LONG(SCARD_W_REMOVED_CARD):
        case LONG(SCARD_E_NO_SMARTCARD):
            return QStringLiteral(
                "The smart card has been removed, so that further communication is not possible.");
        case LONG(SCARD_E_NO_SERVICE):
            return QStringLiteral("Akıllı kart servisi (pcscd) çalışmıyor.");
        case LONG(SCARD_E_NO_READERS_AVAILABLE):
            return QStringLiteral("Takılı kart okuyucu yok.");
        default:
            break;
        }
        // The 32-bit cast keeps the code to at most eight hex digits even if it arrives
        // sign-extended in the qint64.
        return QString::fromLocal8Bit(pcsc_stringify_error(LONG(code))) + QStringLiteral(" (0x")
            + QString::number(quint32(code), 16).toUpper() + QLatin1Char(')');
    }

private:
    SCARDCONTEXT context_ = 0;
    SCARDHANDLE card_ = 0;
    DWORD protocol_ = 0;
    bool hasContext_ = false;
    bool hasCard_ = false;
};

} // namespace

std::unique_ptr<SmartCardService> makePcscService()
{
    return std::make_unique<PcscService>();
}

PiccCardReader::PiccCardReader(std::unique_ptr<SmartCardService> service, QObject *parent)
    : CardReader(parent)
    , service_(std::move(service))
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!reading_)
            readCard();
    });
}

PiccCardReader::~PiccCardReader()
{
    close();
}

void PiccCardReader::setWaits(int afterStartMs, int afterConnectMs)
{
    afterStartMs_ = afterStartMs;
    afterConnectMs_ = afterConnectMs;
}

// Turning on a stopped reader goes through readCard(), whose start() runs the timer. Turning off
// stops only the periodic reads; a read already under way still finishes.
void PiccCardReader::setTimerActive(bool on)
{
    if (on && started_)
        timer_.start();
    else if (!on)
        timer_.stop();
    if (on && !started_)
        readCard(); // starts, and the timer with it
}

void PiccCardReader::logError(qint64 code)
{
    emit logged(piccShownError(service_->errorText(code)), true);
}

// Succeeds when both the context and the reader list were obtained; until then started_ and the
// timer are left as they were, so the next readCard() on a stopped reader tries again.
bool PiccCardReader::start()
{
    qint64 rv = service_->establish();
    if (rv == 0)
        rv = service_->listReaders(&readers_);
    if (rv != 0) {
        logError(rv);
        emit stateChanged();
        return false;
    }
    // The first reader is the fallback, and the first name containing the PICC text overrides it:
    // with that name third in the list, selected_ becomes 2.
    selected_ = readers_.isEmpty() ? -1 : 0;
    for (int i = 0; i < readers_.size(); ++i)
        if (readers_[i].contains(QLatin1String("ACR128U PICC"))) {
            selected_ = i;
            break;
        }
    started_ = true;
    timer_.start();
    emit stateChanged();
    return true;
}

void PiccCardReader::close()
{
    timer_.stop();
    // A wait may still be pending; with the flag cleared, its step returns without touching the
    // released service.
    reading_ = false;
    if (service_)
        service_->release();
    // Closing a reader that is not started emits nothing.
    if (started_) {
        started_ = false;
        emit stateChanged();
    }
}

// An index outside the list is ignored and the earlier selection stays. The new one takes effect
// at the next connect.
void PiccCardReader::selectReader(int index)
{
    if (index >= 0 && index < readers_.size())
        selected_ = index;
}

bool PiccCardReader::connectReader()
{
    // With no reader selected, the unknown-reader code is used to get the same message a wrong
    // name would give.
    if (selected_ < 0) {
        emit logged(piccShownError(service_->errorText(qint64(SCARD_E_UNKNOWN_READER))), true);
        return false;
    }
    const QString name = readers_[selected_];
    qint64 rv = service_->connect(name, false);
    if (rv != 0 && name.contains(QLatin1String("ACR128U SAM")))
        rv = service_->connect(name, true);
    if (rv != 0) {
        logError(rv);
        return false;
    }
    emit logged(QStringLiteral("Successful connection to ") + name, false);
    return true;
}

void PiccCardReader::readCard()
{
    if (reading_)
        return;
    // Set before start(), which emits signals: a slot that asks for a read from there is turned
    // away.
    reading_ = true;
    if (!started_) {
        if (!start()) {
            reading_ = false;
            return;
        }
        QTimer::singleShot(afterStartMs_, this, &PiccCardReader::readAfterStart);
        return;
    }
    readAfterStart();
}

void PiccCardReader::readAfterStart()
{
    if (!reading_)
        return;
    if (!connectReader()) {
        reading_ = false;
        return;
    }
    QTimer::singleShot(afterConnectMs_, this, &PiccCardReader::transmitCommand);
}

void PiccCardReader::transmitCommand()
{
    if (!reading_)
        return;
    // Cleared before the exchange and its signals, so each way out leaves the reader ready, and a
    // slot may ask for the next read.
    reading_ = false;
    const QByteArray command = piccGetUidCommand();
    emit logged(piccSentLogLine(command), false);
    QByteArray answer;
    const qint64 rv = service_->transmit(command, &answer);
    if (rv != 0) {
        logError(rv);
        return;
    }
    const PiccAnswer a = parsePiccAnswer(answer);
    emit logged(piccReceivedLogLine(answer), a.kind != PiccAnswer::CardNumber);
    if (a.kind != PiccAnswer::CardNumber) {
        emit logged(piccAnswerText(a), true);
        return;
    }
    // The masked number goes out before the full one, so the display is updated before cardRead
    // handlers act.
    emit cardShown(maskedCardNumber(a.number));
    emit cardRead(a.number);
}

} // namespace zadu
