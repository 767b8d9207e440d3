#pragma once

#include "Expression.h"

namespace report {

// Number patterns: 0 a digit always shown, # a digit shown when significant, . the decimal point,
// a comma anywhere in the integer part turns on thousands grouping, up to three sections
// "positive;negative;zero" (the negative section is given the absolute value), other characters
// are copied. Dates take Qt patterns such as dd.MM.yyyy.
QString formatNumber(double value, const QString& pattern, const FormatSettings& settings);
QString formatValue(const QVariant& value, const QString& pattern, const FormatSettings& settings);
bool isNumber(const QVariant& value);
double roundHalfAway(double value, int decimals);

} // namespace report
