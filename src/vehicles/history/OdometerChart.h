#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;

namespace vehicles {

// One odometer reading of a vehicle: its day, kilometres, the documents it came from and
// whether it is lower than the reading before it.
struct OdometerReading {
    QDate date;
    qint64 km = 0;
    QString documents;
    bool backwards = false;
};

// The odometer over time: a line through the readings, the readings that go backwards marked
// in red on it, and the average kilometres a day under the title.
class OdometerChart : public QWidget {
    Q_OBJECT
public:
    explicit OdometerChart(QWidget* parent = nullptr);

    // kmPerDay: the vehicle's average (from the database), invalid when unknown.
    void setReadings(const QList<OdometerReading>& readings, const QVariant& kmPerDay);

    QLineSeries* readingsSeries() const { return m_line; }
    QScatterSeries* backwardsSeries() const { return m_backwards; }
    // The average's figure, in the session's number format; empty when unknown.
    QLabel* averageLabel() const { return m_average; }
    QChartView* view() const { return m_view; }
    // Shown instead of the chart for a vehicle without readings.
    QLabel* noReadingsLabel() const { return m_none; }

private:
    QChart* m_chart;
    QChartView* m_view;
    QLineSeries* m_line;
    QScatterSeries* m_points;
    QScatterSeries* m_backwards;
    QLabel* m_average;
    QLabel* m_none;
};

} // namespace vehicles
