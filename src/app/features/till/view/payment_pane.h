#pragma once

// Where the cashier splits the active tab's total into cash and card
// tenders, types each amount on the till keypad, sees what is still to pay
// or the change due, and presses Validate to start collecting. The pane
// keeps no sale data: it draws the sale holder's state and sends it one
// event per action. From 1180 its end part is a third of its width, from
// 920 380 wide; below 920 it takes its compact form.

#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/inputs/amount_keypad.h"
#include "ui/widgets/kit_label.h"
#include "features/till/application/pos_orders_event.h"
#include "features/till/view/checkout_services.h"

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace zarvo {


class TenderTile;

class PaymentPane : public QWidget {
    Q_OBJECT
public:
    explicit PaymentPane(PaymentPaneServices services, QWidget* parent = nullptr);
    ~PaymentPane() override;

    // One validation at a time for every payment pane of the program.
    [[nodiscard]] static bool validationRunning();

    // The end part's width for a pane of `width`; none below 920 (compact).
    [[nodiscard]] static std::optional<double> endPartWidthFor(double width);

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] double endPartWidth() const;
    [[nodiscard]] AppActionButton* validateButton() const { return m_validate; }
    [[nodiscard]] AmountKeypad* keypad() const { return m_keypad; }
    [[nodiscard]] AppIconActionTile* cashTile() const { return m_cashTile; }
    [[nodiscard]] AppIconActionTile* cardTile() const { return m_cardTile; }
    [[nodiscard]] QList<TenderTile*> tenderTiles() const;
    // The remaining or change row as shown: its label and amount.
    [[nodiscard]] QString balanceLabel() const;
    [[nodiscard]] QString balanceAmount() const;
    [[nodiscard]] QColor balanceColor() const;
    // The card warning shown, empty when none.
    [[nodiscard]] QString cardWarning() const;
    [[nodiscard]] bool hasConfiguration() const { return m_configuration.has_value(); }
    [[nodiscard]] bool configurationLoaded() const { return m_configLoaded; }

    // The Validate steps; the button runs it too.
    QCoro::Task<void> validate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<void> loadConfiguration();
    QCoro::Task<void> runValidation();
    void scheduleRender();
    void render();
    void buildForm();
    void renderTenders(const SectionState* tab);
    void renderBalance(const SectionState* tab);
    void renderMethods(const SectionState* tab);
    void send(std::vector<PosOrdersEvent> events);
    void onKey(const KeypadKey& key);
    // A key that would clear the confirmation of received cash runs only
    // once the cashier agrees.
    QCoro::Task<void> askBeforeClearingReceivedCash(KeypadKey key, Halalas cash);
    [[nodiscard]] bool hasCash() const;
    [[nodiscard]] bool hasCard() const;
    [[nodiscard]] bool cardUsable() const;
    [[nodiscard]] std::optional<BilingualText> cardWarningText() const;
    [[nodiscard]] QWidget* cardFixButton();
    [[nodiscard]] const SectionState* activeTab() const;

    PaymentPaneServices m_services;
    std::optional<PosConfigurationEntity> m_configuration;
    bool m_configLoaded = false;
    bool m_compact = false;
    bool m_renderPending = false;
    bool m_handingOver = false;
    bool m_askingAboutCash = false;

    QVBoxLayout* m_root = nullptr;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_endPart;
    QPointer<QBoxLayout> m_tenders;
    QPointer<QBoxLayout> m_balance;
    QPointer<QBoxLayout> m_methods;
    QPointer<QBoxLayout> m_warning;
    QPointer<QBoxLayout> m_total;
    QPointer<QBoxLayout> m_subheader;
    QPointer<KitLabel> m_balanceLabel;
    QPointer<QWidget> m_balanceAmount;
    QPointer<KitLabel> m_warningLabel;
    QPointer<AmountKeypad> m_keypad;
    QPointer<AppActionButton> m_validate;
    QPointer<AppIconActionTile> m_cashTile;
    QPointer<AppIconActionTile> m_cardTile;
    QString m_balanceAmountText;
    QColor m_balanceColor;
};

} // namespace zarvo
