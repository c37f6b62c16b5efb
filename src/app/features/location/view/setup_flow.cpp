/*
 * Holds the set-up's position, apart from any widget: a step from 0 to 3, a summary laid over it,
 * the direction of the last move and the name error. Methods change these fields first and emit
 * changed() last, so a listener reads a finished state. The free functions work out the texts, the
 * tenants and the name check for the same screens.
 */
#include "features/location/view/setup_flow.h"

#include "core/helpers/clock.h"
#include "core/helpers/outside_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace zarvo {

// A step from outside is forced into range: 7 starts at 3 and -1 at 0.
SetupFlowController::SetupFlowController(int initialStep, QObject* parent)
    : QObject(parent), m_step(std::clamp(initialStep, 0, 3))
{
}

void SetupFlowController::advance()
{
    // Step 3 is the last; from there only onNameAvailable() leads on, to the summary.
    if (m_step == 3) {
        return;
    }
    m_forward = true;
    ++m_step;
    Q_EMIT changed();
}

// The summary closes before any step is taken back. From the summary over step 3, the first call
// returns to step 3 and the second goes to step 2. At step 0 nothing changes and no signal is
// sent, so the caller has to act on atFirstStep.
SetupBackOutcome SetupFlowController::back()
{
    if (m_summary) {
        m_forward = false;
        m_summary = false;
        Q_EMIT changed();
        return SetupBackOutcome::closedSummary;
    }
    if (m_step == 0) {
        return SetupBackOutcome::atFirstStep;
    }
    m_forward = false;
    m_nameError.reset();
    --m_step;
    Q_EMIT changed();
    return SetupBackOutcome::steppedBack;
}

void SetupFlowController::onNameAvailable()
{
    // A second positive answer while the summary is open must not emit again.
    if (m_summary) {
        return;
    }
    m_nameError.reset();
    m_forward = true;
    m_summary = true;
    Q_EMIT changed();
}

void SetupFlowController::onNameUnavailable(QString message)
{
    m_nameError = std::move(message);
    Q_EMIT changed();
}

void SetupFlowController::clearNameError()
{
    if (!m_nameError) {
        return;
    }
    m_nameError.reset();
    Q_EMIT changed();
}

// A true answer also records the time, so ask only when a page will really be loaded. The gap runs
// from the last accepted request; refused ones do not extend it. A list too short to scroll has an
// extent of 0 and counts as at its end.
bool SetupFlowController::shouldPage(bool canLoadMore, double maxScrollExtent, double position)
{
    if (!canLoadMore || position < maxScrollExtent - kPagingReach) {
        return false;
    }
    const qint64 now = clock().nowMillis();
    if (m_lastPaging && now - *m_lastPaging < kPagingGapMs) {
        return false;
    }
    m_lastPaging = now;
    return true;
}

QString SetupFlowController::transitionKey() const
{
    return m_summary ? QStringLiteral("summary") : QStringLiteral("step-") + QString::number(m_step);
}

// "main street cafe" gives "MS", "till" gives "TI", and a blank name gives "ZA".
QString setupInitials(const QString& displayName)
{
    const QStringList words = displayName.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.front().isEmpty()) {
        return QStringLiteral("ZA");
    }
    if (words.size() >= 2) {
        return (words[0].left(1) + words[1].left(1)).toUpper();
    }
    return words[0].left(2).toUpper();
}

bool isDeviceNameDuplicate(const QString& candidate, const std::vector<Device>& registered, bool sameLocation,
                           const QString& ownName)
{
    // Case and outer blanks of the candidate do not count: " Till 1 " matches a registered "TILL
    // 1". A blank candidate is no duplicate, so the caller must check for emptiness itself.
    const QString wanted = candidate.trimmed().toLower();
    if (wanted.isEmpty()) {
        return false;
    }
    // Rebinding to the same location may keep the device's own name, which is already among the
    // registered ones.
    if (sameLocation && wanted == ownName.toLower()) {
        return false;
    }
    return std::any_of(registered.begin(), registered.end(),
                       [&wanted](const Device& device) { return device.deviceName.toLower() == wanted; });
}

std::vector<TenantEntity> assignableTenantsFrom(const QStringList& elevatedTenantIds,
                                                const std::vector<TenantEntity>& tenants)
{
    std::vector<TenantEntity> out;
    for (const TenantEntity& tenant : tenants) {
        // With elevated ids, only that list decides and the tenant's permissions are not looked
        // at; without them, the permission does.
        const bool keep = elevatedTenantIds.isEmpty()
                              ? tenant.permissions.contains(QStringLiteral("update location device"))
                              : elevatedTenantIds.contains(tenant.id);
        if (keep) {
            out.push_back(tenant);
        }
    }
    return out;
}

QString setupTenantName(const LocationSetupState& state, bool arabic)
{
    if (!state.selection.tenant) {
        return QStringLiteral("—");
    }
    return arabic ? state.selection.tenant->companyNameAr : state.selection.tenant->companyNameEn;
}

QString setupLocationName(const LocationSetupState& state, const QString& languageCode)
{
    if (!state.selection.location) {
        return QStringLiteral("—");
    }
    return state.selection.location->getLocalizedName(languageCode);
}

QString setupDeviceLabel(const QString& typed, bool arabic)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        return QStringLiteral("—");
    }
    // In Arabic the typed name keeps its own direction ("Till 1", not "1 Till").
    if (arabic) {
        // The isolation covers only the typed name, so the Arabic suffix still follows the
        // direction of the surrounding text.
        return isolated(name) + QStringLiteral(" (تسجيل جديد)");
    }
    return name + QStringLiteral(" (new registration)");
}

} // namespace zarvo
