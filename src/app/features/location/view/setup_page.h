#pragma once

#include "core/routing/page_factory.h"
#include "features/location/application/location_binding_state.h"
#include "ui/widgets/app_action_button.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace zarvo {

class AdminElevation;
class AdminGate;
class AppActionButton;
class AppInput;
class AppSearchBar;
class AppIconChoiceCard;
class AppSessionBloc;
class AppStepper;
struct AppStepItem;
class KitLabel;
class LocationBindingHolder;
class LocationCardRows;
class ModalRoute;
class OpenTillSession;
class SetupFlowController;
class SignInAccess;

// The first-run setup of an unclaimed device: the tenant, personal or
// shared use, the location, the device's name, a summary, and the bind.
// The holder binds; the page drives it, follows it and moves the user on.
class SetupPage : public QWidget {
    Q_OBJECT
public:
    // The same steps moving a device from the settings: they start from its
    // binding, submit behind the administrator's gate, and end by `onExit`.
    struct Rebind {
        std::function<void()> onExit;
        std::shared_ptr<AdminGate> gate;
        // Tells the elevation the administrator is still at work.
        std::function<void()> reportActivity{};
        // Calls `ended` while `context` lives, each time an active
        // elevation ends.
        std::function<void(QObject* context, std::function<void()> ended)> whenElevationEnds{};
        // Whether a till session is open on the device: the wizard warns.
        std::shared_ptr<OpenTillSession> tillSession{};
    };
    struct Deps {
        std::shared_ptr<LocationBindingHolder> binding;
        std::shared_ptr<AppSessionBloc> session;
        std::shared_ptr<AdminElevation> admin;
        std::shared_ptr<SignInAccess> signIn;
        PageNavigation navigation;
        // The route's integer extra: the step to start at.
        std::optional<int> step;
        std::optional<Rebind> rebind;
        // The store-network enrolment indicator under a success message.
        std::function<QWidget*()> enrolmentIndicator{};
    };
    explicit SetupPage(Deps deps, QWidget* parent = nullptr);
    ~SetupPage() override;

