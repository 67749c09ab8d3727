#pragma once

#include "GlobalEnums.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The global options as QML sees them (context property "cGlobal").
class GlobalOptionsQml : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString versionProgram READ versionProgram CONSTANT)
    Q_PROPERTY(QString nameProgram READ nameProgram CONSTANT)
    Q_PROPERTY(QString homeSite READ homeSite CONSTANT)
    Q_PROPERTY(int pointSize READ pointSize CONSTANT)
    Q_PROPERTY(int pixelSize READ pixelSize CONSTANT)
    Q_PROPERTY(QString fontName READ fontName CONSTANT)
    Q_PROPERTY(double ppp READ ppp CONSTANT)
    Q_PROPERTY(bool isStartNewProgram READ isStartNewProgram CONSTANT)
    Q_PROPERTY(float scaleSystem READ scaleSystem CONSTANT)
public:
    using QObject::QObject;

    QString versionProgram() const;
    QString nameProgram() const;
    QString homeSite() const;
    int pointSize() const;
    int pixelSize() const;
    QString fontName() const;
    double ppp() const;
    bool isStartNewProgram() const;
    float scaleSystem() const;

    Q_INVOKABLE void getHelp();
    Q_INVOKABLE void getOpenInfoWindow();
    Q_INVOKABLE QString typeGroupCustom(GlobalEnums::TypeGroubCustom type);
    // A scale choice (index into the scale list) tried against a screen (QML's size) before it
    // is taken.
    Q_INVOKABLE bool scaleFits(int index, const QSizeF &screen) const;
    Q_INVOKABLE QStringList fittingScales(const QSizeF &screen) const;

    // Address of a page of the program's web site.
    static QString siteAddress(const QString &path);
};
