#pragma once

#include <QColor>
#include <QDateTime>
#include <QMap>
#include <QPointF>
#include <QString>

class QXmlStreamWriter;

// The astro-cartography map as a KML 2.2 document for globe viewers: a style pair and a
// placemark for each point's zenith, and a line placemark for its horizon line. Built whole by
// the constructor; plain value class, any thread.
class KmlWriter
{
public:
    // points: map x (longitude + 180) and latitude by point id; lines: each point's horizon
    // line, map x to latitude; dateTime names the folder.
    KmlWriter(const QString &title, const QMap<int, QPointF> &points, const QMap<int, QMap<float, float>> &lines,
              const QDateTime &dateTime);
    ~KmlWriter();

    QString toString() const { return output; }

    // aabbggrr, the colour order of KML.
    static QString kmlColour(const QColor &colour);

private:
    void writeDocument();
    void writePointStyles(const QString &key, const QString &colour);
    void writeIconStyle(const QString &id, const QString &colour, const QString &scale);
    void writeLineStyles(const QString &key, const QString &colour);
    void writePointPlacemark(const QString &key, const QPointF &point);
    void writeLinePlacemark(const QString &key, const QMap<float, float> &line);

    QString title;
    QMap<int, QPointF> points;
    QMap<int, QMap<float, float>> lines;
    QDateTime dateTime;
    QString output;
    QXmlStreamWriter *xml = nullptr;
};
