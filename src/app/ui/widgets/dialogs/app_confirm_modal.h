#pragma once

// The one illustrated yes/no confirmation: an illustration tinted to the
// brand (or the error palette), a title, a line of copy, Cancel and a confirm
// action. Resolves true on confirm, false on Cancel, none when dismissed.
//
// With onConfirm, the confirm step waits for that work with the modal busy
// (both buttons off, Escape and the barrier inert) and closes with true when
// it completes. When the work fails the modal closes with false and the
// failure is logged; it never ends the program.

#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class AppLottie;
class KitActionButton;
class KitLabel;
class ModalBusyLock;

struct AppConfirmModalArgs {
    QString lottie;
    QString title;
    QString message;
    QString confirmLabel;
    bool isDestructive = false;
    std::function<QCoro::Task<void>()> onConfirm{};
};

class AppConfirmModal : public QWidget {
    Q_OBJECT
public:
    explicit AppConfirmModal(AppConfirmModalArgs args, QWidget* parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] KitActionButton* cancelButton() const { return m_cancel; }
    [[nodiscard]] KitActionButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] AppLottie* illustration() const { return m_lottie; }
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] KitLabel* messageLabel() const { return m_message; }

private:
    void runConfirm();
    QCoro::Task<void> confirmWork();
    void restyle();
    AppConfirmModalArgs m_args;
    bool m_busy = false;
    ModalBusyLock* m_lock;
    AppLottie* m_lottie;
    KitLabel* m_title;
    KitLabel* m_message;
    KitActionButton* m_cancel;
    KitActionButton* m_confirm;
};

// Opens the confirmation: a dialog at most `maxWidth` wide, or a bottom sheet
// in the compact tier.
QCoro::Task<std::optional<bool>> showAppConfirmModal(QWidget* context, AppConfirmModalArgs args,
                                                     double maxWidth = 440);

} // namespace zarvo
