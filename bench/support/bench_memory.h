#pragma once

// The process's memory as the kernel reports it, for benchmarks that print
// how much a step took.

#include <QByteArray>
#include <QFile>
#include <cstring>

namespace zarvo::bench {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in KiB; 0 when unread.
inline qint64 residentKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

} // namespace zarvo::bench
