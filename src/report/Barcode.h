#pragma once

#include "ReportModel.h"

#include <QPainter>

namespace report {

// True for 12 digits, or 13 digits whose last one is the right check digit.
bool isValidEan13(const QString& value);

// Draws the symbol's bars as filled rectangles into rect (device pixels), with the human readable
// text under them when asked. An empty value draws nothing; a value EAN-13 cannot take is drawn
// as Code 128.
void paintBarcode(QPainter& p, const QRectF& rect, const QString& value, BarcodeType type, bool withText,
                  const QFont& font);

} // namespace report
