#pragma once

#include <QHash>
#include <QString>
#include <deque>

namespace zarvo {

// Lets one event per fault signature through in 30 s, and at most 15 events
// in any 60 s. Times are microseconds on the process clock.
class SentryRateLimiter {
public:
    static constexpr qint64 kSignatureWindowMicros = 30'000'000;
    static constexpr qint64 kWindowMicros = 60'000'000;
    static constexpr int kMaxPerWindow = 15;
    static constexpr int kMaxSignatures = 256;

    bool allow(const QString& signature, qint64 nowMicros);

private:
    std::deque<qint64> m_window;
    QHash<QString, qint64> m_lastPass;
};

} // namespace zarvo
