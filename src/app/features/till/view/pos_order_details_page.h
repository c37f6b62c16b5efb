#pragma once

// One order of the till's history: its numbers and status, the e-invoice's
// answer, its lines, tenders and totals, and what can be done with it
// (print its receipt again, return its items). The order is this till's
// (`?id=`) or one the back-end's search found (`?server=`).

#include "features/till/view/till_services.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace zarvo {

class AdaptiveAppBar;
class AppActionButton;

class PosOrderDetailsPage : public QWidget {
    Q_OBJECT
public:
    struct Which {
        qint64 id = 0;
        bool fromServer = false;
        // From a location's query; none when it names no order.
        [[nodiscard]] static std::optional<Which> fromLocation(const QString& location);
    };

    PosOrderDetailsPage(TillServices services, std::optional<Which> which, QWidget* parent = nullptr);

    // The same details in a pane beside the history: no bar of their own,
    // a close control when `onClose` is given. A back-end's order the
    // history already holds is shown as found, not searched for again.
    struct InPane {
        std::function<void()> onClose;
        std::optional<PosServerOrder> found;
    };
    PosOrderDetailsPage(TillServices services, std::optional<Which> which, InPane pane, QWidget* parent = nullptr);
    ~PosOrderDetailsPage() override;

    [[nodiscard]] const std::optional<PosOrderEntity>& order() const { return m_order; }
    [[nodiscard]] const std::vector<PosOrderDetailsEntity>& lines() const { return m_lines; }
    // The e-invoice's state at the back-end as its chip reads ("Accepted",
    // "Not sent yet", ...), empty without an e-invoice.
    [[nodiscard]] QString invoiceStatus() const;
    // The texts of the section rows, top to bottom ("Subtotal 82.61" …).
    [[nodiscard]] QStringList rowTexts() const;
    [[nodiscard]] AppActionButton* printButton() const;
    [[nodiscard]] AppActionButton* returnButton() const;
    [[nodiscard]] AppActionButton* emailButton() const;
    [[nodiscard]] AppActionButton* whatsAppButton() const;
    [[nodiscard]] bool isMissing() const { return m_missing; }
    [[nodiscard]] bool isInPane() const { return m_inPane.has_value(); }
    // The pane's close control; none on a page of its own.
    [[nodiscard]] QWidget* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PosOrderDetailsPage(TillServices services, std::optional<Which> which, std::optional<InPane> pane, QWidget* parent);
    QCoro::Task<void> loadServerOrder(qint64 id);
    QCoro::Task<void> print();
    void watchInvoice();
    void render();
    void rebuildBar();

    TillServices m_services;
    std::optional<Which> m_which;
    std::optional<InPane> m_inPane;
    QWidget* m_close = nullptr;
    AdaptiveAppBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    std::optional<PosOrderEntity> m_order;
    std::vector<PosOrderDetailsEntity> m_lines;
    std::vector<TenderEntity> m_tenders;
    std::optional<OrderInvoiceRecord> m_invoice;
    QString m_watchedUuid;
    bool m_missing = false;
    bool m_printing = false;
    QStringList m_rowTexts;
    QPointer<AppActionButton> m_print;
    QPointer<AppActionButton> m_return;
    QPointer<AppActionButton> m_email;
    QPointer<AppActionButton> m_whatsApp;
};

[[nodiscard]] std::shared_ptr<QObject> makePosOrderDetailsPage(TillServices services, const QString& location);

} // namespace zarvo
