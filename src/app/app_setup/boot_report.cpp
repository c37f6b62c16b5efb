#include "app_setup/boot_report.h"

#include "core/logging/logger.h"

namespace zarvo {

qint64 BootReport::start()
{
    m_start = clock().monotonicMicros();
    return *m_start;
}

qint64 BootReport::totalMicros() const { return m_start ? clock().monotonicMicros() - *m_start : 0; }

bool BootReport::hasPhase(const QString& name) const
{
    return std::any_of(m_phases.begin(), m_phases.end(), [&](const auto& p) { return p.first == name; });
}

void BootReport::record(const QString& name, qint64 micros)
{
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
        out += QStringLiteral("\n  \u2022 ") + name.leftJustified(kNameWidth, u' ') + u' ' + QString::number(micros / 1000)
            + QStringLiteral("ms");
    }
    return out;
}

void BootReport::log() const { logger().info(text()); }

} // namespace zarvo
