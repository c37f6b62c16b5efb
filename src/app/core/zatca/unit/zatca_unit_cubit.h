#pragma once

#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/error/bilingual_text.h"
#include "core/state/bloc.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "core/zatca/renewal/renewal_rules.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class EgsStatusRefresher;
class EgsUnitStore;

enum class ZatcaFailure { unreachable, refused, restartRefused, unknown };

struct ZatcaUnitState {
    bool loading = true;
    std::optional<OnboardingStage> stage;
    std::optional<EgsStatus> status;
    std::optional<ZatcaUnit> unit;
    QStringList codes;
    std::optional<ZatcaFailure> failure;
    // What the back-end said of the failure, in both languages; none for a
    // fault of ours (the log has its cause).
    std::optional<BilingualText> detail;
    bool busy = false;
    RenewalView renewal = RenewalView::idle();

    // `stage` when set, else the stage the unit row gives.
    [[nodiscard]] std::optional<OnboardingStage> shownStage() const;
    [[nodiscard]] std::optional<std::chrono::milliseconds> clockSkew() const;
    // The stage a unit row's state gives; none without a row.
    [[nodiscard]] static std::optional<OnboardingStage> stageOf(const std::optional<ZatcaUnit>& unit);

    // Short: stage, busy, failure and codes; no certificate or key text.
    [[nodiscard]] QString toString() const;
    bool operator==(const ZatcaUnitState&) const = default;
};

ZARVO_EXTERN_CUBIT(ZatcaUnitState);

// The state behind the settings' e-invoicing row and its dialog: the unit of
// one tenant on this device, and three actions (load, refresh, register)
// that go through the tenant's onboarding driver. An action asked for while
// one runs is dropped. A failure stays until an action succeeds.
class ZatcaUnitCubit : public Cubit<ZatcaUnitState> {
    Q_OBJECT
public:
    // `driver` is null when no tenant is active: actions then do nothing and
    // the holder stays loading. `refresher` (may be null) gives the renewal
    // views.
    ZatcaUnitCubit(std::shared_ptr<OnboardingDriver> driver, EgsStatusRefresher* refresher, QString tenantId,
                   std::shared_ptr<EgsUnitStore> units);
    ~ZatcaUnitCubit() override;

    [[nodiscard]] const QString& tenantId() const { return m_tenantId; }

    QCoro::Task<void> load();
    QCoro::Task<void> refresh();
    QCoro::Task<void> registerStep();
    void close() override;

Q_SIGNALS:
    // Emitted once, when the holder closes (the end of its state stream).
    void closed();

private:
    enum class Action { peek, step };
    QCoro::Task<void> run(Action action);
    QCoro::Task<std::optional<ZatcaUnit>> readRow();
    void onRenewal(const RenewalView& view);
    void onResult(const OnboardingResult& result);
    QCoro::Task<void> drainRenewals();
    QCoro::Task<void> drainResults();

    std::shared_ptr<OnboardingDriver> m_driver;
    QString m_tenantId;
    std::shared_ptr<EgsUnitStore> m_units;
    QMetaObject::Connection m_renewals;
    QMetaObject::Connection m_results;
    std::deque<RenewalView> m_pendingViews;
    std::deque<OnboardingResult> m_pendingResults;
    bool m_drainingViews = false;
    bool m_drainingResults = false;
};

} // namespace zarvo
