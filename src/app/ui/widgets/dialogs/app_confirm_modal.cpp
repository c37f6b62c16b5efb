/*
 * Builds the confirmation's content and buttons, and shows it through AppModal. The constructor
 * puts the copy and both buttons into an AppModalShell under a ConfirmLayout that sizes the
 * dialog, and restyle() fills in what depends on theme or language, both at once and on later
 * changes. Confirming goes through runConfirm(), which closes straight away or marks the modal
 * busy and starts confirmWork(); that coroutine closes it with the outcome. m_busy is set once and
 * never cleared, so the work runs at most once per modal.
 */
#include "ui/widgets/dialogs/app_confirm_modal.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace zarvo {

namespace {

// Asks for the width the copy takes on one line (the dialog caps it at its
// maximum, and the copy wraps there) and for the height the copy takes at
// the width it gets, so the body scrolls only when the window is too short
// for it. The shell's scroll area on its own asks for neither: it would take
// the labels' guess at a pleasing wrap width and their height at that guess.
class ConfirmLayout : public QVBoxLayout {
public:
    // The labels are only borrowed: they must live as long as this layout, which holds because
    // they sit in the shell it manages.
    ConfirmLayout(QWidget* parent, AppModalShell* shell, QList<const KitLabel*> copy)
        : QVBoxLayout(parent), m_shell(shell), m_copy(std::move(copy))
    {
        setContentsMargins(0, 0, 0, 0);
        addWidget(shell);
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        QSize hint = QVBoxLayout::sizeHint();
        int line = 0;
        for (const KitLabel* label : m_copy) {
            const QMargins m = label->contentsMargins();
            const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
            // The 2 spare pixels guard against rounding, which could otherwise wrap the last word.
            // An advance of 300 with no margins asks for 302, and side insets of 24 make it 350.
            line = std::max(line, advance + m.left() + m.right() + 2 * label->margin() + 2);
        }
        const QMargins inset = m_shell->bodyHost()->layout()->contentsMargins();
        hint.setWidth(std::max(hint.width(), line + inset.left() + inset.right()));
        // This height belongs to the uncapped width. If the dialog ends up narrower, the copy
        // wraps and heightForWidth() is asked again with the real width, which is why
        // hasHeightForWidth() must be true.
        hint.setHeight(heightForWidth(hint.width()));
        return hint;
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The body is measured directly, going round the scroll area, and the action bar is added
    // below it if there is one. Anything else the shell might show is not counted.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QWidget* body = m_shell->bodyHost();
        const int content = body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
        const QWidget* bar = m_shell->actionBar();
        return content + (bar ? bar->sizeHint().height() : 0);
    }

private:
    AppModalShell* m_shell;
    QList<const KitLabel*> m_copy;
};

} // namespace

// The arguments are kept whole, since restyle() and the confirm step read them long after
// construction.
AppConfirmModal::AppConfirmModal(AppConfirmModalArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    m_lock = ModalBusyLock::install(this, false);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(16);
    m_lottie = new AppLottie({.asset = m_args.lottie, .size = 120, .play = LottiePlay::loop}, body);
    column->addWidget(m_lottie, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    m_title = new KitLabel(m_args.title, TextRole::titleMedium, {}, body);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_message = new KitLabel(m_args.message, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; },
                             body);
    m_message->setLineHeight(1.5);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    // Cancel gets no text here; restyle() sets it, because it depends on the language.
    m_cancel = new KitActionButton(KitActionButton::Look::secondary, [this] { AppModal::close(this, false); });
    m_confirm = new KitActionButton(KitActionButton::Look::primary, [this] { runConfirm(); });
    m_confirm->setText(m_args.confirmLabel);

    AppModalShellOptions shell;
    shell.frame = ModalFrame::hosted;
    shell.content = body;
    shell.actions = {m_cancel, m_confirm};
    shell.expandActions = true;
    shell.actionsDivider = false;
    shell.fitContent = true;
    // Passing this as the parent installs the layout on the modal, so Qt owns it.
    new ConfirmLayout(this, new AppModalShell(std::move(shell), this), {m_title, m_message});
    setTabOrder(m_cancel, m_confirm);
    watchScopes(this, [this](int) { restyle(); });
    // Run once by hand for the first colours and texts, after the illustration and both buttons
    // exist, as it uses all three.
    restyle();
}

void AppConfirmModal::restyle()
{
    const ColorScheme scheme = colorScheme(this);
    m_lottie->setThemeColors(m_args.isDestructive ? scheme.error : scheme.primary, scheme.secondary);
    m_confirm->setAccent(m_args.isDestructive ? scheme.error : QColor());
    m_cancel->setText(bilingualText(this, "Cancel", "إلغاء"));
}

void AppConfirmModal::runConfirm()
{
    // A second press while the work runs must not start it again.
    if (m_busy) {
        return;
    }
    // With no work to wait for, confirming is simply an answer of true.
    if (!m_args.onConfirm) {
        AppModal::close(this, true);
        return;
    }
    // Busy for good: the modal always closes after the work.
    m_busy = true;
    // All of this comes before confirmWork() is called: a QCoro task runs at once up to its first
    // suspension, so the work itself may already begin inside that call.
    m_lock->setBusy(true);
    m_cancel->setEnabled(false);
    m_confirm->setEnabled(false);
    m_confirm->setBusy(true);
    fireAndForget(confirmWork());
}

QCoro::Task<void> AppConfirmModal::confirmWork()
{
    // Copied into the coroutine frame because a lambda coroutine reaches its captures through the
    // function object, and m_args is gone if the modal is destroyed during the wait.
    auto work = m_args.onConfirm;
    bool failed = false;
    try {
        // A false result ends the coroutine without closing anything or touching a member again.
        if (!co_await guardedQuietly(this, work())) {
            co_return;
        }
    } catch (...) {
        // Only noted here, so that success and failure share the one close below, which answers
        // true only if nothing was thrown.
        failed = true;
        logger().logZoneError(LoggedError::current(), std::nullopt);
    }
    AppModal::close(this, !failed);
}

// Not a coroutine itself: the modal is built during the call, and the task of AppModal::adaptive
// is handed straight back to the caller.
QCoro::Task<std::optional<bool>> showAppConfirmModal(QWidget* context, AppConfirmModalArgs args, double maxWidth)
{
    auto* modal = new AppConfirmModal(std::move(args));
    PageColorScope::install(modal);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    // This is the cap that makes long copy wrap, as ConfirmLayout asks for the width of a single
    // line.
    options.maxWidth = maxWidth;
    options.showDragHandle = false;
    return AppModal::adaptive<bool>(context, modal, options);
}

} // namespace zarvo
