#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace zarvo {

class AuthBloc;
class KitLabel;

// The first page: the product mark turning in and the word "ZARVO" sliding
// beside it. Two seconds after it starts it prepares the window, starts the
// sign-in holder and, when a user was signed in, brings the realtime link up.
// It never navigates: the router follows the session.
class SplashView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{2000};

    struct Deps {
        std::shared_ptr<AuthBloc> auth;
        // Prepares the program's window.
        std::function<void()> initializeWindow;
        // Whether the stored session says a user is signed in.
        std::function<bool()> isLoggedIn;
        // Reads the realtime link, which connects it.
        std::function<void()> startRealtime;
    };
    explicit SplashView(Deps deps, QWidget* parent = nullptr);

    // The start ran (the two seconds passed while the page existed).
    [[nodiscard]] bool hasStarted() const { return m_started; }
    [[nodiscard]] KitLabel* wordmark() const { return m_word; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void start();

    Deps m_deps;
    QWidget* m_mark = nullptr;
    KitLabel* m_word = nullptr;
    QVariantAnimation* m_animation = nullptr;
    QGraphicsOpacityEffect* m_wordOpacity = nullptr;
    QGraphicsOpacityEffect* m_markOpacity = nullptr;
    double m_turn = 0;
    bool m_started = false;
};

} // namespace zarvo
