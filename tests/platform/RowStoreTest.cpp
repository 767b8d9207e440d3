/*
 * Exercises RowStore, a table whose columns are typed by Field kinds. reset() sets the fields
 * first. Rows then go in whole through append() or replace(), or cell by cell through beginRow(),
 * addText() and endRow(). value(), values(), isNull() and timestampParts() read them back. One
 * test round-trips every field kind plus null padding. One replaces and removes rows while
 * bounding allocatedBytes(). A data-driven test feeds server text into one column of each kind.
 */
#include "platform/data/Decimal.h"
#include "platform/data/RowStore.h"

#include <QDateTime>
#include <QTest>

using namespace platform;

namespace {

// Builds a Field with only a name and a kind set, leaving every other member at its default.
Field field(const char* name, FieldKind kind) {
    Field f;
    f.name = name;
    f.kind = kind;
    return f;
}

// One column of every kind, and then enough more that cells are found through the marks.
QVector<Field> fields() {
    QVector<Field> out{
        field("b", FieldKind::Bool),      field("i", FieldKind::Integer), field("l", FieldKind::BigInt),
        field("f", FieldKind::Float),     field("n", FieldKind::Numeric), field("d", FieldKind::Date),
        field("s", FieldKind::Timestamp), field("t", FieldKind::Time),    field("v", FieldKind::Text),
        field("x", FieldKind::LongText),  field("y", FieldKind::Bytes),   field("p", FieldKind::Interval)};
    // Thirty padding columns alternate Float (even i) and Text (odd i), giving 42 columns in all.
    for (int i = 0; i < 30; ++i)
        out << field("pad", i % 2 ? FieldKind::Text : FieldKind::Float);
    return out;
}

// Returns one row matching fields(), varied by seed so that rows differ and row 3 carries the
// oversized long text.
RowStore::Values sample(int seed) {
    // Decimals are built from strings so that digits beyond double precision survive.
    const auto dec = [](const char* s) { return QVariant::fromValue(Decimal::fromString(s)); };
    // Entries follow the kind order of fields(): Bool at 0, Numeric at 4, Timestamp at 6, LongText
    // at 9, Bytes at 10.
    RowStore::Values v{seed % 2 == 0,
                       -7 * seed,
                       qint64(9000000000) * seed,
                       0.1 + 0.2 * seed,
                       dec(seed % 2 ? "0.30" : "-1234567890123456.78"),
                       QDate(2024, 3, 1).addDays(seed),
                       QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 500)).addSecs(seed),
                       QTime(23, 59, 59, 999),
                       QString("Ștefan %1 ăîâșț").arg(seed),
                       QString(seed == 3 ? 70000 : 3, QChar(u'ț')), // a row past 64 KiB
                       QByteArray("\0\1\xff", 3),
                       QString("1 day 02:00:00")};
    // Padding: a cell is null when (i + seed) % 3 == 0, otherwise text for odd i and i * 1.5 for
    // even i. For seed 0 that gives null, "c1", 3.0, null.
    for (int i = 0; i < 30; ++i)
        v << ((i + seed) % 3 == 0 ? QVariant()
                                  : (i % 2 ? QVariant(QString("c%1").arg(i)) : QVariant(i * 1.5)));
    return v;
}

} // namespace

class RowStoreTest : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryKind() {
        RowStore store;
        store.reset(fields());
        // append() is expected to return the index of the new row, counting from 0.
        for (int r = 0; r < 6; ++r)
            QCOMPARE(store.append(sample(r)), r);
        // A row of 42 default, invalid QVariants, which must be stored as all-null cells.
        RowStore::Values nulls(fields().size());
        QCOMPARE(store.append(nulls), 6);
        for (int r = 0; r < 6; ++r) {
            const RowStore::Values want = sample(r);
            for (int c = 0; c < want.size(); ++c) {
                // Each cell must come back equal, both in type and value.
                QCOMPARE(store.value(r, c), want[c]);
                QCOMPARE(store.isNull(r, c), want[c].isNull());
            }
            QCOMPARE(store.values(r), want); // cells read in order, then again
        }
        for (int c = 0; c < nulls.size(); ++c)
            QVERIFY(store.value(6, c).isNull());
        // Text columns must come back as QString, not as raw bytes.
        QCOMPARE(store.value(0, 8).typeId(), QMetaType::QString);
        // Eighteen significant digits, beyond what a double can hold, so this catches any pass
        // through floating point.
        QCOMPARE(store.value(0, 4).value<Decimal>().toString(), "-1234567890123456.78");
        QDate d;
        QTime t;
        // Row 1's timestamp is 10:20:30.500 plus one second, so the expected parts are the date
        // and 10:20:31.500.
        QVERIFY(store.timestampParts(1, 6, &d, &t));
        QCOMPARE(d, QDate(2024, 3, 1));
        QCOMPARE(t, QTime(10, 20, 31, 500));
        // On a null cell timestampParts() must report false.
        QVERIFY(!store.timestampParts(6, 6, &d, &t));

