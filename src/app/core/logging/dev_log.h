#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "core/logging/logged_error.h"

namespace zarvo {

// Development trace channels. Tracing exists in development builds only (the
// CMake option ZARVO_DEV_BUILD); in any other build a call returns at once, a
// message given as a function is never evaluated, and neither the
// environment nor code can switch tracing on.
class DevChannelLog {
public:
    explicit DevChannelLog(QString name) : m_name(std::move(name)) {}
    const QString& name() const { return m_name; }

    void operator()(const QString& message, std::optional<LoggedError> error = std::nullopt) const;
    void operator()(const std::function<QString()>& message, std::optional<LoggedError> error = std::nullopt) const;

private:
    QString m_name;
};

class DevLog {
public:
    static DevChannelLog channel(const QString& name) { return DevChannelLog(name); }
#ifdef ZARVO_DEV_BUILD
    static constexpr bool kDevelopmentBuild = true;
#else
    static constexpr bool kDevelopmentBuild = false;
#endif
    // Always false outside development builds.
    static bool enabled();
    // Ignored outside development builds.
    static void setEnabled(bool on);
    static QSet<QString>& muteUrls();
    static bool emitsUrl(const QString& url);
};

} // namespace zarvo
