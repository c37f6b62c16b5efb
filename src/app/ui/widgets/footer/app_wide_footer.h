#pragma once

// The single footer of the wide pages: the powered-by line, an optional
// version label, and reload and support buttons (each hidden without its
// callback). It holds no page state: every page passes its own callbacks.

#include <QWidget>
#include <functional>

namespace zarvo {

class FooterButton;
class KitLabel;

class AppWideFooter : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::function<void()> onReload;
        std::function<void()> onSupport;
        QString supportTooltip;
        bool showVersion = false;
    };
    explicit AppWideFooter(Args args, QWidget* parent = nullptr);

    [[nodiscard]] FooterButton* reloadButton() const { return m_reload; }
    [[nodiscard]] FooterButton* supportButton() const { return m_support; }
    // The version label, null until the version is known (or without one).
    [[nodiscard]] KitLabel* versionLabel() const { return m_version; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Args m_args;
    FooterButton* m_reload = nullptr;
    FooterButton* m_support = nullptr;
    KitLabel* m_version = nullptr;
    bool m_versionAsked = false;
};

// The centred powered-by strip of the full-screen flows.
class AppPoweredByFooter : public QWidget {
    Q_OBJECT
public:
    explicit AppPoweredByFooter(QMargins padding = {}, QWidget* parent = nullptr);
};

// "Powered by Brimvale" in the widget's language.
[[nodiscard]] QString poweredByText(const QWidget* context);

} // namespace zarvo
