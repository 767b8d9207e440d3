/*
 * Reads a report project from XML into Report structures, and keeps the loaded reports for lookup
 * by name. Project::fromXml reads the global number and date settings, then hands each <report>
 * element to a Reader. The Reader walks the element tree recursively: report, page, bands, data
 * bands with their groups and nested data, then elements. Every problem goes through Reader::fail,
 * which throws a ReportError carrying the XML line and tag, so the first error stops the whole
 * load. Project::load adds the file name to any such error, and report names are compared without
 * regard to case throughout.
 */
#include "Project.h"

#include "Barcode.h"
#include "ReportError.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace report {

namespace {

// Stateless apart from the directory that relative image paths are resolved against, so one
// instance serves every report of a project.
class Reader {
public:
    explicit Reader(const QString& baseDir) : m_baseDir(baseDir) {}
    Report report(const QDomElement& e) const;

private:
    [[noreturn]] void fail(const QDomElement& e, const QString& what) const;
    double number(const QDomElement& e, const char* attr, double fallback = 0) const;
    bool flag(const QDomElement& e, const char* attr, bool fallback = false) const;
    ExprPtr expression(const QDomElement& e, const QString& text) const;
    PageSetup page(const QDomElement& e) const;
    Band band(const QDomElement& e) const;
    std::optional<Band> optionalBand(const QDomElement& parent, const char* tag) const;
    DataBand data(const QDomElement& e) const;
    Element element(const QDomElement& e) const;
    void text(const QDomElement& e, Element& el) const;
    void image(const QDomElement& e, Element& el) const;
    void barcode(const QDomElement& e, Element& el) const;

