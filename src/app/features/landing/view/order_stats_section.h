#pragma once

// The driver's four order figures under the "Order Statistics" header: four
// cards in one row (wide) or two rows of two (compact), or their skeletons
// in the shimmer while the figures are still coming.

#include <QList>
#include <QWidget>

namespace zarvo {

class AppSectionHeader;

struct OrderFigures {
    int total = 0;
    int toDeliver = 0;
    int completed = 0;
    int onHold = 0;
    bool loading = false;
    bool operator==(const OrderFigures&) const = default;
};

class OrderStatsSection : public QWidget {
    Q_OBJECT
public:
    explicit OrderStatsSection(bool wide, QWidget* parent = nullptr);

    void setFigures(const OrderFigures& figures);
    [[nodiscard]] const OrderFigures& figures() const { return m_figures; }
    [[nodiscard]] bool isWide() const { return m_wide; }

    // The cards (or, while loading, the skeletons) in order, as laid out.
    [[nodiscard]] QList<QWidget*> cells() const;
    // The values the cards show, in order: total, to deliver, completed, on hold.
    [[nodiscard]] QStringList shownValues() const;
    [[nodiscard]] AppSectionHeader* header() const { return m_header; }

    static constexpr int kGap = 12;
    [[nodiscard]] int columns() const { return m_wide ? 4 : 2; }
    [[nodiscard]] int cardHeight() const { return m_wide ? 85 : 70; }

private:
    class Flow;
    void rebuild();

    bool m_wide;
    OrderFigures m_figures;
    bool m_built = false;
    AppSectionHeader* m_header = nullptr;
    QWidget* m_body = nullptr;
    Flow* m_flow = nullptr;
};

} // namespace zarvo
