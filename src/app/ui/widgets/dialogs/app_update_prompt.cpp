/*
 * Builds the update prompt once, with empty texts, and opens it as a modal dialog. The constructor
 * lays out icon, texts, version pills and buttons inside a modal shell, then leaves the wording,
 * the arrow and its colour to restyle(), which runs again on scope changes. A press on the update
 * button starts runUpdate(), which awaits the caller's work before it closes the prompt. The
 * mandatory flag runs through all of it: it sets the busy lock, drops Later, changes the wording,
 * blocks the barrier and keeps the prompt up after the work.
 */
#include "ui/widgets/dialogs/app_update_prompt.h"

#include "core/state/guarded_by.h"
#include "ui/layout/dynamic_theme.h"
#include "core/helpers/async.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zarvo {

namespace {

// The application's icon with an update badge at its bottom end corner.
//
// ┌──── 84 ────┐
// │ ┌ 76 ┐     │  logo, radius 16
// │ └────┘ (^) │  badge 30, 3-unit ring in the surface colour
// └────────────┘
class IconBadge final : public QWidget {
public:
    explicit IconBadge(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("updateIconBadge"));
        setFixedSize(84, 84);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        // The logo sits at the top start, so the badge overhangs its bottom
        // end corner in either direction.
        paintLauncherLogo(painter, rtlRect(QRectF(0, 0, 76, 76), 84, isRightToLeft()), 16, scheme.primary,
                          scheme.onPrimary);
        // Left to right the badge covers 54 to 84 on both axes; right to left its horizontal span
        // becomes 0 to 30.
        const QRectF badge = rtlRect(QRectF(84 - 30, 84 - 30, 30, 30), 84, isRightToLeft());
        // Logo and badge both use the primary colour, so this ring in the surface colour is what
        // separates them where they overlap.
        painter.setPen(QPen(scheme.surface, 3));
        painter.setBrush(scheme.primary);
        // The pen straddles the outline, so insetting by half its width of 3 keeps the ring's
        // outer edge on the 30-unit square and inside the widget.
        painter.drawEllipse(badge.adjusted(1.5, 1.5, -1.5, -1.5));
        // An inset of 7 on each side leaves 16 of the 30 units for the glyph.
        paintStrokeIcon(painter, badge.adjusted(7, 7, -7, -7), AppGlyphs::chevronUp(), scheme.onPrimary, 2);
    }

private:
    // Mirrors a rectangle inside a square of side outer by measuring its left edge from the other
    // side. The logo, 0 to 76 in 84, lands at 84 - 76 = 8 and so spans 8 to 84.
    [[nodiscard]] static QRectF rtlRect(const QRectF& r, double outer, bool rtl)
    {
        return rtl ? QRectF(outer - r.right(), r.top(), r.width(), r.height()) : r;
    }
};

} // namespace

// The arguments are moved into m_args first, so the body must read m_args and not the emptied
// parameter.
AppUpdatePrompt::AppUpdatePrompt(AppUpdatePromptArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    // Mandatory: the host refuses every dismissal while the lock is busy.
    ModalBusyLock::install(this, m_args.mandatory);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(16);
    column->addWidget(new IconBadge(body), 0, Qt::AlignHCenter);
    column->addSpacing(32);
    m_title = new KitLabel(QString(), TextRole::titleMedium, {}, body);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addSpacing(8);
    // The colour is passed as a function of the widget and not as a value: body has no parent yet,
    // and the page palette is installed only after this constructor has returned.
    m_message = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; }, body);
    m_message->setLineHeight(1.5);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    column->addSpacing(16);
    auto* versions = new QWidget(body);
    auto* row = new QHBoxLayout(versions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // This stretch and the equal one after the second pill keep the versions centred.
    row->addStretch(1);
    row->addWidget(AppPill::tone({.label = m_args.installedVersion, .tone = AppPillTone::neutral,
                                  .size = AppPillSize::md, .uppercase = false}));
    auto* arrow = new StrokeIconWidget(AppGlyphs::chevronEnd(), 16, QColor(), 1.5, versions);
    // restyle() finds the arrow by this name to give it a colour and a direction, so both places
    // must use the same string.
    arrow->setObjectName(QStringLiteral("versionArrow"));
    row->addWidget(arrow);
    row->addWidget(AppPill::tone({.label = m_args.storeVersion, .tone = AppPillTone::primary,
                                  .size = AppPillSize::md, .uppercase = false}));
    row->addStretch(1);
    versions->setAccessibleName(m_args.installedVersion + QStringLiteral(" → ") + m_args.storeVersion);
    column->addWidget(versions);

    QList<QWidget*> actions;
    // For a mandatory prompt m_later stays null, and code that uses it has to check.
    if (!m_args.mandatory) {
        m_later = new KitActionButton(KitActionButton::Look::secondary, [this] { AppModal::dismiss(this); });
        actions << m_later;
    }
    // The click handler cannot await, so the coroutine is started here and left to run on its own.
    m_update = new KitActionButton(KitActionButton::Look::primary, [this] { fireAndForget(runUpdate()); });
    actions << m_update;
    AppModalShellOptions shell;
    shell.frame = ModalFrame::hosted;
    shell.content = body;
    shell.actions = actions;
    shell.expandActions = true;
    shell.actionsDivider = false;
    shell.fitContent = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppModalShell(std::move(shell), this));
    watchScopes(this, [this](int) { restyle(); });
    // Fills the labels for the first time. It must come after m_title, m_message and m_update are
    // set, since restyle() uses them without a null check.
    restyle();
}