    QString m_baseDir;
};

void Reader::fail(const QDomElement& e, const QString& what) const {
    throw ReportError(QStringLiteral("Linia %1 (<%2>): %3").arg(e.lineNumber()).arg(e.tagName(), what));
}

// A missing or empty attribute gives the fallback. Any other text must parse as a double or the
// load fails, so width="" means 0 but width="abc" is an error.
double Reader::number(const QDomElement& e, const char* attr, double fallback) const {
    const QString s = e.attribute(QLatin1String(attr));
    if (s.isEmpty())
        return fallback;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        fail(e, QStringLiteral("atributul %1 nu este un numar: '%2'").arg(QLatin1String(attr), s));
    return v;
}

// The check ignores case, so "TRUE", "1" and "Yes" give true. Any other non-empty text, such as
// "no" or "on", gives false rather than an error.
bool Reader::flag(const QDomElement& e, const char* attr, bool fallback) const {
    const QString s = e.attribute(QLatin1String(attr)).toLower();
    return s.isEmpty() ? fallback : (s == u"true" || s == u"1" || s == u"yes");
}

// Parse errors are rethrown through fail so they carry the line of the element holding the
// expression. fail never returns, so control cannot fall off the end.
ExprPtr Reader::expression(const QDomElement& e, const QString& text) const {
    try {
        return parseExpression(text);
    } catch (const ReportError& err) {
        fail(e, err.message());
    }
}

// When the report has no <page> child, e is null and every attribute takes its default, giving A4
// portrait with 10 mm margins.
PageSetup Reader::page(const QDomElement& e) const {
    PageSetup p;
    const QString size = e.attribute(QStringLiteral("size"), QStringLiteral("A4")).toUpper();
    // A4 is not assigned here because it is already PageSetup's default size. The size name is
    // compared after toUpper, so "a5" and "custom" are accepted.
    if (size == u"A5")
        p.size = {148, 210};
    else if (size == u"CUSTOM")
        p.size = {number(e, "width"), number(e, "height")};
    else if (size != u"A4")
        fail(e, QStringLiteral("format de pagina necunoscut '%1'").arg(size));
    // This catches a custom size without width or height, because number() then returns 0.
    if (p.size.width() <= 0 || p.size.height() <= 0)
        fail(e, QStringLiteral("dimensiunea paginii lipseste"));
    p.landscape = e.attribute(QStringLiteral("orientation")).toLower() == u"landscape";
    // The order is left, top, right, bottom. For example, "5,8,5,8" gives 5 mm side margins and 8
    // mm top and bottom.
    const QStringList m = e.attribute(QStringLiteral("margins"), QStringLiteral("10,10,10,10")).split(u',');
    if (m.size() != 4)
        fail(e, QStringLiteral("margins cere patru valori: stanga,sus,dreapta,jos"));
    p.margins = {m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()};
    return p;
}

// Every child element is read as a report element, so any unknown tag inside a band fails the
// load.
Band Reader::band(const QDomElement& e) const {
    Band b;
    b.height = number(e, "height");
    b.keepTogether = flag(e, "keepTogether");
    b.newPageBefore = flag(e, "newPage");
    b.repeat = flag(e, "repeat");
    // A page header prints on the first page unless firstPage="false" is given.
    b.firstPage = flag(e, "firstPage", true);
    if (e.hasAttribute(QStringLiteral("visible")))
        b.visibleWhen = expression(e, e.attribute(QStringLiteral("visible")));
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        b.elements.push_back(element(c));
    return b;
}

// Only the first child with the tag is used; any later duplicates are ignored.
std::optional<Band> Reader::optionalBand(const QDomElement& parent, const char* tag) const {
    const QDomElement e = parent.firstChildElement(QLatin1String(tag));
    if (e.isNull())
        return std::nullopt;
    return band(e);
}

// Recursive: nested <data> children become sub-detail DataBands read the same way.
DataBand Reader::data(const QDomElement& e) const {
    DataBand d;
    d.connection = e.attribute(QStringLiteral("connection"));
    if (d.connection.isEmpty())
        fail(e, QStringLiteral("lipseste atributul connection"));
    // SkipEmptyParts means "a;;b" gives two fields. The counts must match because master and
    // detail fields are paired by position.
    d.masterFields = e.attribute(QStringLiteral("masterFields")).split(u';', Qt::SkipEmptyParts);
    d.detailFields = e.attribute(QStringLiteral("detailFields")).split(u';', Qt::SkipEmptyParts);
    if (d.masterFields.size() != d.detailFields.size())
        fail(e, QStringLiteral("masterFields si detailFields au numar diferit de campuri"));
    if (e.hasAttribute(QStringLiteral("filter")))
        d.filter = expression(e, e.attribute(QStringLiteral("filter")));
    d.header = optionalBand(e, "header");
    d.detail = optionalBand(e, "detail");
    d.footer = optionalBand(e, "footer");
    // Groups are pushed in document order, and DataBand::groups treats the first one as the
    // outermost.
    for (QDomElement g = e.firstChildElement(QStringLiteral("group")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("group"))) {
        // The by expression is checked before the push because a group without a key could not
        // split rows.
        if (g.attribute(QStringLiteral("by")).isEmpty())
            fail(g, QStringLiteral("lipseste atributul by"));
        d.groups.push_back({expression(g, g.attribute(QStringLiteral("by"))), optionalBand(g, "groupHeader"),
                            optionalBand(g, "groupFooter")});
    }
    for (QDomElement c = e.firstChildElement(QStringLiteral("data")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("data")))
        d.children.push_back(data(c));
    return d;
}

// With no attributes the result is left and vertically centred, the same as Element's default
// alignment.
Qt::Alignment alignment(const QDomElement& e) {
    const QString h = e.attribute(QStringLiteral("align")).toLower();
    const QString v = e.attribute(QStringLiteral("valign")).toLower();
    Qt::Alignment a = h == u"right"     ? Qt::AlignRight
                      : h == u"center"  ? Qt::AlignHCenter
                      : h == u"justify" ? Qt::AlignJustify
                                        : Qt::AlignLeft;
    return a | (v == u"top" ? Qt::AlignTop : v == u"bottom" ? Qt::AlignBottom : Qt::AlignVCenter);
}

// The rectangle is read first for every kind, because barcode() checks its width. Lines then
// overwrite it.
Element Reader::element(const QDomElement& e) const {
    Element el;
    const QString tag = e.tagName();
    el.rect = {number(e, "x"), number(e, "y"), number(e, "w"), number(e, "h")};
    el.penWidth = number(e, "width", 0.2);
    if (e.hasAttribute(QStringLiteral("color")))
        el.color = QColor(e.attribute(QStringLiteral("color")));
    if (e.hasAttribute(QStringLiteral("fill")))
        el.fill = QColor(e.attribute(QStringLiteral("fill")));
    if (tag == u"text" || tag == u"field" || tag == u"expr") {
        text(e, el);
    } else if (tag == u"line") {
        el.kind = Element::Kind::Line;
        // The rectangle is built from the two end points and is not normalised, so x1=10 x2=0
        // keeps its direction from topLeft to bottomRight.
        el.rect =
            QRectF(QPointF(number(e, "x1"), number(e, "y1")), QPointF(number(e, "x2"), number(e, "y2")));
    } else if (tag == u"box") {
        el.kind = Element::Kind::Box;
    } else if (tag == u"image") {
        image(e, el);
    } else if (tag == u"barcode") {
        barcode(e, el);
    } else {
        fail(e, QStringLiteral("element necunoscut"));
    }
    return el;
}

// Three tags share this path. <text> is a literal, <field> names a field, and <expr> is parsed as
// an expression.
void Reader::text(const QDomElement& e, Element& el) const {
    const QString tag = e.tagName();
    if (tag == u"text")
        el.value = literalExpression(e.text());
    else if (tag == u"field")
        el.value = fieldExpression(e.attribute(QStringLiteral("field")));
    else
        el.value = expression(e, e.text());
    // The field expression has already been built at this point, so an empty field name is
    // rejected only after that.
    if (tag == u"field" && e.attribute(QStringLiteral("field")).isEmpty())
        fail(e, QStringLiteral("lipseste atributul field"));
    el.format = e.attribute(QStringLiteral("format"));
    el.font = QFont(e.attribute(QStringLiteral("font"), QStringLiteral("DejaVu Sans")));
    el.font.setPointSizeF(number(e, "size", 9));
    el.font.setBold(flag(e, "bold"));
    el.font.setItalic(flag(e, "italic"));
    el.align = alignment(e);
    el.canGrow = flag(e, "canGrow");
    // wrap defaults to canGrow, so a growing text wraps unless wrap="false" is set.
    el.wordWrap = flag(e, "wrap", el.canGrow);
    el.border = flag(e, "border");
}

void Reader::image(const QDomElement& e, Element& el) const {
    el.kind = Element::Kind::Image;
    const QString src = e.attribute(QStringLiteral("src"));
    // With no src, the element's trimmed text is decoded as base64 image data. Otherwise src is
    // resolved against the base directory, which is the current directory when it is empty.
    const bool ok = src.isEmpty()
                        ? el.image.loadFromData(QByteArray::fromBase64(e.text().trimmed().toLatin1()))
                        : el.image.load(QDir(m_baseDir).absoluteFilePath(src));
    if (!ok)
        fail(e, QStringLiteral("imaginea nu poate fi citita '%1'").arg(src));
}

void Reader::barcode(const QDomElement& e, Element& el) const {
    el.kind = Element::Kind::Barcode;
    const QString type = e.attribute(QStringLiteral("type"), QStringLiteral("auto")).toLower();
    // An unknown type is first mapped to Auto and then rejected on the next check.
    el.barcode = type == u"ean13"     ? BarcodeType::Ean13
                 : type == u"code128" ? BarcodeType::Code128
                                      : BarcodeType::Auto;
    if (type != u"ean13" && type != u"code128" && type != u"auto")
        fail(e, QStringLiteral("tip de cod de bare necunoscut '%1'").arg(type));
    el.value = e.hasAttribute(QStringLiteral("field")) ? fieldExpression(e.attribute(QStringLiteral("field")))
                                                       : expression(e, e.text());
    // A box too narrow for EAN-13 bars a scanner reads is a mistake of the layout, not of the data.
    if (el.barcode != BarcodeType::Code128 && el.rect.width() < minimumEan13WidthMm())
        fail(e,
             QStringLiteral("un cod EAN-13 cere cel putin %1 mm latime (modul de 0,264 mm si zonele libere)")
                 .arg(std::ceil(minimumEan13WidthMm() * 10) / 10, 0, 'f', 1));
    el.barcodeText = flag(e, "text", true);
    el.font = QFont(QStringLiteral("DejaVu Sans"));
    el.font.setPointSizeF(number(e, "size", 7));
}

// The report's <page> is read before its bands. Top-level <data> elements are kept in document
// order.
Report Reader::report(const QDomElement& e) const {
    Report r;
    r.name = e.attribute(QStringLiteral("name"));
    if (r.name.isEmpty())
        fail(e, QStringLiteral("raportul nu are nume"));
    r.connection = e.attribute(QStringLiteral("connection"));
    r.page = page(e.firstChildElement(QStringLiteral("page")));
    r.title = optionalBand(e, "title");
    r.pageHeader = optionalBand(e, "pageHeader");
    r.pageFooter = optionalBand(e, "pageFooter");
    r.summary = optionalBand(e, "summary");
    for (QDomElement d = e.firstChildElement(QStringLiteral("data")); !d.isNull();
         d = d.nextSiblingElement(QStringLiteral("data")))
        r.data.push_back(data(d));
    // When no report connection is given, the first data band's connection serves the title, page
    // and summary bands.
    if (r.connection.isEmpty() && !r.data.empty())
        r.connection = r.data.front().connection;
    return r;
}

// Only the first character of each separator attribute is used. An empty attribute falls back to
// the comma and dot defaults, and dateFormat keeps FormatSettings' own default.
FormatSettings readFormatSettings(const QDomElement& root) {
    FormatSettings f;
    const QString dec = root.attribute(QStringLiteral("decimalSeparator"), QStringLiteral(","));
    const QString thou = root.attribute(QStringLiteral("thousandSeparator"), QStringLiteral("."));
    f.decimalSeparator = dec.isEmpty() ? QChar(u',') : dec[0];
    f.thousandSeparator = thou.isEmpty() ? QChar(u'.') : thou[0];
    f.dateFormat = root.attribute(QStringLiteral("dateFormat"), f.dateFormat);
    return f;
}

} // namespace