    [[nodiscard]] SetupFlowController* flow() const { return m_flow; }
    [[nodiscard]] AppActionButton* primaryButton() const { return m_primary; }
    [[nodiscard]] AppActionButton* backButton() const { return m_back; }
    [[nodiscard]] AppInput* nameInput() const { return m_name; }
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] bool succeeded() const { return m_succeeded; }
    // Whether the primary button may be pressed now.
    [[nodiscard]] bool canAdvance() const;
    void pressPrimary();
    void pressBack();
    // The host's back action: leaves at once with nothing chosen (or after a
    // success the session survives), asks first once something was; refused
    // with a flash while binding and after a success that needs a new
    // sign-in.
    void leave();
    // The success sheet of a narrow first-run setup, while it is open.
    [[nodiscard]] ModalRoute* successSheet() const;
    // While a new step slides in: how far its view still is from its place,
    // positive to the right.
    [[nodiscard]] std::optional<double> stepSlideOffset() const;
    // The rebind's refusal shown on its summary (none when there is none).
    [[nodiscard]] std::optional<QString> bindError() const { return m_bindError; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] const LocationSetupState& state() const;
    [[nodiscard]] bool busy() const;
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QString language() const;
    [[nodiscard]] std::vector<TenantEntity> tenants() const;
    void onBinding();
    void scheduleRebuild();
    void rebuild();
    void updateNav();
    // The step, summary or success in view: its transition key.
    [[nodiscard]] QString contentKey() const;
    QWidget* buildStep();
    QWidget* buildTenants();
    QWidget* buildUserType();
    QWidget* buildLocations();
    QWidget* buildDevices();
    QWidget* buildSummary();
    QWidget* buildSuccess();
    QWidget* buildRail();
    [[nodiscard]] QList<AppStepItem> railItems() const;
    void chooseTenant(const TenantEntity& tenant);
    void requestMore();
    [[nodiscard]] std::optional<QString> duplicateError() const;

    Deps m_deps;
    SetupFlowController* m_flow = nullptr;
    QPointer<QWidget> m_content;
    QPointer<AppActionButton> m_primary;
    QPointer<AppActionButton> m_back;
    QPointer<QScrollArea> m_scroll;
    // Kept across rebuilds: the text and the keyboard stay where they are.
    AppInput* m_name = nullptr;
    AppSearchBar* m_search = nullptr;
    BindStatus m_lastStatus = BindStatus::idle;
    NameCheckStatus m_lastCheck = NameCheckStatus::idle;
    bool m_succeeded = false;
    bool m_requiresLogout = false;
    bool m_rebuildPending = false;
    bool m_builtWide = false;
    bool m_builtArabic = false;
    bool m_started = false;
    bool m_wasBound = false;
    bool m_losesOwnAccess = false;
    bool m_leaving = false;
    // The step, summary or success the content shows, and its slide in.
    QString m_builtKey;
    QPointer<QWidget> m_slide;
    // The open till session's warning over the steps, while one is open.
    // It comes and goes over the page in view, which is not built again.
    QPointer<QWidget> m_tillNotice;
    void showTillWarning();
    // In a host that gives no bound to its height (a scroll area's
    // content), the wizard's height is fixed to a share of the window's.
    [[nodiscard]] bool hostIsUnbounded() const;
    void fitHeightToHost();
    QPointer<QWidget> m_watchedWindow;
    bool m_heightFixed = false;
    // The rebind's last refused submit, shown on its summary.
    std::optional<QString> m_bindError;
    // The first-run success shows in a sheet over the narrow page.
    bool m_successInSheet = false;
    QPointer<ModalRoute> m_successSheet;
    // What the step in view shows, so that a change of the holder's state
    // updates it in place: the cards and buttons a user may be pressing stay
    // the same widgets, and only a part whose shape changed is built again.
    struct BuiltStep {
        // The part under the step's head (its intro, the search, the name),
        // which follows the holder's lists: its content is built again only
        // when `shape` changes.
        QWidget* area = nullptr;
        QPointer<QWidget> content;
        QString shape;
        // The choice cards, each with the key of what it chooses.
        std::vector<std::pair<QString, AppIconChoiceCard*>> cards;
        // The location step's cards in rows, their locations' ids, and the
        // footer under them with what it shows.
        LocationCardRows* rows = nullptr;
        std::vector<qint64> ids;
        QWidget* footer = nullptr;
        QString footerShape;
        // The device step's chips: each name lower-cased, and whether it is
        // drawn as the typed name's clash.
        struct Chip {
            QString name;
            KitLabel* label = nullptr;
            bool clash = false;
        };
        std::vector<Chip> chips;
    };
    std::optional<BuiltStep> m_builtStep;
    // The rail's steps and the values it shows of them.
    QPointer<AppStepper> m_stepper;
    QString m_builtRail;
    bool m_builtSucceeded = false;
    [[nodiscard]] bool updateInPlace();
    QWidget* newStepArea(QWidget* box);
    // What the step's area shows, apart from the choice and the paging.
    [[nodiscard]] QString areaShape() const;
    void fillArea();
    void fillTenantsArea(QWidget* into);
    void fillUserTypeArea(QWidget* into);
    void fillLocationsArea(QWidget* into);
    void fillDevicesArea(QWidget* into);
    void fillSummaryArea(QWidget* into);
    void updateStep();
    void updateRail();
    // The key of the choice the step shows selected.
    [[nodiscard]] std::optional<QString> chosenKey() const;
    void showChoice();
    void showClashes();
    void preselectBoundLocation();
    void addLocationCards(const std::vector<SelectLocationEntity>& items);
    void fillLocationsFooter();
    void openRebind();
    void exitNow();
    void openSuccessSheet();
    void onElevationEnded();
    void submit();
    [[nodiscard]] bool sameLocation() const;
    [[nodiscard]] bool showsTillWarning() const;
    [[nodiscard]] bool losesOwnAccess() const;
};

} // namespace zarvo
