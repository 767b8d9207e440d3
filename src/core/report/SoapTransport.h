#pragma once

#include <QByteArray>
#include <QString>

namespace core::soap {

// Posts a SOAP 1.1 envelope and waits for the answer in a local event loop. Returns the body
// of the answer; a SOAP fault (HTTP 500 with a fault envelope) comes back as a body too.
// Transport errors and time-outs throw ServiceError with their text.
QByteArray post(const QString& endpoint, const QByteArray& envelope);

// The send and receive time-out: the call fails when nothing moves for this long.
int timeoutMs();
// Tests shorten it; 0 restores the default of 1,200,000 ms.
void setTimeoutMs(int ms);

} // namespace core::soap
