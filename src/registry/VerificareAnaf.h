#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace registry {

// The tax authority's VAT-status service: its host (configuration, RUVAZUR_ANAF_WS_URL) and the
// version 4 path.
QString vatServiceUrl();

// The connection and answer time-out: the call fails when nothing moved for this long.
int vatTimeoutMs();
// Tests shorten it; 0 restores the default of 10,000 ms.
void setVatTimeoutMs(int ms);
// The whole exchange's deadline: a service that keeps sending a byte now and then does not hold
// the window longer than this. Tests shorten it; 0 restores the default of 30,000 ms.
int vatDeadlineMs();
void setVatDeadlineMs(int ms);

// A failed exchange with the service (no connection, time-out, an error status); the text is
// the whole message shown to the user.
class AnafError : public std::runtime_error {
public:
    explicit AnafError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

struct VatAnswer {
    QString status;      // "SUCCESS", or why there are no entries
    QStringList entries; // "name: value" / "name:value", in the fixed order, 22 of them
};

// Asks the service about a fiscal code on a day. Only the code's digits are sent; 2 to 10 of
// them are needed. An answer that is not what the service sends (no company, a member missing,
// not JSON) gives a status naming the fault and no entries. Throws AnafError when the
// exchange fails.
VatAnswer proc_VerificareANAF(const QString& fiscalCode, const QDate& day);

// The decimal digits of a fiscal code, the only characters sent to the service.
QString fiscalCodeDigits(const QString& code);
// The one-line request body for the digits and the day.
QByteArray vatRequestBody(const QString& digits, const QDate& day);
// Names and addresses from the service without the Romanian letters it may send mis-decoded.
QString normaliseRegistryText(QString text);

} // namespace registry
