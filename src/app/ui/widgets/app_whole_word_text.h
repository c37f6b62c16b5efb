#pragma once

// Text that breaks lines only between words: when the box is narrower than
// the widest word, the whole block shrinks uniformly until that word fits,
// then wraps at the spaces as usual. Text whose words fit is laid out,
// painted and hit-tested like an ordinary block. Paint and hit testing use
// the scale stored by the last layout.

#include "ui/layout/text_theme.h"

#include <QStringList>
#include <QTextLayout>
#include <QWidget>
#include <limits>
#include <optional>

namespace zarvo {

class AppWholeWordText : public QWidget {
    Q_OBJECT
public:
    explicit AppWholeWordText(const QString& text, std::optional<TextStyle> style = std::nullopt,
                              QWidget* parent = nullptr);

    [[nodiscard]] static QStringList wordsOf(const QString& text);
    // M ÷ (ceil(W) + 1) when the widest word W does not fit the width M, else 1.
    // A width of 0 gives 0: nothing fits, nothing is drawn.
    [[nodiscard]] static double scaleFor(double maxWidth, double widest);

    [[nodiscard]] double widest() const { return m_widest; }
    [[nodiscard]] double scale() const;
    [[nodiscard]] QFont textFont() const;
    // The lines as laid out (unscaled): where each starts in the text.
    [[nodiscard]] QList<int> lineStarts() const;
    // The text position under a point of the widget, or -1.
    [[nodiscard]] int positionAt(const QPointF& point) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measure();
    void relayout(int width) const;
    // Lays out again when the width changed since the last layout.
    void ensureLayout() const;
    // Lays `layout` out at `width` (unscaled) and returns its height.
    double layoutAt(QTextLayout& layout, double width) const;

    QString m_text;
    std::optional<TextStyle> m_style;
    double m_widest = 0;
    mutable double m_scale = 1.0;
    mutable int m_laidOutWidth = -1;
    mutable QTextLayout m_layout;
};

} // namespace zarvo
