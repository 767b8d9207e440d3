#pragma once

#include <QString>

namespace core {

// True when the server address, as written, lies in a private network range
// (10., 172.16. to 172.31., 192.168.). Host names are never resolved.
bool isPrivateAddress(const QString& server);

// The company's report host for this workstation: jas_ip inside, jas_ip_ext outside.
QString chooseReportHost(const QString& server, const QString& jasIp, const QString& jasIpExt);

} // namespace core
