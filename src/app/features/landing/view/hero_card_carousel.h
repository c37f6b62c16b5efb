#pragma once

// The cards under the compact identity band, 230 high. One card (or none)
// is a plain box; two or more page sideways one whole card at a time, with
// no wrapping around and no paging by itself, over a row of dots (the
// current one 24 wide, the others 8, all 7 high).

#include <QList>
#include <QWidget>
#include <optional>

namespace zarvo {

class KitAnimation;

class HeroCardCarousel : public QWidget {
    Q_OBJECT
public:
    // The cards are taken over.
    explicit HeroCardCarousel(QList<QWidget*> cards, QWidget* parent = nullptr);

    [[nodiscard]] int currentIndex() const { return m_index; }
    // Snaps to `index` (held to the cards there are).
    void setCurrentIndex(int index);
    [[nodiscard]] const QList<QWidget*>& cards() const { return m_cards; }
    // Replaces the cards (taken over; the old ones are deleted) and shows the first.
    void setCards(QList<QWidget*> cards);
    [[nodiscard]] bool showsDots() const { return m_cards.size() >= 2; }
    // Each dot's box, in order, as painted (mirrored in Arabic).
    [[nodiscard]] QList<QRectF> dotRects() const;

    static constexpr int kHeight = 230;
    static constexpr int kDotsHeight = 7;
    static constexpr int kDotsGap = 10;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place(double dragBy = 0);

    QList<QWidget*> m_cards;
    int m_index = 0;
    std::optional<double> m_pressX;
    double m_drag = 0;
    // The dots' widths, moving towards their targets over 200 ms.
    QList<double> m_dotWidths;
    QList<double> m_dotFrom;
    KitAnimation* m_dots = nullptr;
};

} // namespace zarvo
