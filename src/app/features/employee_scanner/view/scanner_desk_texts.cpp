/*
 * Chooses the wording for scan failures, scanner captions and scan times, each from an English and
 * Arabic pair or the screen's locale. Every function takes the widget whose screen decides the
 * language and returns finished text, so a caller that stays up through a language change has to
 * ask again. Nothing is stored between calls. The source caption may be absent, and the hardware
 * caption builds on it and fills that gap itself.
 */
#include "features/employee_scanner/view/scanner_desk_texts.h"

#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"


namespace zarvo {

// The listed kinds return their own sentence; unknown breaks out to the general one, as does a
// value with no case. There is no default label, so a compiler with switch warnings on can point
// at an enumerator left out here.
QString ScanFailureKindCopy::message(ScanFailureKind kind, const QWidget* context)
{
    switch (kind) {
    case ScanFailureKind::unrecognized: return bilingualText(context, "Code not recognized", "الرمز غير معروف");
    case ScanFailureKind::notFound: return bilingualText(context, "Record not found", "السجل غير موجود");
    case ScanFailureKind::integrity:
        return bilingualText(context, "This code doesn't match its customer", "هذا الرمز لا يطابق العميل");
    case ScanFailureKind::permission:
        return bilingualText(context, "You don't have permission to scan codes", "ليست لديك صلاحية مسح الرموز");
    case ScanFailureKind::network:
        return bilingualText(context, "No connection — check your network and rescan", "لا يوجد اتصال — تحقق من الشبكة وأعد المسح");
    case ScanFailureKind::unsupportedVersion:
        return bilingualText(context, "Update the app to view this result", "حدّث التطبيق لعرض هذه النتيجة");
    case ScanFailureKind::unknown: break;
    }
    return bilingualText(context, "Something went wrong — try again", "حدث خطأ ما — حاول مرة أخرى");
}

// Only three kinds have a long text of their own. The rest, permission and integrity among them,
// share the general sentence at the end through default, so a newly added kind lands there without
// a compiler hint.
QString ScanFailureKindCopy::description(ScanFailureKind kind, const QWidget* context)
{
    switch (kind) {
    case ScanFailureKind::network:
        return bilingualText(context,
                            "The code was captured but the details request failed. Check your connection and retry — no "
                            "need to rescan.",
                            "التقطنا الرمز لكن طلب جلب التفاصيل فشل. تحقق من اتصال الشبكة ثم أعد المحاولة — لا حاجة لمسح "
                            "الرمز مجددًا.");
    case ScanFailureKind::unrecognized:
        return bilingualText(context,
                            "This code doesn't match a customer pass or a request in the system. Make sure you're scanning "
                            "the right Zarvo code and scan again.",
                            "هذا الرمز لا يطابق بطاقة عميل أو طلبًا في النظام. تأكد أنك تمسح رمز Zarvo الصحيح ثم امسح من "
                            "جديد.");
    case ScanFailureKind::notFound:
        return bilingualText(context,
                            "The code is valid but its record no longer exists — it may have been deleted or expired.",
                            "الرمز صحيح لكن السجل المرتبط به غير موجود — ربما حُذف أو انتهت صلاحيته.");
    default: break;
    }
    return bilingualText(context, "Something went wrong while fetching the details. Retry, or scan the code again.",
                        "حدث خطأ أثناء جلب التفاصيل. أعد المحاولة أو امسح الرمز مجددًا.");
}

// The set is filled in one pass in a single language, so the labels of one scanner view agree with
// each other. A field not assigned here keeps what default construction gives it.
AppScannerLabels employeeScannerLabels(const QWidget* context)
{
    const auto t = [context](const char* en, const char* ar) { return bilingualText(context, en, ar); };
    AppScannerLabels labels;
    labels.pointHint = t("Point at a pass or request code", "وجّه الكاميرا نحو رمز البطاقة أو الطلب");
    labels.cameraOff = t("Camera off", "الكاميرا متوقفة");
    labels.pause = t("Pause", "إيقاف مؤقت");
    labels.resume = t("Resume", "استئناف");
    labels.cameraPaused = t("Camera paused", "الكاميرا متوقفة");
    labels.cameraPausedHint = t("Nothing is being captured. Tap to resume.", "لا يتم التقاط أي شيء. اضغط للاستئناف.");
    labels.cameraUnavailable = t("Camera unavailable", "الكاميرا غير متاحة");
    labels.cameraUnavailableReason =
        t("Camera permission is blocked or no camera was found on this device.", "إذن الكاميرا محظور أو لا توجد كاميرا في هذا الجهاز.");
    labels.openSettings = t("Open settings", "فتح الإعدادات");
    labels.useScanner = t("Use scanner", "استخدم الماسح");
    labels.continuousCaption = t("Continuous — results collect in the bottom panel", "مسح متواصل — تتجمع النتائج في اللوحة السفلية");
    labels.singleCaption = t("Single scan — each result opens in a window", "مسح واحد — تُعرض كل نتيجة في نافذة");
    labels.hardwareSource = t("Scanner", "ماسح مدمج");
    labels.resultsTitle = t("Scanned codes", "الرموز الممسوحة");
    labels.hardwareReady = t("Ready to scan", "جاهز للمسح");
    labels.hardwareConnected = t("connected", "متصل");
    labels.hardwareListening = t("Listening for scanner input", "بانتظار إدخال الماسح");
    labels.hardwareCaptured = t("Code captured", "تم التقاط الرمز");
    labels.hardwarePaused = t("Scanner paused", "الماسح متوقف");
    labels.hardwarePausedHint = t("Resume to capture scans from your device.", "استأنف لالتقاط المسحات من جهازك.");
    labels.hardwareTriggerHint =
        t("Pull the trigger on your scanner — each code lands below instantly.", "اضغط زر الماسح المحمول — يظهر كل رمز أدناه فورًا.");
    return labels;
}

// Both usb and keyboardEmulation read as an external scanner. A source without a case gives
// nullopt rather than an empty caption, so the caller decides what to show instead.
std::optional<QString> ScannerSourceLabel::label(ScannerSource source, const QWidget* context)
{
    switch (source) {
    case ScannerSource::camera: return bilingualText(context, "Camera", "الكاميرا");
    case ScannerSource::builtIn: return bilingualText(context, "Scanner", "ماسح مدمج");
    case ScannerSource::usb:
    case ScannerSource::keyboardEmulation: return bilingualText(context, "External scanner", "ماسح خارجي");
    }
    return std::nullopt;
}

// The last scan is weighed before the reported name. With scannerName "Desk 1", a last scan from
// usb gives "Desk 1", while one from builtIn gives the built-in caption. Before the first scan, or
// after a camera scan, the name is tried first and then the hasBuiltInScanner flag.
QString ScannerHardwareLabel::hardwareLabel(const EmployeeScannerState& state, const QWidget* context)
{
    const std::optional<ScannerSource> source = state.lastScan ? std::optional(state.lastScan->source) : std::nullopt;
    // A camera scan tells nothing about the hardware scanner, so it is treated like no scan at
    // all. The empty test comes first because the second half dereferences source.
    if (!source || *source == ScannerSource::camera) {
        if (state.scannerName) {
            return *state.scannerName;
        }
        return state.hasBuiltInScanner ? bilingualText(context, "Scanner", "ماسح مدمج")
                                       : bilingualText(context, "External scanner", "ماسح خارجي");
    }
    if (*source == ScannerSource::builtIn) {
        return bilingualText(context, "Scanner", "ماسح مدمج");
    }
    // Camera and builtIn have returned by now, so the source is an external one. value_or turns a
    // source without a caption into an empty string.
    return state.scannerName ? *state.scannerName : ScannerSourceLabel::label(*source, context).value_or(QString());
}

QString scanTimeText(const QDateTime& at, const QWidget* context)
{
    // The instant is moved to device time before it is formatted; the other order would print the
    // hour of the zone it was stored in. In the skeleton, j takes the locale's own hour cycle and
    // m adds the minutes.
    return formatDateSkeleton(zarvo::locale(context), QStringLiteral("jm"), toDeviceTime(at));
}

} // namespace zarvo
