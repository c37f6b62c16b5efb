#pragma once

// The kit's section container: a header row (start and trailing parts), an
// optional divider and a body. A collapsible card keeps its own fold and
// takes its first fold from the nearest AppSectionCollapseScope above it,
// read once; later changes of the scope leave it as the user left it.

#include "ui/layout/insets.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/layout/theme_color.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QPainter;
class QSpacerItem;
class QVBoxLayout;

namespace zarvo {

class AppCountBadge;
class KitLabel;

// Decides the first fold of the collapsible cards below its host.
class AppSectionCollapseScope : public InheritedScope {
    Q_OBJECT
public:
    static AppSectionCollapseScope* install(QWidget* host, bool collapsed);
    [[nodiscard]] bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    // The nearest scope's value, none without one; the caller re-renders when it changes.
    [[nodiscard]] static std::optional<bool> collapsedOf(const QWidget* context);

private:
    AppSectionCollapseScope(QWidget* host, bool collapsed) : InheritedScope(host), m_collapsed(collapsed) {}
    bool m_collapsed;
};

enum class AppSectionSurface { standard, outlined, raised };

// A bar of the accent colour, rounded on its top-end and bottom-start corners.
class AppAccentBar : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QColor color{};
        double width = 5;
        double height = 22;
        double radius = 4;
    };
    explicit AppAccentBar(Args args, QWidget* parent = nullptr);
    // The corners rounded in this direction: top-end and bottom-start.
    [[nodiscard]] static CornerRadii cornersFor(double radius, bool rtl);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

// An accent bar, 8, and a one-line heading; an optional trailing part.
class AppSectionHeader : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QWidget* trailing = nullptr; // taken over
        // None: the theme's title-medium style.
        std::optional<TextStyle> textStyle{};
        // The bar: none is the primary colour.
        QColor barColor{};
        double barWidth = 5;
        double barHeight = 22;
        double barRadius = 4;
    };
    explicit AppSectionHeader(Args args, QWidget* parent = nullptr);
    AppSectionHeader(const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] AppAccentBar* bar() const { return m_bar; }

private:
    KitLabel* m_title = nullptr;
    AppAccentBar* m_bar = nullptr;
};

// A 30 × 30 disc of primary at 10 % with a chevron up (expanded) or down.
class AppCollapseChevron : public QWidget {
    Q_OBJECT
public:
    explicit AppCollapseChevron(bool expanded, QWidget* parent = nullptr);
    void setExpanded(bool expanded);
    [[nodiscard]] bool expanded() const { return m_expanded; }
    [[nodiscard]] QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded;
};

class AppSectionCard : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // Taken over by the card.
        QWidget* headerStart = nullptr;
        QWidget* headerTrailing = nullptr;
        QWidget* body = nullptr;
        bool collapsible = false;
        bool initiallyExpanded = true;
        bool showHeaderDivider = true;
        EdgeInsets headerPadding = EdgeInsets::symmetric(20, 14);
        EdgeInsets bodyPadding = EdgeInsets::all(16);
        bool shadow = true;
        bool tinted = false;
        bool blend = false;
        AppSectionSurface surface = AppSectionSurface::standard;
        bool clip = false;
        std::optional<bool> compact{};
        bool isModal = false;
        // Internal to the named forms: the circle-chevron header on every width.
        bool iconed = false;
        // Internal to the named forms: the icon tile before the title
        // (headerStart) and the count badge after it, laid out in the
        // header's own row rather than in a row widget of their own.
        QWidget* headerStartLead = nullptr;
        QWidget* headerStartBadge = nullptr;
    };
    struct TitledArgs {
        QString title;
        QWidget* body = nullptr;
        std::optional<int> count{};
        QWidget* trailing = nullptr;
        // Read around the badge as it paints: give a role to follow the theme.
        ThemeColor badgeActiveColor{};
        ThemeColor badgeActiveBgColor{};
        bool collapsible = true;
        bool showHeaderDivider = true;
        EdgeInsets bodyPadding = EdgeInsets::all(16);
        bool shadow = true;
        bool tinted = false;
        // The light standard surface's blended border (see Args::blend).
        bool blend = false;
        AppSectionSurface surface = AppSectionSurface::standard;
        std::optional<bool> compact{};
        bool isModal = false;
    };
    struct IconedArgs {
        IconValue icon;
        QString title;
        QWidget* body = nullptr;
        std::optional<int> count{};
        bool countOverflow = false;
        QColor iconColor{};
        QColor iconBgColor{};
        bool collapsible = true;
        EdgeInsets bodyPadding = EdgeInsets::all(16);
        bool shadow = true;
        bool tinted = false;
    };

    explicit AppSectionCard(Args args, QWidget* parent = nullptr);
    ~AppSectionCard() override;
    static AppSectionCard* titled(TitledArgs args, QWidget* parent = nullptr);
    static AppSectionCard* iconed(IconedArgs args, QWidget* parent = nullptr);

    [[nodiscard]] bool isCollapsible() const { return m_args.collapsible; }
    // The fold now (a static card is always expanded). Resolved from the
    // scope above on first use.
    [[nodiscard]] bool isExpanded() const;
    void toggle();
    [[nodiscard]] bool isCompact() const;
    [[nodiscard]] bool isFramed() const;
    [[nodiscard]] KitTapTarget* headerTarget() const
    {
        ensureBuilt();
        return m_target;
    }
    [[nodiscard]] QWidget* body() const { return m_args.body; }
    [[nodiscard]] AppCountBadge* countBadge() const { return m_badge; }
    // The colours and radius the surface is drawn with now.
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] double borderWidth() const;
    [[nodiscard]] int shadowLayers() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A card outside a themed window cannot tell yet whether its window is
    // narrow: it builds its header when it reaches one, else when it is
    // first polished or measured.
    void ensureBuilt() const;
    [[nodiscard]] bool windowKnown() const;
    void build();
    // The start part into `row`, its widgets now `owner`'s.
    void addHeaderStart(QHBoxLayout* row, QWidget* owner, bool fill);
    void paintHeaderMarks(QPainter& painter) const;
    void resolveExpanded() const;
    void applyExpanded();
    [[nodiscard]] double radius() const;
    [[nodiscard]] bool windowIsNarrow() const;

    Args m_args;
    mutable std::optional<bool> m_expanded;
    QVBoxLayout* m_column = nullptr;
    KitTapTarget* m_target = nullptr;
    // The divider and the wide header's small chevron are painted by the
    // card into these slots; the body sits in m_bodyLayout, inside the
    // body padding.
    QSpacerItem* m_divider = nullptr;
    double m_dividerIndent = 0;
    QSpacerItem* m_gap = nullptr;
    QSpacerItem* m_smallChevron = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    AppCollapseChevron* m_circle = nullptr;
    AppCountBadge* m_badge = nullptr;
    bool m_built = false;
    bool m_builtCompact = false;
};

} // namespace zarvo
