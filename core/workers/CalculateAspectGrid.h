#pragma once

#include "Aspect.h"
#include "CalculateCommon.h"
#include "Planet.h"

#include <QList>

// The aspect grid's and the aspect list's worker: the points of one chart with the aspects
// among them, or the points of the first of two charts with the aspects between the two.
class CalculateAspectGrid : public CalculateCommon
{
    Q_OBJECT
public:
    // Ends its thread after one run.
    explicit CalculateAspectGrid(QObject *parent = nullptr);
    // staysOnThread true: computes every start of its ThreadCreate on the same thread, until the
    // owner ends it with ThreadCreate::quitThread or deletes the ThreadCreate.
    explicit CalculateAspectGrid(bool staysOnThread, QObject *parent = nullptr);

    // A GlobalEnums::TypeNatal value (Personal until set); any other value computes nothing
    // and sends no result.
    void setTypeNatal(const int &type);

signals:
    // The points of the first chart and the aspects. Within one chart each pair is listed
    // once; between two charts every ordered pair that forms an aspect is listed, id1 a point
    // of the first chart and id2 (with lon2) one of the second.
    void result(QList<Planet> points, QList<Aspect> aspects, quint64 request);

protected:
    void calculate() override;

private:
    // The points of record, at its own moment or, with atStored, at the local moment.
    QList<Planet> pointsOf(const PersonalData &record, bool atStored);

    int typeNatal = 1;
};
