#pragma once

// The driver's cash wallet: the balance hero with its remaining tracker, the
// transaction views, the wallet page (cards that load as they scroll, or a
// table turned page by page), and the hand-over of the collected cash to a
// collector: the dialog on wide windows (the code scanned or typed) and the
// full-screen page on compact ones (scanned, or typed in a sheet).

#include "features/orders_delivery/view/delivery_view_support.h"
#include "ui/widgets/footer/cursor_page_window.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>
#include <vector>

class QColor;
class QFont;
class QPainter;
class QPointF;

namespace zarvo {

class AppActionButton;
class AppInput;
class AppPagedList;
class AppPagesFooter;
class AppPageScaffold;
class ScanArbiter;
class TimerHandle;

namespace delivery {

// A price painted by the kit's painting (SarPrice::paint): its box and where its riyal sign went.
struct PaintedPrice {
    QRectF box;
    QRectF sign;
};

class WalletBalanceHero : public QWidget {
    Q_OBJECT
public:
    WalletBalanceHero(const WalletSection& wallet, const WalletBalance& balance, bool showTracker,
                      std::function<QColor(const QWidget*)> ground, QWidget* parent = nullptr);
    [[nodiscard]] QString balanceText() const { return m_balance; }
    [[nodiscard]] QString trackerText() const { return m_tracker; }
    // The prices of the last paint: the balance, the two tiles, then the remaining amount.
    [[nodiscard]] const std::vector<PaintedPrice>& paintedPrices() const { return m_prices; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QColor(const QWidget*)> m_ground;
    QString m_balance;
    QString m_tracker;
    std::vector<PaintedPrice> m_prices;
    // The glassy shapes over the card, and what they were drawn for.
    QImage m_glass;
    QString m_glassKey;
};

// The price from `left` (its figures on `baseline`), the sign at the reading end of `direction`.
PaintedPrice paintAmount(QPainter& p, double left, double baseline, const QString& amount, const QFont& font, const QColor& color,
                         Qt::LayoutDirection direction);

// "40% of 1,250.00".
[[nodiscard]] QString percentOfText(const CollectionProgress& progress, bool arabic);

// One page of the wallet's history in the wide layout: details, date,
// payment method and amount, under a heading band. Painted as one widget, so
// turning a page repaints fifteen rows instead of building, laying out and
// showing a hundred-odd widgets; it looks like the kit's detail table.
class WalletHistoryTable : public QWidget {
    Q_OBJECT
public:
    explicit WalletHistoryTable(QWidget* parent = nullptr);
    void setRows(std::vector<Transaction> rows);
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    // The texts of a row in column order, as drawn.
    [[nodiscard]] QStringList rowTexts(int row) const;
    // Where a row and the heading sit, in this widget.
    [[nodiscard]] QRect rowRect(int row) const;
    [[nodiscard]] QRect headerRect() const;
    // Where a row's cell sits (column 0..3), mirrored in right-to-left text.
    [[nodiscard]] QRectF cellRect(int row, int column) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics {
        QFont header, title, date, chip, amount;
        int headerHeight = 0;
        int rowHeight = 0;
    };
    [[nodiscard]] const Metrics& metrics() const;
    [[nodiscard]] QList<std::pair<double, double>> columnSlots() const;
    void refreshAccessibleText();
    std::vector<Transaction> m_rows;
    mutable std::optional<Metrics> m_metrics;
};

class WalletPage : public QWidget {
    Q_OBJECT
public:
    WalletPage(DeliveryScreenDeps deps, QWidget* parent = nullptr);
    ~WalletPage() override;

    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] AppActionButton* transferButton() const { return m_transfer; }
    [[nodiscard]] AppPagedList* cards() const { return m_cards; }
    [[nodiscard]] AppPagesFooter* pagesFooter() const { return m_footer; }
    [[nodiscard]] const CursorPageWindow& pageWindow() const { return m_window; }
    [[nodiscard]] int successModals() const { return m_successShown; }
    [[nodiscard]] int tableRows() const { return m_tableRows; }
    [[nodiscard]] WalletHistoryTable* historyTable() const { return m_history.data(); }
    // The compact list's scroll rule: at 95 % of the range, more than 85 px
    // since the last trigger, one load 500 ms later.
    void onScrolled(int offset, int maximum);
    void nextPage();
    void goToPage(int page);
    void openTransfer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void onState();
    void renderHistory();
    void renderHero();
    void loadMore();
    void reload();
    // The session or the screen's scopes changed: loads the list again when a
    // session reset left it idle.
    void dependenciesChanged();
    // A pull-to-refresh: reloads, then ends once the wallet list has settled.
    QCoro::Task<void> pullToRefresh();

