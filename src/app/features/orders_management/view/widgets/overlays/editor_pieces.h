#pragma once

// Small pieces the item editor, the split and the driver drawer are built from.

#include "core/error/bilingual_text.h"
#include "ui/common/layout_helpers.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_label.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLayout;
class QObject;
class QScrollArea;

namespace zarvo {

class TimerHandle;

namespace editor_pieces {

// The name in the screen's language, else the English one.
[[nodiscard]] QString nameIn(const QWidget* context, const BilingualText& name);
// A label in a role, an optional colour and weight.
[[nodiscard]] KitLabel* text(const QString& value, TextRole role, KitLabel::ColorOf color = {}, int weight = 0);
[[nodiscard]] KitLabel::ColorOf outlineInk();
// Drawn at `opacity` (nothing changes at 1).
void fade(QWidget* widget, double opacity);
// The label's text struck through, kept so when its style changes again.
void strikeThrough(KitLabel* label);
// A wrapped label of at most `lines` lines, the last one ending in "…" when
// the text goes on; `fullText()` keeps the whole text.
[[nodiscard]] KitLabel* cappedText(const QString& value, TextRole role, int lines, int weight = 0);
// Glyphs of the editors: a note and a pencil (the orders screens' own), a location pin and a
// keyhole (a value that cannot be changed here).
[[nodiscard]] StrokeIcon noteGlyph();
[[nodiscard]] StrokeIcon pencilGlyph();
[[nodiscard]] StrokeIcon pinGlyph();
[[nodiscard]] StrokeIcon keyholeGlyph();
// A number on a disc of the primary colour at 10 %, in bold primary.
[[nodiscard]] QWidget* numberDisc(int number, int diameter);
// Runs `run` once on the next turn of the event loop however often it was
// asked for meanwhile (never inside the handler that asked).
void later(QObject* owner, bool& queued, const std::function<void()>& run);
// Puts `fresh` where `old` sits in `layout`; `old` goes once the event that
// asked is over (a tap inside it may be what asked).
void replaceIn(QLayout* layout, QWidget* old, QWidget* fresh);

// A layout for one block of a long list that remembers its heights for the
// last few widths until something in it changes. A scroll area asks at two
// widths (with and without its bar) and a Qt box or grid keeps only one, so
// without this each relayout would measure every row of every block again.
template <class Layout>
class HeightCached final : public Layout {
public:
    using Layout::Layout;

    int heightForWidth(int width) const override { return cached(width, false); }
    int minimumHeightForWidth(int width) const override { return cached(width, true); }
    void invalidate() override
    {
        m_heights.clear();
        Layout::invalidate();
    }

private:
    struct Heights {
        int width;
        int height;
        int minimum;
    };
    int cached(int width, bool minimum) const
    {
        for (const Heights& known : m_heights) {
            if (known.width == width) {
                return minimum ? known.minimum : known.height;
            }
        }
        if (m_heights.size() >= 4) {
            m_heights.erase(m_heights.begin());
        }
        // The layout's minimum asks for the height first (through this
        // cache), then gives the minimum it worked out with it.
        m_heights.push_back({width, Layout::heightForWidth(width), 0});
        m_heights.back().minimum = Layout::minimumHeightForWidth(width);
        return minimum ? m_heights.back().minimum : m_heights.back().height;
    }
    mutable std::vector<Heights> m_heights;
};

// A grid of cards in a scroll area where only the rows in view and one
// either side are widgets. A row's height is measured when its cards are
// built; rows not built yet count at the average measured so far, and a row
// above the view that turns out taller or shorter moves the view by as much,
// so what shows stays put. A card that leaves waits a little in case its row
// comes back (its picture and stepper with it); hundreds of items cost a few
// dozen widgets. The rows beside the view are built a frame later: a scroll
// step or an appended page builds only what it shows, and the next row is
// ready before it is scrolled to (or Tab reaches it). The grid sits at the
// top of the scroll area's content.
class LazyCardGrid final : public QWidget {
public:
    using Build = std::function<QWidget*(size_t index, double cellWidth)>;
    using Key = std::function<QString(size_t index)>;

    LazyCardGrid(QScrollArea* scroll, int gap, int bottom, Build build, Key key, std::function<void()> onResized);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] double cellWidth() const { return m_cellWidth; }
    [[nodiscard]] size_t count() const { return m_count; }

    // A new list, or the same one at another width: every card goes.
    void reset(size_t count, int columns, double cellWidth);
    // Items added at the end: the cards shown stay as they are.
    void setCount(size_t count);
    // Cards whose key changed are built again; the others stay.
    void refresh();
    // The card widgets there are, in the items' order (parked ones too).
    [[nodiscard]] QList<QWidget*> widgets() const;
    // The shown card of an item, or none.
    [[nodiscard]] QWidget* widgetOf(size_t index) const;
    // The top of an item's row, by the heights known so far.
    [[nodiscard]] int rowTop(size_t index) const;
    // Scrolls the item's row to the top of the view; its card, or none.
    QWidget* reveal(size_t index);
    // Builds what has come into view, parks what left it, places the rest.
    void place();
    // The control Tab reaches just before the first card (the search, or
    // what sits between it and the grid); asked each time the cards are
    // ordered, as what it names can be built again.
    void setTabLead(std::function<QWidget*()> lead) { m_tabLead = std::move(lead); }
    // Tab goes from the lead through the cards in the items' order, and
    // through each card's own controls, whichever card was built first.
    void orderTabs();
    // The cards' own widths side by side, and every row's height.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Card {
        QWidget* widget;
        size_t index;
        QString key;
        bool placed;
        quint64 parkedAt;
    };

    [[nodiscard]] size_t rowsFor(size_t count) const { return (count + size_t(m_columns) - 1) / size_t(m_columns); }
    [[nodiscard]] int guess() const;
    [[nodiscard]] int heightOf(size_t row) const { return m_heights[row] >= 0 ? m_heights[row] : guess(); }
    void forget(size_t row);
    void placeOnce();
    [[nodiscard]] bool rowBuilt(size_t row) const;
    void buildAhead();
    // True when a card of the row was built or came back.
    bool buildRow(size_t row);
    void measure(size_t row);
    // Columns start a gap apart at the start edge; the screen's direction decides which.
    [[nodiscard]] QRect cellRect(size_t index, int y, int height) const;
    void layOut();

    QScrollArea* m_scroll;
    int m_gap;
    int m_bottom;
    Build m_build;
    Key m_key;
    std::function<void()> m_onResized;
    std::function<QWidget*()> m_tabLead;
    size_t m_count = 0;
    int m_columns = 1;
    double m_cellWidth = 0;
    std::vector<int> m_heights;
    qint64 m_measuredSum = 0;
    qint64 m_measuredRows = 0;
    std::vector<Card> m_cards;
    quint64 m_parkings = 0;
    bool m_placing = false;
    bool m_again = false;
    bool m_aheadNow = false;
    bool m_orderStale = false;
    std::shared_ptr<TimerHandle> m_ahead;
};

} // namespace editor_pieces

} // namespace zarvo
