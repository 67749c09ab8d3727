/*
 * Builds a KML document of points and lines on the globe, all of it during construction. Shared
 * styles for every point come first, then a folder with two placemarks per point, one for the spot
 * and one for its line. Styles and placemarks find each other only through ids made from the
 * point's key name, so the id patterns in the style writers and the placemark writers must change
 * together. Incoming longitudes are shifted by 180 degrees on the way out.
 */
#include "KmlWriter.h"

#include "FormatDateTime.h"
#include "Planets.h"

#include <QColor>
#include <QXmlStreamWriter>

namespace {

const char *const iconAddress = "https://maps.google.com/mapfiles/kml/paddle/wht-blank.png";
const char *const listIconAddress = "https://maps.google.com/mapfiles/kml/paddle/wht-blank-lv.png";

// Six significant digits, with a point as the decimal separator whatever the locale, since commas
// separate the coordinates: 123.45678 becomes 123.457.
QString number(float value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

KmlWriter::KmlWriter(const QString &title, const QMap<int, QPointF> &points,
                     const QMap<int, QMap<float, float>> &lines, const QDateTime &dateTime)
    : title(title)
    , points(points)
    , lines(lines)
    , dateTime(dateTime)
    , xml(new QXmlStreamWriter(&output))
{
    // The text is handed out as a QString; whoever writes it to a file encodes it as UTF-8.
    xml->setCodec("UTF-8");
    // Line breaks and indentation are added between elements.
    xml->setAutoFormatting(true);
    xml->writeStartDocument(QStringLiteral("1.0"));
    // The arguments are already copied into the members here, and writeDocument() reads only
    // those; setting them later would not alter the text.
    writeDocument();
}

KmlWriter::~KmlWriter()
{
    delete xml;
}

// KML orders a colour as alpha, blue, green, red, while Qt names it #AARRGGBB, so the red and blue
// pairs change places: #ff112233 becomes ff332211. HexArgb is needed because the shorter name
// without alpha would shift every offset.
QString KmlWriter::kmlColour(const QColor &colour)
{
    const QString argb = colour.name(QColor::HexArgb);
    return argb.mid(1, 2) + argb.mid(7, 2) + argb.mid(5, 2) + argb.mid(3, 2);
}

// Each writeEndElement() closes the innermost open element, so starts and ends must stay balanced
// across the helpers, each of which closes what it opens.
void KmlWriter::writeDocument()
{
    const Planets planets;
    xml->writeStartElement(QStringLiteral("kml"));
    xml->writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.opengis.net/kml/2.2"));
    // Declares the gx prefix that the drawOrder elements of the point placemarks use; without it
    // their names would be unbound.
    xml->writeAttribute(QStringLiteral("xmlns:gx"), QStringLiteral("http://www.google.com/kml/ext/2.2"));
    xml->writeAttribute(QStringLiteral("xmlns:kml"), QStringLiteral("http://www.opengis.net/kml/2.2"));
    xml->writeAttribute(QStringLiteral("xmlns:atom"), QStringLiteral("http://www.w3.org/2005/Atom"));
    xml->writeStartElement(QStringLiteral("Document"));
    xml->writeTextElement(QStringLiteral("name"), title);
    // The points map decides what is written, in ascending id order; a line whose id has no point
    // is left out.
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        const QString key = Planets::keyName(it.key());
        const QString colour = kmlColour(planets.color(it.key()));
        writePointStyles(key, colour);
        writeLineStyles(key, colour);
    }
    xml->writeStartElement(QStringLiteral("Folder"));
    xml->writeTextElement(QStringLiteral("name"), dateTime.toString(longDateFormat(-1) + QStringLiteral(" hh:mm")));
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        const QString key = Planets::keyName(it.key());
        writePointPlacemark(key, it.value());
        // A point without a line yields an empty map here, and so a line placemark with empty
        // coordinates.
        writeLinePlacemark(key, lines.value(it.key()));
    }
    xml->writeEndElement(); // Folder
    xml->writeEndElement(); // Document
    xml->writeEndElement(); // kml
}

