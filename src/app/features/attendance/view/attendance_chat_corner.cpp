#include "features/attendance/view/attendance_chat_corner.h"

#include "ui/widgets/buttons/app_toggles.h"

#include <QPointer>

namespace zarvo {

FloatingActionButtons* pinAttendanceCorner(QWidget* host, std::function<void()> reload, const AttendanceChatSide& chat,
                                           Subscription& watching)
{
    const bool withChat = chat.open && chat.unread && chat.watch;
    auto* stack = new FloatingActionButtons({.reload = FloatingActionButtons::reloadOf(std::move(reload)),
                                             .openChat = withChat ? chat.open : std::function<void()>{},
                                             .restartChat = withChat ? chat.restart : std::function<void()>{},
                                             .unread = withChat && chat.unread()});
    stack->pinTo(host, 24);
    if (withChat) {
        // The stack goes with its host, the subscription first (a member of
        // the host): the guard only covers a stack taken away before that.
        watching = chat.watch([stack = QPointer<FloatingActionButtons>(stack), unread = chat.unread] {
            if (stack) {
                stack->setUnread(unread());
            }
        });
    }
    return stack;
}

} // namespace zarvo
