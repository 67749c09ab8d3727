#pragma once

#include <QQmlNetworkAccessManagerFactory>

// The network of the main window's QML engine: files, the resource bundle and data: addresses
// only. The window shows texts from outside (readings, layouts someone sent) as rich text, whose
// pictures the engine would fetch from any address they name; no page of the program needs the
// network (the update check has a network of its own), so any other request fails at once.
// Set on the engine by the QuickView, which owns it; the engine calls it from its loader threads.
class LocalOnlyNetwork : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
