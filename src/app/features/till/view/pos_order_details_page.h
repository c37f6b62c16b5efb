#pragma once

// One order of the till's history: its numbers and status, the e-invoice's
// answer, its lines, tenders and totals, and what can be done with it
// (print its receipt again, return its items). The order is this till's
// (`?id=`) or one the back-end's search found (`?server=`).

#include "core/zatca/sale/invoice_status.h"
#include "features/till/view/till_services.h"
#include "ui/layout/app_colors.h"
#include "ui/widgets/buttons/app_menus.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace zarvo {

class AdaptiveAppBar;
class AnchoredMenu;
class AppBarIconButton;
class AppDetailHeader;
class AppStatusChip;
class PosOrderActionsMenu;

// The e-invoice's state at the back-end as its chip reads ("Accepted",
// "Waiting for <number>", ...), and the chip's tone.
[[nodiscard]] BilingualText invoiceServerLine(const InvoiceServerStatus& server);
[[nodiscard]] ToneColors invoiceServerTone(const QWidget* context, const InvoiceServerStatus& server);

// The order's tax invoice: its number and counter, when it was issued, where
// it stands at the back-end (a chip, then what the state adds: the refusal's
// reason, the tries of one not sent yet and the next, no connection) and its
// UUID. The number and the UUID can be copied.
class PosZatcaInvoiceSection : public QWidget {
    Q_OBJECT
public:
    // `parent` gives the section its language.
    PosZatcaInvoiceSection(OrderInvoiceStatus status, QWidget* parent);

    [[nodiscard]] const OrderInvoiceStatus& status() const { return m_status; }
    [[nodiscard]] AppStatusChip* serverChip() const { return m_chip; }
    // The lines under the chip, top first.
    [[nodiscard]] QStringList serverDetails() const { return m_details; }
    // Each block as "<label> <value>", the detail lines on their own.
    [[nodiscard]] QStringList rowTexts() const { return m_rows; }

private:
    OrderInvoiceStatus m_status;
    AppStatusChip* m_chip = nullptr;
    QStringList m_details;
    QStringList m_rows;
};

// The commands of one order of this till, behind a vertical-dots trigger:
// print its receipt again, e-mail or WhatsApp it (not offered yet: a flash
// says nothing was sent), and, for an order with a uuid, return its items.
// Returning is enabled only for a sale signed on this till while a till
// session is open; the return looks the order up by its uuid.
class PosOrderActionsMenu : public AppActionMenu {
    Q_OBJECT
public:
    PosOrderActionsMenu(std::function<void()> print, std::function<void(QString uuid)> returnItems,
                        QWidget* parent = nullptr);
    ~PosOrderActionsMenu() override;
    // The commands for `order` as it stands: `signedHere` when its e-invoice
    // record is stored, `sessionOpen` while a till session is open.
    void setOrder(const PosOrderEntity& order, bool signedHere, bool sessionOpen, bool printing = false);
    // Runs the command at `index` as choosing it in the open menu does; a
    // disabled command does nothing.
    void choose(int index);
    // The trigger a bar holds in place of the menu's own dots: the bar's
    // round icon button, which opens these commands under itself (the menu
    // itself stays hidden). Made once; the bar takes it over.
    [[nodiscard]] AppBarIconButton* barTrigger();
    // The commands open under the bar's trigger; none when closed.
    [[nodiscard]] AnchoredMenu* barMenu() const { return m_barMenu; }

private:
    std::function<void()> m_printAction;
    std::function<void(QString)> m_returnItems;
    QPointer<AppBarIconButton> m_barTrigger;
    QPointer<AnchoredMenu> m_barMenu;
};

class PosOrderDetailsPage : public QWidget {
    Q_OBJECT
public:
    struct Which {
        qint64 id = 0;
        bool fromServer = false;
        // The back-end's order as the history found it, lines and all:
        // shown as it is, not searched for again.
        std::optional<PosServerOrder> found{};
        // From a location's query; none when it names no order.
        [[nodiscard]] static std::optional<Which> fromLocation(const QString& location);
    };

