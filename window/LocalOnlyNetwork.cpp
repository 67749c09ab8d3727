#include "LocalOnlyNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

// Any request for another scheme goes out as a request for no address, which fails with an
// error reply and never opens a connection.
class LocalOnlyAccess : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        const QString scheme = request.url().scheme().toLower();
        const bool local = scheme == QLatin1String("file") || scheme == QLatin1String("qrc") || scheme == QLatin1String("data");
        return QNetworkAccessManager::createRequest(operation, local ? request : QNetworkRequest(QUrl()), data);
    }
};

} // namespace

QNetworkAccessManager *LocalOnlyNetwork::create(QObject *parent)
{
    return new LocalOnlyAccess(parent);
}
