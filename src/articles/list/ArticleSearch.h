#pragma once

#include <QString>
#include <QStringList>

namespace articles {

// The article list's search: which column, where in it the typed text stands, which articles.
struct ArticleSearch {
    enum class Position { Start, Middle, End };  // "Inceput", "Mijloc", "Sfarsit"
    enum class Status { Active, Inactive, All }; // "active", "inactive", "toate"

    QString criterion = "articol";
    Position position = Position::Start;
    Status status = Status::Active;
    QString text;

    // The columns a search can look in; the first is the default.
    static const QStringList& criteria();
    // The list's statement with the search as the bound parameter :pattern (and :pLang).
    // The column comes from criteria() only; anything else searches "articol".
    QString statement() const;
    // The ilike pattern: the typed text with its own wildcards (quotes match themselves), and
    // the position's wildcards around it.
    QString pattern() const;
};

// The list's statement without a search: the same columns and no rows.
QString emptyArticleListStatement();

} // namespace articles
