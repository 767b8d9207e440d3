/*
 * Checks a fiscal code's VAT registration with the tax authority's REST service.
 * proc_VerificareANAF strips the code to its digits and builds a one-element JSON array body. post
 * sends it and waits under two time limits and a 1 MB answer cap, turning a time-out, an oversized
 * answer or a network error into AnafError. The first company found is then read member by member
 * into prefix+value entries. Both limits live in file-level globals that the setters change and
 * post reads on each call. Unreadable JSON, an unsuccessful message or a missing company or member
 * come back as a status text with no entries, not as an exception.
 */
#include "VerificareAnaf.h"

#include "VatEntries.h"
#include "core/web/WaitForReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <optional>

namespace registry {

namespace {

constexpr int kDefaultTimeoutMs = 10000;
constexpr int kDefaultDeadlineMs = 30000;
// Both limits start at their defaults. The setters replace zero or less with these same defaults,
// so g_timeoutMs and g_deadlineMs stay positive.
int g_timeoutMs = kDefaultTimeoutMs;
int g_deadlineMs = kDefaultDeadlineMs;
// More than any answer about one code: a longer one is not the service talking.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

const QString kProc = "(proc_VerificareANAF) - ";

QNetworkRequest vatRequest() {
    // Built again for each post, so a change to the environment variable takes effect on the next
    // call.
    QNetworkRequest request{QUrl(vatServiceUrl())};
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=UTF-8");
    request.setRawHeader("Content-Encoding", "UTF-8");
    request.setTransferTimeout(0); // waitForReply keeps the time-out
    return request;
}

// An HTTP status of 400 or more takes precedence over the network error code, so a 404 reports the
// status and the server's reason phrase. Otherwise refused connections and unknown hosts get a
// Romanian lead-in, and any other error gets Qt's own errorString.
QString failureText(QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return QString("serviciul a raspuns cu eroarea HTTP %1 %2")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return "conexiunea a fost refuzata (" + reply.errorString() + ")";
    case QNetworkReply::HostNotFoundError:
        return "serverul nu a fost gasit (" + reply.errorString() + ")";
    default:
        return reply.errorString();
    }
}

QByteArray post(const QByteArray& body) {
    QNetworkAccessManager manager;
    // The reply is declared after the manager so it is deleted first. The whole exchange runs
    // inside this call.
    std::unique_ptr<QNetworkReply> reply(manager.post(vatRequest(), body));
    // Once more than kMaxAnswerBytes have arrived, the reply is aborted and finishes with
    // OperationCanceledError. That is why that error is tested before the general one below.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [r = reply.get()](qint64 got) {
                         if (got > kMaxAnswerBytes)
                             r->abort();
                     });
    // The seconds in the messages come from the current limits; for example, a 2500 ms time-out
    // reads as 2.5 secunde.
    switch (core::web::waitForReply(reply.get(), g_timeoutMs, g_deadlineMs)) {
    case core::web::ReplyWait::Silent:
        throw AnafError(kProc + "Eroare ANAF = " +
                        QString("serviciul nu a raspuns in %1 secunde").arg(g_timeoutMs / 1000.0));
    case core::web::ReplyWait::PastDeadline:
        throw AnafError(kProc + "Eroare ANAF = " +
                        QString("serviciul nu a terminat raspunsul in %1 secunde; incercati mai tarziu")
                            .arg(g_deadlineMs / 1000.0));
    case core::web::ReplyWait::Finished:
        break;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw AnafError(kProc + "Eroare ANAF = raspunsul depaseste 1 MB");
    if (reply->error() != QNetworkReply::NoError)
        throw AnafError(kProc + "Eroare ANAF = " + failureText(*reply));
    return reply->readAll();
}

// A scalar member as text: strings as sent, whole numbers without decimals, null as empty;
// nothing for a member that is missing or holds an array or an object.
std::optional<QString> memberText(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o.value(name);
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Null:
        return QString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole values below 1e15 in magnitude fit a qint64 exactly and print without a decimal
        // point, so 12345.0 reads 12345. Other values keep 17 significant digits, so the text
        // converts back to the same double.
        const bool whole = std::abs(d) < 1e15 && d == std::trunc(d);
        return whole ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QString("true") : QString("false");
    default:
        return std::nullopt;
    }
}

} // namespace

QString vatServiceUrl() {
    QString host = qEnvironmentVariable("RUVAZUR_ANAF_WS_URL");
    if (host.isEmpty())
        host = "https://webservicesp.anaf.ro";
    return host + "/PlatitorTvaRest/api/v4/ws/tva";
}

int vatTimeoutMs() {
    return g_timeoutMs;
}

