#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace core {

// Process-wide values set once at start-up (the interface language when the menu window is
// created, the accounting close date by the locks window) and read by every window.
struct Session {
    QString server;
    QString database;
    QString issuer;
    QString reportPassword;
    QString port;

    int documentDays = 10;
    QString defaultWarehouse;
    std::optional<QString> workPoint;  // null when the issuer has none (not an empty text)
    bool mayAddPartners = false;       // da_nu_adaugare_partener
    bool mayAddArticles = false;       // da_nu_adaugare_articol
    bool mayAccessPricePolicy = false; // da_nu_acces_la_politica_pret
    bool mayChangeWorkPoint = false;   // da_nu_schimbare_pl

    QString reportHost;
    QString reportScheme;
    // At most 15 characters; empty switches translation off. The menu window that reads it also
    // sets the number style from it (platform::numberStyleForLanguage).
    QString interfaceLanguage;

    // The zero date until the locks window reads it.
    QDate accountingCloseDate = zeroDate();

    static QDate zeroDate() { return QDate(1899, 12, 30); }
    // The work point as a value to store: empty text when the issuer has none.
    QString workPointOrEmpty() const { return workPoint.value_or(QString()); }
};

Session& session();
// Tests start from a clean session (and Romanian numbers).
void resetSession();

} // namespace core
