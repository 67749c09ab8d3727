// Writes the report layouts that ship with the program into a folder (res/charts) with the
// program's own layout writer:
//   QT_QPA_PLATFORM=offscreen make_default_layouts <folder>
// Natal, Transits, Synastry, Ephemeris and Map, A4 pages (one each, two for the Transits) whose
// content keeps a margin of 10 mm, so that it also fits a Letter sheet scaled to its height.
// The reports take the person, partner, chart settings and moment of the main window and store
// no data set of their own: ticking "Other" starts from the main window's data, as in a new
// report. The dated objects carry no dates of their own, so the ephemeris month, the graph and
// the aspect periods cover the month of the main window's moment and the map shows the birth
// moment, until the user gives them dates in the designer.
#include "CREPageItem.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportResources.h"

#include <QGuiApplication>
#include <QDir>
#include <QFont>
#include <QPainterPath>

#include <cstdio>

namespace {
// A month's days, the longest month: the graph's points.
constexpr int monthDays = 31;
const QColor titleColour(40, 40, 90);
const QColor lineColour(150, 150, 170);

enum NatalType { Personal = 1, PersonalTransit = 3, PersonalPartner = 5 };
// The graph's step choices: 0 an hour, 1 a day.
constexpr int StepDay = 1;
// The period table's "Type" and "Type data" choices.
constexpr int NatalTransitPeriods = 1;
constexpr int PersonsChart = 0;

class LayoutBuilder
{
public:
    LayoutBuilder() : document(&data, &resources, false) { document.clearDocument(); }

    CREPageItem *add(int type, const QString &key, const QRectF &rect)
    {
        auto *frame = new CREPageItem(&data, false);
        frame->type = ItemFrame;
        frame->hideFieldIcons = true;
        QPainterPath outline;
        outline.addRect(0, 0, rect.width(), rect.height());
        frame->setPath(outline);
        frame->setItemSize(rect.width(), rect.height());
        frame->moveBy(rect.x(), rect.y());
        auto *content = new CREPageItem(&data, false);
        content->type = type;
        content->key = key;
        content->text = key;
        content->setItemSize(rect.width(), rect.height());
        content->frame = frame;
        content->font.setPixelSize(14);
        frame->content = content;
        page->items.append(frame);
        return content;
    }

    CREPageItem *text(const QString &words, const QRectF &rect, int pixels, bool bold = false,
                      int alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        CREPageItem *item = add(ItemText, QStringLiteral("#text"), rect);
        item->text = words;
        item->showText = true;
        item->font.setPixelSize(pixels);
        item->font.setBold(bold);
        item->alignment = alignment;
        return item;
    }

    CREPageItem *title(const QString &words)
    {
        CREPageItem *item = text(words, QRectF(40, 36, 760, 56), 34, true, Qt::AlignHCenter | Qt::AlignVCenter);
        item->color = titleColour;
        CREPageItem *rule = add(ItemShape, QString(), QRectF(40, 96, 760, 2));
        rule->color = lineColour;
        rule->penWidth = 0;
        return item;
    }

    // A caption with its data field beside it; a field that may be long (a place) gets room for
    // a second line.
    void field(const QString &caption, const QString &key, double x, double y, double width = 360,
               double height = 30)
    {
        CREPageItem *label = text(caption, QRectF(x, y, 120, 30), 16, true);
        label->color = titleColour;
        CREPageItem *value = add(ItemText, key, QRectF(x + 124, y, width - 124, height));
        value->font.setPixelSize(height > 30 ? 14 : 16);
        value->alignment = Qt::AlignLeft | (height > 30 ? Qt::AlignTop : Qt::AlignVCenter);
    }

    CREPageItem *chart(int type, const QString &key, const QRectF &rect)
    {
        CREPageItem *item = add(type, key, rect);
        item->font.setPixelSize(10);
        return item;
    }

    // A chart drawn for the persons of the natal type (the wheel, the aspect grid).
    void chart(int type, const QString &key, const QRectF &rect, NatalType persons)
    {
        chart(type, key, rect)->intProperties[PropertyNatalType] = persons;
    }

    // Puts the print date at the foot of the page being built and starts another one.
    void nextPage()
    {
        footPage();
        pages << page;
        page = new ReportPage(&data, &resources, false);
    }

