#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "core/logging/logged_error.h"

namespace zarvo {

// Development trace channels. Tracing is on in development builds only
// (ZARVO_DEV_BUILD); in a production build a call returns at once and a
// message given as a function is never evaluated.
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
    static bool& enabled();
    static QSet<QString>& muteUrls();
    static bool emitsUrl(const QString& url);
};

} // namespace zarvo
