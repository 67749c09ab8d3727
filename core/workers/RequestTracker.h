#pragma once

#include <QtGlobal>

// Decides which results a requester keeps when it has several requests in flight: results
// may arrive in any order, and a result older than one already shown would replace newer
// data. A result is kept when its request is newer than every result kept before it.
class RequestTracker
{
public:
    // True (and remembered) when the result of this request is to be kept.
    bool accept(quint64 request);

private:
    quint64 m_lastAccepted = 0;
};
