#pragma once

#include "features/employee_scanner/application/employee_scanner_state.h"
#include "features/employee_scanner/view/widgets/scan_card_body.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QStackedLayout;

namespace zarvo {

class AppHardwareScannerPanel;
class AppPageHeader;
class AppPersistentSheet;
class AppScannerDock;
class AppScannerHeader;
class AppWideFooter;
class ContinuousScanSheet;
class DesktopSplitView;
class EmployeeScannerBloc;
class KitLabel;
class ScanArbiter;
class ScanFeedHeader;
class ScanFeedList;
class ScannerInputAdapter;

// The scanner desk. It owns one scan arbiter over a keyboard-wedge adapter
// (no camera on this desktop), starts the holder over it once the page is
// first shown, stops the wedge while the application is suspended and starts
// it again when it is active, and gives the beep, the vibration and one
// message bar as scans start and fail. At 920 wide and more the desk is the
// wide shell (the feed beside the scanner), below it the compact one.
class EmployeeScannerPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 920;
    // How far above the compact page's bottom the dock ends: over the
    // results sheet in continuous mode, else just off the edge.
    [[nodiscard]] static int compactDockLift(bool continuous, QSize window);

    struct Deps {
        std::shared_ptr<EmployeeScannerBloc> bloc;
        ScanEntryBody::Deps card;
        std::function<void()> back = [] {};
        // The footer's support button; none hides it.
        std::function<void(QWidget*)> openSupport;
        // The page's scanner inputs, made at every arming (a test hands its own).
        std::function<std::vector<std::shared_ptr<ScannerInputAdapter>>()> makeAdapters;
    };

    explicit EmployeeScannerPage(Deps deps, QWidget* parent = nullptr);
    ~EmployeeScannerPage() override;

    // Disposes of the arbiter there is and starts the holder over a new one.
    void arm();
    [[nodiscard]] const std::shared_ptr<ScanArbiter>& arbiter() const { return m_arbiter; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] ScanFeedList* feedList() const { return m_feed; }
    [[nodiscard]] AppHardwareScannerPanel* scannerPanel() const { return m_panel; }
    [[nodiscard]] AppScannerDock* dock() const { return m_dock; }
    [[nodiscard]] AppPersistentSheet* resultsSheet() const { return m_sheet; }
    [[nodiscard]] ContinuousScanSheet* continuousSheet() const { return m_continuousSheet; }
    // The wide desk's feed-and-scanner split and its footer.
    [[nodiscard]] DesktopSplitView* split() const { return m_split; }
    [[nodiscard]] AppWideFooter* footer() const { return m_footer; }
    // The wide desk's header bar: the kit's page header with the controls.
    [[nodiscard]] AppPageHeader* headerBarWidget() const { return m_headerBar; }
    [[nodiscard]] QAbstractButton* modeSegment(bool continuous) const;
    [[nodiscard]] QAbstractButton* soundSegment(bool on) const;
    // How many message bars the page showed (one per failed resolution).
    [[nodiscard]] int failureBarsShown() const { return m_failureBars; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void onState();
    void react(const EmployeeScannerState& previous, const EmployeeScannerState& next);
    void render();
    void onApplicationState(Qt::ApplicationState state);
    QWidget* headerBar();
    QWidget* controls();

    Deps m_deps;
    std::shared_ptr<ScanArbiter> m_arbiter;
    std::optional<ScanFlow> m_reactedFlow;
    EmployeeScannerState m_previous;
    bool m_wide = true;
    bool m_armed = false;
    int m_failureBars = 0;
    QPointer<QWidget> m_scaffold;
    QBoxLayout* m_controlsSlot = nullptr;
    QWidget* m_controls = nullptr;
    QBoxLayout* m_feedHeaderSlot = nullptr;
    ScanFeedHeader* m_feedHeader = nullptr;
    ScanFeedList* m_feed = nullptr;
    AppHardwareScannerPanel* m_panel = nullptr;
    // The compact shell's floating header, its dock and, in continuous mode,
    // the results sheet over the scanner.
    AppScannerHeader* m_header = nullptr;
    AppScannerDock* m_dock = nullptr;
    AppPersistentSheet* m_sheet = nullptr;
    ContinuousScanSheet* m_continuousSheet = nullptr;
    DesktopSplitView* m_split = nullptr;
    AppWideFooter* m_footer = nullptr;
    AppPageHeader* m_headerBar = nullptr;
    bool m_sheetContinuous = false;
    QList<QAbstractButton*> m_modeSegments;
    QList<QAbstractButton*> m_soundSegments;
};

} // namespace zarvo
