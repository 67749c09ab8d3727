#pragma once

#include "LayoutSetting.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QThread;

// Reads the reading layouts of the layouts folder (LayoutFiles::readLayoutFiles) on a thread of
// its own and hands them to its owner on the GUI thread. A layout someone sent may carry
// pictures of many megabytes that take a second or more to decode; read on the GUI thread they
// held the window still at every start and after every visit to the layout manager.
//
// One read runs at a time. A read asked for while one runs is made once that one is done, and
// the older read's layouts are then dropped, so what is handed over is always the folder as it
// was after the newest request; what the dropped read has to tell of damaged files (which it set
// aside, so that no later read finds them) is told with the newer read's. Made and used on the GUI thread; deleting the reader waits for a
// read in progress, whose layouts then reach nobody.
class LayoutListReader : public QObject
{
    Q_OBJECT
public:
    explicit LayoutListReader(QObject *parent = nullptr);
    ~LayoutListReader() override;

    // Reads the folder anew; layoutsRead follows.
    void read();

signals:
    // The layouts in name order; problems holds one message per file that could not be read,
    // damagedMessages what the user is to be told (see LayoutFiles::readLayoutFiles).
    void layoutsRead(QList<LayoutSetting> layouts, QStringList problems, QStringList damagedMessages);

private:
    void startRead();
    // The read on the thread ended with these results (called on the GUI thread).
    void readDone(const QList<LayoutSetting> &layouts, const QStringList &problems, const QStringList &damagedMessages);

    std::unique_ptr<QThread> running;
    bool readAgain = false;
    QStringList damageOfDroppedReads;
};
