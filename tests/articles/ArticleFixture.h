#pragma once

#include "support/CoreFixture.h"

#include <QString>
#include <QVariant>

namespace platform {
class Dataset;
}
namespace articles {
class TfrmArticol;
class TfrmArticolForma;
} // namespace articles

namespace test {

// A fresh database with the issuer's session loaded and the article windows registered as the
// program registers them.
class ArticleFixture : public CoreFixture {
public:
    explicit ArticleFixture(const QString& issuer = "ZELTO");

    articles::TfrmArticol* list() const;
    articles::TfrmArticolForma* editor() const;
    // The list shown and searched through its own controls ("Cauta").
    articles::TfrmArticol* search(const QString& text, const QString& position = "Mijloc",
                                  const QString& criterion = "articol", const QString& status = "active");
    // The editor opened on one article as "ActualizareDetaliata" opens it.
    articles::TfrmArticolForma* edit(const QString& articol);

    QVariant scalar(const QString& sql) const { return db.scalar(sql); }
};

// The names a dataset shows, in order.
QStringList names(platform::Dataset& ds, const QString& column = "articol");

} // namespace test
