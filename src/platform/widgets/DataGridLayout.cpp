// Saving and restoring a grid's arrangement as INI text:
//
//   [Grid]
//   Version=1
//   Columns=code,name,price        visual order, hidden columns included
//   Sort=price desc
//   GroupBy=code
//   GroupFooters=always            always | expanded | never
//   FilterRow=1
//   [Column.price]
//   Width=80
//   Visible=1
//   Filter=10                      filter-row text
//   ColumnFilter=equals|bool:false op|typed value
//   Summary=sum|,0.00;-,0.00       kind|format
//   GroupSummary=sum|,0.00
//
// Values are single lines; "\n" and "\\" are escaped. Columns the grid no longer has are ignored.
#include "platform/widgets/DataGrid.h"

#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/GridView.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

// The parsed form of a layout text; parseLayout fills it completely before applyLayout touches the
// grid, so a text that fails to parse changes nothing.
struct DataGrid::LayoutData {
    struct Column {
        // -1 means no width was given; parseLayout rejects anything below -1, and applyLayout
        // resizes only for widths above 0, so Width=0 is accepted but ignored.
        int width = -1;
        bool visible = true;
        QString filterText;
        std::optional<FilterCondition> columnFilter;
        std::optional<Summary> summary, groupSummary;
    };
    QStringList order;
    std::optional<SortKey> sort;
    QStringList groupBy;
    GroupFooterMode groupFooters = GroupFooterMode::Always;
    bool filterRow = false;
    // Keyed by lower-case name, so [Column.Price] and [Column.price] fill the same entry, the
    // later keys winning.
    QMap<QString, Column> columns; // by lower-case name
};

namespace {

// Indexed by the GroupFooterMode value in both directions (saveLayout writes
// footerModeNames[int(mode)], parseLayout casts indexOf back), so the order must follow the enum.
const QStringList footerModeNames{"always", "expanded", "never"};

// The index is cast straight to FilterCondition::Op when parsing and used to name f->op when
// saving, so this order must match the enum's.
const QStringList opNames{"equals",         "notequals", "less",   "lessorequal", "greater",
                          "greaterorequal", "like",      "isnull", "isnotnull"};

// Backslashes are doubled first so the ones added for newlines are not doubled again: a, newline,
// b, backslash becomes a\nb followed by two backslashes.
QString escaped(QString s) {
    return s.replace("\\", "\\\\").replace("\n", "\\n");
}

// A backslash takes the next character literally, except that n gives a newline; a lone backslash
// at the end is kept as it is. Two backslashes then n give a backslash and n, not a newline, which
// undoes escaped().
QString unescaped(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[i + 1] == 'n' ? QChar('\n') : s[i + 1];
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The type prefix lets parseTypedValue rebuild a QVariant of the same kind. Decimal is tested
// before the switch because its type id is not among the built-in ones. Int and LongLong both
// write "int:" and are read back as long long; doubles use 17 significant digits so they read back
// to the same value.
QString typedValue(const QVariant& v) {
    if (v.isNull())
        return "null:";
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return "decimal:" + v.toString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QString("bool:") + (v.toBool() ? "true" : "false");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return "int:" + v.toString();
    case QMetaType::Double:
        return "float:" + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return "date:" + v.toDate().toString(Qt::ISODate);
    default:
        return "text:" + v.toString();
    }
}

// section(':', 1) keeps everything after the first colon, so "text:a:b" gives "a:b". Unknown
// types, invalid decimals, dates and bools other than true/false fail; "int:" and "float:" are not
// checked, so "int:x" gives 0.
bool parseTypedValue(const QString& s, QVariant* out) {
    const QString type = s.section(':', 0, 0), text = s.section(':', 1);
    if (type == "null")
        *out = QVariant();
    else if (type == "decimal" && Decimal::fromString(text).isValid())
        *out = QVariant::fromValue(Decimal::fromString(text));
    else if (type == "bool" && (text == "true" || text == "false"))
        *out = text == "true";
    else if (type == "int")
        *out = text.toLongLong();
    else if (type == "float")
        *out = text.toDouble();
    else if (type == "date" && QDate::fromString(text, Qt::ISODate).isValid())
        *out = QDate::fromString(text, Qt::ISODate);
    else if (type == "text")
        *out = text;
    else
        return false;
    return true;
}

// The kind comes before the first '|' and the format is all the rest: "sum|,0.00;-,0.00" gives
// kind sum with format ",0.00;-,0.00".
bool parseSummary(const QString& column, const QString& s, std::optional<Summary>* out) {
    Summary::Kind kind;
    if (!summaryKindFromName(s.section('|', 0, 0), &kind))
        return false;
    *out = Summary{column, kind, s.section('|', 1)};
    return true;
}

// "equals|bool:false" gives Op(0) with the value false. Case sensitivity is not stored, so every
// restored filter compares ignoring case.
bool parseFilter(const QString& column, const QString& s, std::optional<FilterCondition>* out) {
    const qsizetype op = opNames.indexOf(s.section('|', 0, 0));
    QVariant value;
    if (op < 0 || !parseTypedValue(s.section('|', 1), &value))
        return false;
    *out = FilterCondition(column, FilterCondition::Op(op), value, Qt::CaseInsensitive);
    return true;
}

} // namespace