// The project file's folder becomes the base directory for relative image paths.
Project Project::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Proiectul de rapoarte '%1' nu poate fi deschis: %2")
                              .arg(fileName, file.errorString()));
    try {
        Project p = fromXml(file.readAll(), QFileInfo(fileName).absolutePath());
        // The file name is set only on this path, so a project built with fromXml has an empty
        // fileName().
        p.m_fileName = fileName;
        return p;
    } catch (const ReportError& e) {
        // The message is wrapped to add the file name in front of Reader's line-level message.
        throw ReportError(
            QStringLiteral("Proiectul de rapoarte '%1' este gresit: %2").arg(fileName, e.message()));
    }
}

Project Project::fromXml(const QByteArray& xml, const QString& baseDir) {
    QDomDocument doc;
    QString error;
    int line = 0, column = 0;
    if (!doc.setContent(xml, &error, &line, &column))
        throw ReportError(
            QStringLiteral("XML gresit la linia %1, coloana %2: %3").arg(line).arg(column).arg(error));
    const QDomElement root = doc.documentElement();
    if (root.tagName() != u"reportProject")
        throw ReportError(QStringLiteral("fisierul nu este un proiect de rapoarte (<reportProject>)"));
    Project p;
    p.m_format = readFormatSettings(root);
    const Reader reader(baseDir);
    // Reports go through addReport, so a duplicate name, compared without case, stops the load.
    for (QDomElement e = root.firstChildElement(QStringLiteral("report")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("report")))
        p.addReport(reader.report(e));
    if (p.m_reports.empty())
        throw ReportError(QStringLiteral("proiectul nu contine niciun raport"));
    // addReport has already set the default to the first report. This line replaces it with the
    // default attribute, if one is given, and the value is then checked to exist.
    p.m_default = root.attribute(QStringLiteral("default"), p.m_reports.front().name);
    if (!p.hasReport(p.m_default))
        throw ReportError(QStringLiteral("raportul implicit '%1' nu exista").arg(p.m_default));
    return p;
}

QStringList Project::reportNames() const {
    QStringList names;
    for (const Report& r : m_reports)
        names << r.name;
    return names;
}

// Names are compared without case, so "deviz" finds "Deviz".
bool Project::hasReport(const QString& name) const {
    return std::any_of(m_reports.begin(), m_reports.end(),
                       [&](const Report& r) { return r.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// setDefaultReport does not validate its argument, so an unknown default surfaces here as a
// ReportError.
const Report& Project::report(const QString& name) const {
    const QString wanted = name.isEmpty() ? m_default : name;
    for (const Report& r : m_reports) {
        if (r.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return r;
    }
    throw ReportError(
        QStringLiteral("Raportul '%1' nu exista in proiectul de rapoarte %2").arg(wanted, m_fileName));
}

// The returned reference stays valid only until the next addReport, because push_back may
// reallocate the vector.
Report& Project::addReport(Report report) {
    if (hasReport(report.name))
        throw ReportError(QStringLiteral("raportul '%1' apare de doua ori").arg(report.name));
    m_reports.push_back(std::move(report));
    // The first report added to an empty project becomes its default.
    if (m_default.isEmpty())
        m_default = m_reports.back().name;
    return m_reports.back();
}

} // namespace report
