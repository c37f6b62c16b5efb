#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zarvo {

class AuthBloc;
class ModalRoute;
struct AuthState;

// The application-wide layer that shows a blocking progress dialog while a
// signed-in user's sign-in flow is busy (signing out, for one). Guests never
// see it: a first sign-in has the sign-in page's own overlay.
class AuthFlowProgressGate : public QWidget {
    Q_OBJECT
public:
    explicit AuthFlowProgressGate(std::shared_ptr<AuthBloc> auth, QWidget* parent = nullptr);

    [[nodiscard]] static bool blocks(const AuthState& state);
    [[nodiscard]] bool isShowing() const { return m_showing; }
    [[nodiscard]] ModalRoute* route() const { return m_route; }

private:
    void onState();
    std::shared_ptr<AuthBloc> m_auth;
    bool m_last = false;
    bool m_showing = false;
    QPointer<ModalRoute> m_route;
};

} // namespace zarvo
