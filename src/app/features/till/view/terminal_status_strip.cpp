/*
 * Shows the card bloc's state as a notice that can close itself, and builds the body of the
 * terminal details modal. Each stateChanged signal first resets the auto-close timer and then
 * calls render, which drops the old card and builds a new one from the current state. Closing, by
 * hand or by timer, records the state in m_dismissed, and render stays hidden while the current
 * state equals it. The links run the remedies from TerminalFixCopy, whose effect comes back as a
 * new bloc state, if at all. The details work differently: they keep the configuration and state
 * they were given and do not follow the bloc.
 */
#include "features/till/view/terminal_status_strip.h"

#include "core/helpers/clock.h"
#include "core/payments/card_payment_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/till_glyphs.h"
#include "features/till/view/till_notice.h"
#include "ui/common/layout_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/settings/setting_row.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

// These three wordings serve both the notice titles and terminalStatusLabel, so the strip and the
// details use the same words.
BilingualText connectingText() { return both("Terminal connecting…", "جارٍ الاتصال بجهاز الدفع…"); }
BilingualText readyText() { return both("Terminal ready", "جهاز الدفع جاهز"); }
BilingualText unavailableText() { return both("Terminal unavailable", "جهاز الدفع غير متاح"); }

} // namespace

// Both pointers may be null. Without settings a NoSystemSettings stands in, so m_settings can be
// dereferenced freely; without a bloc the strip stays hidden.
TerminalStatusStrip::TerminalStatusStrip(std::shared_ptr<CardPaymentBloc> card,
                                         std::shared_ptr<SystemSettingsOpener> settings, QWidget* parent)
    : QWidget(parent), m_cardBloc(std::move(card)),
      m_settings(settings ? std::move(settings) : std::make_shared<NoSystemSettings>())
{
    setObjectName(QStringLiteral("TerminalStatusStrip"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_cardBloc) {
        connect(m_cardBloc.get(), &BlocBase::stateChanged, this, &TerminalStatusStrip::onState);
        // The signal reports only later changes, so a state that already holds at construction
        // needs its timer started here.
        scheduleAutoClose(m_cardBloc->state());
    }
    watchScopes(this, [this](int) { render(); });
    render();
}

TerminalStatusStrip::~TerminalStatusStrip()
{
    // The pending callback captures this, so it must not outlive the strip.
    if (m_autoClose) {
        m_autoClose->cancel();
    }
}

void TerminalStatusStrip::onState()
{
    scheduleAutoClose(m_cardBloc->state());
    render();
}

void TerminalStatusStrip::scheduleAutoClose(const CardPaymentState& state)
{
    // The previous state's timer goes first, so each state gets its full time: Ready arriving 3 s
    // after Connecting stays 5 s, not the 2 s that were left.
    if (m_autoClose) {
        m_autoClose->cancel();
        m_autoClose.reset();
    }
    // A state already dismissed has no card to close, so it needs no timer.
    if (m_dismissed && *m_dismissed == state) {
        return;
    }
    // Blocked gets no timer: its card stays until the cashier closes it or the state changes.
    if (std::holds_alternative<CardPaymentStates::Connecting>(state) || std::holds_alternative<CardPaymentStates::Ready>(state)) {
        // The state is captured by value, so the callback dismisses the state it was started for
        // and does not read the bloc again.
        m_autoClose = clock().schedule(kAutoClose, false, this, [this, state] {
            m_dismissed = state;
            render();
        });
    }
}

void TerminalStatusStrip::close()
{
    // Does nothing when no card is showing, so a hidden state is not marked as dismissed.
    if (!m_cardBloc || !m_card) {
        return;
    }
    // Only the latest dismissed state is remembered. A state that compares unequal to it shows a
    // card again, while a return to an equal one stays hidden.
    m_dismissed = m_cardBloc->state();
    if (m_autoClose) {
        m_autoClose->cancel();
        m_autoClose.reset();
    }
    render();
}

QStringList TerminalStatusStrip::linkLabels() const
{
    QStringList labels;
    for (const auto& [label, fix] : m_links) {
        labels << label;
    }
    return labels;
}

bool TerminalStatusStrip::pressLink(const QString& label)
{
    // m_links is filled only while a Blocked card is built, which needs a bloc, so a match implies
    // that m_cardBloc is set. An unknown label returns false and runs nothing.
    for (const auto& [text, fix] : m_links) {
        if (text == label) {
            TerminalFixCopy::run(fix, *m_cardBloc, *m_settings);
            return true;
        }
    }
    return false;
}

void TerminalStatusStrip::render()
{
    // render may be running inside a click on this very card, through its close button or a link,
    // so the card is deleted later rather than at once. Until then it is hidden and out of the
    // layout, so it cannot show beside its successor.
    if (m_card) {
        layout()->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    // Cleared before the early returns, so linkLabels never lists links of a card that is gone.
    m_links.clear();
    if (!m_cardBloc) {
        setVisible(false);
        return;
    }
    const CardPaymentState& state = m_cardBloc->state();
    if (m_dismissed && *m_dismissed == state) {
        setVisible(false);
        return;
    }
    AppFlashMessage::Args args;
    if (std::holds_alternative<CardPaymentStates::Connecting>(state)) {
        args.status = AppFlashStatus::info;
        args.title = textIn(this, connectingText());
    } else if (std::holds_alternative<CardPaymentStates::Ready>(state)) {
        args.status = AppFlashStatus::success;
        args.title = textIn(this, readyText());
    } else if (const auto* blocked = std::get_if<CardPaymentStates::Blocked>(&state)) {
        args.status = AppFlashStatus::error;
        args.title = textIn(this, unavailableText());
        args.message = TerminalErrorCopy::localized(this, blocked->error, blocked->detail);
        const TerminalFix fix = TerminalErrorCopy::fix(blocked->error);
        m_links.append({TerminalFixCopy::label(this, fix), fix});
        // Opening settings does not reconnect the terminal, so Retry follows as a second link:
        // nfcDisabled gives "Open settings" and "Retry", permissionsMissing only "Grant".
        if (TerminalFixCopy::opensSettings(fix)) {
            m_links.append({TerminalFixCopy::label(this, TerminalFix::retry), TerminalFix::retry});
        }
        auto* row = new QWidget;
        auto* links = new QHBoxLayout(row);
        links->setContentsMargins(0, 0, 0, 0);
        links->setSpacing(16);
        for (const auto& [label, linkFix] : m_links) {
            // The handler holds its own copy of the remedy, as m_links may be cleared and refilled
            // during the card's life cycle.
            auto* link = new AppTextLink({.label = label,
                                          .onTap = [this, linkFix] { TerminalFixCopy::run(linkFix, *m_cardBloc, *m_settings); },
                                          .size = AppTextLinkSize::small,
                                          .weight = AppTextLinkWeight::thick});
            link->setAccessibleName(label);
            links->addWidget(link);
        }
        links->addStretch(1);
        args.action = row;
    } else {
        // The remaining states, Offline among them, show no notice.
        setVisible(false);
        return;
    }
    args.onClose = [this] { close(); };
    args.padding = EdgeInsets{16, 24, 16, 24};
    auto* card = new AppFlashMessage(std::move(args));
    card->setObjectName(QStringLiteral("terminalStatusCard"));
    fitTillNotice(card, this);
    layout()->addWidget(card);
    m_card = card;
    setVisible(true);
}

BilingualText terminalStatusLabel(const CardPaymentState& state)
{
    if (std::holds_alternative<CardPaymentStates::Offline>(state) || std::holds_alternative<CardPaymentStates::Blocked>(state)) {
        return unavailableText();
    }
    if (std::holds_alternative<CardPaymentStates::Connecting>(state)) {
        return connectingText();
    }
    // Every state other than Offline, Blocked and Connecting reads as ready, including those for
    // which the strip shows nothing.
    return readyText();
}

std::optional<QString> terminalNameLine(const PaymentConfigEntity& config)
{
    QStringList parts;
    for (const std::optional<QString>* part : {&config.terminalName, &config.terminalCode}) {
        // An empty string counts as missing, so name "Front" with code "T2" gives "Front · T2",
        // and with an empty code just "Front".
        if (*part && !(*part)->isEmpty()) {
            parts << **part;
        }
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" · "));
}

namespace {

QWidget* infoRow(const StrokeIcon& icon, const QString& label, const std::optional<QString>& value)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("terminalInfoRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    line->addWidget(new AppIconTile({.icon = icon,
                                     .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                     .size = 40,
                                     .iconSize = 24,
                                     .radius = 8}));
    // A missing and an empty value both show a dash, so the row keeps its place.
    const QString shown = value && !value->isEmpty() ? *value : QStringLiteral("—");
    auto* cell = new AppLabeledValue({.label = label.toUpper(), .value = shown});
    // Uses the label as passed in, not the upper-case form on screen.
    cell->setAccessibleName(label + QStringLiteral(": ") + shown);
    line->addWidget(cell, 1);
    return row;
}

