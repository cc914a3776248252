#pragma once

// The optional outside translation service. Off unless both settings say otherwise:
// ("Sistem", "Use Google Translation", "0") not "0", and ("Sistem", "Translation
// Service Address", "") holding the address of a service that answers
//   GET address?v=1.0&q=TEXT&langpair=tr|TARGET
// with JSON that holds a string "translatedText" (at the top or inside
// "responseData"). The request is sent with its query properly percent-encoded as
// UTF-8 and waits at most ("Sistem", "Translation Service Timeout ms", "2500"); the
// screen is kept responsive meanwhile by a local event loop. Any failure, garbage or
// empty answer gives an empty result, so the caller keeps the Turkish text.

#include <QString>

namespace zadu {

class Gateway;

class MachineTranslator
{
public:
    explicit MachineTranslator(Gateway &g)
        : g_(g)
    {
    }
    virtual ~MachineTranslator() = default;

    bool enabled() const;
    // The service's address (empty: none set) and the name it is shown under: the
    // address's host.
    QString address() const;
    QString serviceName() const;
    // The translation of a Turkish text into language, or empty (also when switched off).
    virtual QString translate(const QString &text, const QString &language);
    // One request from source to target whenever an address is set, switched on or
    // not (the service's own window asks it so); empty on any failure.
    virtual QString request(const QString &text, const QString &source, const QString &target);

    // The text as the service is asked for it: "&" and "%" removed.
    static QString requestText(const QString &text);
    // The "translatedText" of an answer, its HTML entities decoded; empty when the
    // answer is not such JSON.
    static QString parseAnswer(const QByteArray &answer);

private:
    Gateway &g_;
};

} // namespace zadu
