/*
 * Writes a broken invariant to the logger with its source position and a stack trace, then ends
 * the program when asked to.
 */
#include "core/logging/invariant.h"

#include "core/logging/logger.h"

#include <QtGlobal>

namespace zarvo {

void brokenInvariant(const QString& what, const char* file, int line, bool stop)
{
    const QString text = QStringLiteral("Broken invariant: ") + what + QStringLiteral(" (")
        + QString::fromUtf8(file) + u':' + QString::number(line) + u')';
    logger().error(text, LoggedError::ofText(what, QStringLiteral("BrokenInvariant")),
                   currentStackTrace());
    // Comes after the logging because qFatal does not return.
    if (stop) {
        qFatal("%s", qPrintable(text));
    }
}

} // namespace zarvo
