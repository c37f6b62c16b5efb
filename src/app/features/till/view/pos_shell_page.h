#pragma once

// The till's one page: the bar with the order tabs, the new-order control,
// the renewal chip, the scanner switch and the cashier's menu; the body by
// the active tab's stage (the order with the catalogue, the payment pane or
// the tender collection) and the window's width; the terminal strip over it.
// It starts the till at each creation: the order counter and a first empty
// tab, the cashier's name, the check for interrupted card sales, and the
// catalogue, tab and card-state bridges.

#include "core/payments/card_payment_types.h"
#include "features/till/application/pos_orders_event.h"
#include "features/till/view/till_services.h"
#include "ui/widgets/settings/more_entries.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace zarvo {

class AdaptiveAppBar;
class AppFlashMessage;
class InterruptedSaleHolder;
class ModalRoute;
class OrderPane;
class PaymentCollectionPane;
class PaymentPane;
class PosNarrowDrawerLayout;
class PosOrderDrawer;
class TerminalStatusStrip;
class ZatcaUpdateChip;
struct TillStripDismissals;

enum class PosMainView { catalog, scanner };

class PosShellPage : public QWidget {
    Q_OBJECT
public:
    // Below this offered width the order lives in the bottom drawer.
    static constexpr int kCompactBelow = 920;
    // From this width the order pane takes 0.33 of the screen, below it 380.
    static constexpr int kWideFrom = 1180;
    static constexpr int kPinnedPane = 380;

    explicit PosShellPage(TillServices services, QWidget* parent = nullptr);
    ~PosShellPage() override;

    [[nodiscard]] PosSearchText* searchText() const { return m_searchText; }
    [[nodiscard]] PosMainView activeView() const { return m_activeView; }
    // "Cashier" / "كاشير" where the session names nobody.
    [[nodiscard]] QString cashierName() const;
    [[nodiscard]] QString cashierRole() const;
    [[nodiscard]] QString cashierPillText() const;
    [[nodiscard]] bool isClosingSession() const { return m_closingSession; }

    // What the body shows: "payment", "collecting", "narrow", "wide".
    [[nodiscard]] QString bodyKind() const { return m_shown; }
    [[nodiscard]] OrderPane* orderPane() const;
    [[nodiscard]] PaymentPane* paymentPane() const;
    [[nodiscard]] PaymentCollectionPane* collectionPane() const;
    [[nodiscard]] PosOrderDrawer* drawer() const;
    [[nodiscard]] QWidget* mainPane() const { return m_main; }
    // The right pane's width in the wide layout, 0 otherwise.
    [[nodiscard]] int orderPaneWidth() const;
    [[nodiscard]] int bodiesBuilt() const { return m_bodiesBuilt; }
    [[nodiscard]] TerminalStatusStrip* terminalStrip() const { return m_terminalStrip; }
    [[nodiscard]] ZatcaUpdateChip* updateChip() const;
    [[nodiscard]] AdaptiveAppBar* appBar() const { return m_bar; }
    // The interrupted-sale modal's value while it is open.
    [[nodiscard]] InterruptedSaleHolder* interruptedSale() const;
    // The notice shown when the unfinished sales could not be read.
    [[nodiscard]] AppFlashMessage* interruptedFailure() const;
    // The notice shown when the order counter could not start, with its
    // retry, inside the order pane; no sale tab is opened until it does.
    [[nodiscard]] AppFlashMessage* counterFailure() const;

    // The menu as the page builds it now.
    [[nodiscard]] MoreMenuIdentity menuIdentity() const;
    [[nodiscard]] QList<MoreEntryGroup> menuGroups();
    void openMenu();
    [[nodiscard]] ModalRoute* menuRoute() const;

    // The page's actions, as its controls run them.
    void toggleScanner();
    void switchMainView();
    void createNewOrder();
    void handleBack();

    // The texts the page flashes for the scanner.
    [[nodiscard]] static BilingualText scannerToast(const ScannerNotice& notice, const QString& itemName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> initOrderCounter();
    QCoro::Task<void> loadCashierInfo();
    QCoro::Task<void> checkInterruptedSales();
    QCoro::Task<void> resolveShownSale(InterruptedSale shown);
    QCoro::Task<void> resumeInterruptedSale(qint64 draftId);
    QCoro::Task<void> detectCamera();
    QCoro::Task<void> openCameraOnceProbed();
    QCoro::Task<void> closeSession();
    void onOrders();
    void onCard();
    void onCatalog(const CatalogSelection& selection);
    void onScanner(const ScannerNotice& notice);
    void rebuildBar();
    void placeBody(bool force = false);
    QWidget* buildMainPane(bool compact);
    void layoutOverlays();
    // Lays the notice over the order pane (or above the drawer); false when
    // the body shows neither.
    bool placeInOrderPane(QWidget* notice);
    void showInterruptedFailure();
    void showCounterFailure();
    void showFailureNotice(QPointer<AppFlashMessage>& notice, const QString& name, const BilingualText& title,
                           const BilingualText& message, std::function<void()> retry);
    static void dropNotice(QPointer<AppFlashMessage>& notice);
    void closeMenuThen(std::function<void()> then);
    [[nodiscard]] bool showScannerOverlay() const;
    [[nodiscard]] bool compactWindow() const;

    TillServices m_services;
    PosSearchText* m_searchText = nullptr;
    PosMainView m_activeView = PosMainView::catalog;
    bool m_closingSession = false;
    std::optional<QString> m_cashierName;
    std::optional<QString> m_cashierRole;
    std::optional<bool> m_cameraAvailable;
    int m_cameraWaits = 0;

    AdaptiveAppBar* m_bar = nullptr;
    std::optional<bool> m_barCompact;
    QString m_barKey;
    QWidget* m_bodyHost = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_main;
    QPointer<OrderPane> m_orderPane;
    QPointer<PaymentPane> m_payment;
    QPointer<PaymentCollectionPane> m_collection;
    QPointer<PosNarrowDrawerLayout> m_narrow;
    QString m_shown;
    int m_bodiesBuilt = 0;
    TerminalStatusStrip* m_terminalStrip = nullptr;
    QPointer<ZatcaUpdateChip> m_chip;
    QPointer<AppFlashMessage> m_failure;
    QPointer<AppFlashMessage> m_counterFailure;
    bool m_counterStarting = false;
    QWidget* m_closingLayer = nullptr;
    QPointer<ModalRoute> m_menu;

    // The bridges' memory of the last states they saw.
    std::optional<CatalogSelection> m_lastSelection;
    std::optional<int> m_lastActiveTab;
    std::optional<CardPaymentState> m_lastCard;

    // The interrupted-sale modal, while it is open.
    QPointer<InterruptedSaleHolder> m_interrupted;
};

// The tender update a card state makes: each answer onto the tender whose
// intent it names; none for the states that name no charge.
[[nodiscard]] std::optional<PosOrdersEvents::UpdateTenderStatus> tenderStatusFor(const CardPaymentState& state);

// The till page as its route's factory hands it to the router.
[[nodiscard]] std::shared_ptr<QObject> makePosShellPage(TillServices services);

} // namespace zarvo
