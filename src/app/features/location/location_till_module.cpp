/*
 * Reduces the watched active session row to one flag and a signal for when it flips. The watch is
 * a member, so it lasts as long as the object returned to the screen.
 */
#include "features/location/location_till_module.h"

#include "core/components/database/daos/session_dao.h"
#include "core/logging/logger.h"
#include "features/location/domain/open_till_session.h"

namespace zarvo {

namespace {
class SessionRowOpenTill final : public OpenTillSession {
public:
    explicit SessionRowOpenTill(SessionDao& sessions) : m_active(sessions.watchActiveSession())
    {
        m_active.listen(
            this,
            [this](const std::optional<PosSession>& session) {
                const bool open = session.has_value();
                // Only a flip is announced: a first reading without a session stays silent, and so
                // does one open session replacing another. The flag is set before the signal, so a
                // slot that calls isOpen() gets the new value.
                if (open != m_open) {
                    m_open = open;
                    Q_EMIT openChanged(open);
                }
            },
            [](const LoggedError& error) {
                // Only a warning depends on it: the wizard goes on without it.
                logger().info(QStringLiteral("open till session not read: ") + error.typeName);
            });
    }
    [[nodiscard]] bool isOpen() const override { return m_open; }

private:
    Watch<std::optional<PosSession>> m_active;
    bool m_open = false;
};
} // namespace

std::shared_ptr<OpenTillSession> watchOpenTillSession(ServiceLocator& locator)
{
    return std::make_shared<SessionRowOpenTill>(*locator.get<SessionDao>());
}

} // namespace zarvo
