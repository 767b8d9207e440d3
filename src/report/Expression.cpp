/*
 * Parses report expressions into ExprNode trees, binds their fields to data connections and
 * evaluates them for a row. Lexer splits the text into numbers, quoted texts, identifiers and
 * operators. Parser descends from or, through and, a single comparison, + - &, * / and unary - or
 * not, down to literals, fields, connection.field and calls. bindExpression has to run on a tree
 * before evaluate, because field reads throw without a binding and aggregates copy their first
 * field's binding. Evaluator walks the tree with a RowContext mapping connection keys to current
 * rows.
 */
#include "Expression.h"

#include "DisplayFormat.h"
#include "ReportError.h"
#include "RowSource.h"

#include <QDate>
#include <algorithm>
#include <numeric>

namespace report {

namespace {

struct Token {
    enum Type { End, Number, Text, Ident, Op } type = End;
    QString text;
};

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}
    Token next();

private:
    Token number();
    Token text();
    // Held by reference, so the text has to outlive the lexer, as it does for the Parser that owns
    // it.
    const QString& m_s;
    qsizetype m_i = 0;
};

Token Lexer::next() {
    while (m_i < m_s.size() && m_s[m_i].isSpace())
        ++m_i;
    if (m_i >= m_s.size())
        return {};
    const QChar c = m_s[m_i];
    if (c.isDigit())
        return number();
    if (c == u'\'')
        return text();
    if (c.isLetter() || c == u'_') {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_'))
            ++m_i;
        return {Token::Ident, m_s.mid(start, m_i - start)};
    }
    // Two-character operators are tried first, so <= is one token rather than < followed by =.
    for (const char* two : {"<>", "<=", ">="}) {
        if (m_s.mid(m_i, 2) == QLatin1String(two)) {
            m_i += 2;
            return {Token::Op, QString::fromLatin1(two)};
        }
    }
    if (QStringLiteral("+-*/&=<>(),.").contains(c)) {
        ++m_i;
        return {Token::Op, QString(c)};
    }
    throw ReportError(QStringLiteral("Caracter neasteptat '%1' in expresia: %2").arg(c).arg(m_s));
}

Token Lexer::number() {
    const qsizetype start = m_i;
    // Digits and points only, with no sign or exponent; a leading minus is parsed as unary.
    while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
        ++m_i;
    return {Token::Number, m_s.mid(start, m_i - start)};
}

// Two single quotes inside a text stand for one: 'it''s' gives it's. A text with no closing quote
// throws.
Token Lexer::text() {
    QString out;
    for (++m_i; m_i < m_s.size(); ++m_i) {
        if (m_s[m_i] == u'\'') {
            if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'\'') {
                out += u'\'';
                ++m_i;
                continue;
            }
            ++m_i;
            return {Token::Text, out};
        }
        out += m_s[m_i];
    }
    throw ReportError(QStringLiteral("Text neterminat in expresia: %1").arg(m_s));
}

std::shared_ptr<ExprNode> makeNode(ExprNode::Kind kind, const QString& name = {}) {
    auto n = std::make_shared<ExprNode>();
    n->kind = kind;
    n->name = name;
    return n;
}

class Parser {
public:
    // Reads the first token, so each parse method starts with m_tok on its first token.
    explicit Parser(const QString& s) : m_source(s), m_lexer(s) { advance(); }
    ExprPtr parseAll();

private:
    void advance() { m_tok = m_lexer.next(); }
    bool isOp(const char* op) const { return m_tok.type == Token::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char* w) const {
        return m_tok.type == Token::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* op);
    [[noreturn]] void fail(const QString& what) const;
    ExprPtr binary(const QString& op, ExprPtr a, ExprPtr b);
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr comparison();
    ExprPtr additive();
    ExprPtr term();
    ExprPtr unary();
    ExprPtr primary();
    ExprPtr identifier(const QString& name);

    const QString& m_source;
    Lexer m_lexer;
    Token m_tok;
};

void Parser::fail(const QString& what) const {
    throw ReportError(QStringLiteral("Expresie gresita (%1): %2").arg(what, m_source));
}

void Parser::expect(const char* op) {
    if (!isOp(op))
        fail(QStringLiteral("lipseste '%1'").arg(QLatin1String(op)));
    advance();
}

ExprPtr Parser::parseAll() {
    ExprPtr e = orExpr();
    if (m_tok.type != Token::End)
        fail(QStringLiteral("text in plus '%1'").arg(m_tok.text));
    return e;
}