// Columns is written in visual order (logicalIndex of each visual position), while the [Column.x]
// sections follow the dataset's field order.
QString DataGrid::saveLayout() const {
    QStringList lines{"[Grid]", "Version=1"};
    QHeaderView* header = m_view->horizontalHeader();
    QStringList order;
    for (int v = 0; v < header->count(); ++v)
        order << m_ds->fields()[header->logicalIndex(v)].name;
    lines << "Columns=" + order.join(',');
    // The header reports -1 when nothing is sorted; the range check then writes no Sort key.
    const int sortCol = header->sortIndicatorSection();
    if (sortCol >= 0 && sortCol < header->count())
        lines << "Sort=" + m_ds->fields()[sortCol].name +
                     (header->sortIndicatorOrder() == Qt::AscendingOrder ? " asc" : " desc");
    // GroupBy is written even when empty, which restores as no grouping.
    lines << "GroupBy=" + groupBy().join(',') << "GroupFooters=" + footerModeNames[int(m_footerMode)]
          << QString("FilterRow=%1").arg(m_filterVisible ? 1 : 0);
    for (int c = 0; c < int(m_ds->fields().size()); ++c) {
        const QString name = m_ds->fields()[c].name;
        lines << ""
              << "[Column." + name + "]" << QString("Width=%1").arg(header->sectionSize(c))
              << QString("Visible=%1").arg(header->isSectionHidden(c) ? 0 : 1);
        if (!filterText(name).isEmpty())
            lines << "Filter=" + escaped(filterText(name));
        // The whole typed value is escaped, and parseLayout unescapes the line before parseFilter
        // splits it, so a text value containing a newline or '|' survives.
        if (const auto f = m_columnFilters.find(name.toLower()); f != m_columnFilters.end())
            lines << "ColumnFilter=" + opNames[f->op] + "|" + escaped(typedValue(f->value));
        for (const Summary& s : m_summaries)
            if (s.column.compare(name, Qt::CaseInsensitive) == 0)
                lines << "Summary=" + summaryKindName(s.kind) + "|" + escaped(s.format);
        for (const Summary& s : m_model->groupSummaries())
            if (s.column.compare(name, Qt::CaseInsensitive) == 0)
                lines << "GroupSummary=" + summaryKindName(s.kind) + "|" + escaped(s.format);
    }
    return lines.join('\n') + '\n';
}

