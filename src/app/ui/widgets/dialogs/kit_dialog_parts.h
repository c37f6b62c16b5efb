#pragma once

// Pieces the kit's pickers and dialogs share: the bilingual text of a
// widget's language, the round close button, and the two action button looks
// with a busy state.

#include "ui/extensions/context_extension.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <functional>

namespace zarvo {

class AppSpinner;
class KitGlyphButton;

// The 28-unit round close button (a 15-unit cross in the outline colour on
// the high surface-container colour).
[[nodiscard]] KitGlyphButton* roundCloseButton(std::function<void()> onTap, QWidget* parent = nullptr);

// An action button in the primary (filled) or secondary (tinted) look; while
// busy it shows a spinner in place of its label and takes no clicks.
class KitActionButton : public QPushButton {
    Q_OBJECT
public:
    enum class Look { primary, secondary };
    KitActionButton(Look look, std::function<void()> onTap, QWidget* parent = nullptr);
    // Invalid: the primary colour.
    void setAccent(const QColor& accent);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] Look look() const { return m_look; }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    QColor m_accent;
    bool m_busy = false;
    AppSpinner* m_spinner;
};

} // namespace zarvo
