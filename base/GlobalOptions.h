#pragma once

#include <QFont>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

// Program-wide presentation values: UI scale, base font, layout unit, version and names.
// GUI thread only. The scale is fixed once at start-up by initScale().
class GlobalOptions : public QObject
{
    Q_OBJECT
public:
    static void initScale();
    // The scale of a stored choice (index into scaleList()) on a screen of the measured scale:
    // the choice's factor over the screen's step, so a choice equal to the step gives 1.0.
    static float uiScaleFor(int index, float scaleSystem);
    // Whether the window's smallest layout at a stored choice fits a screen of the given size:
    // the rule by which initScale() sets a choice that does not fit back to "Auto", which itself
    // always counts as fitting.
    static bool scaleFits(int index, const QSize &screen);
    // The names of the choices that fit a screen of the given size, "Auto" always among them.
    static QStringList fittingScales(const QSize &screen);

    static QFont baseFont();
    static QString fontName();
    static int pointSize();
    static int pixelSize();
    static double ppp();
    static int defaultPointSize();
    static int minimumWidth();
    static int minimumHeight();
    static float scaleSystem();
    static float uiScale();
    static QStringList scaleList();

    static QString versionProgram();
    // The built-in version as one number: major digits, two minor digits, two patch digits.
    static int versionNumber();
    static QString versionText(int version);
    static int majorVersion();
    static bool isStartNewProgram();

    static QString nameProgram();
    static QString typeGroupCustom(int type);
};
