#pragma once

// The card that tells the cashier signed sales are not reaching the tax
// authority: from five minutes of waiting, more urgent as the oldest of them
// nears the 24 hours the authority allows.

#include "core/zatca/sale/invoice_status.h"
#include "features/till/view/till_services.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace zarvo {

class AppFlashMessage;
class TimerHandle;
struct TillStripDismissals;

class UnsentInvoicesStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kReevaluateEvery{60};

    UnsentInvoicesStrip(Listen<UnsentSignedSales> watch, std::shared_ptr<TillStripDismissals> dismissals,
                        QWidget* parent = nullptr);
    ~UnsentInvoicesStrip() override;

    [[nodiscard]] bool isShowing() const { return m_card != nullptr; }
    [[nodiscard]] AppFlashMessage* card() const { return m_card; }
    [[nodiscard]] const std::optional<UnsentInvoicesWarning>& warning() const { return m_warning; }
    // Closes the card as its close button (or a swipe) would.
    void close();

    // The card's text for a warning, in English and Arabic.
    [[nodiscard]] static BilingualText messageFor(const UnsentInvoicesWarning& warning, bool answered);
    [[nodiscard]] static BilingualText hoursLeftPhrase(qint64 hours);

private:
    void refresh();
    void render();

    std::shared_ptr<TillStripDismissals> m_dismissals;
    // None until the first summary is read: a strip made again must not
    // judge, and drop a closing by, the counts it has not read yet.
    std::optional<UnsentSignedSales> m_summary;
    std::optional<UnsentInvoicesWarning> m_warning;
    std::shared_ptr<TimerHandle> m_timer;
    QPointer<AppFlashMessage> m_card;
};

} // namespace zarvo
