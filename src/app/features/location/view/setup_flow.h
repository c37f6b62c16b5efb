#pragma once

#include "core/app_session/domain/tenant_entity.h"
#include "features/location/application/location_binding_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zarvo {

enum class SetupStepId { tenant = 0, userType = 1, location = 2, device = 3 };

enum class SetupBackOutcome { steppedBack, atFirstStep, closedSummary };

// Where a binding wizard stands: the step, the summary, the direction of
// the last move, the name error under the device name and the paging
// throttle. Every change notifies once.
class SetupFlowController : public QObject {
    Q_OBJECT
public:
    static constexpr double kPagingReach = 320;
    static constexpr qint64 kPagingGapMs = 400;

    explicit SetupFlowController(int initialStep = 0, QObject* parent = nullptr);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool movingForward() const { return m_forward; }
    [[nodiscard]] bool summaryOpen() const { return m_summary; }
    [[nodiscard]] const std::optional<QString>& nameError() const { return m_nameError; }

    void advance();
    SetupBackOutcome back();
    void onNameAvailable();
    void onNameUnavailable(QString message);
    void clearNameError();
    // Lets one request for the next page through per 400 ms, and only within
    // 320 of the end of the scroll range.
    bool shouldPage(bool canLoadMore, double maxScrollExtent, double position);
    [[nodiscard]] QString transitionKey() const;

Q_SIGNALS:
    void changed();

private:
    int m_step = 0;
    bool m_forward = true;
    bool m_summary = false;
    std::optional<QString> m_nameError;
    std::optional<qint64> m_lastPaging;
};

// "ZA" for a blank name; the first letters of its first two words, or the
// first two letters of its one word, upper-cased.
[[nodiscard]] QString setupInitials(const QString& displayName);

// Whether a typed name (trimmed, any case) is a registered device's name
// (lower-cased, not trimmed). Binding again at its own location, the
// device's own current name is no clash.
[[nodiscard]] bool isDeviceNameDuplicate(const QString& candidate, const std::vector<Device>& registered,
                                         bool sameLocation = false, const QString& ownName = {});

// The tenants a device may be bound to: those of an active elevation, else
// the user's tenants that grant "update location device"; in the user's order.
[[nodiscard]] std::vector<TenantEntity> assignableTenantsFrom(const QStringList& elevatedTenantIds,
                                                              const std::vector<TenantEntity>& tenants);

[[nodiscard]] QString setupTenantName(const LocationSetupState& state, bool arabic);
[[nodiscard]] QString setupLocationName(const LocationSetupState& state, const QString& languageCode);
// "—" for a blank name; else the trimmed name and "(new registration)".
[[nodiscard]] QString setupDeviceLabel(const QString& typed, bool arabic);

} // namespace zarvo
