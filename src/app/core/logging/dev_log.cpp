#include "core/logging/dev_log.h"

#include "core/logging/logger.h"

namespace zarvo {

bool& DevLog::enabled()
{
#ifdef ZARVO_DEV_BUILD
    static bool on = true;
#else
    static bool on = qEnvironmentVariableIsSet("ZARVO_DEV_TRACE");
#endif
    return on;
}

QSet<QString>& DevLog::muteUrls()
{
    static QSet<QString> urls;
    return urls;
}

bool DevLog::emitsUrl(const QString& url)
{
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
    if (!DevLog::enabled()) {
        return;
    }
    (*this)(message(), std::move(error));
}

} // namespace zarvo
