/*
 * Draws a vehicle's odometer readings over time and shows the average kilometres per day. One line
 * series joins every reading, and two scatter series split the same points into normal markers and
 * larger red markers for readings marked backwards. All three share one date-time x axis and one
 * value y axis. The constructor adds the series before the axes are attached, and setReadings
 * relies on there being exactly one axis per direction. setReadings refills the series, sets the
 * average label, switches between the chart and the no-readings sentence, and sets both axis
 * ranges from the data.
 */
#include "OdometerChart.h"

#include "platform/ui/Window.h"
#include "platform/widgets/DisplayFormat.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace vehicles {

namespace {

qreal msecs(const QDate& date) {
    // X values are milliseconds since the epoch at the start of the day, the form QDateTimeAxis
    // positions points by.
    return qreal(date.startOfDay().toMSecsSinceEpoch());
}

QScatterSeries* markers(const QColor& colour, qreal size) {
    auto* s = new QScatterSeries;
    s->setColor(colour);
    s->setBorderColor(colour);
    s->setMarkerSize(size);
    return s;
}

} // namespace

OdometerChart::OdometerChart(QWidget* parent) : QWidget(parent) {
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_line = new QLineSeries;
    m_points = markers(QColor(0x1f, 0x5f, 0xa8), 7);
    // Readings lower than the one before: a typing error or a replaced dashboard.
    m_backwards = markers(Qt::red, 12);
    for (QXYSeries* s : {static_cast<QXYSeries*>(m_line), static_cast<QXYSeries*>(m_points),
                         static_cast<QXYSeries*>(m_backwards)})
        m_chart->addSeries(s);
    auto* x = new QDateTimeAxis;
    x->setFormat("MM.yyyy");
    auto* y = new QValueAxis;
    y->setLabelFormat("%.0f");
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    // Attaching must come after both addSeries and addAxis, since it iterates the series the chart
    // already holds.
    for (QAbstractSeries* s : m_chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(360, 190);

    auto* caption = new QLabel("Kilometraj", this);
    auto* averageCaption = new QLabel("Medie km/zi:", this);
    m_average = new QLabel(this);
    m_average->setObjectName("medie_km_zi");
    platform::markAsData(m_average);
    // Without readings an empty frame with made-up axes would say nothing: a sentence does.
    m_none = new QLabel("Vehiculul nu are inca nicio citire de kilometraj.", this);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->hide();
    auto* legend = new QLabel("Rosu: citire mai mica decat precedenta", this);
    legend->setStyleSheet("color: #c00000");
    auto* head = new QHBoxLayout;
    head->addWidget(caption);
    head->addStretch(1);
    head->addWidget(averageCaption);
    head->addWidget(m_average);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(m_view, 1);
    // Chart view and sentence share the same stretch; setReadings keeps exactly one of them
    // visible.
    layout->addWidget(m_none, 1);
    layout->addWidget(legend);
}

void OdometerChart::setReadings(const QList<OdometerReading>& readings, const QVariant& kmPerDay) {
    m_line->clear();
    m_points->clear();
    m_backwards->clear();
    for (const OdometerReading& r : readings) {
        const QPointF p(msecs(r.date), qreal(r.km));
        m_line->append(p);
        (r.backwards ? m_backwards : m_points)->append(p);
    }
    // A null average clears the label; any other value is shown with the ",0.0" format.
    m_average->setText(kmPerDay.isNull() ? QString() : platform::formatValue(kmPerDay, ",0.0"));

    // value(0) yields the single axis the constructor added for each direction.
    auto* x = static_cast<QDateTimeAxis*>(m_chart->axes(Qt::Horizontal).value(0));
    auto* y = static_cast<QValueAxis*>(m_chart->axes(Qt::Vertical).value(0));
    m_view->setVisible(!readings.isEmpty());
    m_none->setVisible(readings.isEmpty());
    // With no readings, the axes keep their previous ranges while the chart is hidden.
    if (readings.isEmpty())
        return;
    // The x range uses the first and last readings in list order, not the earliest and latest
    // dates, so it spans the data only when readings arrive oldest first.
    QDate first = readings.first().date, last = readings.last().date;
    qint64 low = readings.first().km, high = low;
    for (const OdometerReading& r : readings) {
        low = qMin(low, r.km);
        high = qMax(high, r.km);
    }
    // A month either side, so that the first and last readings are not on the frame.
    x->setRange(first.addMonths(-1).startOfDay(), last.addMonths(1).startOfDay());
    // The pad is a tenth of the span, at least 1000 km. For readings from 40,000 to 52,000 it is
    // 1,200, giving 38,800 to 53,200; a single reading of 40,000 gives 39,000 to 41,000. The lower
    // bound never goes below 0.
    const qint64 pad = qMax<qint64>((high - low) / 10, 1000);
    y->setRange(qreal(qMax<qint64>(0, low - pad)), qreal(high + pad));
    // Rounding to nice tick values may widen the range beyond the padded bounds.
    y->applyNiceNumbers();
}

} // namespace vehicles
