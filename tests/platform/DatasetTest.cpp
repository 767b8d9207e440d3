/*
 * Exercises Dataset, the editable row set of the platform data layer, against a database prepared
 * by test::PlatformFixture, reached through the native pgConn connection and the ODBC conZELTO
 * connection. Each slot opens datasets over t_item or t_line and drives them through open,
 * navigation, edit, post, delete, filtering and master-detail links. It then checks the values
 * with scalar queries on the fixture's own connection and checks the texts collected by fx->ui.
 * The fixture is created once, restored before every slot and dropped at the end, so each slot
 * starts from the same seeded rows. Some slots also call free helpers directly (positionalSql,
 * LikePattern, doubleText, Decimal::canonicalText) and compare them with a reference computed
 * through QString or QVariant.
 */
#include "platform/data/Dataset.h"
#include "Fixture.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlText.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <libpq-fe.h>

#include <cstdio>

using namespace platform;

// Registers FilterConditions with Qt's meta-type system; QTest::addColumn and QFETCH in filters()
// need this to store the conditions in a data row.
Q_DECLARE_METATYPE(FilterConditions)

class DatasetTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlatformFixture> fx;

    // The usual editable dataset over t_item, ordered by code.
    std::unique_ptr<Dataset> items(const QString& driver = "QPSQL") {
        // Built on the connection the fixture names for the given driver, so one helper serves
        // both the QPSQL and the QODBC rows of normalisation().
        auto ds = std::make_unique<Dataset>(test::PlatformFixture::connectionFor(driver));
        ds->setSql("SELECT * FROM t_item ORDER BY code");
        // The update table with key id is what makes the dataset editable; without one, as
        // readOnlyColumnsAndDatasets shows, the dataset is read-only.
        ds->setUpdateTable("t_item", {"id"});
        // The caption replaces the column name in messages: the required-field warning names "Cod"
        // rather than "code".
        ds->setCaption("code", "Cod");
        return ds;
    }
    // Reads straight from the fixture's database, bypassing every dataset, so a check sees what
    // the server actually stored.
    QVariant dbValue(const QString& sql) { return fx->db.scalar(sql); }

private slots:
    // One fixture, with its connections, lives for the whole run; cleanupTestCase destroys it
    // before QTest exits.
    void initTestCase() { fx = std::make_unique<test::PlatformFixture>(); }
    // Restores the fixture before every slot; counts such as the three t_item rows with codes A1,
    // B2 and C3 depend on it.
    void init() { fx->reset(); }
    void cleanupTestCase() { fx.reset(); }

    // Each _data slot declares columns and rows, and QTest runs the slot of the same name without
    // the suffix once per row.
    void decimalExactness_data();
    void decimalExactness();
    void positionalSql_data();
    void positionalSql();
    void normalisation_data();
    void normalisation();
    void odbcCellsAsNative_data();
    void odbcCellsAsNative();
    void statesAndHooks();
    void insertTakesServerDefaults();
    void updateNamesOriginalValues_data();
    void updateNamesOriginalValues();
    void serverRefusalKeepsRowInEdit_data();
    void serverRefusalKeepsRowInEdit();
    void requiredFieldRefusedBeforeSending();
    void tableWithoutKey_data();
    void tableWithoutKey();
    void readOnlyColumnsAndDatasets();
    void openErrors_data();
    void openErrors();
    void paramsAreBound();
    void masterDetail();
    void pendingDetailSavedFirst_data();
    void pendingDetailSavedFirst();
    void refusedDetailStopsItsMaster();
    void detailLetGoNoLongerHoldsItsMaster();
    void hookExceptionsStopAtTheHook();
    void filters_data();
    void filters();
    void filterGroupsAreIndependent();
    void likeOnUtf8MatchesLikeOnText();
    void doublesFilteredByTheirText();
    void typingOnNarrowsLikeAFreshFilter_data();
    void typingOnNarrowsLikeAFreshFilter();
    void decimalTextWithoutQString();
    void lazyFetching();
    void nativeConnectionTypesAndParams();
    void pendingResultIsGivenUp();
    void statementBehindAPendingDatasetIsReported();
    void driverLetsGoOnlyAfterAStatementOfItsOwn();
    void connectionClosedUnderAPendingDataset();
    void refreshKeepsRowByKey();
    void locateAndNavigation();
};

// Each row gives an input text, its canonical form and its form rounded to two places; an empty
// canonical form means the text must be rejected, as exponent notation "1e5" is.
void DatasetTest::decimalExactness_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<QString>("roundedTo2");
    QTest::newRow("plain") << "0.30"
                           << "0.30"
                           << "0.30";
    QTest::newRow("leading zeros") << "007.5"
                                   << "7.5"
                                   << "7.50";
    // Half rounds away from zero: 2.345 to two places drops a 5, which lifts 2.34 to 2.35; in the
    // same way, "negative" turns -0.125 into -0.13.
    QTest::newRow("round half up") << "2.345"
                                   << "2.345"
                                   << "2.35";
    // Rounding 9.995 carries through every digit: 9.99 + 0.01 = 10.00, so the result gains an
    // integer digit.
    QTest::newRow("carry") << "9.995"
                           << "9.995"
                           << "10.00";
    QTest::newRow("negative") << "-0.125"
                              << "-0.125"
                              << "-0.13";
    // A negative zero loses its sign when made canonical.
    QTest::newRow("negative zero") << "-0.00"
                                   << "0.00"
                                   << "0.00";
    QTest::newRow("invalid") << "1e5"
                             << ""
                             << "";
}

void DatasetTest::decimalExactness() {
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QFETCH(QString, roundedTo2);
    const Decimal d = Decimal::fromString(text);
    // An invalid Decimal must also print as an empty string and round to one, which the next two
    // compares check for the "invalid" row.
    QCOMPARE(d.isValid(), !canonical.isEmpty());
    QCOMPARE(d.toString(), canonical);
    QCOMPARE(d.rounded(2).toString(), roundedTo2);
    // Equality and ordering compare values, not text: trailing zeros do not matter, and -2 sorts
    // below -1.99.
    QVERIFY(Decimal::fromString("1.50") == Decimal::fromString("1.5"));
    QVERIFY(Decimal::fromString("-2") < Decimal::fromString("-1.99"));
    QVERIFY(Decimal::fromString("10") > Decimal::fromString("9.999"));
}

// positionalSql turns each :name into ? and lists the name of every placeholder in order, repeats
// included, so a name used twice is bound twice.
void DatasetTest::positionalSql_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("repeated") << "a = :p OR b = :p AND c = :q_1"
                              << "a = ? OR b = ? AND c = ?" << QStringList{"p", "p", "q_1"};
    // A doubled colon is a cast, not a parameter.
    QTest::newRow("cast") << "x::text = :v"
                          << "x::text = ?" << QStringList{"v"};
    // Colons inside single quotes, double-quoted identifiers, dollar-quoted strings with or
    // without a tag, line comments and block comments are left alone; only the final :yes is
    // replaced.
    QTest::newRow("quoted") << "':no' || \":no\" || $$:no$$ || $t$ :no $t$ -- :no\n/* :no */ :yes"
                            << "':no' || \":no\" || $$:no$$ || $t$ :no $t$ -- :no\n/* :no */ ?"
                            << QStringList{"yes"};
    // A doubled single quote stays inside the literal, so the scanner must not end the string
    // there.
    QTest::newRow("escaped quote") << "'it''s :no' = :a"
                                   << "'it''s :no' = ?" << QStringList{"a"};
}

void DatasetTest::positionalSql() {
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QFETCH(QStringList, names);
    QStringList got;
    // The names arrive through the second argument; the return value is the rewritten text.
    QCOMPARE(platform::positionalSql(sql, &got), expected);
    QCOMPARE(got, names);
}

void DatasetTest::normalisation_data() {
    QTest::addColumn<QString>("driver");
    QTest::newRow("QPSQL") << "QPSQL";
    QTest::newRow("QODBC") << "QODBC";
}

