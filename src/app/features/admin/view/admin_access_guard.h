#pragma once

#include "features/admin/domain/admin_gate.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AdminSessionBloc;
class AppActionButton;
class AppInput;
class AppSessionBloc;
class ZarvoErrorBanner;

// The administrator credentials form inside its dialog: e-mail, password,
// the refusal banner and "Submit". It closes its own dialog when the
// elevation becomes active and then calls `onElevated`; closed any other
// way, it abandons the attempt (an elevation active before it opened stays).
class AdminCredentialsContent : public QWidget {
    Q_OBJECT
public:
    AdminCredentialsContent(std::shared_ptr<AdminSessionBloc> admin, std::function<void()> onElevated,
                            QWidget* parent = nullptr);
    ~AdminCredentialsContent() override;

    [[nodiscard]] AppInput* emailInput() const { return m_email; }
    [[nodiscard]] AppInput* passwordInput() const { return m_password; }
    [[nodiscard]] AppActionButton* submitButton() const { return m_submit; }
    [[nodiscard]] QWidget* errorBanner() const { return m_banner; }
    [[nodiscard]] bool canSubmit() const;
    void submit();
    // Ends an attempt the dialog did not turn into an elevation (once).
    void abandon();

private:
    void onState();
    void onEdited();
    void refresh();

    std::shared_ptr<AdminSessionBloc> m_admin;
    std::function<void()> m_onElevated;
    bool m_hadPriorElevation = false;
    bool m_consumed = false;
    bool m_abandoned = false;
    AppInput* m_email = nullptr;
    AppInput* m_password = nullptr;
    AppActionButton* m_submit = nullptr;
    QPointer<QWidget> m_banner;
    QWidget* m_bannerSlot = nullptr;
};

// Opens the "Admin Credentials" dialog (a sheet on compact windows);
// resumes when it closes.
QCoro::Task<void> showAdminCredentialsModal(QWidget* context, std::shared_ptr<AdminSessionBloc> admin,
                                            std::function<void()> onElevated);

// The guard over the elevation holder and the session.
class AdminAccessGuard final : public AdminGate {
public:
    AdminAccessGuard(std::shared_ptr<AdminSessionBloc> admin, std::shared_ptr<AppSessionBloc> session);
    void elevatedThen(QObject* context, std::function<void()> action) override;
    // The guard's check alone: whether an action runs without the dialog.
    [[nodiscard]] bool isElevated() const;

private:
    std::shared_ptr<AdminSessionBloc> m_admin;
    std::shared_ptr<AppSessionBloc> m_session;
};

// "Admin settings", the More menu entry that opens the settings through the guard.
[[nodiscard]] QString adminSettingsEntryTitle(const QWidget* context);

} // namespace zarvo
