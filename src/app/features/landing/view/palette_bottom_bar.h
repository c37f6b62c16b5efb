#pragma once

// The key-hint bar at the foot of the command palette: "⏎ Jump", optionally
// "Ctrl ↩ Commands", and "esc to close" at the far end. The texts are the
// same in both languages, as the keys are printed; a hint with an action is
// a tap target.

#include <QWidget>
#include <functional>

namespace zarvo {

class KitTapTarget;

class PaletteBottomBar : public QWidget {
    Q_OBJECT
public:
    // `onCommands` empty: no "Commands" hint.
    PaletteBottomBar(std::function<void()> onJump, std::function<void()> onCommands, QWidget* parent = nullptr);

    [[nodiscard]] KitTapTarget* jumpHint() const { return m_jump; }
    // Null without a "Commands" action.
    [[nodiscard]] KitTapTarget* commandsHint() const { return m_commands; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitTapTarget* m_jump = nullptr;
    KitTapTarget* m_commands = nullptr;
};

} // namespace zarvo
