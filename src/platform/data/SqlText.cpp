/*
 * Rewrites ":name" parameters into driver markers in one left-to-right scan, and turns a failed
 * statement's error into the text a user sees. markParams walks the SQL and hands quotes, dollar
 * quotes and comments to the skip helpers. Each helper returns the index just past the section it
 * recognises, or the start index when it recognises nothing, and markParams then copies a single
 * character. positionalSql and numberedSql differ only in the marker they pass. serverMessage
 * strips the severity prefix, routine context, state code and driver trailer from the database
 * text, and quotedIdentifier doubles embedded quotes.
 */
#include "platform/data/SqlText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>

#include <functional>

namespace platform {

namespace {

bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// Index just past a quoted section starting at i with the given quote (doubled quote escapes).
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote) {
    // Starts after the opening quote; a doubled quote is an escaped character, so for 'it''s' the
    // index returned is just past the last quote.
    for (++i; i < s.size(); ++i) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote)
                ++i;
            else
                return i + 1;
        }
    }
    // An unclosed quote runs to the end of the text, so nothing after it is read as a parameter.
    return s.size();
}

// $tag$ ... $tag$; returns i unchanged when s[i] does not start a dollar quote.
qsizetype skipDollar(const QString& s, qsizetype i) {
    qsizetype j = i + 1;
    // The tag holds letters and underscores; a digit stops the scan, so "$1" is not a dollar quote
    // and is copied as text.
    while (j < s.size() && isIdentChar(s[j]) && !s[j].isDigit())
        ++j;
    if (j >= s.size() || s[j] != '$')
        return i;
    // The tag includes both dollar signs, e.g. "$body$", and the closing tag is searched for after
    // the opening one.
    const QString tag = s.mid(i, j - i + 1);
    const qsizetype end = s.indexOf(tag, j + 1);
    return end < 0 ? s.size() : end + tag.size();
}

// A lone '-' or '/' returns i unchanged; a line comment ends before its newline, which is then
// copied as ordinary text.
qsizetype skipComment(const QString& s, qsizetype i) {
    if (s.mid(i, 2) == "--") {
        const qsizetype end = s.indexOf('\n', i);
        return end < 0 ? s.size() : end;
    }
    if (s.mid(i, 2) == "/*") {
        const qsizetype end = s.indexOf("*/", i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

// Replaces every ":name" outside quotes and comments by marker(n), n counting from 1.
QString markParams(const QString& sql, QStringList* names, const std::function<QString(int)>& marker) {
    // The counter grows with every occurrence, so a name used twice gets two different numbered
    // markers.
    int count = 0;
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype next = i;
        // A "::" cast is consumed as a pair, so its second colon is never taken as the start of a
        // parameter.
        if (c == '\'' || c == '"')
            next = skipQuoted(sql, i, c);
        else if (c == '$')
            next = skipDollar(sql, i);
        else if (c == '-' || c == '/')
            next = skipComment(sql, i);
        else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':')
            next = i + 2;
        else if (c == ':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            // The name runs over letters, digits and underscores: in "id = :id2)" it is "id2", and
            // the ")" is copied afterwards.
            qsizetype j = i + 1;
            while (j < sql.size() && isIdentChar(sql[j]))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += marker(++count);
            i = j;
            continue;
        }
        // Nothing recognised at i: copy one character and move on.
        if (next == i)
            next = i + 1;
        // A recognised section is copied verbatim, markers never go inside it.
        out += QStringView(sql).mid(i, next - i);
        i = next;
    }
    return out;
}

} // namespace

QString positionalSql(const QString& sql, QStringList* names) {
    return markParams(sql, names, [](int) { return QStringLiteral("?"); });
}

QString numberedSql(const QString& sql, QStringList* names) {
    return markParams(sql, names, [](int n) { return '$' + QString::number(n); });
}

QString serverMessage(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        return error.text();
    // Requires text before the trailer (index above zero), so a message that is only the trailer
    // is kept whole.
    const int trailer = text.indexOf(QLatin1String("Error while executing the query"));
    if (trailer > 0)
        text = text.left(trailer).trimmed();
    if (text.endsWith(';'))
        text.chop(1);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s*"));
    text.remove(severity);
    // Where inside the database it happened, and the error's code the native driver appends,
    // are for developers, not for the user.
    static const QRegularExpression internals(QStringLiteral("\\n\\s*(CONTEXT|QUERY|LOCATION):.*"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // Five capitals or digits in parentheses at the very end, e.g. " (23505)".
    static const QRegularExpression sqlState(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    text.remove(sqlState);
    text.remove(internals);
    text = text.trimmed();
    // A timeout gets a translated explanation, followed by the server's own text after a blank
    // line.
    if (text.contains(QLatin1String("statement timeout")))
        return QCoreApplication::translate("platform::SqlText",
                                           "Comanda a depasit timpul maxim de executie si a fost oprita de "
                                           "server. Datele nu au fost modificate; incercati din nou.") +
               "\n\n" + text;
    return text;
}

// A quote inside the name is doubled: a"b becomes "a""b".
QString quotedIdentifier(const QString& name) {
    QString id = name;
    return '"' + id.replace('"', "\"\"") + '"';
}

} // namespace platform
