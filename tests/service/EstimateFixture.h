#pragma once

#include "support/CoreFixture.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace platform {
class Dataset;
}
namespace service {
class TfrmDevize_Auto;
}

namespace test {

// A fresh database with the issuer's session loaded and the program's windows registered as
// the program registers them.
class EstimateFixture : public CoreFixture {
public:
    explicit EstimateFixture(const QString& issuer = "ZELTO");

    // The estimate window opened on one estimate of the demo (or an empty one) and shown.
    service::TfrmDevize_Auto* open(const QString& nrDoc);
    // The date of a demo estimate.
    QDate estimateDate(const QString& nrDoc) const;
    // The window's datasets: header, extension, lines.
    service::TfrmDevize_Auto* window() const;

    QVariant scalar(const QString& sql) const { return db.scalar(sql); }
};

// Sets a value, failing the test when the dataset refuses it.
void set(platform::Dataset& ds, const QString& column, const QVariant& value);

} // namespace test
