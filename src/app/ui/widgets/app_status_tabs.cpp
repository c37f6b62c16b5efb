#include "ui/widgets/app_status_tabs.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace zarvo {

namespace {

class Tab final : public KitTapTarget {
public:
    Tab(const AppStatusTab& tab, bool selected, bool filled, QWidget* parent)
        : KitTapTarget(parent), m_tab(tab), m_selected(selected), m_filled(filled)
    {
        setOncePerTurn(true);
        setAccessibleName(tab.count ? tab.label + QStringLiteral(" ") + QString::number(*tab.count) : tab.label);
        if (selected) {
            setAccessibleDescription(QStringLiteral("selected"));
        }
        if (tab.count) {
            // Colours from the badge's own window, read as it paints; the
            // muted count in the muted text colour (the outline colour on
            // this tint reads under 2:1 in the dark theme).
            m_badge = new AppCountBadge({.count = *tab.count,
                                         .selected = selected,
                                         .inactiveColorOf = [](const ColorScheme& s) { return s.onSurfaceVariantOr(); },
                                         .inactiveBgColorOf =
                                             [](const ColorScheme& s) { return withAlpha(s.outlineVariant, 0.3); }},
                                        this);
        }
        if (tab.trailing) {
            tab.trailing->setParent(this);
        }
        setSizePolicy(filled ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QFont labelFont() const
    {
        const TextTheme theme = textTheme(this);
        return (m_selected ? theme.labelLarge() : theme.bodySmall()).font();
    }
    [[nodiscard]] QColor ink() const { return m_selected ? colorScheme(this).primary : colorScheme(this).outline; }
    [[nodiscard]] double partsWidth(double labelWidth) const
    {
        const double gap = m_filled ? 3 : 0;
        double w = labelWidth;
        if (!m_tab.icon.isEmpty()) {
            w += 16 + (m_filled ? gap : 6);
        }
        if (m_badge) {
            w += (m_filled ? gap : 8) + m_badge->sizeHint().width();
        }
        if (m_tab.trailing) {
            w += (m_filled ? gap : 6) + m_tab.trailing->sizeHint().width();
        }
        return w;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const double label = QFontMetricsF(labelFont()).horizontalAdvance(m_tab.label);
        if (m_filled) {
            return QSizeF(partsWidth(label), 44).toSize();
        }
        const double h = std::max({QFontMetricsF(labelFont()).height(), m_badge ? 22.0 : 0.0, 16.0});
        return QSizeF(std::ceil(partsWidth(label) + 20), std::ceil(12 + h + 14)).toSize();
    }
    // How the label is scaled to fit the filled share (1: natural size).
    [[nodiscard]] double labelScale() const
    {
        if (!m_filled) {
            return 1;
        }
        const double label = QFontMetricsF(labelFont()).horizontalAdvance(m_tab.label);
        const double room = width() - partsWidth(0) - 8;
        return label > 0 && room < label ? std::max(0.1, room / label) : 1.0;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        KitTapTarget::resizeEvent(event);
        layoutParts(nullptr);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        layoutParts(&p);
        if (m_selected) {
            QPainterPath line;
            line.addRoundedRect(QRectF(0, height() - 2, width(), 2), 2, 2);
            p.fillPath(line, colorScheme(this).primary);
        }
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        paintFocusRing(p, ring);
    }

private:
    // Places the parts (and paints icon and label when given a painter).
    void layoutParts(QPainter* p)
    {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double scale = labelScale();
        QFont font = labelFont();
        if (scale < 1) {
            font.setPixelSize(std::max(1, int(std::floor(QFontInfo(font).pixelSize() * scale))));
        }
        const double label = QFontMetricsF(font).horizontalAdvance(m_tab.label);
        const double total = partsWidth(label);
        double x = m_filled ? (width() - total) / 2 : 0;
        const double contentTop = m_filled ? 0 : 12;
        const double contentH = m_filled ? height() : height() - 26;
        const double midY = contentTop + contentH / 2;
        auto flip = [&](QRectF r) {
            if (rtl) {
                r.moveLeft(width() - r.right());
            }
            return r;
        };
        const double gapIcon = m_filled ? 3 : 6;
        if (!m_tab.icon.isEmpty()) {
            if (p) {
                paintStrokeIcon(*p, flip(QRectF(x, midY - 8, 16, 16)), m_tab.icon, ink());
            }
            x += 16 + gapIcon;
        }
        if (p) {
            p->setFont(font);
            p->setPen(ink());
            p->drawText(flip(QRectF(x, contentTop, label + 1, contentH)), Qt::AlignVCenter | Qt::AlignLeft, m_tab.label);
        }
        x += label;
        if (m_badge) {
            x += m_filled ? 3 : 8;
            const QSize b = m_badge->sizeHint();
            m_badge->setGeometry(flip(QRectF(x, midY - b.height() / 2.0, b.width(), b.height())).toRect());
            x += b.width();
        }
        if (m_tab.trailing) {
            x += m_filled ? 3 : 6;
            const QSize t = m_tab.trailing->sizeHint();
            m_tab.trailing->setGeometry(flip(QRectF(x, midY - t.height() / 2.0, t.width(), t.height())).toRect());
        }
    }
    AppStatusTab m_tab;
    bool m_selected;
    bool m_filled;
    AppCountBadge* m_badge = nullptr;
};

} // namespace

AppStatusTabs::AppStatusTabs(QList<AppStatusTab> items, QString selected, std::function<void(const QString&)> onSelected,
                             bool loading, bool filled, QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_selected(std::move(selected)), m_loading(loading), m_filled(filled)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto makeTab = [&](const AppStatusTab& item, QWidget* host) {
        const bool isSelected = item.key == m_selected;
        auto* tab = new Tab(item, isSelected, m_filled, host);
        if (!isSelected && onSelected) {
            tab->setOnTap([onSelected, key = item.key] { onSelected(key); });
        }
        m_tabs << tab;
        return tab;
    };
    if (m_filled) {
        setFixedHeight(44);
        outer->setSpacing(0);
        for (const AppStatusTab& item : m_items) {
            outer->addWidget(makeTab(item, this), std::max(1, item.flex));
        }
    } else {
        const HorizontalSpacing gutter = HorizontalSpacing::forWindow(windowSize(this));
        auto* scroll = new QScrollArea(this);
        // Tab goes to the tabs; the strip that scrolls them is no stop.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        m_row = new QWidget;
        m_row->setAutoFillBackground(false);
        auto* row = new QHBoxLayout(m_row);
        row->setContentsMargins(int(gutter.left), 0, int(gutter.right), 0);
        row->setSpacing(0);
        if (m_loading) {
            auto* pills = new QWidget;
            auto* pillRow = new QHBoxLayout(pills);
            pillRow->setContentsMargins(0, 0, 0, 0);
            pillRow->setSpacing(0);
            for (int i = 0; i < 8; ++i) {
                pillRow->addWidget(AppSkeleton::box(74, 25, 10, EdgeInsets{0, 12, 20, 10}));
            }
            m_skeletons = AppSkeleton::wrap(pills);
            keepKitName(m_skeletons, QStringLiteral("Loading tabs"), QStringLiteral("جارٍ تحميل التبويبات"));
            row->addWidget(m_skeletons);
        } else {
            for (const AppStatusTab& item : m_items) {
                row->addWidget(makeTab(item, m_row));
            }
        }
        row->addStretch(1);
        scroll->setWidget(m_row);
        outer->setContentsMargins(0, 8, 0, 8);
        outer->addWidget(scroll);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(16 + std::max(m_row->sizeHint().height(), 47));
    }
    watchScopes(this, [this](int) { update(); });
}

QSize AppStatusTabs::sizeHint() const
{
    if (m_filled) {
        return {QWidget::sizeHint().width(), 44};
    }
    return QWidget::sizeHint();
}

void AppStatusTabs::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), scheme.surface);
    if (m_filled) {
        p.fillRect(QRectF(0, height() - 1, width(), 1), withAlpha(scheme.outlineVariant, 0.4));
    } else {
        QPainterPath track;
        track.addRoundedRect(QRectF(0, height() - 8 - 2, width(), 2), 2, 2);
        p.fillPath(track, withAlpha(scheme.outlineVariant, 0.4));
    }
}

} // namespace zarvo