// Whatever the driver delivers, the values have the type their column declares; money stays
// exact in both directions.
void DatasetTest::normalisation() {
    QFETCH(QString, driver);
    // Makes C3's name 5000 characters long, so the third row checks that a long text arrives
    // whole.
    fx->db.exec("UPDATE t_item SET name = repeat('x', 5000) WHERE code = 'C3'");
    auto ds = items(driver);
    // plus, flag and big2 are computed expressions: their kinds come from the result types the
    // server reports, and they are not columns of the update table, so they are read-only.
    ds->setSql("SELECT i.*, i.price + 0.1 AS plus, i.active AND true AS flag, i.big * 2 AS big2 "
               "FROM t_item i ORDER BY code");
    QVERIFY(ds->open());
    QCOMPARE(ds->field("price").kind, FieldKind::Numeric);
    QCOMPARE(ds->field("price").scale, 2);
    QCOMPARE(ds->field("code").size, 10);
    QCOMPARE(ds->field("name").kind, FieldKind::LongText);
    QCOMPARE(ds->field("plus").kind, FieldKind::Numeric);
    QCOMPARE(ds->field("flag").kind, FieldKind::Bool);
    // 9000000000 * 2 = 18000000000 needs 64 bits, so big2 must be BigInt and come back as qint64.
    QCOMPARE(ds->field("big2").kind, FieldKind::BigInt);
    QVERIFY(ds->field("plus").readOnly && !ds->field("price").readOnly);

    QCOMPARE(ds->value("active").typeId(), QMetaType::Bool);
    QCOMPARE(ds->value("flag"), QVariant(true));
    QCOMPARE(ds->value("big"), QVariant(qint64(9000000000)));
    QCOMPARE(ds->value("big2"), QVariant(qint64(18000000000)));
    QCOMPARE(ds->value("made"), QVariant(QDate(2024, 3, 1)));
    QCOMPARE(ds->value("stamp"), QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30))));
    QCOMPARE(ds->value("qty").typeId(), QMetaType::Double);
    // A1's price 10.50 plus 0.1 gives 10.60, and the Decimal keeps both places instead of a binary
    // double approximation.
    QCOMPARE(ds->value("plus").value<Decimal>().toString(), "10.60");
    QVERIFY(ds->next());
    QCOMPARE(ds->value("price").value<Decimal>().toString(), "0.30");
    QCOMPARE(ds->value("active"), QVariant(false));
    QCOMPARE(ds->value("flag"), QVariant(false));
    // B2 has no made date and no big value; both come back as null variants, not as zero or an
    // invalid date.
    QVERIFY(ds->value("made").isNull() && ds->value("big").isNull());
    QVERIFY(ds->next());
    QCOMPARE(ds->value("name").toString().size(), 5000);

    QVERIFY(ds->edit());
    // Eighteen significant digits are more than a double holds exactly, so the posted value, read
    // back as text on the server, must match digit for digit.
    QVERIFY(ds->setValue("price", QVariant::fromValue(Decimal::fromString("1234567890123456.78"))));
    QVERIFY(ds->setValue("active", false));
    QVERIFY(ds->post());
    QCOMPARE(dbValue("SELECT price::text FROM t_item WHERE code = 'C3'").toString(), "1234567890123456.78");
    QCOMPARE(dbValue("SELECT active FROM t_item WHERE code = 'C3'").toBool(), false);
    // A dataset reports some failures only through message boxes, so a slot that expects success
    // ends by checking that none was raised.
    QVERIFY(fx->ui->messages.isEmpty());
}

void DatasetTest::odbcCellsAsNative_data() {
    QTest::addColumn<QString>("expression");
    // Each expression is read once per connection and the two results are compared; the cases
    // cover text and bytes longer than one read piece, empty values, nulls and each scalar kind.
    QTest::newRow("text longer than one piece") << "repeat('ăx', 2500) || 'ț'";
    QTest::newRow("empty text") << "''::varchar(5)";
    QTest::newRow("null text") << "NULL::text";
    QTest::newRow("bytes longer than one piece") << "decode(repeat('00ff', 3000), 'hex')";
    QTest::newRow("numeric") << "12345678901234.5678::numeric(20,4)";
    QTest::newRow("float") << "0.1::float8 + 0.2::float8";
    QTest::newRow("timestamp") << "timestamp '2024-02-29 10:00:00.123456'";
    QTest::newRow("time") << "time '23:59:58'";
    QTest::newRow("date") << "date '2024-02-29'";
    QTest::newRow("null date") << "NULL::date";
    QTest::newRow("boolean") << "true";
    QTest::newRow("int2") << "(-42)::int2";
    QTest::newRow("int8") << "(-9000000000)::int8";
}

// The ODBC connection's cells, read from the statement's handle, are the native connection's.
void DatasetTest::odbcCellsAsNative() {
    QFETCH(QString, expression);
    // Two rows are selected so the read goes through a multi-row result; a failed open or a wrong
    // row count gives the text "not read", which a null cannot equal.
    const auto read = [&](const QString& connection) {
        Dataset ds(connection);
        ds.setSql("SELECT " + expression + " AS v FROM generate_series(1, 2)");
        return ds.open() && ds.recordCount() == 2 ? ds.value("v") : QVariant("not read");
    };
    const QVariant odbc = read("conZELTO"), native = read("pgConn");
    // Nullness, type id and value are compared separately, so a failure shows which of the three
    // differs.
    QCOMPARE(odbc.isNull(), native.isNull());
    QCOMPARE(odbc.typeId(), native.typeId());
    QCOMPARE(odbc, native);
    QVERIFY(fx->ui->messages.isEmpty());
}

void DatasetTest::statesAndHooks() {
    auto ds = items();
    QStringList calls;
    // onNewRecord runs when a row is appended or inserted; the value it sets is a default, not a
    // user change.
    ds->hooks.onNewRecord = [&](Dataset& d) {
        calls << "new";
        d.setValue("name", "implicit");
    };
    bool allowPost = false;
    // Returning false from beforePost refuses the post without any message; allowPost switches
    // this later.
    ds->hooks.beforePost = [&](Dataset&) {
        calls << "beforePost";
        return allowPost;
    };
    ds->hooks.afterPost = [&](Dataset&) { calls << "afterPost"; };
    ds->hooks.beforeDelete = [&](Dataset&) {
        calls << "beforeDelete";
        return true;
    };
    ds->hooks.afterDelete = [&](Dataset&) { calls << "afterDelete"; };
    QCOMPARE(ds->state(), DatasetState::Inactive);
    QVERIFY(ds->open());
    QCOMPARE(ds->state(), DatasetState::Browse);

    QVERIFY(ds->edit());
    QCOMPARE(ds->state(), DatasetState::Edit);
    ds->setValue("name", "changed");
    // oldValue keeps the value read from the server while the row is being edited; A1's name is
    // "Ulei motor".
    QCOMPARE(ds->oldValue("name").toString(), "Ulei motor");
    // cancel restores the values that were read and returns to Browse.
    ds->cancel();
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(ds->value("name").toString(), "Ulei motor");

    QVERIFY(ds->append());
    QCOMPARE(ds->state(), DatasetState::Insert);
    // append places the new row after the three existing ones, hence recNo 4.
    QCOMPARE(ds->recNo(), 4);
    QCOMPARE(ds->value("name").toString(), "implicit");
    QVERIFY(!ds->isModified()); // defaults alone do not count as a change
    ds->setValue("code", "D4");
    QVERIFY(!ds->post()); // refused silently by the hook
    QCOMPARE(ds->state(), DatasetState::Insert);
    QVERIFY(fx->ui->messages.isEmpty());
    allowPost = true;
    // This is the first post the hook lets through, so beforePost appears twice in calls but
    // afterPost only once.
    QVERIFY(ds->post());
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(dbValue("SELECT name FROM t_item WHERE code = 'D4'").toString(), "implicit");

    // remove deletes the row on the server and drops it locally, so recordCount goes back to 3.
    QVERIFY(ds->remove());
    QCOMPARE(dbValue("SELECT count(*) FROM t_item WHERE code = 'D4'").toInt(), 0);
    QCOMPARE(ds->recordCount(), 3);
    // The exact list fixes both which hooks ran and their order: new, the refused beforePost, the
    // accepted beforePost, afterPost, beforeDelete, afterDelete.
    QCOMPARE(calls,
             (QStringList{"new", "beforePost", "beforePost", "afterPost", "beforeDelete", "afterDelete"}));

    QVERIFY(ds->insert()); // cancel of an insert leaves no trace
    ds->cancel();
    // The inserted row is discarded by cancel, so the count stays at 3.
    QCOMPARE(ds->recordCount(), 3);
    // close returns the dataset to Inactive.
    ds->close();
    QCOMPARE(ds->state(), DatasetState::Inactive);
}

void DatasetTest::insertTakesServerDefaults() {
    auto ds = items();
    QVERIFY(ds->open());
    // insert, unlike append, places the new row at the current position, here the first row.
    QVERIFY(ds->insert());
    QCOMPARE(ds->recNo(), 1);
    ds->setValue("code", "N1");
    // After the post the row is read again, so unset columns show the server's defaults: the next
    // serial id 4, active true and price 0.00.
    QVERIFY(ds->post());
    QCOMPARE(ds->value("id").toInt(), 4);
    QCOMPARE(ds->value("active"), QVariant(true));
    QCOMPARE(ds->value("price").value<Decimal>().toString(), "0.00");
}

