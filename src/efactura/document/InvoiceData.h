#pragma once

#include "Money.h"

#include <QList>
#include <QString>

namespace efactura {

struct Address {
    QString street; // address line 1
    QString city;   // in Bucharest the sector code, SECTOR1..SECTOR6
    QString postalZone;
    QString countySubentity; // ISO 3166-2, "RO-CJ"; empty abroad when unknown
    QString country;         // ISO 3166-1 alpha-2
};

struct Party {
    QString name;
    QString vatId;          // with its country prefix; empty when not registered for VAT
    QString legalId;        // fiscal code without prefix, personal code, or thirteen zeros
    QString registerNumber; // trade register, "J12/1543/2006"
    QString legalForm;      // the seller's further legal data (share capital)
    QString telephone;
    QString email;
    Address address;
};

// One VAT category and rate of the e-invoice, as EN 16931 names them.
struct TaxCategory {
    QString code;          // S, Z, E, AE, O
    Hundredths rate;       // percent in hundredths; 0 unless S
    QString exemptionCode; // VATEX-...
    QString exemptionReason;
    bool operator==(const TaxCategory& o) const { return code == o.code && rate == o.rate; }
};

struct Line {
    int number = 0;
    QString itemName;
    QString itemDescription;
    QString sellerItemId;
    QString unitCode;
    QString quantity;   // decimal text, negative on a red invoice
    QString netPrice;   // decimal text, never negative
    QString grossPrice; // before the discount; empty when there is none
    QString priceDiscount;
    Hundredths amount; // quantity x net price, rounded to two decimals
    TaxCategory tax;
};

struct Invoice {
    QString number;
    QString issueDate; // YYYY-MM-DD
    QString dueDate;
    QString currency;     // ISO 4217
    QString exchangeRate; // lei for one unit of the currency, decimal text
    QString note;
    QString precedingNumber; // the invoice a red invoice reverses
    QString precedingDate;
    QString iban;
    QString bankName;
    Party seller;
    Party buyer;
    QList<Line> lines;
};

} // namespace efactura