    PosOrderDetailsPage(OrderDetailsServices services, std::optional<Which> which, QWidget* parent = nullptr);

    // The same details in a pane beside the history: no bar of their own,
    // a close control when `onClose` is given. A back-end's order the
    // history already holds is shown as found, not searched for again.
    struct InPane {
        std::function<void()> onClose;
        std::optional<PosServerOrder> found;
    };
    PosOrderDetailsPage(OrderDetailsServices services, std::optional<Which> which, InPane pane, QWidget* parent = nullptr);
    ~PosOrderDetailsPage() override;

    [[nodiscard]] const std::optional<PosOrderEntity>& order() const { return m_order; }
    [[nodiscard]] const std::vector<PosOrderDetailsEntity>& lines() const { return m_lines; }
    // The e-invoice's state at the back-end as its chip reads ("Accepted",
    // "Not sent yet", ...), empty without an e-invoice.
    [[nodiscard]] QString invoiceStatus() const;
    // The texts of the section rows, top to bottom ("Subtotal 82.61" …).
    [[nodiscard]] QStringList rowTexts() const;
    // The order's commands; none for a server order or before the order is read.
    [[nodiscard]] PosOrderActionsMenu* actionsMenu() const;
    [[nodiscard]] bool isMissing() const { return m_missing; }
    [[nodiscard]] bool isInPane() const { return m_inPane.has_value(); }
    // The pane's close control; none on a page of its own.
    [[nodiscard]] QWidget* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PosOrderDetailsPage(OrderDetailsServices services, std::optional<Which> which, std::optional<InPane> pane, QWidget* parent);
    QCoro::Task<void> loadServerOrder(qint64 id);
    QCoro::Task<void> print();
    void watchInvoice();
    void render();
    // The wide window's header, or the narrow pane's line of commands.
    void placeHeader();
    void rebuildBar();
    void updateActions();
    [[nodiscard]] PosOrderActionsMenu* makeActionsMenu();

    OrderDetailsServices m_services;
    std::optional<Which> m_which;
    std::optional<InPane> m_inPane;
    QWidget* m_close = nullptr;
    AdaptiveAppBar* m_bar = nullptr;
    // Holds the wide header and its divider: the band over the sections
    // (the order's reference, when it was made, its status, its commands).
    QWidget* m_headerHost = nullptr;
    AppDetailHeader* m_header = nullptr;
    // A narrow pane's commands and close, on a line of their own.
    QWidget* m_topLine = nullptr;
    QWidget* m_paneClose = nullptr;
    QWidget* m_content = nullptr;
    std::optional<PosOrderEntity> m_order;
    std::vector<PosOrderDetailsEntity> m_lines;
    std::vector<TenderEntity> m_tenders;
    std::optional<OrderInvoiceRecord> m_invoice;
    QString m_watchedUuid;
    bool m_missing = false;
    bool m_printing = false;
    // Narrower than the wide width: the tenders leave out their approval codes.
    bool m_compactLayout = true;
    QStringList m_rowTexts;
    std::vector<RefusedSignedSale> m_refusals;
    // The commands in the header (wide) or on the pane's own line (narrow).
    QPointer<PosOrderActionsMenu> m_actions;
    // The commands in a narrow page's bar; none before a local order is read.
    QPointer<PosOrderActionsMenu> m_barActions;
    // Each folding section's fold as the cashier left it, by its name.
    QHash<QString, bool> m_expanded;
};

// `found`: the back-end's order the location names, handed along with it.
[[nodiscard]] std::shared_ptr<QObject> makePosOrderDetailsPage(OrderDetailsServices services, const QString& location,
                                                               std::optional<PosServerOrder> found = std::nullopt);

} // namespace zarvo
