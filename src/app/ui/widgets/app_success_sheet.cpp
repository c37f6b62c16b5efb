/*
 * Builds the whole sheet once, in the constructor, as a single top-to-bottom column; nothing is
 * rebuilt afterwards. The optional message and detail bring their own gap with them, so leaving
 * one out leaves no double space. The parts are children of the sheet and go away with it.
 */
#include "ui/widgets/app_success_sheet.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

AppSuccessSheet::AppSuccessSheet(Args args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AppSuccessSheet"));
    // 64
    // [animation 84] 20 [title] (8 [message]) (16 [detail]) 26 [action]
    // 64, 32 at the sides
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 64, 32, 64);
    column->setSpacing(0);
    const QColor success = colors(this).success;
    const QColor secondary = colorScheme(this).secondary;
    if (std::holds_alternative<std::monostate>(args.lottie)) {
        m_animation = new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/check_circle.json"),
                                                    .size = 84,
                                                    .play = LottiePlay::once,
                                                    .pace = LottiePace::fast,
                                                    .themed = true,
                                                    .primary = success,
                                                    .secondary = secondary},
                                    this);
    } else {
        m_animation = IconHelper::getIconWidget(args.lottie, 84,
                                                IconOptions{.delegates = colorLottieDelegates(success, secondary)});
        m_animation->setParent(this);
    }
    column->addWidget(m_animation, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* title = new KitLabel(args.title, TextRole::titleMedium, {}, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // With an empty message no label is made, so messageLabel() stays null and callers have to
    // test it.
    if (!args.message.isEmpty()) {
        column->addSpacing(8);
        m_message = new KitLabel(args.message, TextRole::bodyMedium,
                                 [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
        m_message->setLineHeight(1.6);
        m_message->setAlignment(Qt::AlignCenter);
        column->addWidget(m_message);
    }
    if (args.detail) {
        column->addSpacing(16);
        args.detail->setParent(this);
        column->addWidget(args.detail);
    }
    column->addSpacing(26);
    // Copied out of args, which ends with this constructor while the button keeps the lambda. The
    // test inside matters because calling an empty std::function throws.
    auto onAction = args.onAction;
    m_action = new AppActionButton(args.actionLabel, [onAction] {
        if (onAction) {
            onAction();
        }
    }, this);
    // A floor of 32 more on each side than the button asks for: a hint of 120 gives at least 184.
    // It is read after the label is set, since the hint depends on it.
    m_action->setMinimumWidth(m_action->sizeHint().width() + 2 * 32);
    column->addWidget(m_action);
}

} // namespace zarvo
