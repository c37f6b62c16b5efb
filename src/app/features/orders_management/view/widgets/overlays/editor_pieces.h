#pragma once

// Small pieces the item editor and the split build their rows from.

#include "core/error/bilingual_text.h"
#include "ui/common/layout_helpers.h"
#include "ui/widgets/kit_label.h"

#include <functional>
#include <vector>

class QLayout;
class QObject;
class QWidget;

namespace zarvo {

namespace editor_pieces {

// The name in the screen's language, else the English one.
[[nodiscard]] QString nameIn(const QWidget* context, const BilingualText& name);
// A label in a role, an optional colour and weight.
[[nodiscard]] KitLabel* text(const QString& value, TextRole role, KitLabel::ColorOf color = {}, int weight = 0);
[[nodiscard]] KitLabel::ColorOf outlineInk();
// Drawn at `opacity` (nothing changes at 1).
void fade(QWidget* widget, double opacity);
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

} // namespace editor_pieces

} // namespace zarvo