// Placemarks refer to the map m_key, which selects s_key normally and s_key_h1 when highlighted.
// The two differ only in icon scale, 9 against 10.
void KmlWriter::writePointStyles(const QString &key, const QString &colour)
{
    xml->writeStartElement(QStringLiteral("StyleMap"));
    xml->writeAttribute(QStringLiteral("id"), QStringLiteral("m_%1").arg(key));
    xml->writeStartElement(QStringLiteral("Pair"));
    xml->writeTextElement(QStringLiteral("key"), QStringLiteral("normal"));
    xml->writeTextElement(QStringLiteral("styleUrl"), QStringLiteral("#s_%1").arg(key));
    xml->writeEndElement();
    xml->writeStartElement(QStringLiteral("Pair"));
    xml->writeTextElement(QStringLiteral("key"), QStringLiteral("highlight"));
    xml->writeTextElement(QStringLiteral("styleUrl"), QStringLiteral("#s_%1_h1").arg(key));
    xml->writeEndElement();
    xml->writeEndElement(); // StyleMap
    writeIconStyle(QStringLiteral("s_%1").arg(key), colour, QStringLiteral("9"));
    writeIconStyle(QStringLiteral("s_%1_h1").arg(key), colour, QStringLiteral("10"));
}

void KmlWriter::writeIconStyle(const QString &id, const QString &colour, const QString &scale)
{
    xml->writeStartElement(QStringLiteral("Style"));
    xml->writeAttribute(QStringLiteral("id"), id);
    xml->writeStartElement(QStringLiteral("IconStyle"));
    xml->writeTextElement(QStringLiteral("color"), colour);
    xml->writeTextElement(QStringLiteral("scale"), scale);
    xml->writeStartElement(QStringLiteral("Icon"));
    xml->writeTextElement(QStringLiteral("href"), QString::fromLatin1(iconAddress));
    xml->writeEndElement(); // Icon
    // An empty element stays open for attributes until the next element is written, so the four
    // below belong to it and it takes no writeEndElement().
    xml->writeEmptyElement(QStringLiteral("hotSpot"));
    xml->writeAttribute(QStringLiteral("x"), QStringLiteral("32"));
    xml->writeAttribute(QStringLiteral("y"), QStringLiteral("1"));
    xml->writeAttribute(QStringLiteral("xunits"), QStringLiteral("pixels"));
    xml->writeAttribute(QStringLiteral("yunits"), QStringLiteral("pixels"));
    xml->writeEndElement(); // IconStyle
    xml->writeStartElement(QStringLiteral("LabelStyle"));
    xml->writeTextElement(QStringLiteral("color"), colour);
    xml->writeTextElement(QStringLiteral("scale"), QStringLiteral("8"));
    xml->writeEndElement(); // LabelStyle
    xml->writeStartElement(QStringLiteral("ListStyle"));
    xml->writeStartElement(QStringLiteral("ItemIcon"));
    xml->writeTextElement(QStringLiteral("href"), QString::fromLatin1(listIconAddress));
    xml->writeEndElement(); // ItemIcon
    xml->writeEndElement(); // ListStyle
    xml->writeEndElement(); // Style
}

// Same scheme as the point styles with _line appended to the ids, which keeps them distinct within
// the document. Both states lead to one style, so highlighting leaves the line's look unchanged.
void KmlWriter::writeLineStyles(const QString &key, const QString &colour)
{
    const QString style = QStringLiteral("#s_%1_line").arg(key);
    xml->writeStartElement(QStringLiteral("StyleMap"));
    xml->writeAttribute(QStringLiteral("id"), QStringLiteral("m_%1_line").arg(key));
    for (const QString &pairKey : {QStringLiteral("normal"), QStringLiteral("highlight")}) {
        xml->writeStartElement(QStringLiteral("Pair"));
        xml->writeTextElement(QStringLiteral("key"), pairKey);
        xml->writeTextElement(QStringLiteral("styleUrl"), style);
        xml->writeEndElement();
    }
    xml->writeEndElement(); // StyleMap
    xml->writeStartElement(QStringLiteral("Style"));
    xml->writeAttribute(QStringLiteral("id"), QStringLiteral("s_%1_line").arg(key));
    xml->writeStartElement(QStringLiteral("LineStyle"));
    xml->writeTextElement(QStringLiteral("color"), colour);
    xml->writeTextElement(QStringLiteral("width"), QStringLiteral("2.3"));
    xml->writeEndElement(); // LineStyle
    xml->writeEndElement(); // Style
}

