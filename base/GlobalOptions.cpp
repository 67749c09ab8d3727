/*
 * Works out the interface scale at start-up and derives the base font and the layout unit from it.
 * initScale() measures the unscaled font, turns the stored choice into a factor through
 * uiScaleFor() and tests it with scaleFits(). The result stays in currentUiScale, from which
 * pointSize(), pixelSize() and ppp() are computed at each call, so values taken before initScale()
 * are those of scale 1.0. The version texts, the check for a new major version and the group names
 * do not depend on the scale.
 */
#include "GlobalOptions.h"

#include "AppSettings.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int builtInVersion = 20614;
constexpr int basePointSize = 10;
constexpr double layoutDivisor = 13.0;
constexpr int minimumLayoutWidth = 995;
constexpr int minimumLayoutHeight = 480;

float currentUiScale = 1.0f;
float measuredScaleSystem = 1.0f;

enum class NewVersionState { Unknown, New, NotNew };
// Unknown until isStartNewProgram() is first called; after that the answer stays the same for the
// whole run.
NewVersionState newVersionState = NewVersionState::Unknown;

float scaleFactor(const QString &text)
{
    // Takes the three digits before the percent sign: "125%" gives 1.25. "Auto" would give 0, so
    // uiScaleFor() deals with index 0 before it calls this.
    return text.left(3).toFloat() / 100.0f;
}

// Rounds down to a step of the scale list: 1.49 gives 1.25. Whatever is below 1.25 gives 1.0, so
// the result can be divided by.
float quantisedStep(float scale)
{
    if (scale < 1.25f) return 1.0f;
    if (scale < 1.5f) return 1.25f;
    if (scale < 2.0f) return 1.5f;
    if (scale < 2.5f) return 2.0f;
    if (scale < 3.0f) return 2.5f;
    return 3.0f;
}

// The screen holding the saved window's top-left corner; a later match wins, none gives the primary.
QScreen *screenOfSavedWindow(const QPoint &corner)
{
    QScreen *chosen = nullptr;
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->availableGeometry().contains(corner))
            chosen = screen;
    }
    return chosen ? chosen : QGuiApplication::primaryScreen();
}

} // namespace

void GlobalOptions::initScale()
{
    AppSettings *settings = AppSettings::instance();
    QScreen *screen = screenOfSavedWindow(AppSettings::geometry(*settings).topLeft());

    // pixelSize() depends on currentUiScale, so the scale must be 1.0 while the font is measured.
    // A font 13 pixels high gives a measured scale of 1.0.
    currentUiScale = 1.0f;
    measuredScaleSystem = static_cast<float>(pixelSize()) / 13.0f;
    const int index = AppSettings::indexScale(*settings);
    currentUiScale = uiScaleFor(index, measuredScaleSystem);

    // This test needs measuredScaleSystem, set above. A choice that fails is also replaced in the
    // settings, so the next start begins with "Auto".
    if (screen && !scaleFits(index, screen->size())) {
        currentUiScale = 1.0f;
        AppSettings::setIndexScale(*settings, 0);
    }
    AppSettings::release();
}

bool GlobalOptions::scaleFits(int index, const QSize &screen)
{
    // "Auto" (and a choice past the list, read as "Auto") is where a choice that does not fit
    // goes back to: there is nothing smaller to offer.
    if (index <= 0 || index >= scaleList().size())
        return true;
    QFont font(fontName());
    // Cuts off the fraction just as pointSize() does, so the font tried here is the one the choice
    // would really give.
    font.setPointSize(static_cast<int>(uiScaleFor(index, measuredScaleSystem) * static_cast<float>(basePointSize)));
    // The smallest layout grows with the font: at 16 pixels the unit is about 1.23, and the window
    // needs about 1225 by 591 pixels.
    const double unit = QFontInfo(font).pixelSize() / layoutDivisor;
    return minimumLayoutWidth * unit <= screen.width() && minimumLayoutHeight * unit <= screen.height();
}

