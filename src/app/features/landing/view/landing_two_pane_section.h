#pragma once

// Two panes side by side, the primary one on the leading side, in widths of
// 8 : 6 with 20 between them and aligned to the top; stacked, primary first
// and 20 apart, when either would be narrower than 400.

#include <QWidget>

class QBoxLayout;

namespace zarvo {

class LandingTwoPaneSection : public QWidget {
    Q_OBJECT
public:
    // Both are taken over.
    LandingTwoPaneSection(QWidget* primary, QWidget* secondary, QWidget* parent = nullptr);

    // Whether panes in `width` stack (an unbounded width never does).
    [[nodiscard]] static bool stacksAt(double width);
    [[nodiscard]] bool isStacked() const { return m_stacked; }
    [[nodiscard]] QWidget* primary() const { return m_primary; }
    [[nodiscard]] QWidget* secondary() const { return m_secondary; }

    static constexpr double kGap = 20;
    static constexpr double kMinPane = 400;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool stacked);

    QWidget* m_primary;
    QWidget* m_secondary;
    QBoxLayout* m_box = nullptr;
    bool m_stacked = false;
};

} // namespace zarvo
