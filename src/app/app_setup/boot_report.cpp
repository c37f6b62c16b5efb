/*
 * Measures start-up on the monotonic clock from two origins, the call to start() and the estimated
 * start of the process. Phase durations are kept in microseconds in the order first recorded, and
 * the report cuts them to whole milliseconds.
 */
#include "app_setup/boot_report.h"

#include "core/logging/logger.h"

#include <QFile>
#include <algorithm>

#ifdef Q_OS_LINUX
#include <ctime>
#include <unistd.h>
#endif

namespace zarvo {

qint64 processAgeMicros()
{
#ifdef Q_OS_LINUX
    // Field 22 of /proc/self/stat: the start in clock ticks after boot,
    // read against the clock that counts from boot as well.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = stat.readAll();
    // The command name may hold blanks and brackets: fields follow the last ')'.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) {
        return 0;
    }
    // Skipping the bracket and the blank makes index 0 the third field, so field 22 is at index
    // 19.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    constexpr int kStartTimeAfterName = 22 - 3;
    bool ok = false;
    // With too few fields ok stays false, and the check below returns 0.
    const qint64 startTicks = fields.size() > kStartTimeAfterName ? fields[kStartTimeAfterName].toLongLong(&ok) : 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return 0;
    }
    const qint64 nowMicros = qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    // Multiplying before dividing keeps fractions of a second: 250 ticks at 100 per second give
    // 2,500,000 microseconds. An age below zero becomes 0.
    return std::max<qint64>(0, nowMicros - startTicks * 1'000'000 / ticksPerSecond);
#else
    return 0;
#endif
}

qint64 BootReport::start()
{
    m_start = clock().monotonicMicros();
    // A second call moves m_start but keeps the process start first worked out. An age of 0 makes
    // both origins equal.
    if (!m_processStart) {
        m_processStart = *m_start - processAgeMicros();
    }
    return *m_start;
}

qint64 BootReport::sinceProcessStartMicros() const
{
    const std::optional<qint64> from = m_processStart ? m_processStart : m_start;
    return from ? clock().monotonicMicros() - *from : 0;
}

void BootReport::firstFrame()
{
    if (m_firstFrameLogged) {
        return;
    }
    m_firstFrameLogged = true;
    logger().info(QStringLiteral("First frame in ") + QString::number(sinceProcessStartMicros() / 1000)
                  + QStringLiteral("ms"));
}

qint64 BootReport::totalMicros() const { return m_start ? clock().monotonicMicros() - *m_start : 0; }

bool BootReport::hasPhase(const QString& name) const
{
    return std::any_of(m_phases.begin(), m_phases.end(), [&](const auto& p) { return p.first == name; });
}

void BootReport::record(const QString& name, qint64 micros)
{
    // Recording a name again replaces its duration; the two are not added.
    for (auto& [phaseName, elapsed] : m_phases) {
        if (phaseName == name) {
            elapsed = micros;
            return;
        }
    }
    m_phases.emplace_back(name, micros);
}

QString BootReport::text() const
{
    QString out = QStringLiteral("Boot complete in ") + QString::number(totalMicros() / 1000) + QStringLiteral("ms");
    for (const auto& [name, micros] : m_phases) {
        // Names longer than kNameWidth are padded no further and are not cut. A phase of 1999
        // microseconds shows as 1ms.
        out += QStringLiteral("\n  \u2022 ") + name.leftJustified(kNameWidth, u' ') + u' ' + QString::number(micros / 1000)
            + QStringLiteral("ms");
    }
    return out;
}

void BootReport::log() const { logger().info(text()); }

} // namespace zarvo