QStringList GlobalOptions::fittingScales(const QSize &screen)
{
    const QStringList choices = scaleList();
    QStringList fitting{choices.first()};
    for (int index = 1; index < choices.size(); ++index) {
        if (scaleFits(index, screen))
            fitting << choices.at(index);
    }
    return fitting;
}

float GlobalOptions::uiScaleFor(int index, float scaleSystem)
{
    const QStringList choices = scaleList();
    if (index <= 0 || index >= choices.size())
        return 1.0f;
    // At a measured scale of 1.3 the step is 1.25, so "150%" gives 1.2 and "125%" gives 1.0.
    return scaleFactor(choices.at(index)) / quantisedStep(scaleSystem);
}

QFont GlobalOptions::baseFont()
{
    QFont font(fontName());
    font.setPointSize(pointSize());
    return font;
}

QString GlobalOptions::fontName() { return QStringLiteral("Arial"); }
// The fraction is cut off, not rounded: a scale of 0.83 gives 8 points.
int GlobalOptions::pointSize() { return static_cast<int>(currentUiScale * static_cast<float>(basePointSize)); }
int GlobalOptions::pixelSize() { return QFontInfo(baseFont()).pixelSize(); }
double GlobalOptions::ppp() { return pixelSize() / layoutDivisor; }
int GlobalOptions::defaultPointSize() { return basePointSize; }
int GlobalOptions::minimumWidth() { return minimumLayoutWidth; }
int GlobalOptions::minimumHeight() { return minimumLayoutHeight; }
float GlobalOptions::scaleSystem() { return measuredScaleSystem; }
float GlobalOptions::uiScale() { return currentUiScale; }

QStringList GlobalOptions::scaleList()
{
    // The position in this list is what the settings store, and scaleFactor() relies on three
    // digits in every entry but the first.
    return {QStringLiteral("Auto"), QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"),
            QStringLiteral("200%"), QStringLiteral("250%"), QStringLiteral("300%")};
}

QString GlobalOptions::versionProgram() { return versionText(builtInVersion); }
int GlobalOptions::versionNumber() { return builtInVersion; }

QString GlobalOptions::versionText(int version)
{
    const QString digits = QString::number(version);
    const int n = digits.size();
    // Fewer than five digits means major version 0: 614 becomes "0.6.14". Otherwise the last four
    // digits are minor and patch, and toInt() drops their leading zeros: 20614 becomes "2.6.14".
    if (n < 5)
        return QStringLiteral("0.%1.%2").arg(digits.left(n - 2).toInt()).arg(digits.right(2).toInt());
    return QStringLiteral("%1.%2.%3")
        .arg(digits.left(n - 4).toInt())
        .arg(digits.mid(n - 4, 2).toInt())
        .arg(digits.right(2).toInt());
}

int GlobalOptions::majorVersion() { return builtInVersion / 10000; }

bool GlobalOptions::isStartNewProgram()
{
    // The first call stores the current major version, after which the settings would no longer
    // show a difference; later calls therefore use the remembered answer.
    if (newVersionState == NewVersionState::Unknown) {
        AppSettings *settings = AppSettings::instance();
        const bool isNew = AppSettings::prevMajorVersionProgram(*settings) != majorVersion();
        if (isNew)
            AppSettings::setPrevMajorVersionProgram(*settings, majorVersion());
        AppSettings::release();
        newVersionState = isNew ? NewVersionState::New : NewVersionState::NotNew;
    }
    return newVersionState == NewVersionState::New;
}

QString GlobalOptions::nameProgram() { return tr("Quibex Kelmarith"); }

QString GlobalOptions::typeGroupCustom(int type)
{
    // The numbers are those of GlobalEnums::TypeGroubCustom, and the names are the custom groups
    // of AppSettings; any other number gives an empty name.
    switch (type) {
    case 0: return QStringLiteral("wheel");
    case 1: return QStringLiteral("aspect");
    case 2: return QStringLiteral("map");
    default: return QString();
    }
}
