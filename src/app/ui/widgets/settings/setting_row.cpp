/*
 * Lays out and paints a settings row and the titled card that stacks such rows. A row has no
 * layout of its own: layoutFor does the sums for tile, text and trailing control, once to measure
 * and once to place, so the height promised and the positions given come from the same code. A
 * resize places the parts again and asks for a new height if the trailing control moved between
 * beside and below. A section builds its column once, in the constructor, and afterwards only
 * paints its frame.
 */
#include "ui/widgets/settings/setting_row.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

// ---- SettingRow ----

bool SettingRow::trailingOnLine(SettingRowStyle style, double rowWidth, double windowWidth)
{
    // A row of 300 in a window of 500 keeps its control beside the text in list style but moves it
    // below in the other; under 280 it goes below in either.
    return rowWidth >= 280 && (style == SettingRowStyle::list || windowWidth >= 640);
}

SettingRow::SettingRow(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("SettingRow"));
    const bool list = m_args.style == SettingRowStyle::list;
    const bool destructive = m_args.destructive;
    // Takes the widget and looks the colour up when called, so no colour is fixed at this point.
    auto accent = [destructive](const QWidget* w) { return destructive ? colorScheme(w).error : colorScheme(w).primary; };
    AppIconTile::Args tile;
    tile.icon = m_args.icon;
    // Other rows leave tintOf unset and get the tile's default.
    if (list || destructive) {
        tile.tintOf = accent;
    }
    // layoutFor repeats these two sizes; change them together.
    tile.size = list ? 30 : 35;
    tile.iconSize = 18;
    tile.radius = 8;
    m_tile = new AppIconTile(tile, this);
    // Keeps the tile out of the Tab order, so the row itself is the one stop.
    m_tile->setFocusPolicy(Qt::NoFocus);

    m_text = new QWidget(this);
    auto* column = new QVBoxLayout(m_text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto titleColor = [destructive](const QWidget* w) { return destructive ? colorScheme(w).error : colorScheme(w).onSurface; };
    QString title = m_args.title;
    // The suffix shows only on a row without a subtitle, and an empty one counts as none.
    const bool suffix = !m_args.subtitle && m_args.valueSuffix && !m_args.valueSuffix->isEmpty();
    m_title = new KitLabel(title, TextRole::labelLarge, titleColor);
    m_title->setObjectName(QStringLiteral("settingTitle"));
    m_title->setWeight(500);
    if (suffix) {
        m_title->setTextFormat(Qt::RichText);
        const QColor tint = accent(this);
        // Both parts are escaped because the label now reads markup; a title such as "A < B" would
        // otherwise be taken for a tag.
        m_title->setText(title.toHtmlEscaped() + u' ' + QStringLiteral("<span style=\"color:%1\">%2</span>")
                                                             .arg(tint.name(), m_args.valueSuffix->toHtmlEscaped()));
    } else {
        m_title->setTextFormat(Qt::PlainText);
    }
    // Wrapping and eliding are exact opposites here: the title wraps only with a subtitle and more
    // than one line allowed, and is cut with an ellipsis otherwise.
    m_title->setWordWrap(m_args.subtitle && m_args.titleMaxLines > 1);
    m_title->setElided(!(m_args.subtitle && m_args.titleMaxLines > 1));
    column->addWidget(m_title);
    if (m_args.subtitle) {
        // An empty subtitle still takes its line and shows a dash; only an absent one drops the
        // label.
        const QString text = m_args.subtitle->isEmpty() ? QStringLiteral("—") : *m_args.subtitle;
        m_subtitle = new KitLabel(text, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        m_subtitle->setObjectName(QStringLiteral("settingSubtitle"));
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        // Room for three lines and 2 pixels to spare: a line spacing of 15 gives 47.
        m_subtitle->setMaximumHeight(m_subtitle->fontMetrics().lineSpacing() * 3 + 2);
        column->addWidget(m_subtitle);
    }
    if (m_args.trailing) {
        // The row becomes the parent, so it places the control and deletes it with itself.
        m_args.trailing->setParent(this);
    }
    if (m_args.onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    setAccessibleName(m_args.title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString SettingRow::titleText() const { return m_args.title; }

// Returns the height for a width, and moves the children only when apply is true. A list row 400
// wide with a control 50 wide leaves 400 - 30 - 10 - 16 - 50 = 294 for the text.
int SettingRow::layoutFor(int width, bool apply) const
{
    const bool list = m_args.style == SettingRowStyle::list;
    const int tile = list ? 30 : 35;
    const int gap = list ? 10 : 12;
    const bool onLine = !m_args.trailing || trailingOnLine(m_args.style, width, deviceSizeWidth(this));
    const QSize trailing = m_args.trailing ? m_args.trailing->sizeHint() : QSize();
    int textWidth = width - tile - gap;
    if (m_args.trailing && onLine) {
        textWidth -= 16 + trailing.width();
    }
    // Keeps the text width from reaching zero or below in a very narrow row.
    textWidth = std::max(textWidth, 40);
    const int textHeight = m_text->hasHeightForWidth() ? m_text->heightForWidth(textWidth) : m_text->sizeHint().height();
    const int lineHeight = std::max(tile, m_args.subtitle ? textHeight : textHeight);
    int height = lineHeight;
    const bool rtl = isRightToLeft();
    // QRect::right() is the last pixel inside, hence the extra 1: in a width of 400, a tile at 0
    // and 30 wide ends at 29 and lands at 370.
    auto flip = [rtl, width](QRect r) { return rtl ? QRect(width - r.right() - 1, r.top(), r.width(), r.height()) : r; };
    if (apply) {
        m_tile->setGeometry(flip(QRect(0, 0, tile, tile)));
        // A lone title is centred on the tile, so 20 high beside 30 starts at 5. A title taller
        // than the tile gives a negative value, which is raised to 0 below.
        const int textTop = m_args.subtitle ? 0 : (tile - textHeight) / 2;
        m_text->setGeometry(flip(QRect(tile + gap, std::max(0, textTop), textWidth, textHeight)));
    }
    if (m_args.trailing) {
        if (onLine) {
            if (apply) {
                m_args.trailing->setGeometry(
                    flip(QRect(width - trailing.width(), (lineHeight - trailing.height()) / 2, trailing.width(), trailing.height())));
            }
            height = std::max(height, trailing.height());
        } else {
            // A stacked control sits at the far edge and is narrowed if need be, so at least 12
            // pixels stay free before it.
            const int w = std::min(trailing.width(), width - 12);
            if (apply) {
                m_args.trailing->setGeometry(flip(QRect(width - w, lineHeight + 12, w, trailing.height())));
            }
            // Line, gap and control add up: 30 + 12 + 40 = 82.
            height = lineHeight + 12 + trailing.height();
        }
    }
    return height;
}

int SettingRow::heightForWidth(int width) const { return layoutFor(width, false); }

QSize SettingRow::sizeHint() const { return {400, heightForWidth(400)}; }
// At 120 a trailing control is always stacked, so this counts the taller form.
QSize SettingRow::minimumSizeHint() const { return {120, heightForWidth(120)}; }

void SettingRow::place(int width)
{
    // The same test as in layoutFor, kept in a member so that resizeEvent can see when it flips.
    m_onLine = !m_args.trailing || trailingOnLine(m_args.style, width, deviceSizeWidth(this));
    (void)layoutFor(width, true);
}

void SettingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wasOnLine = m_onLine;
    place(width());
    // Moving the control above or below the line changes the height needed, so the parent layout
    // has to ask again.
    if (wasOnLine != m_onLine) {
        updateGeometry();
    }
}

void SettingRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release and only inside the row, so dragging off before letting go cancels the tap.
    if (m_args.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_args.onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SettingRow::keyPressEvent(QKeyEvent* event)
{
    // Returning without the base class leaves the key accepted, so it doesn't travel on to the
    // parent.
    if (m_args.onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        m_args.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingRow::paintEvent(QPaintEvent*)
{
    // A parent paints before its children, so this tint lies behind the tile and the text.
    if (m_args.onTap && hasFocus()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ring = colorScheme(this).primary;
        ring.setAlphaF(0.12);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, ring);
    }
}

// ---- SettingsSection ----

SettingsSection::SettingsSection(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("SettingsSection"));
    auto* column = new QVBoxLayout(this);
    // Empty margins are set explicitly, since a layout otherwise takes the style's defaults.
    column->setContentsMargins(m_args.framed ? QMargins(8, 8, 8, 8) : QMargins());
    column->setSpacing(0);
    if (m_args.title) {
        m_title = new KitLabel(*m_args.title, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        m_title->setObjectName(QStringLiteral("sectionTitle"));
        column->addWidget(m_title);
        column->addSpacing(8);
    }
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The fraction is dropped: 7.9 becomes 7.
    const int spacing = int(m_args.spacing);
    for (int i = 0; i < m_args.children.size(); ++i) {
        // Gaps go between rows only. Three children with a spacing of 8 get two gaps of 8, or with
        // dividers two lines with 8 above and 8 below each.
        if (i > 0) {
            rows->addSpacing(spacing);
            if (m_args.dividers) {
                rows->addWidget(AppDivider::hairline());
                rows->addSpacing(spacing);
                ++m_dividers;
            }
        }
        // Adding a child to this layout makes body its parent, so the rows are deleted along with
        // the section's card.
        rows->addWidget(m_args.children[i]);
    }
    AppSurfaceCard::Args card;
    card.child = body;
    card.padding = EdgeInsets::all(16);
    card.radius = 12;
    card.border = m_args.outlined;
    m_card = new AppSurfaceCard(card);
    column->addWidget(m_card);
}

void SettingsSection::paintEvent(QPaintEvent*)
{
    if (!m_args.framed) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel in, so the one-pixel border is not cut at the edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(frame, 8, 8);
    QColor fill = colorScheme(this).onSurface;
    fill.setAlphaF(0.02);
    p.fillPath(path, fill);
    // The same flag gives the card its border, but this outline needs framed as well.
    if (m_args.outlined) {
        QColor border = colorScheme(this).outlineVariant;
        border.setAlphaF(0.10);
        p.setPen(QPen(border, 1));
        p.drawPath(path);
    }
}

} // namespace zarvo
