#pragma once

#include <QFont>
#include <QObject>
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
