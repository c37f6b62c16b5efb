/*
 * Copies the logger's messages into a list that tests search by fragment.
 */
#include "log_capture.h"

namespace zarvo::test {

LogCapture::LogCapture()
{
    // With m_context as receiver, the connection ends when the capture is destroyed.
    QObject::connect(&logger(), &Logger::logged, &m_context, [this](const LogMessage& m) { m_records.push_back(m); });
}

LogCapture::~LogCapture() = default;

bool LogCapture::contains(const QString& fragment) const { return count(fragment) > 0; }

int LogCapture::count(const QString& fragment) const
{
    int n = 0;
    for (const LogMessage& m : m_records) {
        // A message counts once, however often it holds the fragment.
        n += m.message.contains(fragment) ? 1 : 0;
    }
    return n;
}

} // namespace zarvo::test
