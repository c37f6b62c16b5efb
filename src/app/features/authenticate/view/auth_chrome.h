#pragma once

#include <QWidget>

namespace zarvo {

// The sign-in card: radius 28, white in light mode and the surface colour in
// dark mode; flat (no fill) in the compact layout.
class AuthCard : public QWidget {
    Q_OBJECT
public:
    explicit AuthCard(QWidget* parent = nullptr);
    void setFlat(bool flat);
    [[nodiscard]] bool isFlat() const { return m_flat; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_flat = false;
};

// The product mark at the start, then (optionally) the theme toggle and the
// language toggle at the end; both toggles compact below 920 wide.
class AuthHeader : public QWidget {
    Q_OBJECT
public:
    explicit AuthHeader(bool showThemeToggle, QWidget* parent = nullptr);
};

// "Welcome Back 👋" with "Back" in the accent colour, over "Please fill in
// your details to continue.".
class AuthWelcomeBlock : public QWidget {
    Q_OBJECT
public:
    explicit AuthWelcomeBlock(QWidget* parent = nullptr);
};

} // namespace zarvo