// The details' rows, worded again when the language changes while they are
// open.
class TerminalInfoBody : public QWidget {
public:
    TerminalInfoBody(std::optional<PaymentConfigEntity> config, CardPaymentState state)
        : m_config(std::move(config)), m_state(std::move(state))
    {
        setObjectName(QStringLiteral("TerminalInfoBody"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        watchScopes(this, [this](int) { render(); });
        render();
    }

private:
    void render()
    {
        // render runs again on scope changes, so the old rows must go first or they would pile up.
        clearLayout(layout());
        auto* column = static_cast<QVBoxLayout*>(layout());
        const std::optional<PaymentConfigEntity>& config = m_config;
        if (!config) {
            AppFlashMessage::Args warning;
            warning.status = AppFlashStatus::warning;
            warning.title = textIn(this, both("Card payments are not set up for this location.",
                                              "لم يتم إعداد الدفع بالبطاقة لهذا الموقع."));
            auto* notice = new AppFlashMessage(std::move(warning));
            notice->setObjectName(QStringLiteral("terminalNotSetUp"));
            column->addWidget(notice);
        }
        // Lets c refer to a real object when there is no configuration, so the row expressions
        // below need no null checks.
        const PaymentConfigEntity none;
        const PaymentConfigEntity& c = config ? *config : none;
        // Blanks the value when there is no configuration, so a default held by the empty entity
        // cannot pass for a real one.
        const auto present = [&config](std::optional<QString> value) { return config ? value : std::nullopt; };
        // Status skips present because it comes from the card state and is known even without a
        // configuration. locale is qualified because QWidget::locale would be found first inside
        // this class.
        column->addWidget(new SettingsSection(
            {.framed = true,
             .children = {infoRow(TillGlyphs::store(), textIn(this, both("Provider", "المزوّد")),
                                  present(c.provider.isEmpty() ? std::nullopt : std::optional(c.provider))),
                          infoRow(TillGlyphs::terminal(), textIn(this, both("Terminal", "الجهاز")), present(terminalNameLine(c))),
                          infoRow(TillGlyphs::id(), textIn(this, both("Terminal ID", "معرّف الجهاز")), present(c.terminalId)),
                          infoRow(TillGlyphs::store(), textIn(this, both("Merchant", "التاجر")),
                                  present(c.merchantNameFor(zarvo::locale(this)))),
                          infoRow(MoneyGlyphs::creditCard(), textIn(this, both("Status", "الحالة")),
                                  textIn(this, terminalStatusLabel(m_state)))}}));
    }

    std::optional<PaymentConfigEntity> m_config;
    CardPaymentState m_state;
};

} // namespace

QWidget* terminalInfoBody(std::optional<PaymentConfigEntity> config, CardPaymentState state)
{
    return new TerminalInfoBody(std::move(config), std::move(state));
}

QCoro::Task<void> showTerminalInfoModal(QWidget* context, std::optional<PaymentConfigEntity> config,
                                        CardPaymentState state)
{
    // Checked before the body is built, as a body without a modal would have no owner.
    if (!context) {
        co_return;
    }
    QWidget* body = terminalInfoBody(std::move(config), std::move(state));
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    // Its first word is the accented one.
    options.setTitle(QStringLiteral("Terminal Details"), QStringLiteral("تفاصيل جهاز الدفع"), QStringLiteral("Terminal"),
                     QStringLiteral("تفاصيل"));
    options.backgroundColor = pageBackground(context);
    co_await AppModal::adaptive(context, body, options);
}

} // namespace zarvo
