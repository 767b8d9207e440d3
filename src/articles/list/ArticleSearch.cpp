/*
 * Builds the article list's search statement and the pattern that is bound to it. The column name
 * spliced into the text can only come from criteria(); the typed text always travels as the
 * :pattern parameter. Callers also bind :pLang, which the join needs.
 */
#include "ArticleSearch.h"

#include "platform/data/FilterCondition.h"

namespace articles {

namespace {
// The left join keeps articles that have no name in :pLang; their articol_lang is null, so a
// search on articol_lang never finds them.
const QString kSelect = "select articol.*,a_l.articol_lang from articol left join (select "
                        "articol,articol_lang,lang from articol_lang where lang = :pLang) as a_l on "
                        "articol.articol=a_l.articol";
} // namespace

const QStringList& ArticleSearch::criteria() {
    static const QStringList columns{"articol",  "cod_art",       "isbn_carte",
                                     "cod_bare", "grupa_articol", "articol_lang"};
    return columns;
}

QString ArticleSearch::statement() const {
    // A criterion outside the list falls back to "articol", so no other text reaches the
    // statement.
    const QString column = criteria().contains(criterion) ? criterion : criteria().first();
    // The translated name stands without a table prefix: it comes from the joined names.
    const QString searched = column == "articol_lang" ? column : "articol." + column;
    // Status::All adds no condition.
    QString status = " ";
    if (this->status == Status::Active)
        status = " and not discontinued";
    else if (this->status == Status::Inactive)
        status = " and discontinued";
    return kSelect + " where (" + searched + ") ilike :pattern" + status + " order by articol";
}

// For the text "abc": Start gives "abc%", Middle gives "%abc%", End gives "%abc"; the last return
// runs only for a value outside the enum.
QString ArticleSearch::pattern() const {
    const QString typed = platform::typedPattern(text);
    switch (position) {
    case Position::Start:
        return typed + "%";
    case Position::Middle:
        return "%" + typed + "%";
    case Position::End:
        return "%" + typed;
    }
    return typed;
}

// Keeps kSelect, so the columns match the searched list and :pLang must still be bound.
QString emptyArticleListStatement() {
    return kSelect + " where false order by articol";
}

} // namespace articles