ExprPtr Parser::binary(const QString& op, ExprPtr a, ExprPtr b) {
    auto n = makeNode(ExprNode::Kind::Binary, op);
    n->args = {std::move(a), std::move(b)};
    return n;
}

ExprPtr Parser::orExpr() {
    ExprPtr e = andExpr();
    while (isWord("or")) {
        advance();
        e = binary(QStringLiteral("or"), e, andExpr());
    }
    return e;
}

ExprPtr Parser::andExpr() {
    ExprPtr e = comparison();
    while (isWord("and")) {
        advance();
        e = binary(QStringLiteral("and"), e, comparison());
    }
    return e;
}

// At most one comparison per level. In a = b = c the second = is left over, and parseAll rejects
// it as extra text.
ExprPtr Parser::comparison() {
    ExprPtr e = additive();
    for (const char* op : {"=", "<>", "<=", ">=", "<", ">"}) {
        if (isOp(op)) {
            advance();
            return binary(QLatin1String(op), e, additive());
        }
    }
    return e;
}

ExprPtr Parser::additive() {
    ExprPtr e = term();
    while (isOp("+") || isOp("-") || isOp("&")) {
        const QString op = m_tok.text;
        advance();
        e = binary(op, e, term());
    }
    return e;
}

ExprPtr Parser::term() {
    ExprPtr e = unary();
    while (isOp("*") || isOp("/")) {
        const QString op = m_tok.text;
        advance();
        e = binary(op, e, unary());
    }
    return e;
}

// Unary operators bind tighter than comparisons, so not a = b means (not a) = b. Repeated
// operators such as --x recurse.
ExprPtr Parser::unary() {
    if (isOp("-") || isWord("not")) {
        const QString op = m_tok.type == Token::Op ? QStringLiteral("-") : QStringLiteral("not");
        advance();
        auto n = makeNode(ExprNode::Kind::Unary, op);
        n->args = {unary()};
        return n;
    }
    return primary();
}

// The token is consumed before it is inspected, so identifier and the parenthesis branch already
// see the following token.
ExprPtr Parser::primary() {
    const Token t = m_tok;
    if (t.type == Token::End)
        fail(QStringLiteral("expresia se termina prea devreme"));
    advance();
    if (t.type == Token::Number)
        return literalExpression(t.text.toDouble());
    if (t.type == Token::Text)
        return literalExpression(t.text);
    if (t.type == Token::Ident)
        return identifier(t.text);
    if (t.text == u"(") {
        ExprPtr e = orExpr();
        expect(")");
        return e;
    }
    fail(QStringLiteral("neasteptat '%1'").arg(t.text));
}

// Function names are lowercased for lookup, while field and connection names keep their case. and,
// or and not are matched as words regardless of case.
ExprPtr Parser::identifier(const QString& name) {
    if (isOp("(")) {
        advance();
        auto n = makeNode(ExprNode::Kind::Call, name.toLower());
        if (!isOp(")")) {
            n->args.push_back(orExpr());
            while (isOp(",")) {
                advance();
                n->args.push_back(orExpr());
            }
        }
        expect(")");
        return n;
    }
    auto n = makeNode(ExprNode::Kind::Field, name);
    if (isOp(".")) {
        advance();
        if (m_tok.type != Token::Ident)
            fail(QStringLiteral("lipseste campul dupa '%1.'").arg(name));
        n->connection = name;
        n->name = m_tok.text;
        advance();
    }
    return n;
}

bool isAggregate(const QString& f) {
    return f == u"sum" || f == u"count" || f == u"avg" || f == u"min" || f == u"max";
}

// Searches depth-first in argument order: sum(a.x * b.y) takes its binding from a.x.
const ExprNode* firstField(const ExprNode& node) {
    if (node.kind == ExprNode::Kind::Field)
        return &node;
    for (const ExprPtr& a : node.args) {
        if (const ExprNode* f = firstField(*a))
            return f;
    }
    return nullptr;
}

const RowSource* findConnection(const QString& name, const ConnectionMap& connections) {
    const RowSource* source = connections.value(connectionKey(name));
    if (!source)
        throw ReportError(QStringLiteral("Conexiunea de date '%1' nu a fost furnizata raportului").arg(name));
    return source;
}

} // namespace

ExprPtr parseExpression(const QString& text) {
    return Parser(text).parseAll();
}

