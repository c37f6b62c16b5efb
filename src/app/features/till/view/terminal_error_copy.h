#pragma once

// What the cashier reads for each card-terminal error, and the remedy that
// goes with it: its button label and what pressing it does.

#include "core/error/bilingual_text.h"
#include "core/payments/card_payment_types.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace zarvo {

class CardPaymentBloc;

enum class TerminalFix { retry, grant, openNfcSettings, openWifiSettings };
[[nodiscard]] QString nameOf(TerminalFix fix);

// The platform's settings pages a remedy may open. A platform without such
// pages does nothing.
class SystemSettingsOpener {
public:
    virtual ~SystemSettingsOpener() = default;
    virtual void openNfcSettings() = 0;
    virtual void openWifiSettings() = 0;
};

// This desktop has neither page.
class NoSystemSettings final : public SystemSettingsOpener {
public:
    void openNfcSettings() override {}
    void openWifiSettings() override {}
};

struct TerminalErrorCopy {
    // The error's text; a detail counts only when present and not empty.
    [[nodiscard]] static BilingualText localized(TerminalError error, const std::optional<BilingualText>& detail);
    [[nodiscard]] static QString localized(const QWidget* context, TerminalError error,
                                           const std::optional<BilingualText>& detail);
    [[nodiscard]] static TerminalFix fix(TerminalError error);
};

struct TerminalFixCopy {
    [[nodiscard]] static BilingualText label(TerminalFix fix);
    [[nodiscard]] static QString label(const QWidget* context, TerminalFix fix);
    // Carries the remedy out and returns at once; nothing is reported.
    static void run(TerminalFix fix, CardPaymentBloc& card, SystemSettingsOpener& settings);
    // Whether the remedy only opens a settings page (the error view then
    // offers a separate Retry).
    [[nodiscard]] static bool opensSettings(TerminalFix fix);
};

} // namespace zarvo
