/*
 * Builds a feedback widget whose title follows from the failure's HTTP status, with the failure's
 * own text below it and the caller's retry attached.
 */
#include "features/tickets/view/ticket_opening_error.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_feedback_state.h"

namespace zarvo {

AppFeedbackState* ticketOpeningError(const Failure& failure, std::function<void()> onRetry, QWidget* parent)
{
    // A failure without a status counts as 0 and gets the general title.
    const int code = failure.exception().statusCode().value_or(0);
    const QString title = code == 403 ? bilingualText(parent, "You no longer have access to this ticket",
                                                      "لم يعد لديك صلاحية الوصول إلى هذه التذكرة")
                          : code == 404 ? bilingualText(parent, "This ticket is no longer available", "لم تعد هذه التذكرة متاحة")
                                        : bilingualText(parent, "Something went wrong!", "حدث خطأ ما !");
    const QString said = code == 404 ? QString() : failure.messageFor(zarvo::locale(parent)).trimmed();
    // The title stands alone when there is no text or the text only repeats it. A 404 always ends
    // here, as its text is dropped above.
    return new AppFeedbackState({.message = said.isEmpty() || said == title ? title : title + QLatin1Char('\n') + said,
                                 .lottie = QStringLiteral("assets/icons/motif/cross_circle.json"),
                                 .isError = true,
                                 .onRetry = std::move(onRetry)},
                                parent);
}

} // namespace zarvo