void KmlWriter::writePointPlacemark(const QString &key, const QPointF &point)
{
    // Longitude 0 to 360 on the way in becomes -180 to 180: an x of 190 is written as 10. Latitude
    // passes through unshifted.
    const QString longitude = number(static_cast<float>(point.x()) - 180.0f);
    const QString latitude = number(static_cast<float>(point.y()));
    xml->writeStartElement(QStringLiteral("Placemark"));
    xml->writeTextElement(QStringLiteral("name"), capitalize(key));
    xml->writeStartElement(QStringLiteral("LookAt"));
    xml->writeTextElement(QStringLiteral("longitude"), longitude);
    xml->writeTextElement(QStringLiteral("latitude"), latitude);
    xml->writeTextElement(QStringLiteral("range"), QStringLiteral("10000000"));
    xml->writeTextElement(QStringLiteral("gx:drawOrder"), QStringLiteral("1"));
    xml->writeEndElement(); // LookAt
    // Must match the StyleMap id from writePointStyles().
    xml->writeTextElement(QStringLiteral("styleUrl"), QStringLiteral("#m_%1").arg(key));
    xml->writeStartElement(QStringLiteral("Point"));
    xml->writeTextElement(QStringLiteral("altitudeMode"), QStringLiteral("absolute"));
    xml->writeTextElement(QStringLiteral("gx:drawOrder"), QStringLiteral("1"));
    // KML puts longitude before latitude; the altitude is left out.
    xml->writeTextElement(QStringLiteral("coordinates"), QStringLiteral("%1,%2").arg(longitude, latitude));
    xml->writeEndElement(); // Point
    xml->writeEndElement(); // Placemark
}

// The map is sorted by longitude, so the line runs from west to east in whatever order the samples
// were inserted. Keys 0, 120 and 240 give the longitudes -180, -60, 60 and then -180 again.
void KmlWriter::writeLinePlacemark(const QString &key, const QMap<float, float> &line)
{
    QString coordinates;
    // The trailing space separates one longitude, latitude, altitude triple from the next; no
    // space may stand inside a triple.
    for (auto it = line.cbegin(); it != line.cend(); ++it)
        coordinates += QStringLiteral("%1,%2,0 ").arg(number(it.key() - 180.0f), number(it.value()));
    // The first sample once more closes the line around the globe.
    if (!line.isEmpty())
        coordinates += QStringLiteral("%1,%2,0 ").arg(number(line.firstKey() - 180.0f), number(line.first()));
    xml->writeStartElement(QStringLiteral("Placemark"));
    xml->writeTextElement(QStringLiteral("name"), capitalize(key));
    xml->writeTextElement(QStringLiteral("description"), QStringLiteral("The line of sight of %1").arg(capitalize(key)));
    xml->writeTextElement(QStringLiteral("styleUrl"), QStringLiteral("#m_%1_line").arg(key));
    xml->writeStartElement(QStringLiteral("LineString"));
    // Lets the line follow the globe's surface between samples instead of cutting straight through
    // it.
    xml->writeTextElement(QStringLiteral("tessellate"), QStringLiteral("1"));
    xml->writeTextElement(QStringLiteral("coordinates"), coordinates);
    xml->writeEndElement(); // LineString
    xml->writeEndElement(); // Placemark
}
