#pragma once

#include "ReportResources.h"

#include <QStringList>

class CREPageItem;
class ReportChartData;
class ReportDocument;
class ReportPage;

// Report documents for the designer tests: a document that uses every item type and sets every
// stored field to a value other than its default, and field-by-field descriptions that name the
// first field where two documents differ.
namespace ReportSamples {

// Small pictures in every slot, the designer's handle colour.
ReportResources resources();
// Sets every stored field of an item to values derived from seed.
void fill(CREPageItem *item, int seed);
// A frame of w x h at (x, y) holding a content item of the given type.
CREPageItem *addFrame(ReportPage *page, int contentType, double x, double y, double w, double h);
// Replaces the document by one with a shared page, two page lists and, on the first page, one
// element of each content type (2-19), a frame without content and a turned frame; the data
// source gets its own set and return dates.
void fillDocument(ReportDocument &document);
// A small document of the same kinds: a shared page, a page with a data field, a picture, a
// page reference, a chart item with properties and a frame without content.
void fillCompactDocument(ReportDocument &document);
void fillChartData(ReportChartData &data);
// The bytes of a layout of pageCount pages, each with a grey background of side x side pixels,
// as another program might have written it: saved with small backgrounds, whose stored pictures
// are then swapped for the large one (the designer writes no layout beyond what its pictures
// may take together).
QByteArray layoutWithBackgrounds(ReportResources *resources, int pageCount, int side);

// One line per stored field. withLegacy adds the legacy ephemeris records, which only layouts of
// version 262 and older fill.
QStringList describe(const CREPageItem *item, bool withLegacy = false);
QStringList describe(const ReportDocument &document, bool withLegacy = false);
// The report's own set as the layout stores it.
QStringList describeOwnData(const ReportChartData &data);

}
