#pragma once

#include <QByteArray>
#include <QString>

namespace core::soap {

// The report service's XML namespace.
inline constexpr const char* kNamespace = "http://zeltoWebReport/";
inline constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// The service's access record; members left empty are not sent.
struct AccessClass {
    QString dataBase;
    QString fileType;
    QString password;
    QString reportName;
    QString user;
};

// The request body of `printRaportDoiParam`. Qualification follows the JAX-WS defaults of the
// service: the operation element is qualified (prefix "zwr"), its parts and the access record's
// members are unqualified.
QByteArray printRaportDoiParamEnvelope(const AccessClass& access, const QString& titluRaport,
                                       const QString& where);

// The bytes of the answer's base64 `return` element; throws ServiceError with the fault's
// message for a SOAP fault (detail/Exception/message when present, else faultstring) and
// when the answer has neither.
QByteArray printResult(const QByteArray& answer);

// True when the text is a SOAP envelope carrying a fault.
bool isFault(const QByteArray& answer);

} // namespace core::soap