void DatasetTest::updateNamesOriginalValues_data() {
    QTest::addColumn<QString>("otherChange");
    QTest::addColumn<bool>("accepted");
    // Only the columns we changed are matched against their original values, so a concurrent
    // change to qty alone does not block our change to name; both survive as "mine/99".
    QTest::newRow("another column changed") << "UPDATE t_item SET qty = 99 WHERE code = 'A1'" << true;
    QTest::newRow("same column changed") << "UPDATE t_item SET name = 'theirs' WHERE code = 'A1'" << false;
    QTest::newRow("row deleted") << "DELETE FROM t_item WHERE code = 'A1'" << false;
}

// Another workstation changes the row between our read and our post.
void DatasetTest::updateNamesOriginalValues() {
    QFETCH(QString, otherChange);
    QFETCH(bool, accepted);
    auto ds = items();
    QVERIFY(ds->open());
    QVERIFY(ds->edit());
    ds->setValue("name", "mine");
    // fx->other() is a separate connection, so its change commits independently of our dataset's
    // connection.
    QSqlQuery q(fx->other());
    QVERIFY(q.exec(otherChange));
    QCOMPARE(ds->post(), accepted);
    if (accepted) {
        QCOMPARE(dbValue("SELECT name || '/' || qty FROM t_item WHERE code = 'A1'").toString(), "mine/99");
        QVERIFY(fx->ui->messages.isEmpty());
        return;
    }
    // A refused post leaves the row in Edit with our value, so the user can refresh and try again
    // without retyping.
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(ds->value("name").toString(), "mine");
    // A single error is shown, with one text for a row that was changed and one that was deleted.
    QCOMPARE(
        fx->ui->texts("error"),
        QStringList{
            "Inregistrarea a fost modificata sau stearsa de alt utilizator. Reincarcati datele (Refresh)."});
}

void DatasetTest::serverRefusalKeepsRowInEdit_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("serverText");
    // duplicate key reuses B2's code; check sets a negative price, which the table refuses;
    // serverText is the part of the server's message expected in the error box.
    QTest::newRow("duplicate key") << "code" << QVariant("B2") << "duplicate key";
    QTest::newRow("check") << "price" << QVariant("-1") << "check constraint";
}

void DatasetTest::serverRefusalKeepsRowInEdit() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, serverText);
    auto ds = items();
    QVERIFY(ds->open());
    // The same refusal is tried first on an edited row and then on an appended one, which gets the
    // fresh code Z9 so that only the tested column fails.
    for (const bool inserting : {false, true}) {
        fx->ui->clear();
        QVERIFY(inserting ? ds->append() : ds->edit());
        if (inserting)
            ds->setValue("code", "Z9");
        ds->setValue(column, value);
        QVERIFY(!ds->post());
        QCOMPARE(ds->state(), inserting ? DatasetState::Insert : DatasetState::Edit);
        // Numeric columns hold a Decimal even when set from text, so the expected value is
        // converted the same way.
        QCOMPARE(ds->value(column), ds->field(column).kind == FieldKind::Numeric
                                        ? QVariant::fromValue(Decimal::fromString(value.toString()))
                                        : value);
        // The server's refusal appears as exactly one error, and the dataset stays in its editing
        // state.
        QCOMPARE(fx->ui->texts("error").size(), 1);
        QVERIFY2(fx->ui->lastText().contains(serverText), qPrintable(fx->ui->lastText()));
        // cancel discards the failed change, so the next pass starts from Browse.
        ds->cancel();
    }
    // Neither pass wrote anything, so t_item still holds its three rows.
    QCOMPARE(dbValue("SELECT count(*) FROM t_item").toInt(), 3);
}

void DatasetTest::requiredFieldRefusedBeforeSending() {
    auto ds = items();
    QVERIFY(ds->open());
    QVERIFY(ds->append());
    ds->setValue("name", "fara cod");
    QVERIFY(!ds->post());
    QCOMPARE(ds->state(), DatasetState::Insert);
    // code was left unset; the warning is built from the caption "Cod" set in items(), and no
    // statement is sent.
    QCOMPARE(fx->ui->texts("warning"), QStringList{"Campul Cod este obligatoriu."});
    QVERIFY(fx->ui->texts("error").isEmpty()); // never reached the server
    // required comes from the table: code has no default, while active and id get values from the
    // server and so are not required.
    QVERIFY(ds->field("code").required && !ds->field("active").required && !ds->field("id").required);

    // A window may require a column the table would default, and hold fewer characters.
    ds->cancel();
    fx->ui->clear();
    // These settings take effect when the fields are described again, hence the refresh below,
    // after which field("code").size reports 4.
    ds->setRequired("active", true);
    ds->setMaxLength("code", 4);
    ds->setCaption("active", "Activ");
    QVERIFY(ds->refresh());
    QCOMPARE(ds->field("code").size, 4);
    QVERIFY(ds->append());
    ds->setValue("code", "N1");
    QVERIFY(!ds->post());
    // active, now required, was left unset; the warning uses the caption "Activ".
    QCOMPARE(fx->ui->texts("warning"), QStringList{"Campul Activ este obligatoriu."});
    ds->setValue("active", false);
    QVERIFY(ds->post());

    // A column the table defaults, emptied, would only bring the server's refusal.
    ds->setRequired("active", false);
    QVERIFY(ds->refresh());
    fx->ui->clear();
    QVERIFY(ds->edit());
    // Even with required switched off again, a null in a defaulted column is caught by the
    // dataset, with the same warning and no error from the server.
    QVERIFY(ds->setValue("active", QVariant()));
    QVERIFY(!ds->post());
    QCOMPARE(fx->ui->texts("warning"), QStringList{"Campul Activ este obligatoriu."});
    QVERIFY(fx->ui->texts("error").isEmpty());
    ds->cancel();
}

void DatasetTest::tableWithoutKey_data() {
    // Both connections run the same scenario, so each driver's way of naming a row by its values
    // is covered.
    QTest::addColumn<QString>("connection");
    QTest::newRow("native") << "pgConn";
    QTest::newRow("odbc") << "conZELTO";
}

// A table without a key: a row is named by the values it was read with, and of rows alike
// one only is written or deleted.
void DatasetTest::tableWithoutKey() {
    QFETCH(QString, connection);
    // Three identical 'x' rows, plus a 'w' row whose float is 0.1 + 0.2 (not exactly 0.3), whose
    // timestamp has microseconds and whose other columns are null; each of these values is hard to
    // match exactly.
    fx->db.exec("DROP TABLE IF EXISTS t_plain");
    fx->db.exec("CREATE TABLE t_plain (name varchar(10), qty float8, made date, stamp timestamp, "
                "data bytea, price numeric(18,2))");
    fx->db.exec("INSERT INTO t_plain SELECT 'x', 4.97, date '2024-01-01', now(), '\\x00ff', 1.10 "
                "FROM generate_series(1, 3)");
    fx->db.exec("INSERT INTO t_plain VALUES ('w', 0.1::float8 + 0.2::float8, NULL, "
                "timestamp '2024-01-01 10:00:00.123456', NULL, NULL)");
    Dataset ds(connection);
    ds.setSql("SELECT * FROM t_plain ORDER BY name DESC");
    // An empty key list makes the dataset name a row by every value it was read with.
    ds.setUpdateTable("t_plain", {});
    QVERIFY(ds.open());
    const auto names = [this] {
        return dbValue("SELECT string_agg(name, ',' ORDER BY name) FROM t_plain").toString();
    };
    // Sorted by name descending, the rows are x, x, x, w; the first x becomes y, and only one of
    // the three identical rows changes, giving "w,x,x,y".
    QVERIFY(ds.edit());
    QVERIFY(ds.setValue("name", "y"));
    QVERIFY2(ds.post(), qPrintable(fx->ui->lastText()));
    QCOMPARE(names(), "w,x,x,y");
    // next moves to the second x, and remove deletes just one of the two remaining x rows.
    QVERIFY(ds.next());
    QVERIFY(ds.remove());
    QCOMPARE(names(), "w,x,y");
    // A double, a time with microseconds and no value at all name their row too.
    QVERIFY(ds.last());
    QVERIFY(ds.edit());
    QVERIFY(ds.setValue("name", "v"));
    QVERIFY2(ds.post(), qPrintable(fx->ui->lastText()));
    QCOMPARE(names(), "v,x,y");
    // Changed meanwhile by someone else: reported, not overwritten.
    QSqlQuery q(fx->other());
    // The other connection changes qty in the v row, so a value we read no longer matches and our
    // post finds no row to update.
    QVERIFY(q.exec("UPDATE t_plain SET qty = 5 WHERE name = 'v'"));
    QVERIFY(ds.edit());
    QVERIFY(ds.setValue("name", "u"));
    QVERIFY(!ds.post());
    QCOMPARE(ds.state(), DatasetState::Edit);
    QCOMPARE(fx->ui->lastText(),
             "Inregistrarea a fost modificata sau stearsa de alt utilizator. Reincarcati datele (Refresh).");
    ds.cancel();
    // The refused change left the table as it was.
    QCOMPARE(names(), "v,x,y");
    ds.close();
    fx->db.exec("DROP TABLE t_plain");
}

