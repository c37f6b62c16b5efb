#pragma once

#include <QWidget>

namespace zarvo {

class LandingEmptyState;

// What the module grid shows when the session may open no module.
class NoModulesPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit NoModulesPlaceholder(QWidget* parent = nullptr);
    [[nodiscard]] LandingEmptyState* state() const { return m_state; }

private:
    void retext();
    LandingEmptyState* m_state = nullptr;
};

} // namespace zarvo
