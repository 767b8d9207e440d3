/*
 * Turns a report into pages in two stages, and then paints them. bindReport ties every expression
 * to its connection and column, and layout evaluates expressions using those bindings.
 * StreamBuilder walks the title, data bands, groups, detail rows and child bands, and sends a flat
 * stream of Events to a sink. Paginator takes each event in turn: it opens a page when a band's
 * keep height does not fit, and redraws the stack of pushed headers on every new page. paintPage
 * draws one page's placed bands and then the page footer, at a fixed position above the bottom
 * margin.
 */
#include "Layout.h"

#include "ReportError.h"
#include "RowSource.h"

#include <functional>
#include <numeric>

namespace report {

namespace {

void bindBand(const std::optional<Band>& band, const QString& connection, const ConnectionMap& connections) {
    if (!band)
        return;
    if (band->visibleWhen)
        bindExpression(*band->visibleWhen, connection, connections);
    for (const Element& e : band->elements) {
        if (e.value)
            bindExpression(*e.value, connection, connections);
    }
}

// Link fields are bound as qualified connection.field expressions, so a missing connection or
// field throws here rather than during layout.
void bindLinkFields(const QStringList& fields, const QString& connection, const ConnectionMap& connections) {
    for (const QString& f : fields)
        bindExpression(*fieldExpression(connection + u'.' + f), connection, connections);
}

// The master fields bind against the master's connection and the detail fields against this band's
// own connection. Each child band is bound recursively, with this band's connection as its master.
void bindData(const DataBand& d, const QString& masterConnection, const ConnectionMap& connections) {
    bindLinkFields(d.masterFields, masterConnection, connections);
    bindLinkFields(d.detailFields, d.connection, connections);
    if (d.filter)
        bindExpression(*d.filter, d.connection, connections);
    for (const std::optional<Band>* b : {&d.header, &d.detail, &d.footer})
        bindBand(*b, d.connection, connections);
    for (const Group& g : d.groups) {
        bindExpression(*g.key, d.connection, connections);
        bindBand(g.header, d.connection, connections);
        bindBand(g.footer, d.connection, connections);
    }
    for (const DataBand& c : d.children)
        bindData(c, d.connection, connections);
}

using Rows = std::shared_ptr<const std::vector<int>>;

// The report as a flat run of bands; the paginator turns it into pages.
struct Event {
    enum Type { Place, PushHeader, PopHeader, PageBreak } type = Place;
    const Band* band = nullptr;
    RowContext ctx;
    double height = 0;
    // For a band that needs to stay together, keep can exceed height; put raises keep to at least
    // the band's own height.
    double keep = 0; // room needed below this point before placing, to keep things together
};
using Sink = std::function<void(Event&&)>;

// Holds only references to the report, connections and renderer, so it must not outlive them.
class StreamBuilder {
public:
    StreamBuilder(const Report& r, const ConnectionMap& c, const BandRenderer& renderer)
        : m_report(r), m_connections(c), m_renderer(renderer) {}
    void run(const Sink& sink) const;

private:
    bool put(const std::optional<Band>& band, const RowContext& ctx, const Sink& sink,
             Event::Type type = Event::Place, double keep = 0) const;
    void data(const DataBand& d, const RowContext& parent, const Rows& rows, const Sink& sink) const;
    void groups(const DataBand& d, size_t level, const RowContext& ctx, const Rows& rows,
                const Sink& sink) const;
    void group(const DataBand& d, size_t level, const RowContext& ctx, const Rows& rows, bool first,
               const Sink& sink) const;
    void details(const DataBand& d, const RowContext& ctx, const Rows& rows, const Sink& sink) const;
    void detailRow(const DataBand& d, const RowContext& ctx, const Sink& sink) const;
    Rows childRows(const DataBand& child, const QString& masterKey, int masterRow) const;
    Rows filtered(const DataBand& d, const RowContext& ctx, Rows rows) const;
    double measure(const std::function<void(const Sink&)>& run) const;
    const RowSource* source(const QString& connection) const {
        return m_connections.value(connectionKey(connection));
    }

