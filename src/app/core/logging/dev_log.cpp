/*
 * Gates development tracing behind one process-wide switch, which starts on in development builds
 * and is fixed off elsewhere. Channel calls check it before building their text, while emitsUrl()
 * tests URLs against the muted fragments.
 */
#include "core/logging/dev_log.h"

#include "core/logging/logger.h"

namespace zarvo {

namespace {
#ifdef ZARVO_DEV_BUILD
bool& developmentTracing()
{
    static bool on = true;
    return on;
}
#endif
} // namespace

bool DevLog::enabled()
{
#ifdef ZARVO_DEV_BUILD
    return developmentTracing();
#else
    return false;
#endif
}

void DevLog::setEnabled([[maybe_unused]] bool on)
{
#ifdef ZARVO_DEV_BUILD
    developmentTracing() = on;
#endif
}

QSet<QString>& DevLog::muteUrls()
{
    static QSet<QString> urls;
    return urls;
}

bool DevLog::emitsUrl(const QString& url)
{
    // A fragment matches anywhere and by exact case: "/ping" mutes "/api/ping?x=1" but not
    // "/api/Ping".
    for (const QString& fragment : std::as_const(muteUrls())) {
        if (url.contains(fragment)) {
            return false;
        }
    }
    return true;
}

void DevChannelLog::operator()(const QString& message, std::optional<LoggedError> error) const
{
    if (!DevLog::enabled()) {
        return;
    }
    QString text = u'[' + m_name + QStringLiteral("] ") + message;
    if (error) {
        text += QStringLiteral(" | ") + error->text;
    }
    logger().debug(text);
}

void DevChannelLog::operator()(const std::function<QString()>& message, std::optional<LoggedError> error) const
{
    // Checked before message() runs, so a costly text is not built while tracing is switched off
    // either.
    if (!DevLog::enabled()) {
        return;
    }
    (*this)(message(), std::move(error));
}

} // namespace zarvo
