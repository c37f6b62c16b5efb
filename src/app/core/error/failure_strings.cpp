/*
 * Holds the fixed English and Arabic texts of transport failures, and the helpers that read text
 * out of JSON values for the exception classes and other callers.
 */
#include "core/error/failure_strings.h"

namespace zarvo {

BilingualText getFailure(FailureStrings which)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // enumerator without a case. SERVER_ERROR leaves the switch for the general text at the end,
    // which also answers a value outside the enum.
    switch (which) {
    case FailureStrings::INTERNET_CONNECTION_FAILUE:
        return {QStringLiteral("Check your Internet Connection"), QStringLiteral("تحقق من اتصال الإنترنت الخاص بك")};
    case FailureStrings::RESPONSE_TOO_LARGE:
        return {QStringLiteral("The server's answer is too large."), QStringLiteral("رد الخادم كبير جدًا.")};
    case FailureStrings::FILE_TOO_LARGE:
        return {QStringLiteral("The file is too large to download."),
                QStringLiteral("الملف كبير جدًا ولا يمكن تنزيله.")};
    case FailureStrings::INSECURE_FILE_ADDRESS:
        return {QStringLiteral("The file's address is not secure (https)."),
                QStringLiteral("عنوان الملف غير آمن (https).")};
    case FailureStrings::SECURE_STORAGE_UNAVAILABLE:
        return {QStringLiteral("This device's secure storage (the keyring) can't be reached, so nothing can be saved "
                               "safely. Unlock the keyring or start its service, then try again."),
                QStringLiteral("تعذّر الوصول إلى التخزين الآمن لهذا الجهاز (سلسلة المفاتيح)، فلا يمكن حفظ البيانات "
                               "بأمان. افتح سلسلة المفاتيح أو شغّل خدمتها ثم حاول مرة أخرى.")};
    case FailureStrings::SERVER_ERROR:
        break;
    }
    return {QStringLiteral("Something Went Wrong!"), QStringLiteral("حدث خطأ ما !!")};
}

QString jsonAsText(const Json& value)
{
    if (value.is_string()) {
        // dump() would keep the quotes and escapes, so strings are taken out directly; the number
        // 42 goes through dump() and gives "42".
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    return QString::fromStdString(value.dump());
}

QString textIn(const Json& languageMap, const QString& languageCode)
{
    if (!languageMap.is_object()) {
        return {};
    }
    const auto it = languageMap.find(languageCode.toStdString());
    // Stricter than jsonAsText: a number or null under the language code gives an empty text, not
    // its JSON form.
    return it != languageMap.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace zarvo