    const Report& m_report;
    const ConnectionMap& m_connections;
    const BandRenderer& m_renderer;
};

// Sends everything run would emit to a counting sink and returns the total height of placed and
// pushed bands. Page breaks, pops, the page header and repeated headers add nothing.
double StreamBuilder::measure(const std::function<void(const Sink&)>& run) const {
    double total = 0;
    run([&](Event&& e) { total += e.type == Event::Place || e.type == Event::PushHeader ? e.height : 0; });
    return total;
}

// An absent or invisible band emits nothing and returns false. Example: keep 0 with a 5 mm band
// gives keep 5, so the band starts on a new page unless it fits whole.
bool StreamBuilder::put(const std::optional<Band>& band, const RowContext& ctx, const Sink& sink,
                        Event::Type type, double keep) const {
    if (!band || !m_renderer.isVisible(*band, ctx))
        return false;
    const double height = m_renderer.bandHeight(*band, ctx);
    sink({type, &*band, ctx, height, std::max(keep, height)});
    return true;
}

void StreamBuilder::run(const Sink& sink) const {
    RowContext base;
    put(m_report.title, base, sink);
    for (const DataBand& d : m_report.data) {
        const RowSource* src = source(d.connection);
        // Each top-level band starts with all rows 0..rowCount-1 of its connection. An
        // unregistered connection gives no rows, so that band is skipped.
        auto rows = std::make_shared<std::vector<int>>(size_t(src ? src->rowCount() : 0));
        std::iota(rows->begin(), rows->end(), 0);
        data(d, base, filtered(d, base, rows), sink);
    }
    put(m_report.summary, base, sink);
}

void StreamBuilder::data(const DataBand& d, const RowContext& parent, const Rows& rows,
                         const Sink& sink) const {
    // With no rows, the header and footer are dropped as well.
    if (rows->empty())
        return;
    RowContext ctx = parent;
    const QString key = connectionKey(d.connection);
    // Headers and footers read the first row's values. The scope holds all rows, so aggregates in
    // them cover the whole band.
    ctx.rows[key] = rows->front();
    ctx.scope = {key, rows};
    // A header kept together starts the band on a page that holds all of it (when one can).
    double keep = 0;
    if (d.header && d.header->keepTogether)
        keep = measure([&](const Sink& s) {
            put(d.header, ctx, s);
            groups(d, 0, ctx, rows, s);
            put(d.footer, ctx, s);
        });
    const bool pushed =
        put(d.header, ctx, sink, d.header && d.header->repeat ? Event::PushHeader : Event::Place, keep);
    groups(d, 0, ctx, rows, sink);
    // A pop is sent only after a successful push, so the header stack stays balanced when the
    // header is invisible.
    if (pushed && d.header->repeat)
        sink(Event{Event::PopHeader, nullptr, {}, 0, 0});
    put(d.footer, ctx, sink);
}

// Consecutive rows with the same key text form one group, and rows are not sorted first. Example:
// keys A, A, B, A give three groups [A,A], [B] and [A].
void StreamBuilder::groups(const DataBand& d, size_t level, const RowContext& ctx, const Rows& rows,
                           const Sink& sink) const {
    if (level == d.groups.size())
        return details(d, ctx, rows, sink);
    const ExprNode& key = *d.groups[level].key;
    const QString conn = connectionKey(d.connection);
    RowContext probe = ctx;
    auto run = std::make_shared<std::vector<int>>();
    QString current;
    bool first = true;
    for (const int r : *rows) {
        probe.rows[conn] = r;
        // Keys are compared as text, evaluated with default page info and format settings.
        const QString value = evaluate(key, probe, {}, {}).toString();
        if (!run->empty() && value != current) {
            group(d, level, ctx, run, first, sink);
            first = false;
            run = std::make_shared<std::vector<int>>();
        }
        current = value;
        run->push_back(r);
    }
    if (!run->empty())
        group(d, level, ctx, run, first, sink);
}

void StreamBuilder::group(const DataBand& d, size_t level, const RowContext& parent, const Rows& rows,
                          bool first, const Sink& sink) const {
    const Group& g = d.groups[level];
    RowContext ctx = parent;
    const QString key = connectionKey(d.connection);
    ctx.rows[key] = rows->front();
    // The scope is the group's own rows, so sum() in the group footer covers only this group.
    ctx.scope = {key, rows};
    // A new page goes between groups: the first one stays under the title and headers.
    if (g.header && g.header->newPageBefore && !first)
        sink(Event{Event::PageBreak, nullptr, {}, 0, 0});
    const bool repeat = g.header && g.header->repeat;
    // A header is never left alone at the foot of a page: it keeps the first row (or, when asked,
    // the whole group) with it.
    double keep = 0;
    if (g.header && g.header->keepTogether)
        keep = measure([&](const Sink& s) {
            put(g.header, ctx, s);
            groups(d, level + 1, ctx, rows, s);
            put(g.footer, ctx, s);
        });
    else if (g.header && d.detail)
        keep = m_renderer.bandHeight(*g.header, ctx) + m_renderer.bandHeight(*d.detail, ctx);
    const bool pushed = put(g.header, ctx, sink, repeat ? Event::PushHeader : Event::Place, keep);
    groups(d, level + 1, ctx, rows, sink);
    if (pushed && repeat)
        sink(Event{Event::PopHeader, nullptr, {}, 0, 0});
    put(g.footer, ctx, sink);
}

void StreamBuilder::details(const DataBand& d, const RowContext& parent, const Rows& rows,
                            const Sink& sink) const {
    RowContext ctx = parent;
    const QString key = connectionKey(d.connection);
    for (const int r : *rows) {
        ctx.rows[key] = r;
        detailRow(d, ctx, sink);
    }
}

// Each child band gets the rows linked to the current master row, narrowed by its filter. Children
// are laid out with this row's context, so their expressions can still read the master row.
void StreamBuilder::detailRow(const DataBand& d, const RowContext& ctx, const Sink& sink) const {
    const auto children = [&](const Sink& s) {
        for (const DataBand& c : d.children)
            data(c, ctx,
                 filtered(c, ctx,
                          childRows(c, connectionKey(d.connection), ctx.rowOf(connectionKey(d.connection)))),
                 s);
    };
    double keep = 0;
    if (d.detail && d.detail->keepTogether)
        keep = measure([&](const Sink& s) {
            put(d.detail, ctx, s);
            children(s);
        });
    put(d.detail, ctx, sink, Event::Place, keep);
    children(sink);
}

// A linear scan of the detail rows. A row is kept when, for every index i, the row's value of
// detail field i equals the master row's value of master field i as text; with no master fields,
// every row is kept. This relies on both connections being registered and on detailFields being at
// least as long as masterFields.
Rows StreamBuilder::childRows(const DataBand& child, const QString& masterKey, int masterRow) const {
    const RowSource* detail = source(child.connection);
    const RowSource* master = m_connections.value(masterKey);
    auto rows = std::make_shared<std::vector<int>>();
    std::vector<std::pair<int, QString>> link;
    for (qsizetype i = 0; i < child.masterFields.size(); ++i)
        link.emplace_back(detail->fieldIndex(child.detailFields[i]),
                          master->value(masterRow, child.masterFields[i]).toString());
    for (int r = 0; r < detail->rowCount(); ++r) {
        if (std::all_of(link.begin(), link.end(),
                        [&](const auto& l) { return detail->value(r, l.first).toString() == l.second; }))
            rows->push_back(r);
    }
    return rows;
}

Rows StreamBuilder::filtered(const DataBand& d, const RowContext& ctx, Rows rows) const {
    // Without a filter, the same shared row list is returned unchanged.
    if (!d.filter)
        return rows;
    RowContext probe = ctx;
    const QString key = connectionKey(d.connection);
    auto kept = std::make_shared<std::vector<int>>();
    for (const int r : *rows) {
        probe.rows[key] = r;
        if (evaluate(*d.filter, probe, {}, {}).toBool())
            kept->push_back(r);
    }
    return kept;
}

// Body bands stop at m_bottom, which is the page height minus the bottom margin and the page
// footer's height. m_headers is the stack of pushed headers, outermost first.
class Paginator {
public:
    Paginator(const Report& r, const BandRenderer& renderer) : m_report(r), m_renderer(renderer) {
        const QSizeF size = r.page.pageSize();
        double footer = r.pageFooter ? r.pageFooter->height : 0;
        m_bottom = size.height() - r.page.margins.bottom() - footer;
    }
    void take(Event&& e);
    Document finish();

private:
    void newPage();
    void place(const Event& e);