void setVatTimeoutMs(int ms) {
    // Any value of zero or below, such as -5, restores 10000 ms instead of being stored.
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

int vatDeadlineMs() {
    return g_deadlineMs;
}

void setVatDeadlineMs(int ms) {
    g_deadlineMs = ms > 0 ? ms : kDefaultDeadlineMs;
}

QString fiscalCodeDigits(const QString& code) {
    // Built once and shared by every call. "RO 123-45" gives 12345.
    static const QRegularExpression nonDigit("[^0-9]");
    return QString(code).remove(nonDigit);
}

QByteArray vatRequestBody(const QString& digits, const QDate& day) {
    // A JSON number has no leading zeros.
    QString number = digits;
    // Keeps at least one digit: 0012345 becomes 12345 and 0 stays 0. The day goes out as
    // year-month-day.
    while (number.size() > 1 && number.startsWith('0'))
        number.remove(0, 1);
    return QString("[{\"cui\":%1, \"data\":\"%2\" }]").arg(number, day.toString("yyyy-MM-dd")).toUtf8();
}

QString normaliseRegistryText(QString t) {
    // UTF-8 read as single bytes first (whole pairs, then lone lead characters), then the
    // Romanian letters themselves; U+021A and U+0163 stay as they are.
    static const QList<QPair<QString, QString>> replacements{{QString(QChar(0xC5)) + QChar(0x9E), "S"},
                                                             {QString(QChar(0xC5)) + QChar(0xA2), "T"},
                                                             {QString(QChar(0xC5)), "S"},
                                                             {QString(QChar(0xC8)) + QChar(0x98), "S"},
                                                             {QString(QChar(0xC4)), "A"},
                                                             {QString(QChar(0xC3)), "I"},
                                                             {QString(QChar(0xC8)), "S"},
                                                             {QString(QChar(0x102)), "A"},
                                                             {QString(QChar(0xC2)), "A"},
                                                             {QString(QChar(0xCE)), "I"},
                                                             {QString(QChar(0x162)), "T"},
                                                             {QString(QChar(0x218)), "S"},
                                                             {QString(QChar(0x15E)), "S"},
                                                             {QString(QChar(0x219)), "s"},
                                                             {QString(QChar(0x103)), "a"},
                                                             {QString(QChar(0x21B)), "t"},
                                                             {QString(QChar(0xEE)), "i"},
                                                             {QString(QChar(0xE2)), "a"},
                                                             {QString(QChar(0x15F)), "s"}};
    // Replacements run in table order, so the two-character sequences are replaced before their
    // lone first characters. Reordering the list would leave a letter followed by a stray second
    // character.
    for (const auto& [from, to] : replacements)
        t.replace(from, to);
    return t;
}

VatAnswer proc_VerificareANAF(const QString& fiscalCode, const QDate& day) {
    VatAnswer answer;
    const QString digits = fiscalCodeDigits(fiscalCode);
    // Both length checks run before any network traffic and return a status instead of throwing.
    // Codes of 11 or more digits, or fewer than 2, never reach the service.
    if (digits.size() > 10) {
        answer.status = kProc + "CIF-ul are mai mult de 10 cifre.";
        return answer;
    }
    if (digits.size() < 2) {
        answer.status = kProc + "Nu exista CIF pentru verificare.";
        return answer;
    }
    // An AnafError thrown by post passes straight to the caller.
    const QByteArray body = post(vatRequestBody(digits, day));

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // An array, a bare scalar and unparsable bytes all end here.
    if (!doc.isObject()) {
        answer.status = kProc + "Raspunsul ANAF nu poate fi citit (nu este JSON valid).";
        return answer;
    }
    const QJsonObject root = doc.object();
    // A missing message gives an empty status. Anything other than exactly SUCCESS returns the
    // service's own message with no entries.
    answer.status = memberText(root, "message").value_or(QString());
    if (answer.status != "SUCCESS")
        return answer;
    const QJsonArray found = root.value("found").toArray();
    // A missing found member reads as an empty array, so it takes this branch too. Only the first
    // company in the array is used.
    if (found.isEmpty() || !found.first().isObject()) {
        answer.status = kProc + "CIF-ul " + digits + " nu a fost gasit la ANAF.";
        return answer;
    }
    const QJsonObject first = found.first().toObject();
    // Entries follow the order of vatEntries(). One missing member clears everything collected so
    // far, so the caller never sees a partial list.
    for (const VatEntry& e : vatEntries()) {
        const std::optional<QString> text = memberText(first, e.member);
        if (!text) {
            answer.entries.clear();
            answer.status = kProc + "Raspunsul ANAF nu contine campul " + e.member + ".";
            return answer;
        }
        QString value = *text;
        // Only a JSON true gives True; a string "true", a null or a number reads as False.
        if (e.kind == VatEntry::Bool)
            value = first.value(e.member) == QJsonValue(true) ? "True" : "False";
        else if (e.normalised)
            value = normaliseRegistryText(value);
        answer.entries << e.prefix + value;
    }
    return answer;
}

} // namespace registry
