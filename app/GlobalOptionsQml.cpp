/*
 * Forwards each read to GlobalOptions and keeps no copy of its own, and opens two pages of the web
 * site through the desktop's URL handler. Because the properties are declared constant, a QML
 * binding does not follow a value that changes later.
 */
#include "GlobalOptionsQml.h"

#include "GlobalOptions.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
const char siteHost[] = "https://kelmarith.org";
}

// Host and path are joined with nothing between them, so the path has to begin with a slash, as in
// the two calls below.
QString GlobalOptionsQml::siteAddress(const QString &path) { return QLatin1String(siteHost) + path; }

QString GlobalOptionsQml::versionProgram() const { return GlobalOptions::versionProgram(); }
QString GlobalOptionsQml::nameProgram() const { return GlobalOptions::nameProgram(); }
QString GlobalOptionsQml::homeSite() const { return tr("https://kelmarith.org/products/spiritual/kelmarith.html"); }
int GlobalOptionsQml::pointSize() const { return GlobalOptions::pointSize(); }
int GlobalOptionsQml::pixelSize() const { return GlobalOptions::pixelSize(); }
QString GlobalOptionsQml::fontName() const { return GlobalOptions::fontName(); }
double GlobalOptionsQml::ppp() const { return GlobalOptions::ppp(); }
bool GlobalOptionsQml::isStartNewProgram() const { return GlobalOptions::isStartNewProgram(); }
float GlobalOptionsQml::scaleSystem() const { return GlobalOptions::scaleSystem(); }
bool GlobalOptionsQml::scaleFits(int index, const QSizeF &screen) const
{
    // QML sizes carry fractions; toSize() rounds each side to the nearest whole number, so 1279.6
    // by 800.2 is tried as 1280 by 800.
    return GlobalOptions::scaleFits(index, screen.toSize());
}
QStringList GlobalOptionsQml::fittingScales(const QSizeF &screen) const
{
    return GlobalOptions::fittingScales(screen.toSize());
}

void GlobalOptionsQml::getHelp()
{
    QDesktopServices::openUrl(QUrl(siteAddress("/products/spiritual/kelmarith/help.html")));
}

void GlobalOptionsQml::getOpenInfoWindow()
{
    QDesktopServices::openUrl(QUrl(siteAddress("/products/spiritual/kelmarith/quick_guide.html")));
}

QString GlobalOptionsQml::typeGroupCustom(GlobalEnums::TypeGroubCustom type)
{
    return GlobalOptions::typeGroupCustom(type);
}
