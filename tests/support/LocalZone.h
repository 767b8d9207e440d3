#pragma once

#include <QByteArray>

#include <ctime>

namespace test {

// The workstation's time zone set to `zone` for the life of the object, then put back; sessions
// opened meanwhile get the same zone, as a shop's server keeps its workstations' zone.
class LocalZone {
public:
    explicit LocalZone(const char* zone) : m_tz(set("TZ", zone)), m_pgtz(set("PGTZ", zone)) { tzset(); }
    ~LocalZone() {
        restore("TZ", m_tz);
        restore("PGTZ", m_pgtz);
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    struct Saved {
        bool had;
        QByteArray value;
    };
    static Saved set(const char* name, const char* value) {
        Saved old{qEnvironmentVariableIsSet(name), qgetenv(name)};
        qputenv(name, value);
        return old;
    }
    static void restore(const char* name, const Saved& old) {
        if (old.had)
            qputenv(name, old.value);
        else
            qunsetenv(name);
    }

    Saved m_tz, m_pgtz;
};

} // namespace test
