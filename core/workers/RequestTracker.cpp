/*
 * Keeps a high-water mark of request numbers, so 0 and repeats are refused.
 */
#include "RequestTracker.h"

bool RequestTracker::accept(quint64 request)
{
    if (request <= m_lastAccepted)
        return false;
    m_lastAccepted = request;
    return true;
}
