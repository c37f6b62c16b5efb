#pragma once

#include "core/logging/logger.h"

#include <QObject>
#include <vector>

namespace zarvo::test {

// Records what the app logger publishes while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    [[nodiscard]] const std::vector<LogMessage>& records() const { return m_records; }
    [[nodiscard]] bool contains(const QString& fragment) const;
    [[nodiscard]] int count(const QString& fragment) const;
    void clear() { m_records.clear(); }

private:
    QObject m_context;
    std::vector<LogMessage> m_records;
};

} // namespace zarvo::test
