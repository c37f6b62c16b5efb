#include "core/error/failure_strings.h"

namespace zarvo {

BilingualText getFailure(FailureStrings which)
{
    switch (which) {
    case FailureStrings::INTERNET_CONNECTION_FAILUE:
        return {QStringLiteral("Check your Internet Connection"), QStringLiteral("تحقق من اتصال الإنترنت الخاص بك")};
    case FailureStrings::SERVER_ERROR:
        break;
    }
    return {QStringLiteral("Something Went Wrong!"), QStringLiteral("حدث خطأ ما !!")};
}

QString jsonAsText(const Json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return QStringLiteral("null");
    }
    return QString::fromStdString(value.dump());
}

} // namespace zarvo