void DatasetTest::readOnlyColumnsAndDatasets() {
    auto ds = items();
    // shout is computed, so it is read-only even though the dataset has an update table.
    ds->setSql("SELECT i.*, upper(i.name) AS shout FROM t_item i ORDER BY code");
    QVERIFY(ds->open());
    QVERIFY(ds->edit());
    // setValue on a read-only field returns false and shows an error naming the column.
    QVERIFY(!ds->setValue("shout", "X"));
    QCOMPARE(fx->ui->texts("error"), QStringList{"Campul shout nu poate fi modificat."});
    QVERIFY(ds->setValue("name", "nou"));
    QVERIFY(ds->post()); // the computed column is never written
    QCOMPARE(dbValue("SELECT name FROM t_item WHERE code = 'A1'").toString(), "nou");

    // With no update table, the dataset and each of its fields are read-only, and edit, append and
    // remove all refuse.
    Dataset plain("pgConn");
    plain.setSql("SELECT * FROM t_item");
    QVERIFY(plain.open());
    QVERIFY(plain.isReadOnly());
    QVERIFY(!plain.edit() && !plain.append() && !plain.remove());
    QVERIFY(plain.field("name").readOnly);

    // Ticks kept in the rows only: changed and posted without a statement, gone on refresh.
    Dataset ticks("pgConn");
    // setLocalColumns keeps pick only in memory; the other columns stay read-only because no
    // update table is set.
    ticks.setSql("SELECT code, name, cast(false AS boolean) AS pick FROM t_item ORDER BY code");
    ticks.setLocalColumns({"pick"});
    QVERIFY(ticks.open());
    // A local column makes the dataset not read-only, but rows still cannot be inserted or
    // removed.
    QVERIFY(!ticks.isReadOnly() && !ticks.canInsert());
    QVERIFY(ticks.edit());
    QVERIFY(!ticks.setValue("name", "X"));
    QVERIFY(ticks.setValue("pick", true));
    // Posting a change to local columns only sends no statement; the value stays in the row until
    // refresh reads false from the query again.
    QVERIFY(ticks.post());
    QCOMPARE(ticks.value("pick").toBool(), true);
    QVERIFY(!ticks.append() && !ticks.remove());
    QVERIFY(ticks.refresh());
    QCOMPARE(ticks.value("pick").toBool(), false);
    // A1's name is still "nou" from the first part, which shows that the ticks dataset wrote
    // nothing.
    QCOMPARE(dbValue("SELECT name FROM t_item WHERE code = 'A1'").toString(), "nou");
}

void DatasetTest::openErrors_data() {
    // Each row describes an open that must fail; message is a fragment that the single error text
    // must contain.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");
    // A query error: the unknown column's name appears in the server's text.
    QTest::newRow("sql error") << "SELECT nope FROM t_item"
                               << "" << QStringList() << "nope";
    QTest::newRow("unknown table") << "SELECT * FROM t_item"
                                   << "t_missing" << QStringList{"id"}
                                   << "Tabela de actualizare t_missing nu exista.";
    QTest::newRow("unknown key") << "SELECT * FROM t_item"
                                 << "t_item" << QStringList{"nr"}
                                 << "Coloana cheie nr nu exista in tabela t_item.";
    // The key column must be among the columns the query returns, not merely in the table.
    QTest::newRow("key not read") << "SELECT code FROM t_item"
                                  << "t_item" << QStringList{"id"}
                                  << "Coloana cheie id lipseste din interogare.";
}

void DatasetTest::openErrors() {
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    Dataset ds("pgConn");
    ds.setSql(sql);
    if (!table.isEmpty())
        ds.setUpdateTable(table, keys);
    // A failed open leaves the dataset closed.
    QVERIFY(!ds.open());
    QVERIFY(!ds.isOpen());
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY2(fx->ui->lastText().contains(message), qPrintable(fx->ui->lastText()));
}

void DatasetTest::paramsAreBound() {
    // Inserts a row whose name contains quotes and statement text; only binding the parameter as a
    // value can match it exactly.
    fx->db.exec("INSERT INTO t_item (code, name) VALUES ('Q1', 'O''Brien''; DROP TABLE t_item; --')");
    Dataset ds("pgConn");
    // :n occurs twice and is bound both times; ':n' inside quotes is a literal string, not a
    // parameter.
    ds.setSql("SELECT code FROM t_item WHERE name = :n OR code = :n OR name::text = ':n' ORDER BY code");
    ds.setParam("n", "O'Brien'; DROP TABLE t_item; --");
    QVERIFY(ds.open());
    // Exactly one row, Q1, matches, so the text was compared as a value and not run as SQL.
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.value("code").toString(), "Q1");
    ds.setParam("n", "B2");
    // requery runs the statement again with the new value; B2 now matches by its code.
    QVERIFY(ds.requery());
    QCOMPARE(ds.value("code").toString(), "B2");
    ds.clearParams(); // unset parameters bind NULL
    QVERIFY(ds.requery());
    // Compared with NULL, every condition fails, so the result is empty and recNo is 0.
    QVERIFY(ds.isEmpty() && ds.recNo() == 0);
}

void DatasetTest::masterDetail() {
    // Item 1 gets two lines, item 3 gets one and item 2 gets none.
    fx->db.exec("INSERT INTO t_line (item_id, nr, val) VALUES (1, 1, 1), (1, 2, 2), (3, 1, 3)");
    auto master = items();
    Dataset detail("pgConn");
    detail.setSql("SELECT * FROM t_line WHERE item_id = :item_id ORDER BY nr");
    detail.setUpdateTable("t_line", {"id"});
    detail.setMaster(master.get(), {{"item_id", "id"}}); // new rows fill the column named like the param
    QVERIFY(master->open());
    // The map ties the detail's item_id parameter to the master's id; opening the master opens the
    // detail for A1, id 1, with its two lines.
    QVERIFY(detail.isOpen());
    QCOMPARE(detail.recordCount(), 2);
    master->next(); // B2: no lines
    QVERIFY(detail.isOpen() && detail.isEmpty());
    master->next();
    QCOMPARE(detail.recordCount(), 1);

    QVERIFY(detail.append());
    // The new detail row takes item_id from the master's current id, 3 for C3.
    QCOMPARE(detail.value("item_id").toInt(), 3);
    detail.setValue("nr", 2);
    master->prior(); // a pending detail row is posted before the master moves
    // The row typed in the detail was posted before the master moved back, so item 3 now has two
    // lines.
    QCOMPARE(dbValue("SELECT count(*) FROM t_line WHERE item_id = 3").toInt(), 2);
    QCOMPARE(master->value("code").toString(), "B2");

    // A filter that matches no master row.
    master->setFilterGroup("x", {FilterCondition::equals("code", "none")});
    QVERIFY(master->isEmpty());
    QVERIFY(detail.isOpen() && detail.isEmpty()); // no master row: open and empty
    QVERIFY(fx->ui->messages.isEmpty());
}

// Whatever the master does next (save, re-read, close, a new row, a filter), a detail row typed
// but not saved is saved first, never dropped.
void DatasetTest::pendingDetailSavedFirst_data() {
    // One row per master action; each runs with the master in Edit and a detail row being edited.
    QTest::addColumn<QString>("action");
    for (const char* a : {"post", "refresh", "requery", "close", "insert", "filter", "sort"})
        QTest::newRow(a) << a;
}

