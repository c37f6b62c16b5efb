#pragma once

// The frame of a card in the compact hero carousel: one content column in
// two nested framed boxes, the outer on the surface colour, the inner on the
// low surface container.

#include <QWidget>

class QVBoxLayout;

namespace zarvo {

class CompactHeroCard : public QWidget {
    Q_OBJECT
public:
    explicit CompactHeroCard(QWidget* parent = nullptr);
    // The content column inside the inner box.
    [[nodiscard]] QVBoxLayout* column() const { return m_column; }

    static constexpr int kOuterPadding = 6;
    static constexpr int kInnerPadding = 14;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column = nullptr;
};

} // namespace zarvo
