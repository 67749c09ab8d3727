#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Decodes one group of reading databases (one or two files) on a thread of its own and hands
// the lines back on the thread that created it. Created without a parent on the GUI thread and
// started once; it deletes itself, its worker and its thread when the work is done. The
// application waits for decoding threads still running when it ends: the program may close
// while a reading is being prepared, and a thread decoding on while the process tears down
// would read freed data.
class DecryptControl : public QObject
{
    Q_OBJECT
public:
    // missingSections, when given, names the sections the readings need that the decoded lines
    // lack (see DecryptThread); it runs on the decoding thread.
    DecryptControl(const QString &firstFile, const QString &secondFile,
                   const std::function<QStringList(const QStringList &)> &missingSections = {},
                   QObject *parent = nullptr);

    // Connect handleResults before calling this.
    void start();

signals:
    // The lines of both files, those of the files that could not be read or are damaged, and
    // the needed sections the lines lack (see DecryptThread).
    void handleResults(QStringList lines, QStringList unreadableFiles, QStringList missingKeys);

private:
    QString firstFile;
    QString secondFile;
    std::function<QStringList(const QStringList &)> missingSections;
};
