/*
 * Sends a text to a web translation service and waits for the answer in place, so callers get a
 * plain string back. translate() adds the on/off check and the Turkish source, then hands over to
 * request(), which builds the query, runs the network call and passes the body to parseAnswer().
 * The settings are read through the gateway on each call, and no result is kept between calls.
 */
#include "machinetranslator.h"

#include "db/gateway.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace zadu {

namespace {
const QString kSection = QStringLiteral("Sistem");

// Decodes just these six spellings; another entity, such as "&nbsp;", stays in the text as it
// came.
QString decodeEntities(QString s)
{
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#34;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    return s;
}
} // namespace

bool MachineTranslator::enabled() const
{
    return g_.ReadSetting(kSection, QStringLiteral("Use Google Translation"), QStringLiteral("0"))
        != QLatin1String("0")
        && !g_.ReadSetting(kSection, QStringLiteral("Translation Service Address"), QString())
                .trimmed()
                .isEmpty();
}

// For example "50% & more" is sent as "50  more", with both spaces around the "&" kept.
QString MachineTranslator::requestText(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    t.remove(QLatin1Char('%'));
    return t;
}

QString MachineTranslator::parseAnswer(const QByteArray &answer)
{
    QJsonParseError err {};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return QString();
    const QJsonObject o = doc.object();
    // The top-level string wins. If it is missing or not a string, toObject() turns an absent
    // "responseData" into an empty object, so the second lookup needs no check of its own.
    QJsonValue v = o.value(QStringLiteral("translatedText"));
    if (!v.isString())
        v = o.value(QStringLiteral("responseData"))
                .toObject()
                .value(QStringLiteral("translatedText"));
    return v.isString() ? decodeEntities(v.toString()).trimmed() : QString();
}

QString MachineTranslator::address() const
{
    return g_.ReadSetting(kSection, QStringLiteral("Translation Service Address"), QString()).trimmed();
}

QString MachineTranslator::serviceName() const
{
    const QUrl url(address());
    return url.host().isEmpty() ? QStringLiteral("Web Service") : url.host();
}

QString MachineTranslator::translate(const QString &text, const QString &language)
{
    if (!enabled())
        return QString();
    return request(text, QStringLiteral("tr"), language);
}

QString MachineTranslator::request(const QString &text, const QString &source,
                                   const QString &target)
{
    if (text.trimmed().isEmpty() || source.trimmed().isEmpty() || target.trimmed().isEmpty())
        return QString();
    QUrl url(address());
    if (!url.isValid() || url.scheme().isEmpty())
        return QString();
    // Starting from the address's own query keeps parameters already in the setting; the new ones
    // are added after them.
    QUrlQuery q(url);
    q.addQueryItem(QStringLiteral("v"), QStringLiteral("1.0"));
    // Full encoding, so that "&", "+", "=" or "#" in the text cannot change the query.
    q.addQueryItem(QStringLiteral("q"),
                   QString::fromLatin1(QUrl::toPercentEncoding(requestText(text))));
    // "%7C" is the encoded "|" between the languages: source "tr" and target " EN " give
    // "tr%7Cen".
    q.addQueryItem(
        QStringLiteral("langpair"),
        QString::fromLatin1(QUrl::toPercentEncoding(source.trimmed().toLower())) + QStringLiteral("%7C")
            + QString::fromLatin1(QUrl::toPercentEncoding(target.trimmed().toLower())));
    url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // toInt() gives 0 for a value that is not a number, and 0 or less falls back to 2500 below.
    const int timeout = g_.ReadSetting(kSection, QStringLiteral("Translation Service Timeout ms"),
                                       QStringLiteral("2500"))
                            .toInt();

    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setTransferTimeout(timeout > 0 ? timeout : 2500);
    QNetworkReply *reply = nam.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard;
    guard.setSingleShot(true);
    // abort() makes the reply emit finished, so the guard ends the loop by the same path as a
    // normal answer.
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    // The transfer timeout counts time without data, so a slow trickle could outlast it. The guard
    // limits the whole wait and starts 500 ms later: 2500 gives 3000.
    guard.start(timeout > 0 ? timeout + 500 : 3000);
    // A reply that has already finished will not emit the signal again, so the loop must not be
    // entered for it. User input is held back meanwhile, so that no click can start another action
    // inside this call.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    QString out;
    if (reply->error() == QNetworkReply::NoError)
        out = parseAnswer(reply->readAll());
    reply->deleteLater();
    return out;
}

} // namespace zadu