void DatasetTest::pendingDetailSavedFirst() {
    QFETCH(QString, action);
    fx->db.exec("INSERT INTO t_line (item_id, nr, val) VALUES (1, 1, 1), (1, 2, 2)");
    auto master = items();
    Dataset detail("pgConn");
    detail.setSql("SELECT * FROM t_line WHERE item_id = :item_id ORDER BY nr");
    detail.setUpdateTable("t_line", {"id"});
    detail.setMaster(master.get(), {{"item_id", "id"}});
    QVERIFY(master->open());
    QVERIFY(master->edit() && master->setValue("name", "Ulei motor 5W30"));
    // The value is typed with a decimal comma and must be stored as 2.50.
    QVERIFY(detail.last() && detail.edit() && detail.setValue("val", "2,5"));
    bool done = false;
    // setFilterGroup and setSort return nothing, so for those two actions success is read as the
    // master having left Edit.
    if (action == "post")
        done = master->post();
    else if (action == "refresh")
        done = master->post() && master->refresh();
    else if (action == "requery")
        done = master->requery();
    else if (action == "close")
        done = master->close();
    else if (action == "insert")
        done = master->insert();
    else if (action == "filter")
        done =
            (master->setFilterGroup("x", {FilterCondition::startsWith("code", "B")}), !master->isEditing());
    else if (action == "sort")
        done = (master->setSort({{"name"}}), !master->isEditing());
    QVERIFY(done);
    // Whatever the action, the detail was posted first, both changes reached the server, and no
    // message was shown.
    QVERIFY(!detail.isEditing());
    QCOMPARE(dbValue("SELECT val::text FROM t_line WHERE item_id = 1 AND nr = 2").toString(), "2.50");
    QCOMPARE(dbValue("SELECT name FROM t_item WHERE code = 'A1'").toString(), "Ulei motor 5W30");
    QVERIFY2(fx->ui->messages.isEmpty(), qPrintable(fx->ui->lastText()));
}

// A detail row the data layer refuses to save stops its master's save, move or close: both stay
// as they are, with the refusal said once.
void DatasetTest::refusedDetailStopsItsMaster() {
    auto master = items();
    Dataset detail("pgConn");
    detail.setSql("SELECT * FROM t_line WHERE item_id = :item_id ORDER BY nr");
    detail.setUpdateTable("t_line", {"id"});
    // val is made required on the detail, so the pending row fails locally, before any statement
    // is sent.
    detail.setRequired("val", true);
    detail.setMaster(master.get(), {{"item_id", "id"}});
    QVERIFY(master->open());
    QVERIFY(master->edit() && master->setValue("name", "Ulei motor 5W30"));
    QVERIFY(detail.append() && detail.setValue("nr", 7));
    // post, next and close each first try to post the detail row, meet the missing val and stop:
    // three attempts give three warnings.
    QVERIFY(!master->post());
    QVERIFY(!master->next());
    QVERIFY(!master->close());
    // Both datasets keep their states and the typed value, and the master's change did not reach
    // the server.
    QCOMPARE(master->state(), DatasetState::Edit);
    QCOMPARE(detail.state(), DatasetState::Insert);
    QCOMPARE(detail.value("nr").toInt(), 7);
    QCOMPARE(fx->ui->texts("warning").size(), 3);
    QCOMPARE(dbValue("SELECT name FROM t_item WHERE code = 'A1'").toString(), "Ulei motor");
    QVERIFY(detail.setValue("val", 4));
    // With val set, the same post saves the detail row and then the master.
    QVERIFY(master->post());
    QCOMPARE(dbValue("SELECT count(*) FROM t_line WHERE item_id = 1 AND nr = 7").toInt(), 1);
}

// A detail let go of its master (a window that stops following while hidden) no longer stands
// in its way: its pending row is its own business; tied again, it follows once.
void DatasetTest::detailLetGoNoLongerHoldsItsMaster() {
    auto master = items();
    Dataset detail("pgConn");
    detail.setSql("SELECT * FROM t_line WHERE item_id = :item_id ORDER BY nr");
    detail.setUpdateTable("t_line", {"id"});
    detail.setRequired("val", true);
    detail.setMaster(master.get(), {{"item_id", "id"}});
    QVERIFY(master->open() && detail.open());
    // Detached with a null master and an empty map, the detail becomes an independent dataset.
    detail.setMaster(nullptr, {});
    QVERIFY(detail.append() && detail.setValue("nr", 7) && detail.setValue("item_id", 1));
    // Moving the master no longer tries to post the detail's pending row, which would fail on the
    // missing val.
    QVERIFY(master->next());
    QVERIFY(fx->ui->texts().isEmpty());
    QCOMPARE(detail.state(), DatasetState::Insert);
    detail.cancel();
    // Attached again after the detail's own row was cancelled.
    detail.setMaster(master.get(), {{"item_id", "id"}});
    int reads = 0;
    // dataReloaded counts how many times the detail reads its rows again.
    connect(&detail, &Dataset::dataReloaded, this, [&reads] { ++reads; });
    QVERIFY(master->first());
    // One master move causes exactly one reload, and the detail's parameter follows the master's
    // new id.
    QCOMPARE(reads, 1);
    QCOMPARE(detail.param("item_id"), master->value("id"));
}

// Code behind a dataset may throw (a database error in a lookup): the text reaches the error box,
// a refusing hook refuses, and the dataset stays usable.
void DatasetTest::hookExceptionsStopAtTheHook() {
    auto ds = items();
    // boom builds a throwing hook of any signature; its bool return type lets it stand where a
    // hook must answer yes or no.
    const auto boom = [](const char* what) {
        return [what](auto&&...) -> bool { throw std::runtime_error(what); };
    };
    ds->hooks.beforePost = boom("la salvare");
    // Hooks that return nothing throw too, so each kind of hook is covered.
    ds->hooks.onFieldChanged = [](Dataset&, const QString&) { throw std::runtime_error("la modificare"); };
    ds->hooks.afterScroll = [](Dataset&) { throw std::runtime_error("la mutare"); };
    QVERIFY(ds->open());
    QVERIFY(ds->edit());
    // The exception in onFieldChanged is reported, but the value is still set.
    QVERIFY(ds->setValue("name", "Alt nume"));
    // A throwing beforePost counts as a refusal, so the row stays in Edit.
    QVERIFY(!ds->post());
    QCOMPARE(ds->state(), DatasetState::Edit);
    ds->hooks.beforePost = {};
    QVERIFY(ds->next());
    // The errors in order: the move onto the first row at open, the field change, the refused post
    // and the move by next; next also posted the pending edit once beforePost was cleared.
    QCOMPARE(fx->ui->texts("error"), (QStringList{"la mutare", "la modificare", "la salvare", "la mutare"}));
    QCOMPARE(dbValue("SELECT name FROM t_item WHERE code = 'A1'").toString(), "Alt nume");
}

void DatasetTest::filters_data() {
    // Each row holds the conditions of one filter group and the codes, in code order, of the rows
    // they must leave.
    QTest::addColumn<FilterConditions>("conditions");
    QTest::addColumn<QStringList>("codes");
    const auto starts = [](const QString& t) {
        return FilterConditions{FilterCondition::startsWith("name", t)};
    };
    QTest::newRow("prefix ignores case") << starts("ulei") << QStringList{"A1", "K2", "K3"};
    // _ matches any single character, so the prefix also matches the space in "ULEI 5W" and the
    // underscore in "ulei_motor".
    QTest::newRow("underscore wildcard") << starts("ulei_") << QStringList{"A1", "K2", "K3"};
    // A backslash escapes the next character, so only a real underscore matches.
    QTest::newRow("escaped underscore") << starts("ulei\\_") << QStringList{"K2"};
    QTest::newRow("percent wildcard") << starts("ulei%5") << QStringList{"K3"};
    // A leading % lets the prefix filter find r anywhere in the name, whatever its case.
    QTest::newRow("leading percent") << starts("%r") << QStringList{"A1", "B2", "K2", "K5", "K6"};
    QTest::newRow("escaped percent") << starts("100\\%") << QStringList{"K5"};
    QTest::newRow("quote") << starts("O'") << QStringList{"K4"};
    // A trailing backslash has nothing to escape, so it matches itself.
    QTest::newRow("trailing backslash") << starts("C:\\") << QStringList{"K6"};
    // A backslash followed by d stands for a plain d, so "C:\d" does not match "C:\dir".
    QTest::newRow("backslash takes the next character") << starts("C:\\d") << QStringList();
    QTest::newRow("escaped backslash") << starts("C:\\\\d") << QStringList{"K6"};
    QTest::newRow("contains") << FilterConditions{FilterCondition::contains("name", "% r")}
                              << QStringList{"K5"};
    // equals compares exactly and with case, and no name is the lowercase "bujie".
    QTest::newRow("case sensitive equals")
        << FilterConditions{FilterCondition::equals("name", "bujie")} << QStringList();
    QTest::newRow("and of two") << FilterConditions{FilterCondition::startsWith("name", "ulei"),
                                                    {"active", FilterCondition::Equals, false}}
                                << QStringList{"K3"};
    // A numeric comparison against a Decimal: only A1's 10.50 exceeds 7.
    QTest::newRow("numeric greater") << FilterConditions{{"price", FilterCondition::Greater,
                                                          QVariant::fromValue(Decimal::fromString("7"))}}
                                     << QStringList{"A1"};
    // Dates and timestamps are matched by the text shown to the user, day first and dotted.
    QTest::newRow("date as shown") << FilterConditions{FilterCondition::startsWith("made", "31.12")}
                                   << QStringList{"C3"};
    QTest::newRow("timestamp as shown")
        << FilterConditions{FilterCondition::startsWith("stamp", "01.03.2024 10")} << QStringList{"A1"};
    // A double is matched by its text, so "1." selects A1's qty.
    QTest::newRow("float as its text")
        << FilterConditions{FilterCondition::startsWith("qty", "1.")} << QStringList{"A1"};
    QTest::newRow("is null") << FilterConditions{{"made", FilterCondition::IsNull, {}}}
                             << QStringList{"B2", "K2", "K3", "K4", "K5", "K6"};
}

