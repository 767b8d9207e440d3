#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace report {

class RowSource;

// Expressions of a report, in a small language:
//   literals      12  3.5  'text'  (a quote inside text is doubled: 'it''s')
//   fields        nr_doc   RvDSCMat.valoare  (unqualified: the band's data connection)
//   operators     * /  + -  &  = <> < > <= >=  not and or   (+ adds numbers, joins anything else;
//                 & always joins as text)
//   functions     sum(x) count() avg(x) min(x) max(x)   over the band's scope: the group or the data
//                 band for group and data footers, all rows of the connection elsewhere
//                 page() pages()   iif(c, a, b)   format(x, '0.00')   round(x, n)   upper(x)
//                 trim(x)   today()   empty(x)
struct ExprNode;
using ExprPtr = std::shared_ptr<const ExprNode>;

// Per run, every field and aggregate is tied to the row source and column it reads.
struct Binding {
    const RowSource* source = nullptr;
    QString connectionKey;
    int column = -1;
};

struct ExprNode {
    enum class Kind { Literal, Field, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    QVariant literal;
    QString name;       // field, function or operator
    QString connection; // qualifier of a field, empty when none was written
    std::vector<ExprPtr> args;
    mutable Binding binding;
};

ExprPtr parseExpression(const QString& text);
ExprPtr literalExpression(const QVariant& value);
ExprPtr fieldExpression(const QString& field);

// Row of every connection the expression is evaluated on, plus the rows an aggregate covers.
struct Scope {
    QString connectionKey;
    std::shared_ptr<const std::vector<int>> rows;
};

struct RowContext {
    QHash<QString, int> rows; // connection key (lower case) -> current row
    Scope scope;
    int rowOf(const QString& connectionKey) const { return rows.value(connectionKey, 0); }
};

struct PageInfo {
    int page = 0;
    int pages = 0;
};

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString dateFormat = QStringLiteral("dd.MM.yyyy");
};

using ConnectionMap = QHash<QString, const RowSource*>; // key: connection name in lower case

inline QString connectionKey(const QString& name) {
    return name.toLower();
}

// Ties the expression's fields to the connections; throws ReportError naming a missing
// connection or field.
void bindExpression(const ExprNode& node, const QString& bandConnection, const ConnectionMap& connections);

QVariant evaluate(const ExprNode& node, const RowContext& ctx, const PageInfo& page,
                  const FormatSettings& settings);

} // namespace report
