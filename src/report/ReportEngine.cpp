/*
 * Turns a project report into pages on PDF, printer, any paged device or images, through one fixed
 * pipeline. prepare binds the report to the connections, then a BandRenderer is made for the
 * target device's resolution. layoutReport splits the bands into pages with that renderer, and
 * paintPage draws each page. Layout and painting share the renderer so that measured heights match
 * what is drawn. The engine owns model adapters in m_adapters, while m_connections holds raw
 * pointers to them and to caller-owned sources.
 */
#include "ReportEngine.h"

#include "Layout.h"
#include "ReportError.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

namespace {

// The bands are placed inside r.page.margins by the layout itself, so the device gets zero
// margins. Otherwise the margins would be applied twice.
QPageLayout pageLayout(const Report& r) {
    // Margins are the report's business; the device draws on the whole sheet.
    return QPageLayout(QPageSize(r.page.size, QPageSize::Millimeter),
                       r.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The renderer is built on the device before layout because band heights depend on its pixels per
// mm. newPage is called only between pages, so one page never adds a blank sheet.
int paintAll(QPagedPaintDevice& device, const Report& r, const Project& project,
             const ConnectionMap& connections) {
    const BandRenderer renderer(project.formatSettings(), &device);
    const Document doc = layoutReport(r, connections, renderer);
    QPainter p;
    if (!p.begin(&device))
        throw ReportError(QStringLiteral("Dispozitivul de tiparire nu poate fi deschis"));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(p, r, doc, i, renderer);
    }
    p.end();
    return int(doc.pages.size());
}

} // namespace

ReportEngine::ReportEngine(Project project) : m_project(std::move(project)) {}

// The caller keeps ownership of source. The map holds only the pointer.
void ReportEngine::setConnection(const QString& name, const RowSource* source) {
    m_connections.insert(connectionKey(name), source);
}

// The adapter is stored in m_adapters so the raw pointer put in m_connections stays valid until
// clearConnections.
void ReportEngine::setConnection(const QString& name, const QAbstractItemModel* model) {
    m_adapters.push_back(std::make_shared<ModelRowSource>(model));
    setConnection(name, m_adapters.back().get());
}

void ReportEngine::clearConnections() {
    m_connections.clear();
    m_adapters.clear();
}

// An unknown report name throws from Project::report without the prefix. Binding errors get the
// report name in front.
const Report& ReportEngine::prepare(const QString& reportName) const {
    const Report& r = m_project.report(reportName);
    try {
        bindReport(r, m_connections);
    } catch (const ReportError& e) {
        throw ReportError(QStringLiteral("Raportul '%1': %2").arg(r.name, e.message()));
    }
    return r;
}

int ReportEngine::render(QPagedPaintDevice& device, const QString& reportName) const {
    const Report& r = prepare(reportName);
    // The page layout is set before paintAll, so the renderer and layout see the report's page
    // size and resolution.
    device.setPageLayout(pageLayout(r));
    return paintAll(device, r, m_project, m_connections);
}

int ReportEngine::exportPdf(const QString& fileName, const QString& reportName, int dpi) const {
    const Report& r = prepare(reportName);
    QPdfWriter writer(fileName);
    // The resolution sets the pixels per mm the renderer uses for layout and drawing.
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Ruvazur Uvar"));
    writer.setTitle(r.name);
    writer.setPageLayout(pageLayout(r));
    return paintAll(writer, r, m_project, m_connections);
}

int ReportEngine::print(QPrinter& printer, const QString& reportName) const {
    const Report& r = prepare(reportName);
    // Full-page mode puts the origin at the paper corner, to match the zero margins from
    // pageLayout.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(r));
    return paintAll(printer, r, m_project, m_connections);
}

namespace {

// When blank, only the resolution matters, so a 1x1 image is enough. Otherwise, A4 at 150 dpi
// gives 210/25.4*150 ≈ 1240 by 1754 pixels. 300 dpi is stored as round(300/0.0254) = 11811 dots
// per metre.
QImage pageImage(const Report& r, int dpi, bool blank) {
    const QSizeF mm = r.page.pageSize();
    QImage page = blank ? QImage(1, 1, QImage::Format_RGB32)
                        : QImage(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi),
                                 QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    return page;
}

} // namespace

int ReportEngine::pageCount(const QString& reportName, int dpi) const {
    const Report& r = prepare(reportName);
    // Laid out at the same dpi, so the count matches renderImages or exportPdf at that resolution.
    const QImage metrics = pageImage(r, dpi, true); // only its resolution is used
    const BandRenderer renderer(m_project.formatSettings(), &metrics);
    return int(layoutReport(r, m_connections, renderer).pages.size());
}

QList<QImage> ReportEngine::renderImages(const QString& reportName, int dpi) const {
    const Report& r = prepare(reportName);
    QImage page = pageImage(r, dpi, false);
    const BandRenderer renderer(m_project.formatSettings(), &page);
    const Document doc = layoutReport(r, m_connections, renderer);
    QList<QImage> images;
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        // A single image is reused for every page, so it is cleared to white before each one and
        // copied into the list afterwards.
        page.fill(Qt::white);
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        paintPage(p, r, doc, i, renderer);
        p.end();
        images << page.copy();
    }
    return images;
}

bool ReportEngine::printWithDialog(QWidget* parent, const QString& reportName) const {
    // Binding errors throw before the dialog opens. print binds again when it runs.
    prepare(reportName);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(m_project.report(reportName)));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    print(printer, reportName);
    return true;
}

void ReportEngine::preview(QWidget* parent, const QString& reportName) const {
    prepare(reportName); // errors surface here, before the dialog opens
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(m_project.report(reportName)));
    QPrintPreviewDialog dialog(&printer, parent);
    // Each time the preview asks for pages, the whole report is laid out and painted again.
    // Capturing reportName by reference works because exec() blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) { print(*target, reportName); });
    dialog.exec();
}

} // namespace report
