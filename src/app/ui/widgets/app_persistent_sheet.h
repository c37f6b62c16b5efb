#pragma once

// A sheet that lives inside a page rather than as a modal: it peeks from the
// bottom of its parent at a small height and opens to most of it, by a tap
// on its handle or collapsed bar or by dragging its top part. Pages make it
// through AppModal::persistentSheet and place it over their own content;
// it follows its parent's size.

#include <QWidget>
#include <functional>
#include <optional>

class QAbstractScrollArea;

namespace zarvo {

class AppPill;
class AppSpinner;
class KitAnimation;
class KitLabel;

struct AppPersistentSheetOptions {
    double peekFraction = 0.26;
    std::optional<double> peekHeight;
    double fullFraction = 0.85;
    QString title;
    QString subtitle;
    std::optional<int> count;
    bool loading = false;
    // Replaces the header while the sheet is collapsed.
    std::function<QWidget*(QWidget* sheet)> collapsedBuilder;
    // The content under the header, filling the rest of the sheet. When it
    // is a scroll area, dragging it drags the sheet until the sheet is fully
    // open, and a drag down from its top brings the sheet down again.
    std::function<QWidget*(QWidget* sheet)> contentBuilder;
};

class AppPersistentSheet : public QWidget {
    Q_OBJECT
public:
    explicit AppPersistentSheet(AppPersistentSheetOptions options, QWidget* parent = nullptr);

    // The collapsed size as a fraction of an area `available` high: the peek
    // height's share of it, at most the full size; the peek fraction when no
    // peek height applies.
    [[nodiscard]] static double peekSizeFor(const AppPersistentSheetOptions& options, double available);
    [[nodiscard]] double peekSize() const;
    // The share of the parent's height the sheet covers now.
    [[nodiscard]] double size() const { return m_size; }
    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    // Opens a collapsed sheet to its full size, else collapses it.
    void toggle();
    void collapse();
    // Moves to `size` (clamped to peek … full) over 300 ms, at once under
    // reduced motion.
    void animateTo(double size);
    // Jumps to `size` (clamped), as a drag does.
    void jumpTo(double size);

    void setCount(std::optional<int> count);
    void setLoading(bool loading);
    void setTitle(const QString& title);

    [[nodiscard]] QWidget* dragHandle() const { return m_handle; }
    [[nodiscard]] QWidget* closeButton() const { return m_close; }
    [[nodiscard]] QWidget* collapsedBar() const { return m_collapsedBar; }
    [[nodiscard]] QWidget* header() const { return m_header; }
    [[nodiscard]] AppPill* countPill() const { return m_pill; }

    static constexpr double kCollapsedSlack = 0.005;

Q_SIGNALS:
    void collapsedChanged(bool collapsed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void setSize(double size);
    void rebuildBadges();
    [[nodiscard]] double available() const;

    AppPersistentSheetOptions m_options;
    double m_size = 0;
    bool m_collapsed = true;
    KitAnimation* m_motion;
    QWidget* m_handle = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_collapsedBar = nullptr;
    QWidget* m_close = nullptr;
    KitLabel* m_title = nullptr;
    AppPill* m_pill = nullptr;
    AppSpinner* m_spinner = nullptr;
    QWidget* m_badges = nullptr;
    struct Drag {
        double startY;
        double startSize;
        bool moving = false;
    };
    std::optional<Drag> m_drag;
    // The content's viewport, when the content scrolls.
    QWidget* m_contentViewport = nullptr;
    QAbstractScrollArea* m_contentArea = nullptr;
    bool contentDrag(QEvent* event);
};

} // namespace zarvo