ExprPtr literalExpression(const QVariant& value) {
    auto n = makeNode(ExprNode::Kind::Literal);
    n->literal = value;
    return n;
}

// With no dot, or a leading one, the rest is the field name and no connection is set: .x gives
// field x.
ExprPtr fieldExpression(const QString& field) {
    const qsizetype dot = field.indexOf(u'.');
    auto n = makeNode(ExprNode::Kind::Field, field.mid(dot + 1));
    if (dot > 0)
        n->connection = field.left(dot);
    return n;
}

// Children are bound first, so an aggregate can copy the binding its first field has just
// received. A field without its own connection uses the band's. No connection at all, an unknown
// connection or an unknown column throws.
void bindExpression(const ExprNode& node, const QString& bandConnection, const ConnectionMap& connections) {
    for (const ExprPtr& a : node.args)
        bindExpression(*a, bandConnection, connections);
    if (node.kind == ExprNode::Kind::Field) {
        const QString conn = node.connection.isEmpty() ? bandConnection : node.connection;
        if (conn.isEmpty())
            throw ReportError(QStringLiteral("Campul '%1' nu are conexiune de date").arg(node.name));
        node.binding.source = findConnection(conn, connections);
        node.binding.connectionKey = connectionKey(conn);
        node.binding.column = node.binding.source->fieldIndex(node.name);
        if (node.binding.column < 0)
            throw ReportError(
                QStringLiteral("Campul '%1' nu exista in conexiunea de date '%2'").arg(node.name, conn));
    } else if (node.kind == ExprNode::Kind::Call && isAggregate(node.name)) {
        const ExprNode* f = firstField(node);
        node.binding = f ? f->binding : Binding{};
        // An aggregate with no field, such as count(), runs over the band's connection with column
        // -1. With no band connection it stays unbound and evaluates to 0.
        if (!f && !bandConnection.isEmpty())
            node.binding = {findConnection(bandConnection, connections), connectionKey(bandConnection), -1};
    }
}

namespace {

class Evaluator {
public:
    Evaluator(const PageInfo& page, const FormatSettings& settings) : m_page(page), m_settings(settings) {}
    QVariant eval(const ExprNode& n, const RowContext& ctx) const;

private:
    QVariant field(const ExprNode& n, const RowContext& ctx) const;
    QVariant unary(const ExprNode& n, const RowContext& ctx) const;
    QVariant binary(const ExprNode& n, const RowContext& ctx) const;
    QVariant call(const ExprNode& n, const RowContext& ctx) const;
    QVariant aggregate(const ExprNode& n, const RowContext& ctx) const;
    QString text(const QVariant& v) const { return formatValue(v, {}, m_settings); }
    QVariant arg(const ExprNode& n, int i, const RowContext& ctx) const;

    const PageInfo& m_page;
    const FormatSettings& m_settings;
};

QVariant Evaluator::eval(const ExprNode& n, const RowContext& ctx) const {
    switch (n.kind) {
    case ExprNode::Kind::Literal:
        return n.literal;
    case ExprNode::Kind::Field:
        return field(n, ctx);
    case ExprNode::Kind::Unary:
        return unary(n, ctx);
    case ExprNode::Kind::Binary:
        return binary(n, ctx);
    case ExprNode::Kind::Call:
        return call(n, ctx);
    }
    return {};
}

QVariant Evaluator::field(const ExprNode& n, const RowContext& ctx) const {
    const Binding& b = n.binding;
    if (!b.source)
        throw ReportError(QStringLiteral("Campul '%1' nu este legat de o conexiune de date").arg(n.name));
    const int row = ctx.rowOf(b.connectionKey);
    // A row past the source's end, as on an empty source, reads as null.
    return row < b.source->rowCount() ? b.source->value(row, b.column) : QVariant();
}

QVariant Evaluator::arg(const ExprNode& n, int i, const RowContext& ctx) const {
    return i < int(n.args.size()) ? eval(*n.args[size_t(i)], ctx) : QVariant();
}

QVariant Evaluator::unary(const ExprNode& n, const RowContext& ctx) const {
    const QVariant v = arg(n, 0, ctx);
    if (n.name == u"not")
        return !v.toBool();
    return -v.toDouble();
}

// Values compare as numbers only when both convert and at least one has a number type. Two texts
// compare as strings, so '10' < '9'.
int compareValues(const QVariant& a, const QVariant& b) {
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB && (isNumber(a) || isNumber(b)))
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a.toString(), b.toString());
}

