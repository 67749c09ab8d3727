#pragma once

#include <QFile>
#include <QRegularExpression>

#include <sys/resource.h>

// Caps this process's address space a given number of bytes above what it uses now, so that a
// reader that trusts a hostile count fails at once with an allocation failure instead of
// swallowing the machine; restores the limit when it goes.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroom)
    {
        getrlimit(RLIMIT_AS, &saved);
        const rlim_t size = currentSize();
        if (size == 0)
            return; // no way to know the present size: leave the limit alone
        rlimit lowered = saved;
        lowered.rlim_cur = size + headroom;
        if (saved.rlim_max != RLIM_INFINITY && lowered.rlim_cur > saved.rlim_max)
            lowered.rlim_cur = saved.rlim_max;
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    static rlim_t currentSize()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        const QRegularExpression vmSize(QStringLiteral("^VmSize:\\s*(\\d+)\\s*kB"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = vmSize.match(QString::fromLatin1(status.readAll()));
        return match.hasMatch() ? rlim_t(match.captured(1).toULongLong()) * 1024 : 0;
    }

    rlimit saved {};
};
