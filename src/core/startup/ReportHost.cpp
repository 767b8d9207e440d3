/*
 * Chooses the internal or external report host by checking whether the server text starts with a
 * private-network prefix.
 */
#include "ReportHost.h"

namespace core {

bool isPrivateAddress(const QString& server) {
    if (server.left(3) == "10.")
        return true;
    // Every second octet from 16 to 31 has two digits, so the first seven characters hold
    // "172.NN.". "172.160." does not match, because its seventh character is '0', not '.'.
    for (int second = 16; second <= 31; ++second)
        if (server.left(7) == QString("172.%1.").arg(second))
            return true;
    return server.left(8) == "192.168.";
}

QString chooseReportHost(const QString& server, const QString& jasIp, const QString& jasIpExt) {
    return isPrivateAddress(server) ? jasIp : jasIpExt;
}

} // namespace core