QVariant Evaluator::binary(const ExprNode& n, const RowContext& ctx) const {
    const QString& op = n.name;
    const QVariant a = arg(n, 0, ctx);
    // and and or evaluate the right side only when the left one does not decide the result.
    if (op == u"and")
        return a.toBool() && arg(n, 1, ctx).toBool();
    if (op == u"or")
        return a.toBool() || arg(n, 1, ctx).toBool();
    const QVariant b = arg(n, 1, ctx);
    // + adds only when both sides have number types. Otherwise, as with &, both sides are
    // formatted and joined, so '2' + 3 gives 23.
    if (op == u"&" || (op == u"+" && !(isNumber(a) && isNumber(b))))
        return text(a) + text(b);
    if (op == u"+")
        return a.toDouble() + b.toDouble();
    if (op == u"-")
        return a.toDouble() - b.toDouble();
    if (op == u"*")
        return a.toDouble() * b.toDouble();
    // Dividing by zero yields null, which formats as empty text.
    if (op == u"/")
        return b.toDouble() == 0 ? QVariant() : QVariant(a.toDouble() / b.toDouble());
    const int c = compareValues(a, b);
    return op == u"="    ? c == 0
           : op == u"<>" ? c != 0
           : op == u"<"  ? c < 0
           : op == u">"  ? c > 0
           : op == u"<=" ? c <= 0
                         : c >= 0;
}

QVariant Evaluator::call(const ExprNode& n, const RowContext& ctx) const {
    const QString& f = n.name;
    if (isAggregate(f))
        return aggregate(n, ctx);
    if (f == u"page")
        return m_page.page;
    if (f == u"pages")
        return m_page.pages;
    // Only the chosen branch is evaluated. A missing third argument yields null.
    if (f == u"iif")
        return arg(n, 0, ctx).toBool() ? arg(n, 1, ctx) : arg(n, 2, ctx);
    if (f == u"format")
        return formatValue(arg(n, 0, ctx), arg(n, 1, ctx).toString(), m_settings);
    if (f == u"round")
        return roundHalfAway(arg(n, 0, ctx).toDouble(), arg(n, 1, ctx).toInt());
    if (f == u"upper")
        return text(arg(n, 0, ctx)).toUpper();
    if (f == u"trim")
        return text(arg(n, 0, ctx)).trimmed();
    if (f == u"today")
        return QDate::currentDate();
    if (f == u"empty")
        return text(arg(n, 0, ctx)).trimmed().isEmpty();
    // An unknown function is reported when it is evaluated, not when it is parsed.
    throw ReportError(QStringLiteral("Functie necunoscuta in expresie: %1").arg(f));
}

QVariant Evaluator::aggregate(const ExprNode& n, const RowContext& ctx) const {
    const Binding& b = n.binding;
    if (!b.source)
        return 0;
    std::vector<int> all;
    const std::vector<int>* rows = ctx.scope.rows.get();
    // The scope's row list is used only when it belongs to the aggregate's connection. Otherwise
    // every row of the source is taken, from 0 to rowCount - 1.
    if (!rows || ctx.scope.connectionKey != b.connectionKey) {
        all.resize(size_t(b.source->rowCount()));
        std::iota(all.begin(), all.end(), 0);
        rows = &all;
    }
    // count gives the number of rows, including rows whose value is null.
    if (n.name == u"count")
        return qlonglong(rows->size());
    RowContext row = ctx;
    double total = 0, best = 0;
    int counted = 0;
    for (const int r : *rows) {
        // Each row is read through a copy of the context that points the connection at that row.
        row.rows[b.connectionKey] = r;
        const QVariant v = arg(n, 0, row);
        if (v.isNull())
            continue;
        const double x = v.toDouble();
        best = counted == 0 ? x : (n.name == u"min" ? std::min(best, x) : std::max(best, x));
        total += x;
        ++counted;
    }
    if (n.name == u"avg")
        return counted ? QVariant(total / counted) : QVariant();
    if (n.name == u"min" || n.name == u"max")
        return counted ? QVariant(best) : QVariant();
    // Values 4, null and 8 give sum 12, avg 6, min 4 and max 8. With no non-null value, sum is 0
    // and the others are null.
    return total;
}

} // namespace

QVariant evaluate(const ExprNode& node, const RowContext& ctx, const PageInfo& page,
                  const FormatSettings& settings) {
    return Evaluator(page, settings).eval(node, ctx);
}

} // namespace report