    // Puts the print date at the foot of the last page and writes the layout.
    bool finish(const QString &folder, const QString &name)
    {
        footPage();
        pages << page;
        for (int i = 0; i < pages.size(); ++i)
            pages.at(i)->name = pages.size() == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(i + 1);
        document.reportName = name;
        document.pageLists << pages;
        document.currentPage = pages.first();
        document.gridFlag = 0;
        const QString path = QDir(folder).filePath(name + QStringLiteral(".qkl"));
        const bool ok = ReportFile::saveFile(path, document) == 0;
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
        return ok;
    }

private:
    void footPage()
    {
        CREPageItem *printed = text(QStringLiteral("Printed"), QRectF(560, 1140, 110, 24), 12);
        printed->alignment = Qt::AlignRight | Qt::AlignVCenter;
        CREPageItem *date = add(ItemText, QStringLiteral("#print_date"), QRectF(676, 1140, 124, 24));
        date->font.setPixelSize(12);
        date->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    ReportChartData data;
    ReportResources resources;
    ReportDocument document;
    QVector<ReportPage *> pages;

public:
    ReportPage *page = new ReportPage(&data, &resources, false);
};

// The person's fields down the page's left; place and coordinates run across the whole width,
// so that a long place name stays on one line.
void personFields(LayoutBuilder &b, double x, double y)
{
    b.field(QStringLiteral("Name"), QStringLiteral("#full_name"), x, y);
    b.field(QStringLiteral("Born"), QStringLiteral("#birthdate"), x, y + 32);
    b.field(QStringLiteral("Place"), QStringLiteral("#city_name"), x, y + 64, 760);
    b.field(QStringLiteral("Coordinates"), QStringLiteral("#city_coordinate"), x, y + 96, 760);
}

bool natal(const QString &folder)
{
    LayoutBuilder b;
    b.title(QStringLiteral("Natal Chart"));
    personFields(b, 40, 112);
    b.field(QStringLiteral("Sun sign"), QStringLiteral("#zodiac"), 440, 112);
    // The planet table keeps its proportions: only across the whole width are its texts readable.
    b.chart(ItemChart, QStringLiteral("Chart"), QRectF(40, 250, 520, 520), Personal);
    b.chart(ItemGrid, QStringLiteral("Grid"), QRectF(560, 530, 240, 240), Personal);
    b.chart(ItemPlanetTable, QStringLiteral("Table Planet Info"), QRectF(40, 790, 760, 340));
    return b.finish(folder, QStringLiteral("Natal"));
}

bool transits(const QString &folder)
{
    LayoutBuilder b;
    b.title(QStringLiteral("Transits"));
    personFields(b, 40, 112);
    // The moment of the transits: the main window's, or the moment of printing while it follows the clock.
    b.field(QStringLiteral("Moment"), QStringLiteral("#chart_moment"), 440, 112);
    b.chart(ItemChart, QStringLiteral("Chart"), QRectF(120, 250, 600, 600), PersonalTransit);
    b.chart(ItemMoonTable, QStringLiteral("Table Moon Info"), QRectF(280, 870, 280, 250));
    // The month's aspect periods get a page of their own: a band of every point holds several
    // rows of bars, which need about a line of text each for their labels to show.
    b.nextPage();
    b.title(QStringLiteral("Transits of the Month"));
    b.field(QStringLiteral("Name"), QStringLiteral("#full_name"), 40, 104);
    // The moving points' aspects to the person's natal chart.
    CREPageItem *periods = b.chart(ItemPeriodTable, QStringLiteral("Aspect Period Table"), QRectF(40, 144, 760, 986));
    periods->intProperties[PropertyPeriodType] = NatalTransitPeriods;
    periods->intProperties[PropertyPeriodData] = PersonsChart;
    return b.finish(folder, QStringLiteral("Transits"));
}

bool synastry(const QString &folder)
{
    LayoutBuilder b;
    b.title(QStringLiteral("Synastry"));
    b.field(QStringLiteral("Name"), QStringLiteral("#full_name"), 40, 112);
    b.field(QStringLiteral("Born"), QStringLiteral("#birthdate"), 40, 144);
    b.field(QStringLiteral("Place"), QStringLiteral("#city_name"), 40, 176, 360, 44);
    b.field(QStringLiteral("Partner"), QStringLiteral("#partner_full_name"), 440, 112);
    b.field(QStringLiteral("Born"), QStringLiteral("#partner_birthdate"), 440, 144);
    b.field(QStringLiteral("Place"), QStringLiteral("#partner_city_name"), 440, 176, 360, 44);
    b.chart(ItemChart, QStringLiteral("Chart"), QRectF(160, 228, 520, 520), PersonalPartner);
    b.chart(ItemAspectTable, QStringLiteral("Table Aspects"), QRectF(40, 760, 470, 370), PersonalPartner);
    b.chart(ItemGrid, QStringLiteral("Grid"), QRectF(530, 760, 270, 270), PersonalPartner);
    return b.finish(folder, QStringLiteral("Synastry"));
}

bool ephemeris(const QString &folder)
{
    LayoutBuilder b;
    b.title(QStringLiteral("Ephemeris"));
    b.field(QStringLiteral("For"), QStringLiteral("#full_name"), 40, 104);
    b.text(QStringLiteral("Positions at 0:00 UTC"), QRectF(440, 104, 360, 30), 16, false,
           Qt::AlignRight | Qt::AlignVCenter);
    b.chart(ItemTable, QStringLiteral("Table"), QRectF(40, 140, 760, 560));
    CREPageItem *graph = b.chart(ItemGraph, QStringLiteral("Graph"), QRectF(40, 720, 760, 410));
    graph->intProperties[PropertyStep] = StepDay;
    graph->pointsProperties[PropertyPoints] = monthDays;
    return b.finish(folder, QStringLiteral("Ephemeris"));
}

bool map(const QString &folder)
{
    LayoutBuilder b;
    b.title(QStringLiteral("Astro-Cartography"));
    personFields(b, 40, 112);
    b.chart(ItemMap, QStringLiteral("Map"), QRectF(40, 260, 760, 400));
    return b.finish(folder, QStringLiteral("Map"));
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_default_layouts <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    bool ok = true;
    for (bool (*make)(const QString &) : {natal, transits, synastry, ephemeris, map})
        ok = make(folder) && ok;
    return ok ? 0 : 1;
}
