#pragma once

// Closes a sale: a check mark that pops in, "Payment Complete", what was
// collected and how, the reference, the breakdown and the change, and the
// follow-up actions on F1 to F4. It prints the receipt by itself once per
// reference for the run of the program when a printer is set up and a PDF
// is at hand. "New Order" closes the sold tab once and opens a fresh one.

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_icon_cards.h"
#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/tender_entity.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/view/checkout_services.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace zarvo {

class KitAnimation;

class PaymentSuccessPane : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::shared_ptr<const ReceiptData> receipt;
        QByteArray receiptPdf;
        // The sold tab's order id, as text.
        QString tabId;
        bool compact = false;
        // The tenders as the customer handed them over (the receipt's cash
        // is capped at what was due) and the change that follows from them.
        std::vector<TenderEntity> tendered;
        Halalas change;
    };
    PaymentSuccessPane(Args args, PaymentSuccessServices services, QWidget* parent = nullptr);

    // "Cash + Credit Card": each method label once, in order of appearance.
    [[nodiscard]] static QString methodsLine(const QWidget* context, const std::vector<TenderEntity>& tenders);
    // Whether a receipt of this reference still counts as new for printing
    // by itself (and remembers it). An empty reference is always new.
    [[nodiscard]] static bool takeForAutoPrint(const QString& reference);

    [[nodiscard]] AppActionButton* newOrderButton() const { return m_newOrder; }
    [[nodiscard]] QList<AppIconActionTile*> actionTiles() const { return m_actions; }
    [[nodiscard]] int printsStarted() const { return m_printsStarted; }
    // The breakdown rows as "label amount" texts; the change row ends with "-<amount>".
    [[nodiscard]] QStringList breakdownRows() const { return m_rows; }
    [[nodiscard]] QString collectedLine() const { return m_collected; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void afterFirstFrame();
    void printReceipt();
    void newOrder();

    Args m_args;
    PaymentSuccessServices m_services;
    bool m_started = false;
    bool m_leaving = false;
    int m_printsStarted = 0;
    QPointer<AppActionButton> m_newOrder;
    QList<AppIconActionTile*> m_actions;
    QStringList m_rows;
    QString m_collected;
    KitAnimation* m_pop = nullptr;
    QWidget* m_badge = nullptr;
};

} // namespace zarvo