void DatasetTest::filters() {
    QFETCH(FilterConditions, conditions);
    QFETCH(QStringList, codes);
    fx->db.exec("INSERT INTO t_item (code, name, active) VALUES ('K2', 'ulei_motor', true), "
                "('K3', 'ULEI 5W', false), ('K4', 'O''Neil', true), ('K5', '100% r', true), "
                "('K6', 'C:\\dir', true)");
    auto ds = items();
    // A page size of two leaves most rows unloaded, yet the filter must still consider all eight.
    ds->setPageSize(2);
    QVERIFY(ds->open());
    ds->setFilterGroup("grid", conditions);
    QStringList got;
    for (int r = 0; r < ds->recordCount(); ++r)
        got << ds->fieldValue(r, ds->fieldIndex("code")).toString();
    QCOMPARE(got, codes);
    // After filtering, the first remaining row is current, or no row when none is left.
    QCOMPARE(ds->recNo(), codes.isEmpty() ? 0 : 1);
    ds->setFilterGroup("grid", {});
    // Clearing the group shows all eight rows again: the three seeded ones and K2 to K6.
    QCOMPARE(ds->recordCount(), 8);
}

void DatasetTest::filterGroupsAreIndependent() {
    auto ds = items();
    QVERIFY(ds->open());
    // setFilter's conditions apply only once setFiltered(true) is called, while named groups apply
    // at once.
    ds->setFilter({{"active", FilterCondition::Equals, true}});
    QCOMPARE(ds->recordCount(), 3); // not switched on yet
    ds->setFiltered(true);
    // Only A1 and C3 are active.
    QCOMPARE(ds->recordCount(), 2);
    ds->last();
    QCOMPARE(ds->value("code").toString(), "C3");
    ds->setFilterGroup("search", {FilterCondition::startsWith("code", "c")});
    QCOMPARE(ds->recordCount(), 1);
    // The current row, C3, still passes, so it is kept and is now the only row.
    QCOMPARE(ds->recNo(), 1); // the current row survived the filter
    ds->setFilterGroup("grid", {FilterCondition::startsWith("name", "x")});
    QCOMPARE(ds->recordCount(), 0);
    ds->setFilterGroup("grid", {});
    ds->setFiltered(false);
    // With the grid group cleared and setFiltered off, the "search" group still applies and leaves
    // C3.
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->value("code").toString(), "C3");
}

// Filters over loaded rows match the stored UTF-8; it must agree with the match on text.
void DatasetTest::likeOnUtf8MatchesLikeOnText() {
    // The values include non-Latin letters, a ligature, a sharp s, an empty text and a repeated
    // prefix; the patterns include escapes, a lone backslash and an empty pattern.
    const QStringList values{"Șurub M8", "șurub",     "ăb",    "aab",    "Ulei 5W30", "100% r", "C:\\dir",
                             "",         "abcabcabd", "ȘȚĂÎÂ", "straße", "ﬁlter",     "x_y"};
    const QStringList patterns{"șu%",     "ȘU%",     "_b",      "%b",      "a%b",      "%abd",
                               "100\\%%", "C:\\\\%", "",        "%",       "%ăÎ%",     "_____",
                               "x\\_y",   "x_y",     "STRASSE", "%filter", "%a%b%c%d", "\\"};
    // Each of the 13 values is checked against each of the 18 patterns in both cases, 468 checks
    // in all, with likeMatch on QString as the reference.
    for (const QString& v : values)
        for (const QString& p : patterns)
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
                QVERIFY2(LikePattern(p, cs).matches(v.toUtf8()) == likeMatch(v, p, cs),
                         qPrintable(v + " LIKE " + p + (cs ? " (case)" : "")));
}

// A filter on a float column matches the value's text, written without a QString: it must be
// the text QVariant gives.
void DatasetTest::doublesFilteredByTheirText() {
    // Hand-picked values near the points where the shortest text switches between plain and
    // exponent notation, plus the smallest subnormal and the largest double.
    QList<double> values{
        0,         -0.0, 1,     10,     1000,   10000,   100000, 123456, 1e15,   1e16,
        1e21,      1e22, 1e100, 1e-100, 0.0001, 0.00001, 218.03, 1e-7,   5e-324, 1.7976931348623157e308,
        0.1 + 0.2, -21.5};
    // A fixed seed makes the 250000 random values the same on every run.
    QRandomGenerator random(11);
    for (int i = 0; i < 50000; ++i) {
        // Each pass adds five values: one with a wide exponent, a rounded mantissa scaled by a
        // power of ten, cents, thousands, and a negative with up to five decimals.
        values << (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-25, 25));
        values << std::round(random.generateDouble() * std::pow(10.0, random.bounded(1, 16))) *
                      std::pow(10.0, random.bounded(-10, 10));
        values << double(random.bounded(0, 1000000)) / 100 << double(random.bounded(0, 100000)) * 1000;
        values << -double(random.bounded(0, 1000000000)) / std::pow(10.0, random.bounded(0, 6));
    }
    char buf[32];
    // doubleText writes into buf and returns the length; for each of the 250022 values the text
    // must equal QVariant's toString.
    for (double v : std::as_const(values))
        QCOMPARE(QString::fromLatin1(buf, doubleText(v, buf)), QVariant(v).toString());
    // Infinity has no text here and gives -1.
    QCOMPARE(doubleText(std::numeric_limits<double>::infinity(), buf), -1);
}

// Typing on in a filter cell re-tests only the rows still shown, and taking a key back returns
// to the view before it; the result must be what a fresh filter gives, on texts and on numbers
// matched by their text, also around a row posted meanwhile and wildcards and escapes typed.
void DatasetTest::typingOnNarrowsLikeAFreshFilter_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("typed");
    // Each typed list is the sequence of filter texts a user produces while typing and deleting,
    // including % and _ wildcards and backslash escapes.
    QTest::newRow("text") << "name"
                          << QStringList{"u",  "ul",  "ule",   "ulei", "ulei%", "ulei\\", "ulei\\%", "ulei",
                                         "ul", "ul_", "ul_x1", "ul_x", "ul\\_", "",       "b"};
    QTest::newRow("numeric") << "price" << QStringList{"2", "21", "21.", "21.5", "21.50", "21.5", "21",
                                                       "2", "",   "0",   "0.",   "0.0",   "0.05", "0.0",
                                                       "",  "1",  "1_",  "1%0",  "1"};
    QTest::newRow("float") << "qty" << QStringList{"-", "-1", "-1.", "-1.2", "-1.25", "-1",
                                                   "",  "3",  "3.",  "3.5",  "3",     ""};
    QTest::newRow("integer") << "units"
                             << QStringList{"-", "-9", "-99", "-9", "", "1", "12", "120", "12", "1", ""};
}

