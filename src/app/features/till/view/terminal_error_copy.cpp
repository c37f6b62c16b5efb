/*
 * Turns a card-terminal error into bilingual text and into one remedy, and carries that remedy
 * out. The error decides both separately: localized words it, while fix maps it to a TerminalFix
 * that TerminalFixCopy labels and runs, as an event to the card bloc or a call to the settings
 * opener. No state is kept here, so the functions can be called in any order. The overloads that
 * take a widget only resolve the bilingual text through textIn.
 */
#include "features/till/view/terminal_error_copy.h"

#include "core/payments/card_payment_bloc.h"
#include "features/till/view/checkout_texts.h"

namespace zarvo {

namespace {

// Works on its own copy of the text and extends each language separately: "Rejected:" with
// separator " " and detail "E7" becomes "Rejected: E7".
BilingualText appended(BilingualText text, const QString& separator, const BilingualText& detail)
{
    text.en += separator + detail.en;
    text.ar += separator + detail.ar;
    return text;
}

} // namespace

QString nameOf(TerminalFix fix)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // value; the last case leaves the switch so that every path returns.
    switch (fix) {
    case TerminalFix::retry: return QStringLiteral("retry");
    case TerminalFix::grant: return QStringLiteral("grant");
    case TerminalFix::openNfcSettings: return QStringLiteral("openNfcSettings");
    case TerminalFix::openWifiSettings: break;
    }
    return QStringLiteral("openWifiSettings");
}

BilingualText TerminalErrorCopy::localized(TerminalError error, const std::optional<BilingualText>& detail)
{
    // One filled language is enough; a detail empty in both counts as absent, which keeps a bare
    // separator off the end of the text.
    const bool hasDetail = detail && !(detail->en.isEmpty() && detail->ar.isEmpty());
    // Only permissionsMissing, startFailed and readerUnavailable use the detail; the other errors
    // drop it.
    switch (error) {
    case TerminalError::permissionsMissing: {
        const BilingualText text = both("The terminal needs permission to run. Tap Grant to allow it.",
                                        "يحتاج جهاز الدفع إلى صلاحيات للعمل. اضغط السماح للمتابعة.");
        return hasDetail ? appended(text, QStringLiteral("\n"), *detail) : text;
    }
    case TerminalError::nfcDisabled:
        return both("NFC is switched off. Turn it on in Settings to take card payments.",
                    "تقنية NFC مغلقة. فعّلها من الإعدادات لقبول الدفع بالبطاقة.");
    case TerminalError::network:
        return both("No connection to the payment service. Check the internet and retry.",
                    "لا يوجد اتصال بخدمة الدفع. تحقق من الإنترنت وأعد المحاولة.");
    case TerminalError::startFailed:
        if (hasDetail) {
            // The detail is the payment service's code, quoted to support.
            return appended(both("The payment service rejected this device. Retry, or contact support and mention this code:",
                                 "رفضت خدمة الدفع هذا الجهاز. أعد المحاولة، أو تواصل مع الدعم وأذكر هذا الرمز:"),
                            QStringLiteral(" "), *detail);
        }
        return both("Terminal could not start. Retry, or contact support if it keeps failing.",
                    "تعذر تشغيل جهاز الدفع. أعد المحاولة، أو تواصل مع الدعم إذا استمرت المشكلة.");
    case TerminalError::notReady:
        return both("Terminal is not ready. Tap Retry to set it up again.", "جهاز الدفع غير جاهز. اضغط إعادة المحاولة لتهيئته.");
    case TerminalError::unsupportedDevice:
        return CheckoutTexts::cardUnavailable();
    case TerminalError::readerUnavailable:
        break;
    }
    // Reached by readerUnavailable, and by a value the switch does not name.
    const BilingualText text = CheckoutTexts::cardReaderUnavailable();
    return hasDetail ? appended(text, QStringLiteral(" — "), *detail) : text;
}

QString TerminalErrorCopy::localized(const QWidget* context, TerminalError error, const std::optional<BilingualText>& detail)
{
    return textIn(context, localized(error, detail));
}

TerminalFix TerminalErrorCopy::fix(TerminalError error)
{
    switch (error) {
    case TerminalError::permissionsMissing: return TerminalFix::grant;
    case TerminalError::nfcDisabled: return TerminalFix::openNfcSettings;
    case TerminalError::network: return TerminalFix::openWifiSettings;
    // startFailed, notReady, unsupportedDevice and readerUnavailable land here, as would an error
    // added without its own case.
    default: return TerminalFix::retry;
    }
}

BilingualText TerminalFixCopy::label(TerminalFix fix)
{
    switch (fix) {
    case TerminalFix::retry: return CheckoutTexts::retry();
    case TerminalFix::grant: return both("Grant", "السماح");
    case TerminalFix::openNfcSettings:
    case TerminalFix::openWifiSettings: break;
    }
    // Both settings remedies share this label, so it cannot tell them apart; the TerminalFix does.
    return both("Open settings", "فتح الإعدادات");
}

QString TerminalFixCopy::label(const QWidget* context, TerminalFix fix) { return textIn(context, label(fix)); }

void TerminalFixCopy::run(TerminalFix fix, CardPaymentBloc& card, SystemSettingsOpener& settings)
{
    switch (fix) {
    case TerminalFix::retry:
        card.add(CardPaymentEvents::Reconnect{});
        return;
    case TerminalFix::grant:
        card.add(CardPaymentEvents::GrantPermissions{});
        return;
    case TerminalFix::openNfcSettings:
        settings.openNfcSettings();
        return;
    case TerminalFix::openWifiSettings:
        settings.openWifiSettings();
        return;
    }
}

bool TerminalFixCopy::opensSettings(TerminalFix fix)
{
    // Opening a page sends the card bloc nothing, which is why the status strip adds a Retry link
    // beside these two.
    return fix == TerminalFix::openNfcSettings || fix == TerminalFix::openWifiSettings;
}

} // namespace zarvo
