#pragma once

#include "AspectPeriodTable.h"

// The aspect period table of a report page: the whole range and every band fitted into the
// item's rectangle, with the day captions drawn above the grid and the point glyphs left of it,
// the bars painted with the grid. It computes with the report's own chart settings, never the
// global ones, at a step of an hour. Built off-screen by the report painter, which either hands
// it a cached result or lets it compute, then has it paint onto the page and deletes it.
// Not a QML type. GUI thread only.
class AspectPeriodTableWithHeaders : public AspectPeriodTable
{
    Q_OBJECT
public:
    // Width of the glyph column and height of the caption row, in the painter's units.
    static constexpr float headerSize = 50;

    AspectPeriodTableWithHeaders();

    void setPrintSize(float width, float height);
    void setReportPeriod(const AstroSettings &settings, const QDate &start, const QDate &end);
    void setReportData(const PersonalData &personal, const PersonalData &local, const PersonalData &partner);
    // A result computed before: painted without any search.
    void setResultData(const QList<AspectPeriod> &periods, const QMap<int, int> &maxLinePosition);

    // Starts the search and waits for its result in a local event loop; false, at once, when no
    // search could start (calculate() refused), and the table then paints without bars.
    bool calculateAndWait();

    void paint(QPainter *painter) override;

protected:
    void updateLayout() override;

private:
    void drawDayCaptions(QPainter *painter) const;
    void drawPointGlyphs(QPainter *painter) const;

    float printWidth = 0;
    float printHeight = 0;
};
