#pragma once

#include <QObject>
#include <memory>

namespace zarvo {

class PreferencesDao;

// The in-app keyboard's scale, between 0.6 and 1.0; screens listen to it.
class OnscreenKeyboardScale : public QObject {
    Q_OBJECT
public:
    static constexpr double kMin = 0.6;
    static constexpr double kMax = 1.0;
    static constexpr double kDefault = 1.0;

    [[nodiscard]] double value() const { return m_value; }
    // Clamped to [0.6, 1.0] and rounded to two decimals.
    void set(double scale);

Q_SIGNALS:
    void changed(double scale);

private:
    double m_value = kDefault;
};

// The process's keyboard scale.
OnscreenKeyboardScale& onscreenKeyboardScale();
// The old scale plus `change`, clamped and rounded.
void resizeOnscreenKeyboard(double change);

// Applies the stored "keyboard.scale" (clamped) when there is one and writes
// every later change back to it. A second call replaces the first binding.
void bindOnscreenKeyboardScale(std::shared_ptr<PreferencesDao> preferences);

} // namespace zarvo
