#pragma once

// Why a ticket asked for by its id could not be opened (a notification's, a
// chat opened from another screen): 403, 404 or anything else, with the
// back-end's words under the title, and a retry.

#include <functional>

class QWidget;

namespace zarvo {

class AppFeedbackState;
class Failure;

[[nodiscard]] AppFeedbackState* ticketOpeningError(const Failure& failure, std::function<void()> onRetry,
                                                   QWidget* parent);

} // namespace zarvo
