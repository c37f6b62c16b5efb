#pragma once

// Test processes run side by side against one keyring: each process keeps
// its entries under a service name of its own, so one test's stored key or
// cached password is never read, replaced or removed by another.

#include <QString>
#include <QUuid>

namespace zarvo::test {

// `base` followed by a suffix drawn once for this process.
inline QString processKeyringService(const QString& base)
{
    static const QString suffix = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return base + QLatin1Char(' ') + suffix;
}

// `base` followed by a suffix of its own on every call.
inline QString freshKeyringService(const QString& base)
{
    return base + QLatin1Char(' ') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace zarvo::test
