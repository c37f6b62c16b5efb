/*
 * Maps a transport failure to a fixed text in both languages; a server error leaves the switch and
 * takes the general text at the end.
 */
#include "core/constant/failure_strings.h"

namespace zarvo {

BilingualText getFailure(FailureStrings failure)
{
    switch (failure) {
    case FailureStrings::INTERNET_CONNECTION_FAILUE:
        return {{QStringLiteral("en"), QStringLiteral("Check your Internet Connection")},
                {QStringLiteral("ar"), QStringLiteral("تحقق من اتصال الإنترنت الخاص بك")}};
    case FailureStrings::SERVER_ERROR:
        break;
    }
    return {{QStringLiteral("en"), QStringLiteral("Something Went Wrong!")},
            {QStringLiteral("ar"), QStringLiteral("حدث خطأ ما !!")}};
}

} // namespace zarvo
