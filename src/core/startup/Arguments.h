#pragma once

#include <QString>
#include <QStringList>

namespace core {

// The five positional arguments: server, database, issuer, report password, port.
struct Arguments {
    QString server;
    QString database;
    QString issuer;
    QString reportPassword;
    QString port;

    // A fixed address of the shop's local network, used when the program is started
    // without exactly five arguments.
    static constexpr const char* kDefaultServer = "192.168.1.10";

    // Exactly five arguments are taken by position; any other count gives all five defaults.
    static Arguments fromCommandLine(const QStringList& argsWithoutProgram);
};

// The port as a number; throws std::invalid_argument with a Romanian message when it is not
// a decimal integer.
int portNumber(const QString& port);

} // namespace core
