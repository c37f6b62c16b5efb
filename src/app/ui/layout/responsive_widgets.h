#pragma once

// Width-aware containers: a centred column with a capped width, and a builder
// that re-creates its content when the width it is given crosses a tier.

#include "ui/layout/window_size.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

// Centres its child and caps the child's width at `maxWidth`; without one the
// cap is 1280 when its own width lies in the medium tier and 1920 otherwise.
class ConstrainedWidth : public QWidget {
    Q_OBJECT
public:
    explicit ConstrainedWidth(QWidget* child, std::optional<double> maxWidth = std::nullopt, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }
    // The cap for a given width of this widget.
    [[nodiscard]] double capFor(double width) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QPointer<QWidget> m_child;
    std::optional<double> m_maxWidth;
};

// Builds its content from the tier and width it is given (the pane's, not the
// window's), and builds again when the tier changes.
class ResponsiveBuilder : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*(QWidget* context, WindowSize tier, const ResponsiveInfo& info)>;
    explicit ResponsiveBuilder(Builder builder, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* content() const { return m_content; }
    [[nodiscard]] std::optional<WindowSize> builtFor() const { return m_tier; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    Builder m_builder;
    QPointer<QWidget> m_content;
    std::optional<WindowSize> m_tier;
};

} // namespace zarvo
