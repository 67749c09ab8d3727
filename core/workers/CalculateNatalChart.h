#pragma once

#include "Aspect.h"
#include "CalculateCommon.h"
#include "NatalData.h"

#include <QList>

// The chart wheel's worker: one chart (the local data, the person or the partner) with the
// aspects within it, or two charts (person or partner with the local data as transits, or
// person with partner) with the aspects between them.
class CalculateNatalChart : public CalculateCommon
{
    Q_OBJECT
public:
    // Ends its thread after one run.
    explicit CalculateNatalChart(QObject *parent = nullptr);
    // staysOnThread true: computes every start of its ThreadCreate on the same thread, until the
    // owner ends it with ThreadCreate::quitThread or deletes the ThreadCreate.
    explicit CalculateNatalChart(bool staysOnThread, QObject *parent = nullptr);

    // A GlobalEnums::TypeNatal value; any other value computes nothing and sends no result.
    void setTypeNatal(const int &type);

signals:
    // The charts in ring order (inner first) and the aspects the wheel draws: within the
    // chart, each pair once; between two charts, id1 a point of the first and id2 one of
    // the second.
    void result(QList<NatalData> charts, QList<Aspect> aspects, quint64 request);

protected:
    void calculate() override;

private:
    NatalData chartOf(const PersonalData &record);

    int typeNatal = 0;
};