// A fail reports the 1-based line number. Blank lines and lines starting with ';' or '#' are
// skipped, and unknown keys are ignored.
bool DataGrid::parseLayout(const QString& ini, LayoutData* out, QString* error) const {
    QString section;
    bool versionSeen = false;
    const QStringList lines = ini.split('\n');
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString line = lines[i].trimmed();
        const auto fail = [&](const QString& why) {
            *error = tr("Aranjarea grilei nu poate fi citita (linia %1): %2").arg(i + 1).arg(why);
            return false;
        };
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return fail(tr("sectiune neinchisa"));
            section = line.mid(1, line.size() - 2);
            if (section != "Grid" && !section.startsWith("Column."))
                return fail(tr("sectiune necunoscuta %1").arg(section));
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Rejects a line without '=', one with an empty key, and any key=value line before the
        // first section header.
        if (eq <= 0 || section.isEmpty())
            return fail(tr("se astepta cheie=valoare intr-o sectiune"));
        // Only the value is unescaped; the line is already trimmed, so spaces around the whole
        // line are lost.
        const QString key = line.left(eq).trimmed(), value = unescaped(line.mid(eq + 1));
        if (section == "Grid") {
            if (key == "Version") {
                if (value != "1")
                    return fail(tr("versiune necunoscuta %1").arg(value));
                versionSeen = true;
            } else if (key == "Columns") {
                out->order = value.split(',', Qt::SkipEmptyParts);
            } else if (key == "Sort" && !value.isEmpty()) {
                const QString dir = value.section(' ', 1);
                if (dir != "asc" && dir != "desc")
                    return fail(tr("sortare invalida %1").arg(value));
                out->sort = SortKey{value.section(' ', 0, 0),
                                    dir == "asc" ? Qt::AscendingOrder : Qt::DescendingOrder};
            } else if (key == "GroupBy") {
                out->groupBy = value.split(',', Qt::SkipEmptyParts);
            } else if (key == "GroupFooters") {
                const qsizetype mode = footerModeNames.indexOf(value);
                if (mode < 0)
                    return fail(tr("valoare invalida pentru %1: %2").arg(key, value));
                out->groupFooters = GroupFooterMode(mode);
            } else if (key == "FilterRow") {
                // Any value other than "1" hides the filter row.
                out->filterRow = value == "1";
            }
            continue;
        }
        // Drops the seven characters of "Column.".
        const QString column = section.mid(7);
        // operator[] creates the entry even when the key is unknown, so a section alone makes
        // applyLayout set that column's visibility, visible by default.
        LayoutData::Column& c = out->columns[column.toLower()];
        bool ok = true;
        if (key == "Width")
            c.width = value.toInt(&ok);
        else if (key == "Visible")
            c.visible = value == "1";
        else if (key == "Filter")
            c.filterText = value;
        else if (key == "ColumnFilter")
            ok = parseFilter(column, value, &c.columnFilter);
        else if (key == "Summary")
            ok = parseSummary(column, value, &c.summary);
        else if (key == "GroupSummary")
            ok = parseSummary(column, value, &c.groupSummary);
        // Checked after every key, so a negative width other than -1 or an unparsed value fails at
        // its own line.
        if (!ok || c.width < -1)
            return fail(tr("valoare invalida pentru %1: %2").arg(key, value));
    }
    // The version may appear anywhere in [Grid], but without it the text is not taken as a layout.
    if (!versionSeen) {
        *error = tr("Aranjarea grilei nu poate fi citita: lipseste [Grid] Version=1.");
        return false;
    }
    return true;
}

// Parsed into a local LayoutData first, so a failure leaves the grid unchanged; error may be null.
bool DataGrid::restoreLayout(const QString& ini, QString* error) {
    LayoutData layout;
    QString why;
    if (!parseLayout(ini, &layout, &why)) {
        if (error)
            *error = why;
        return false;
    }
    applyLayout(layout);
    return true;
}

// Named columns are moved to visual positions 0, 1, …: with order "name,code", name goes first and
// code second. Names the grid lacks are skipped, and columns not named keep their relative order
// after them.
void DataGrid::applyLayout(const LayoutData& layout) {
    QHeaderView* header = m_view->horizontalHeader();
    int visual = 0;
    for (const QString& name : layout.order)
        if (const int c = column(name); c >= 0)
            header->moveSection(header->visualIndex(c), visual++);
    QList<Summary> summaries, groupSummaries;
    // Column filters and filter-row texts are replaced wholesale, so a column without a Filter key
    // loses its text; widths and visibility are changed only where the layout gives them.
    m_columnFilters.clear();
    for (int c = 0; c < int(m_ds->fields().size()); ++c) {
        const QString name = m_ds->fields()[c].name;
        const auto it = layout.columns.find(name.toLower());
        const LayoutData::Column col = it == layout.columns.end() ? LayoutData::Column() : *it;
        if (col.width > 0)
            header->resizeSection(c, col.width);
        if (it != layout.columns.end())
            m_view->setColumnHidden(c, !col.visible);
        m_filterTexts[c] = col.filterText;
        // Edits exist only for columns that have shown; the blocker stops setText from filtering
        // cell by cell, and applyFilterRow applies all the texts at once below.
        if (m_filterEdits[c]) {
            const QSignalBlocker quiet(m_filterEdits[c]);
            m_filterEdits[c]->setText(col.filterText);
        }
        if (col.columnFilter)
            m_columnFilters[name.toLower()] = *col.columnFilter;
        if (col.summary)
            summaries << *col.summary;
        if (col.groupSummary)
            groupSummaries << *col.groupSummary;
    }
    m_ds->setFilterGroup("columns", m_columnFilters.values());
    applyFilterRow();
    m_filterVisible = layout.filterRow;
    setSummaries(summaries);
    setGroupSummaries(groupSummaries);
    setGroupFooterMode(layout.groupFooters);
    setGroupBy(layout.groupBy);
    // column() gives -1 for a sort column the grid lacks, which leaves the header with no sort
    // indicator.
    header->setSortIndicator(layout.sort ? column(layout.sort->column) : -1,
                             layout.sort ? layout.sort->order : Qt::AscendingOrder);
}

} // namespace platform
