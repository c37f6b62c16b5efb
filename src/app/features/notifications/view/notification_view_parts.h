#pragma once

// What every notification screen uses: following the language and
// theme, picking words, and the frame of a notification's
// modal.

#include "core/error/bilingual_text.h"
#include "features/notifications/domain/notification_entities.h"
#include "ui/common/layout_helpers.h"
#include "ui/widgets/app_modal.h"

#include <QLayout>
#include <QWidget>
#include <functional>

namespace zarvo {

// Follows the scopes above `widget` (language, theme): the change is told
// while the tree is walked, so the widget builds itself again a turn later,
// never inside the walk.
void followScopes(QWidget* widget, std::function<void()> again);

[[nodiscard]] QString words(const QWidget* context, const BilingualText& text);
[[nodiscard]] QString words(const QWidget* context, const char* en, const char* ar);

// A notification's modal: titled with its title in each language (the
// fallback where it has none), the first word accented, at most 640 wide,
// closed only by its own controls.
[[nodiscard]] AdaptiveModalOptions notificationModalOptions(const BaseNotificationEntity& notification,
                                                            const BilingualText& fallback);

} // namespace zarvo
