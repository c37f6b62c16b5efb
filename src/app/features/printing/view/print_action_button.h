#pragma once

// The print control of the orders screens and ready-slip messages: runs one
// print at a time and shows that it is busy. Its one-at-a-time rule is
// PrintInFlight, which other print controls (the orders header's icons) use
// as well.

#include "ui/widgets/buttons/app_button_styles.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppActionButton;
class AppSpinner;
class AppToolbarIconButton;

// The action of a print control, given the control as its context.
using PrintAction = std::function<QCoro::Task<void>(QWidget* context)>;

// One print at a time for the control it serves: a request while a print
// runs is dropped, not queued. `onBusyChanged` redraws the control.
class PrintInFlight {
public:
    PrintInFlight(QWidget* control, std::function<void()> onBusyChanged);
    [[nodiscard]] bool busy() const { return m_busy; }
    // Runs `action` under the busy flag. When the control has gone meanwhile
    // nothing of it is touched; what the action throws reaches the caller,
    // the flag cleared first.
    QCoro::Task<void> runPrint(PrintAction action);

private:
    // The control and this flag live and die together (a member of it).
    QPointer<QWidget> m_control;
    std::function<void()> m_onBusyChanged;
    bool m_busy = false;
};

class PrintActionButton : public QWidget {
    Q_OBJECT
public:
    struct Args {
        PrintAction onPrint;
        // Icon form only; none: "Print waybill".
        std::optional<QString> tooltip;
        // Given: the labelled form; else the icon form.
        std::optional<QString> label;
        ButtonStyleOf style{};
        // The icon form's colour; none: the outline colour.
        std::optional<QColor> color;
        double iconSize = 16;
        double size = 36;
        bool enabled = true;
    };
    explicit PrintActionButton(Args args, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_flight.busy(); }
    // Whether a press starts a print: enabled and not busy.
    [[nodiscard]] bool canAct() const { return m_args.enabled && !m_flight.busy(); }
    void setEnabledToPrint(bool enabled);
    // Starts a print as a press would.
    void press();
    [[nodiscard]] QWidget* control() const { return m_control; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuild();
    Args m_args;
    PrintInFlight m_flight;
    QWidget* m_control = nullptr;
    AppActionButton* m_labelled = nullptr;
    AppToolbarIconButton* m_icon = nullptr;
    QWidget* m_spinnerBox = nullptr;
};

} // namespace zarvo
