#pragma once

// The card terminal as the cashier sees it: a notice in the till's top
// start corner while it connects, when it is ready (both close after 5 s)
// and while it is blocked (until closed, with the link that fixes it), and
// the "Terminal Details" modal with the session's payment identity.

#include "core/payments/card_payment_types.h"
#include "features/till/domain/entities/configuration_entities.h"
#include "features/till/view/terminal_error_copy.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppFlashMessage;
class CardPaymentBloc;
class TimerHandle;

class TerminalStatusStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kAutoClose{5};

    TerminalStatusStrip(std::shared_ptr<CardPaymentBloc> card, std::shared_ptr<SystemSettingsOpener> settings,
                        QWidget* parent = nullptr);
    ~TerminalStatusStrip() override;

    [[nodiscard]] bool isShowing() const { return m_card != nullptr; }
    [[nodiscard]] AppFlashMessage* card() const { return m_card; }
    [[nodiscard]] QStringList linkLabels() const;
    bool pressLink(const QString& label);
    void close();

private:
    void onState();
    void scheduleAutoClose(const CardPaymentState& state);
    void render();

    std::shared_ptr<CardPaymentBloc> m_cardBloc;
    std::shared_ptr<SystemSettingsOpener> m_settings;
    std::optional<CardPaymentState> m_dismissed;
    std::shared_ptr<TimerHandle> m_autoClose;
    QPointer<AppFlashMessage> m_card;
    QList<QPair<QString, TerminalFix>> m_links;
};

// The status words of a card state in the details.
[[nodiscard]] BilingualText terminalStatusLabel(const CardPaymentState& state);
// "name · code" of those present; none when neither is.
[[nodiscard]] std::optional<QString> terminalNameLine(const PaymentConfigEntity& config);

// The details' rows (the "not set up" warning first when there is no
// configuration), worded in the language shown.
[[nodiscard]] QWidget* terminalInfoBody(std::optional<PaymentConfigEntity> config, CardPaymentState state);
// Opens "Terminal Details" over `context` and completes when it closes. The
// session is read once; none gives the "not set up" warning and empty rows.
QCoro::Task<void> showTerminalInfoModal(QWidget* context, std::optional<PaymentConfigEntity> config,
                                        CardPaymentState state);

} // namespace zarvo