// Changes only texts, the arrow's icon and its colour on widgets that already exist, so it can run
// any number of times, for instance after a switch of language or theme.
void AppUpdatePrompt::restyle()
{
    if (m_args.mandatory) {
        m_title->setText(bilingualText(this, "Update required", "تحديث مطلوب"));
        m_message->setText(bilingualText(this, "This version is no longer supported. Update to keep working.",
                                              "هذا الإصدار لم يعد مدعوماً. حدّث التطبيق لمتابعة العمل."));
    } else {
        m_title->setText(bilingualText(this, "A new version is ready", "تحديث جديد متوفر"));
        m_message->setText(bilingualText(this, "Update to get the latest improvements and fixes.",
                                              "حدّث للحصول على آخر التحسينات والإصلاحات."));
    }
    if (m_later) {
        m_later->setText(bilingualText(this, "Later", "لاحقاً"));
    }
    m_update->setText(bilingualText(this, "Update now", "تحديث الآن"));
    if (auto* arrow = findChild<StrokeIconWidget*>(QStringLiteral("versionArrow"))) {
        // Qt reverses the row in right-to-left layouts, so the chevron is mirrored too and still
        // points from the installed version to the offered one.
        arrow->setIcon(isRightToLeft() ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd());
        arrow->setColor(colorScheme(this).outline);
    }
}

// Runs the caller's work, if there is any, and then closes an optional prompt. With an empty
// onUpdate the button simply dismisses it.
QCoro::Task<void> AppUpdatePrompt::runUpdate()
{
    const bool mandatory = m_args.mandatory;
    // The copy lives in the coroutine frame across the await. If the callable is a lambda
    // coroutine, its captures sit in the callable itself and must outlive the suspended work.
    if (auto work = m_args.onUpdate) {
        // On a false result the coroutine ends without touching the prompt again, so it is not
        // dismissed from here.
        if (!co_await guardedQuietly(this, work())) {
            co_return;
        }
    }
    if (!mandatory) {
        AppModal::dismiss(this);
    }
}

QCoro::Task<void> showAppUpdatePrompt(QWidget* context, AppUpdatePromptArgs args)
{
    // Read before args is moved into the prompt below; afterwards the flag is needed for the
    // barrier.
    const bool mandatory = args.mandatory;
    // The brand theme outside, the page palette of that theme inside it.
    auto* brand = new QWidget;
    // Installed before the prompt is created as a child of brand, so the prompt is built under the
    // brand theme from the start.
    BrandFixedThemeScope::install(brand);
    auto* prompt = new AppUpdatePrompt(std::move(args), brand);
    PageColorScope::install(prompt);
    auto* layout = new QVBoxLayout(brand);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(prompt);
    DialogOptions options;
    options.maxWidth = 400;
    options.barrierDismissible = !mandatory;
    // Off in both cases: an optional prompt already has Later and the barrier, and a mandatory one
    // must offer no way out.
    options.showCloseButton = false;
    co_await AppModal::dialog(context, brand, options);
}

AppUpgradeAlert::AppUpgradeAlert(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A null child is accepted and leaves the layout empty. Otherwise the layout makes this widget
    // the child's parent, and with that its owner.
    if (child) {
        layout->addWidget(child);
    }
}

// The context is unnamed and unused, so the answer is the same for any widget, null included.
QCoro::Task<UpdateCheckOutcome> AppUpgradeAlert::checkForUpdate(QWidget*)
{
    co_return UpdateCheckOutcome::handledByPlatform;
}

} // namespace zarvo