void DatasetTest::typingOnNarrowsLikeAFreshFilter() {
    QFETCH(QString, column);
    QFETCH(QStringList, typed);
    // Adds 400 rows: names cycle through four stems with the number appended; price is g * 53 mod
    // 3000 / 100 (g=1 gives 0.53), qty is (g - 200) / 8 and units is g * 7 - 1400, so negative and
    // fractional texts occur.
    fx->db.exec("INSERT INTO t_item (code, name, price, qty, units) SELECT 'G' || g, (ARRAY['ulei', 'Ulei%', "
                "'ul_x', 'bujie'])[g % 4 + 1] || g, (g * 53 % 3000) / 100.0, (g - 200) / 8.0, g * 7 - 1400 "
                "FROM generate_series(1, 400) g");
    auto ds = items();
    QVERIFY(ds->open());
    // fresh is refreshed and filtered from scratch at each step, giving the reference that the
    // narrowing dataset must equal.
    auto fresh = items();
    QVERIFY(fresh->open());
    const auto codes = [](Dataset& d) {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.fieldValue(r, d.fieldIndex("code")).toString();
        return out;
    };
    // Both datasets sort the same way, so their orders of codes can be compared.
    ds->setSort({{"name", Qt::DescendingOrder}});
    fresh->setSort({{"name", Qt::DescendingOrder}});
    for (int k = 0; k < typed.size(); ++k) {
        ds->setFilterGroup("grid", {FilterCondition::startsWith(column, typed[k])});
        if (k == 1) { // a row posted under the filter: shown until the filter changes
            QVERIFY(ds->append());
            ds->setValue("code", "Z" + QString::number(k));
            ds->setValue("name", "bujie nou");
            QVERIFY2(ds->post(), qPrintable(fx->ui->lastText()));
            // Comparison is skipped at this step because fresh has not yet read the posted row; at
            // later steps fresh is refreshed and includes it.
            continue;
        }
        QVERIFY(fresh->refresh());
        fresh->setFilterGroup("grid", {FilterCondition::startsWith(column, typed[k])});
        QVERIFY2(codes(*ds) == codes(*fresh), qPrintable(typed[k]));
    }
}

// A stored numeric's text made canonical without a QString is the text its Decimal gives.
void DatasetTest::decimalTextWithoutQString() {
    // The texts cover signs, leading and trailing zeros, digits missing on either side of the
    // point, spaces and tabs, several points, exponents and non-ASCII digits.
    const QStringList texts{"21.50",    "0.05", "-0.00", "-0",  "+5",    "007.10", ".5",   "5.",
                            "-.5",      "",     ".",     "-",   "1.2.3", "1e5",    " 12 ", "12 3",
                            "-000.000", "0",    "00010", "+.0", "\t7\n", "2..",    "١٢"};
    for (const QString& text : texts) {
        const QByteArray bytes = text.toUtf8();
        std::string out;
        // canonicalText returns 1 for valid text written to out, 0 for text it rejects, and a
        // negative value for text it leaves undecided.
        const int written = Decimal::canonicalText(bytes, &out);
        const Decimal d = Decimal::fromString(text);
        if (written < 0)
            continue; // left to Decimal::fromString itself
        // When it decides, its validity must agree with Decimal::fromString and, for valid text,
        // so must the written text.
        QVERIFY2((written == 1) == d.isValid(), qPrintable(text));
        if (d.isValid())
            QCOMPARE(QString::fromStdString(out), d.toString());
    }
}

void DatasetTest::lazyFetching() {
    // Adds 50000 rows to the three seeded ones, 50003 in all.
    fx->db.exec(
        "INSERT INTO t_item (code, name) SELECT 'G' || g, 'gen ' || g FROM generate_series(1, 50000) g");
    auto ds = items();
    QVERIFY(ds->open());
    // open loads only the first page of 200 rows.
    QCOMPARE(ds->loadedCount(), 200);
    QVERIFY(!ds->isFullyFetched());
    // Reaching row 450 loads whole pages: 200 + 200 + 200 = 600.
    QVERIFY(ds->moveTo(450)); // navigation fetches what it needs, a page at a time
    QCOMPARE(ds->loadedCount(), 600);

    // A write on the same connection while the cursor is pending must not lose rows.
    auto writer = items();
    QVERIFY(writer->open());
    QVERIFY(writer->edit());
    writer->setValue("name", "changed");
    // writer's post runs a statement on the same connection while ds's result is still pending.
    QVERIFY(writer->post());
    QVERIFY(ds->last());
    // last fetches the rest; every row arrives and the dataset is at eof.
    QCOMPARE(ds->recNo(), 50003);
    QCOMPARE(ds->recordCount(), 50003);
    QVERIFY(ds->eof());
    QVERIFY(fx->ui->messages.isEmpty());
}

// The native connection streams through libpq: every kind arrives as the other driver gives
// it, and parameters of every kind are bound, never spliced.
void DatasetTest::nativeConnectionTypesAndParams() {
    Dataset ds("pgConn");
    // Covers small ints, a sized varchar, 70000-character text, timestamps with fractions and a
    // time zone, bytea, interval, NaN, infinity, and null and empty text; the last part binds
    // parameters of each kind.
    ds.setSql("SELECT 1::int2 AS small, 'Ștefan'::varchar(20) AS v, repeat('ț', 70000) AS long, "
              "'2024-03-01 10:20:30.25'::timestamp AS ts, '2024-03-01 10:20:30+02'::timestamptz AS tz, "
              "'10:20:30'::time AS t, '\\x00ff'::bytea AS raw, '1 day'::interval AS span, "
              "'NaN'::numeric AS nan, 'Infinity'::float8 AS inf, NULL::text AS nothing, ''::text AS empty, "
              ":d::date + 1 AS next_day, :b AND true AS flag, :n * 2 AS doubled, :s || '!' AS said, "
              "length(:raw) AS raw_len, :stamp::timestamp AS stamp, :missing::int IS NULL AS unset");
    ds.setParam("d", QDate(2024, 2, 28));
    ds.setParam("b", true);
    ds.setParam("n", QVariant::fromValue(Decimal::fromString("0.15")));
    ds.setParam("s", "O'Brien; --");
    // Three bytes including a NUL; length(:raw) must report 3, which shows the bytes were sent
    // whole.
    ds.setParam("raw", QByteArray("\0x", 3));
    ds.setParam("stamp", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    QVERIFY2(ds.open(), qPrintable(fx->ui->lastText()));
    QCOMPARE(ds.field("small").kind, FieldKind::Integer);
    QCOMPARE(ds.field("v").size, 20);
    QCOMPARE(ds.value("small"), QVariant(1));
    QCOMPARE(ds.value("v"), QVariant(QString("Ștefan")));
    QCOMPARE(ds.value("long").toString(), QString(70000, QChar(u'ț')));
    QCOMPARE(ds.value("ts"), QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 250))));
    // 10:20:30 at +02 is 08:20:30 UTC.
    QCOMPARE(ds.value("tz").toDateTime().toUTC(), QDateTime(QDate(2024, 3, 1), QTime(8, 20, 30), Qt::UTC));
    QCOMPARE(ds.value("t"), QVariant(QTime(10, 20, 30)));
    QCOMPARE(ds.value("raw"), QVariant(QByteArray("\0\xff", 2)));
    // An interval has no dedicated kind and comes back as its text.
    QCOMPARE(ds.value("span"), QVariant(QString("1 day")));
    // A numeric NaN has no Decimal form and reads as null.
    QVERIFY(ds.value("nan").isNull());
    QCOMPARE(ds.value("inf").toDouble(), std::numeric_limits<double>::infinity());
    QVERIFY(ds.value("nothing").isNull());
    // An empty text stays distinct from null.
    QVERIFY(!ds.value("empty").isNull() && ds.value("empty").toString().isEmpty());
    QCOMPARE(ds.value("next_day"), QVariant(QDate(2024, 2, 29)));
    QCOMPARE(ds.value("flag"), QVariant(true));
    QCOMPARE(ds.value("doubled").value<Decimal>().toString(), "0.30");
    QCOMPARE(ds.value("said"), QVariant(QString("O'Brien; --!")));
    QCOMPARE(ds.value("raw_len").toInt(), 3);
    QCOMPARE(ds.value("stamp"), QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    // :missing was never set, so it binds NULL and the IS NULL test is true.
    QCOMPARE(ds.value("unset"), QVariant(true));
    QVERIFY(fx->ui->messages.isEmpty());
}

// Closing or re-running a dataset whose rows are still coming stops the server instead of
// reading them all; the connection goes on serving the next statements.
void DatasetTest::pendingResultIsGivenUp() {
    // 50003 rows, so a freshly opened dataset is still pending after its first page.
    fx->db.exec(
        "INSERT INTO t_item (code, name) SELECT 'G' || g, 'gen ' || g FROM generate_series(1, 50000) g");
    auto ds = items();
    QVERIFY(ds->open());
    QVERIFY(!ds->isFullyFetched());
    // Closing while pending must stop the result so that the next open on the connection works.
    ds->close();
    QVERIFY(ds->open());
    QCOMPARE(ds->loadedCount(), 200);
    QVERIFY(ds->requery()); // pending again, given up again
    // After requery the cursor is back at A1.
    QCOMPARE(ds->value("code").toString(), "A1");
    Dataset other("pgConn");
    other.setSql("SELECT count(*) AS n FROM t_item");
    // other runs its own statement on the same connection; ds reads its remaining rows first, as
    // the later last() shows.
    QVERIFY(other.open());
    QCOMPARE(other.value("n").toLongLong(), 50003);
    QVERIFY(ds->last()); // ds itself was read to the end before other ran
    QCOMPARE(ds->recNo(), 50003);
    // Destroying a pending dataset must leave the connection able to serve the next one, which
    // again checks.
    ds.reset(); // destroyed while pending
    auto again = items();
    QVERIFY(again->open());
    QVERIFY(again->next());
    QCOMPARE(again->value("code").toString(), "B2");
    QVERIFY(fx->ui->messages.isEmpty());
}

