#pragma once

#include "ReportModel.h"

#include <QPainter>

namespace report {

// True for 12 digits, or 13 digits whose last one is the right check digit.
bool isValidEan13(const QString& value);

// The narrowest box an EAN-13 symbol fits in with its quiet zones at the smallest module
// scanners read (80 % of nominal).
double minimumEan13WidthMm();

// Draws the symbol's bars as filled rectangles into rect (device pixels), with the human readable
// text under them when asked. The symbol and its standard quiet zones share the rect's width,
// centred, within the symbology's module sizes. An empty value draws nothing; a value EAN-13
// cannot take is drawn as Code 128.
void paintBarcode(QPainter& p, const QRectF& rect, const QString& value, BarcodeType type, bool withText,
                  const QFont& font);

} // namespace report
