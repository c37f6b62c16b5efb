/*
 * Runs a print control's action one at a time and changes the control's look while it runs. A
 * press goes through press() to runPrint(), which raises the busy flag, calls back into rebuild(),
 * awaits the action, then lowers the flag and calls back again. rebuild() makes the labelled or
 * the icon form on its first call and later updates the same widgets, so the form is settled by
 * whether a label was given at construction.
 */
#include "features/printing/view/print_action_button.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "features/printing/view/printing_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/buttons/app_buttons.h"

#include <QBoxLayout>

namespace zarvo {

PrintInFlight::PrintInFlight(QWidget* control, std::function<void()> onBusyChanged)
    : m_control(control), m_onBusyChanged(std::move(onBusyChanged))
{
}

QCoro::Task<void> PrintInFlight::runPrint(PrintAction action)
{
    // A request during a running print returns without calling its action, and so does one made
    // after the control was destroyed.
    if (m_busy || !m_control) {
        co_return;
    }
    QPointer<QWidget> control = m_control;
    m_busy = true;
    // The flag changes before the callback, here and at the end, because the callback reads busy()
    // to decide what to draw.
    m_onBusyChanged();
    try {
        co_await guardedBy(control.data(), action(control.data()));
    } catch (const HandlerCanceled&) {
        // The control went while it printed: nothing of it is left to touch.
        throw;
    } catch (...) {
        // Without this reset a failed print would leave the control busy and every later press
        // would be dropped.
        m_busy = false;
        m_onBusyChanged();
        throw;
    }
    m_busy = false;
    m_onBusyChanged();
}

PrintActionButton::PrintActionButton(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_flight(this, [this] { rebuild(); })
{
    setObjectName(QStringLiteral("printActionButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout has to be set by now: rebuild() adds its widgets through layout().
    rebuild();
}

void PrintActionButton::setEnabledToPrint(bool enabled)
{
    if (m_args.enabled != enabled) {
        m_args.enabled = enabled;
        rebuild();
    }
}

void PrintActionButton::press()
{
    if (!canAct() || !m_args.onPrint) {
        return;
    }
    fireAndForget(m_flight.runPrint(m_args.onPrint));
}

QSize PrintActionButton::sizeHint() const
{
    // The square of `size` serves until the first rebuild() has set m_control.
    return m_control ? m_control->sizeHint() : QSize(int(m_args.size), int(m_args.size));
}

void PrintActionButton::rebuild()
{
    // Built once, then only restyled: a press runs inside the control's own
    // tap handler, which must not be deleted under it.
    const bool busy = m_flight.busy();
    if (m_args.label) {
        if (!m_labelled) {
            AppActionButton::Args button;
            button.label = *m_args.label;
            button.icon = PrintingGlyphs::printer();
            button.onTap = [this] { press(); };
            button.style = m_args.style;
            // Without a style from the caller the button takes the primary look.
            button.primary = !m_args.style;
            m_labelled = new AppActionButton(std::move(button), this);
            m_labelled->setObjectName(QStringLiteral("printControl"));
            layout()->addWidget(m_labelled);
            m_control = m_labelled;
        }
        m_labelled->setLoading(busy);
        m_labelled->setButtonEnabled(m_args.enabled);
        return;
    }
    if (!m_icon) {
        const QColor color = m_args.color.value_or(colorScheme(this).outline);
        AppToolbarIconButton::Args icon;
        icon.icon = PrintingGlyphs::printer();
        icon.tooltip = m_args.tooltip.value_or(bilingualText(this, "Print waybill", "طباعة البوليصة"));
        icon.color = color;
        icon.iconSize = m_args.iconSize;
        icon.buttonSize = m_args.size;
        icon.onTap = [this] { press(); };
        m_icon = new AppToolbarIconButton(std::move(icon), this);
        m_icon->setObjectName(QStringLiteral("printControl"));
        m_icon->setAccessibleName(m_icon->toolTip());
        // The spinner takes the icon's place, in a box of the same size.
        m_spinnerBox = new QWidget(this);
        m_spinnerBox->setFixedSize(int(m_args.size), int(m_args.size));
        auto* center = new QHBoxLayout(m_spinnerBox);
        center->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new AppSpinner({.size = m_args.iconSize, .color = color, .strokeWidth = 1.6}, m_spinnerBox);
        spinner->setObjectName(QStringLiteral("printSpinner"));
        center->addWidget(spinner, 0, Qt::AlignCenter);
        layout()->addWidget(m_icon);
        layout()->addWidget(m_spinnerBox);
    }
    const bool hadFocus = m_icon->hasFocus();
    m_icon->setEnabled(m_args.enabled);
    m_icon->setVisible(!busy);
    m_spinnerBox->setVisible(busy);
    // m_control follows what is shown, so control() and sizeHint() answer for the spinner box
    // during a print.
    m_control = busy ? m_spinnerBox : static_cast<QWidget*>(m_icon);
    if (!busy && hadFocus) {
        m_icon->setFocus();
    }
    updateGeometry();
}

} // namespace zarvo
