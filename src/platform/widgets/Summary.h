#pragma once

#include <QString>
#include <QVariant>

namespace platform {

class Dataset;

// A footer or group-footer figure over one column.
struct Summary {
    enum Kind { Sum, Count, Min, Max, Average };
    QString column;
    Kind kind = Sum;
    QString format; // see formatValue; empty for the value as is
    friend bool operator==(const Summary&, const Summary&) = default;
};

// When a grid shows a group's footer row: always (also under a collapsed group), only while
// the group is expanded, or never.
enum class GroupFooterMode { Always, WhenExpanded, Never };

// The figure over the view rows [first, last] of a dataset. Sums of numeric columns are
// exact (Decimal); of integers qint64; of floats double. Nulls are skipped.
QVariant summaryValue(const Dataset& dataset, const Summary& summary, int first, int last);
QString summaryText(const Dataset& dataset, const Summary& summary, int first, int last);

QString summaryKindName(Summary::Kind kind);
bool summaryKindFromName(const QString& name, Summary::Kind* kind);

} // namespace platform