    const Report& m_report;
    const BandRenderer& m_renderer;
    Document m_doc;
    std::vector<Event> m_headers;
    double m_y = 0, m_bottom = 0;
    bool m_bodyOnPage = false;
};

void Paginator::newPage() {
    m_doc.pages.emplace_back();
    m_y = m_report.page.margins.top();
    m_bodyOnPage = false;
    const RowContext base;
    const auto& header = m_report.pageHeader;
    // The page header skips the first page unless firstPage is set.
    if (header && (header->firstPage || m_doc.pages.size() > 1) && m_renderer.isVisible(*header, base)) {
        m_doc.pages.back().bands.push_back({&*header, base, m_y, header->height});
        m_y += header->height;
    }
    for (const Event& h : m_headers) {
        m_doc.pages.back().bands.push_back({h.band, h.ctx, m_y, h.height});
        m_y += h.height;
    }
}

void Paginator::place(const Event& e) {
    // A page is opened only when this page already holds body bands, so a band taller than a page
    // is placed on a fresh page rather than breaking forever. Example: y 270 with keep 10 and
    // bottom 277 opens a new page; 0.001 absorbs rounding.
    if (m_doc.pages.empty() || (m_bodyOnPage && m_y + e.keep > m_bottom + 0.001))
        newPage();
    m_doc.pages.back().bands.push_back({e.band, e.ctx, m_y, e.height});
    m_y += e.height;
    m_bodyOnPage = true;
}

void Paginator::take(Event&& e) {
    switch (e.type) {
    case Event::Place:
        place(e);
        break;
    case Event::PushHeader:
        // The header is placed once now, and newPage repeats it until it is popped.
        place(e);
        m_headers.push_back(std::move(e));
        break;
    case Event::PopHeader:
        m_headers.pop_back();
        break;
    case Event::PageBreak:
        // A break on a page with no body yet is ignored, so no blank page appears.
        if (m_bodyOnPage)
            newPage();
        break;
    }
}

Document Paginator::finish() {
    // Even an empty report yields one page.
    if (m_doc.pages.empty())
        newPage();
    return std::move(m_doc);
}

} // namespace

// Report-level bands bind against the report's connection, which is also the master connection of
// the top-level data bands.
void bindReport(const Report& report, const ConnectionMap& connections) {
    for (const std::optional<Band>* b :
         {&report.title, &report.pageHeader, &report.pageFooter, &report.summary})
        bindBand(*b, report.connection, connections);
    for (const DataBand& d : report.data)
        bindData(d, report.connection, connections);
}

Document layoutReport(const Report& report, const ConnectionMap& connections, const BandRenderer& renderer) {
    Paginator paginator(report, renderer);
    // Events go straight from the builder to the paginator, with no buffering.
    StreamBuilder(report, connections, renderer).run([&](Event&& e) { paginator.take(std::move(e)); });
    return paginator.finish();
}

void paintPage(QPainter& p, const Report& report, const Document& doc, int pageIndex,
               const BandRenderer& renderer) {
    // Page numbers start at 1; pages is the total count of the finished document.
    const PageInfo info{pageIndex + 1, int(doc.pages.size())};
    const double left = report.page.margins.left();
    for (const PlacedBand& b : doc.pages[size_t(pageIndex)].bands)
        renderer.paint(p, *b.band, b.ctx, {left, b.y}, b.height, info);
    if (report.pageFooter) {
        const RowContext base;
        // The footer sits on the space the Paginator kept free above the bottom margin.
        const double y =
            report.page.pageSize().height() - report.page.margins.bottom() - report.pageFooter->height;
        if (renderer.isVisible(*report.pageFooter, base))
            renderer.paint(p, *report.pageFooter, base, {left, y}, report.pageFooter->height, info);
    }
}

} // namespace report