    DeliveryScreenDeps m_deps;
    Subscription m_retain;
    Subscription m_session;
    bool m_wide = false;
    class DeliverySlot* m_slot = nullptr;
    class DeliverySlot* m_hero = nullptr;
    class DeliverySlot* m_remaining = nullptr;
    class DeliverySlot* m_table = nullptr;
    QPointer<WalletHistoryTable> m_history;
    AppPagedList* m_cards = nullptr;
    AppPagesFooter* m_footer = nullptr;
    QWidget* m_footerBox = nullptr;
    AppActionButton* m_transfer = nullptr;
    CursorPageWindow m_window;
    std::optional<QString> m_lastRequestedNext;
    double m_lastTriggerOffset = 0;
    std::shared_ptr<TimerHandle> m_loadTimer;
    int m_successShown = 0;
    int m_tableRows = 0;
    OrdersDeliveryState m_last;
};

class WalletTransferDialog : public QWidget {
    Q_OBJECT
public:
    explicit WalletTransferDialog(DeliveryScreenDeps deps, QWidget* parent = nullptr);
    ~WalletTransferDialog() override;
    [[nodiscard]] AppInput* codeInput() const { return m_input; }
    [[nodiscard]] AppActionButton* transferButton() const { return m_button; }
    [[nodiscard]] ScanArbiter* arbiter() const { return m_arbiter.get(); }
    void submit();

private:
    void onState();
    void restyle();
    DeliveryScreenDeps m_deps;
    AppInput* m_input = nullptr;
    AppActionButton* m_button = nullptr;
    std::shared_ptr<ScanArbiter> m_arbiter;
    OrdersDeliveryState m_last;
    // The transfer this dialog sent, followed to its outcome whenever it
    // comes (also under another modal); `m_done` once it succeeded: nothing
    // is sent again.
    quint64 m_request = 0;
    bool m_done = false;
};

class TransferWalletPage : public QWidget {
    Q_OBJECT
public:
    explicit TransferWalletPage(DeliveryScreenDeps deps, QWidget* parent = nullptr);
    ~TransferWalletPage() override;
    [[nodiscard]] AppActionButton* manualButton() const { return m_manual; }
    [[nodiscard]] ScanArbiter* arbiter() const { return m_arbiter.get(); }
    void showManualEntry();
    // A scanned or typed code (trimmed); nothing while a transfer runs.
    void submit(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onState();
    DeliveryScreenDeps m_deps;
    Subscription m_retain;
    AppActionButton* m_manual = nullptr;
    std::shared_ptr<ScanArbiter> m_arbiter;
    OrdersDeliveryState m_last;
    // As the dialog's: the page's own transfer, and whether it succeeded (the
    // scanner then stays locked and the page goes back once it is on top).
    quint64 m_request = 0;
    bool m_done = false;
    bool m_left = false;
};

// The manual-entry sheet's form.
class ManualCollectForm : public QWidget {
    Q_OBJECT
public:
    ManualCollectForm(DeliveryScreenDeps deps, std::function<void(const QString&)> onSubmit, QWidget* parent = nullptr);
    [[nodiscard]] AppInput* codeInput() const { return m_input; }
    [[nodiscard]] AppActionButton* transferButton() const { return m_button; }
    void submit();

private:
    void restyle();
    DeliveryScreenDeps m_deps;
    std::function<void(const QString&)> m_onSubmit;
    AppInput* m_input = nullptr;
    AppActionButton* m_button = nullptr;
};

} // namespace delivery
} // namespace zarvo