// Code that runs its own statement on the connection must let pending datasets finish first
// (finishPendingFetches); when it does not, the dataset says its rows were lost rather than
// showing a part of them as the whole, or someone else's rows as its own.
void DatasetTest::statementBehindAPendingDatasetIsReported() {
    // 5000 extra rows, so ds is still pending when the plain query runs.
    fx->db.exec(
        "INSERT INTO t_item (code, name) SELECT 'G' || g, 'gen ' || g FROM generate_series(1, 5000) g");
    // Both a scrollable and a forward-only QSqlQuery are tried.
    for (const bool forwardOnly : {false, true}) {
        fx->ui->clear();
        auto ds = items();
        QVERIFY(ds->open());
        // A plain QSqlQuery on the same connection, run without first finishing the dataset's
        // pending fetch.
        QSqlQuery q(QSqlDatabase::database("pgConn"));
        q.setForwardOnly(forwardOnly);
        QVERIFY(q.exec("SELECT code FROM t_item"));
        QVERIFY(q.next());
        // The dataset ends marked fully fetched with fewer than 5003 rows and exactly one error,
        // whose text must contain the lost-rows word.
        ds->fetchAll();
        QVERIFY(ds->isFullyFetched());
        QVERIFY(ds->loadedCount() < 5003);
        QCOMPARE(fx->ui->texts("error").size(), 1);
        QVERIFY2(fx->ui->lastText().contains("pierdut"), qPrintable(fx->ui->lastText()));
    }
}

// Before a dataset streams its rows the driver is made to let go of the statement it ran last,
// since finishing it would read the dataset's rows away; that costs a round trip, so it is done
// only when the driver ran a statement since it last let go.
void DatasetTest::driverLetsGoOnlyAfterAStatementOfItsOwn() {
    fx->db.exec(
        "INSERT INTO t_item (code, name) SELECT 'G' || g, 'gen ' || g FROM generate_series(1, 5000) g");
    // open_memstream and PQtrace record pgConn's client-server traffic in memory; pgHandle gives
    // the underlying libpq connection.
    QSqlDatabase pg = QSqlDatabase::database("pgConn");
    char* traced = nullptr;
    size_t tracedSize = 0;
    FILE* trace = open_memstream(&traced, &tracedSize);
    PQtrace(pgHandle(pg), trace);
    const auto letGoes = [&] { // the empty statements the driver was given
        std::fflush(trace);
        // Counts the traced Query messages whose whole text is a lone semicolon.
        return QByteArray(traced, qsizetype(tracedSize)).count("\tQuery\t \";\"");
    };
    // live keeps a result held by the driver while the datasets open.
    QSqlQuery live(pg); // a query of the driver's own, alive while the datasets read
    live.setForwardOnly(true);
    QVERIFY(live.exec("SELECT code FROM t_item"));
    QVERIFY(live.next());
    const qsizetype before = letGoes();
    // Three datasets are opened in turn; only the first finds that the driver has run a statement
    // since it last let go.
    for (int open = 0; open < 3; ++open) {
        auto ds = items();
        QVERIFY(ds->open());
        QVERIFY(!ds->isFullyFetched());
        // Dropping live while ds is pending must not read away ds's rows; fetchAll still gets all
        // 5003.
        if (open == 0)
            live = QSqlQuery(); // finished while the dataset's rows are pending
        ds->fetchAll();
        QCOMPARE(ds->loadedCount(), 5003);
    }
    QCOMPARE(letGoes() - before, 1); // once, while the driver's own query held a result
    // Tracing stops before the stream is closed; the buffer open_memstream allocated is the
    // caller's to free.
    PQuntrace(pgHandle(pg));
    std::fclose(trace);
    std::free(traced);
    QVERIFY(fx->ui->messages.isEmpty());
}

// The program closes its connections at the end whatever its datasets are doing: the rows still
// pending are given up without touching the closed connection.
void DatasetTest::connectionClosedUnderAPendingDataset() {
    fx->db.exec(
        "INSERT INTO t_item (code, name) SELECT 'G' || g, 'gen ' || g FROM generate_series(1, 5000) g");
    QSqlDatabase pg = QSqlDatabase::database("pgConn");
    auto reading = items();
    QVERIFY(reading->open());
    QVERIFY(!reading->isFullyFetched());
    // Closes the connection while the dataset is still pending.
    pg.close();
    // fetchAll then stops: the dataset is fully fetched with fewer rows and one error, whose text
    // must contain the closed-connection word.
    reading->fetchAll();
    QVERIFY(reading->isFullyFetched());
    QVERIFY(reading->loadedCount() < 5003);
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY2(fx->ui->lastText().contains("inchisa"), qPrintable(fx->ui->lastText()));
    reading.reset();
    // Reopened so that a new dataset can become pending, and then closed under it again.
    QVERIFY(pg.open());
    auto dropped = items();
    QVERIFY(dropped->open());
    pg.close();
    dropped.reset(); // gives up its rows without the closed connection
    QVERIFY(pg.open());
    auto again = items();
    // After reopening, a new dataset reads all 5003 rows.
    QVERIFY(again->open());
    QCOMPARE(again->recordCount(), 5003);
}

void DatasetTest::refreshKeepsRowByKey() {
    auto ds = items();
    QVERIFY(ds->open());
    // locate moves to B2, the second row.
    QVERIFY(ds->locate({{"code", "B2"}}));
    QSqlQuery q(fx->other());
    // A0 and A2 sort before B2, so after the refresh B2 is the fourth row.
    QVERIFY(q.exec("INSERT INTO t_item (code, name) VALUES ('A0', 'first'), ('A2', 'second')"));
    QVERIFY(q.exec("UPDATE t_item SET name = 'their name' WHERE code = 'B2'"));
    // refresh finds the current row again by its key id and shows the other connection's new name.
    QVERIFY(ds->refresh());
    QCOMPARE(ds->recNo(), 4);
    QCOMPARE(ds->value("name").toString(), "their name");
    // requery, unlike refresh, starts again at the first row.
    QVERIFY(ds->requery());
    QCOMPARE(ds->recNo(), 1);
}

void DatasetTest::locateAndNavigation() {
    auto ds = items();
    QVERIFY(ds->open());
    // Opening puts the cursor on the first row, where bof holds and prior fails.
    QVERIFY(ds->bof());
    QVERIFY(!ds->prior());
    // locate matches on column values; with case ignored, "BUJIE" finds C3, the third row.
    QVERIFY(ds->locate({{"name", "BUJIE"}}, Qt::CaseInsensitive));
    QCOMPARE(ds->recNo(), 3);
    QVERIFY(!ds->locate({{"name", "BUJIE"}}, Qt::CaseSensitive));
    QCOMPARE(ds->recNo(), 3); // a failed locate does not move
    // C3 is the last row, so next fails and sets eof.
    QVERIFY(!ds->next());
    QVERIFY(ds->eof());
    int scrolls = 0;
    // afterScroll runs once per move, so first() counts one.
    ds->hooks.afterScroll = [&](Dataset&) { ++scrolls; };
    ds->first();
    QVERIFY(ds->bof() && !ds->eof());
    QCOMPARE(scrolls, 1);
    // Sorting by price descending puts A1 (10.50) first and B2 (0.30) third, and the current row
    // stays A1.
    ds->setSort({{"price", Qt::DescendingOrder}});
    QCOMPARE(ds->fieldValue(0, ds->fieldIndex("code")).toString(), "A1");
    QCOMPARE(ds->fieldValue(2, ds->fieldIndex("code")).toString(), "B2");
    QCOMPARE(ds->value("code").toString(), "A1");
}

// QTEST_MAIN supplies main, which creates the application object and runs every private slot; the
// moc include compiles the Q_OBJECT code of a class defined in a .cpp file.
QTEST_MAIN(DatasetTest)
#include "DatasetTest.moc"