        // Offsets and UTC keep their instant and their local time.
        RowStore::Values zoned = sample(0);
        // An offset of 7200 seconds is +02:00, so the instant is 08:00 UTC.
        zoned[6] = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::OffsetFromUTC, 7200);
        store.replace(0, zoned);
        // Both the instant and the 10:00 wall time must survive, so the store keeps the offset
        // along with the moment.
        QCOMPARE(store.value(0, 6).toDateTime(), zoned[6].toDateTime());
        QCOMPARE(store.value(0, 6).toDateTime().time(), QTime(10, 0));
        zoned[6] = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        store.replace(0, zoned);
        QCOMPARE(store.value(0, 6).toDateTime().timeSpec(), Qt::UTC);
    }

    // Fifty rows are loaded. Row 7 is then removed, and row 3, the 70000-character row, is
    // replaced repeatedly.
    void replacesAndRemovesRows() {
        RowStore store;
        store.reset(fields());
        for (int r = 0; r < 50; ++r)
            store.append(sample(r));
        // Removal keeps the row's index: size() still reports 50 afterwards, and the other rows
        // keep their positions.
        store.remove(7);
        QVERIFY(store.isRemoved(7));
        QVERIFY(store.value(7, 1).isNull());
        // Rewriting a long row again and again leaves dead copies behind until they outweigh
        // the live rows; the rows stay right through the compaction.
        for (int round = 0; round < 40; ++round) {
            // Each round writes a full row 3, long text included, with only column 1 changed to
            // the round number.
            RowStore::Values v = sample(3);
            v[1] = round;
            store.replace(3, v);
        }
        // The bound is 3u << 20 = 3145728 bytes. The failure message prints the actual allocation.
        QVERIFY2(store.allocatedBytes() < 3u << 20, qPrintable(QString::number(store.allocatedBytes())));
        QCOMPARE(store.value(3, 1), QVariant(39));
        // The last replacement, round 39, must be the one read, with its long text intact.
        QCOMPARE(store.value(3, 9).toString().size(), 70000);
        for (int r = 0; r < 50; ++r)
            if (r != 3 && r != 7)
                QCOMPARE(store.values(r), sample(r));
        QCOMPARE(store.size(), 50);
    }

    // Each row gives a column kind, the text as the server sends it, and the QVariant expected
    // back.
    void readsTheServersText_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("value");
        const auto dec = [](const char* s) { return QVariant::fromValue(Decimal::fromString(s)); };
        QTest::newRow("bool") << int(FieldKind::Bool) << QByteArray("t") << QVariant(true);
        QTest::newRow("int") << int(FieldKind::Integer) << QByteArray("-5") << QVariant(-5);
        QTest::newRow("bigint") << int(FieldKind::BigInt) << QByteArray("9000000000")
                                << QVariant(qint64(9000000000));
        QTest::newRow("float") << int(FieldKind::Float) << QByteArray("218.03") << QVariant(218.03);
        // Float text may name infinities, not only digits.
        QTest::newRow("infinity") << int(FieldKind::Float) << QByteArray("-Infinity")
                                  << QVariant(-std::numeric_limits<double>::infinity());
        QTest::newRow("numeric") << int(FieldKind::Numeric) << QByteArray("0.30") << dec("0.30");
        // A numeric NaN is expected to read as a null value, since Decimal holds no such value
        // here.
        QTest::newRow("numeric NaN") << int(FieldKind::Numeric) << QByteArray("NaN") << QVariant();
        QTest::newRow("date") << int(FieldKind::Date) << QByteArray("2024-12-31")
                              << QVariant(QDate(2024, 12, 31));
        QTest::newRow("time") << int(FieldKind::Time) << QByteArray("10:20:30.5")
                              << QVariant(QTime(10, 20, 30, 500));
        // Six fractional digits come in, but only milliseconds are expected back: .123456 becomes
        // 123 ms.
        QTest::newRow("timestamp") << int(FieldKind::Timestamp) << QByteArray("2024-03-01 10:20:30.123456")
                                   << QVariant(QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30, 123)));
        // A "+02" suffix shifts the moment to UTC: 10:20:30+02 reads as 08:20:30 UTC.
        QTest::newRow("timestamptz") << int(FieldKind::Timestamp) << QByteArray("2024-03-01 10:20:30+02")
                                     << QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 20, 30), Qt::UTC));
        // Hex bytea: after the "\x" prefix, each pair of digits is one byte, so 00, ff and 41 give
        // three bytes.
        QTest::newRow("bytea hex") << int(FieldKind::Bytes) << QByteArray("\\x00ff41")
                                   << QVariant(QByteArray("\0\xff"
                                                          "A",
                                                          3));
        QTest::newRow("text") << int(FieldKind::Text) << QByteArray("Ș ț") << QVariant(QString("Ș ț"));
        // Empty text must read as an empty but non-null string, unlike the null pointer given to
        // column 0.
        QTest::newRow("empty text") << int(FieldKind::Text) << QByteArray("") << QVariant(QString(""));
    }
    void readsTheServersText() {
        QFETCH(int, kind);
        QFETCH(QByteArray, text);
        QFETCH(QVariant, value);
        RowStore store;
        // Column 0 is an Integer column that always gets a null, so the tested column is never the
        // first one.
        store.reset({field("a", FieldKind::Integer), field("x", FieldKind(kind))});
        store.beginRow();
        // A null pointer with length 0 marks the cell as null.
        store.addText(nullptr, 0);
        store.addText(text.constData(), int(text.size()));
        store.endRow();
        // Column 0 must stay null whatever kind column 1 has.
        QVERIFY(store.value(0, 0).isNull());
        QCOMPARE(store.value(0, 1), value);
        QCOMPARE(store.isNull(0, 1), value.isNull());
    }
};

QTEST_MAIN(RowStoreTest)
#include "RowStoreTest.moc"
