#pragma once

#include <QColor>

// Text against its ground as WCAG 2 measures it: the contrast ratio of two colours, from 1 (the
// same colour) to 21 (black on white), and the least ratio for normal text (AA).
namespace ContrastRatio {
constexpr double leastForText = 4.5;
double between(const QColor &one, const QColor &other);
}
