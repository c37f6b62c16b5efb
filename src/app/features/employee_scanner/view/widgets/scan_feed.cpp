/*
 * Draws the feed of scan results as a column of cards with at most one of them open, or a dashed
 * placeholder when there is nothing to show. A new feed or a tap on a card's header changes the
 * open id, notes which chevrons turn and ends in rebuild(), which keeps a card whose item and open
 * state are unchanged and replaces the others. A replaced card takes its animations with it, so
 * the list keeps their start times by item id and the new card resumes from them. The list also
 * paints the shadows, reading offset and opacity from a card's entrance so that both move
 * together.
 */
#include "features/employee_scanner/view/widgets/scan_feed.h"

#include "core/helpers/clock.h"
#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_skeleton.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QBoxLayout>
#include <QImage>
#include <QPaintEvent>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace zarvo {

namespace {

// Three blur passes of radius 7 can carry a pixel 3 × 7 = 21 outwards, so 24 holds the whole blur.
// The patch, its placement and the repaint areas are all sized by this value; a larger blur needs
// a larger reach.
constexpr int kShadowReach = 24; // past a card's edge, where its shadow's blur has faded
// The same 16 as the corner radius the cards are drawn with, so the shadow follows their corners.
constexpr double kShadowRadius = 16;

// Any locale other than "en" gets the Arabic text. Both literals are read as UTF-8, which the
// Arabic ones need.
QString scanFeedPick(const QWidget* context, const char* english, const char* arabic)
{
    return zarvo::locale(context) == QLatin1String("en") ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

// The box is inset by half a pixel so the 1-wide pen, centred on it, fills whole pixels: on a
// widget 100 wide the box runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100.
// Without the inset the outer half of the stroke would be cut off.
void scanFeedPaintCard(QWidget* w, const QColor& border, const QColor& fill)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 16, 16);
}

QColor scanFeedVariant(const QWidget* w) { return colorScheme(w).onSurfaceVariant; }
QColor scanFeedOutline(const QWidget* w) { return colorScheme(w).outline; }

// Returns a label without a parent; the caller has to add it to a layout, which gives it one.
KitLabel* scanFeedCode(const QString& code)
{
    // A scanned code reads left to right in either language.
    auto* label = new KitLabel(code, TextRole::bodySmall, scanFeedOutline);
    label->setLayoutDirection(Qt::LeftToRight);
    label->setElided(true);
    return label;
}

// A crossed-out wireless signal, on the kit's 24 × 24 grid.
const StrokeIcon& scanFeedOffline()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const StrokeIcon offline{QStringLiteral("scan-feed-offline"), {},
                                    {QStringLiteral("M2 8.8a15 15 0 0 1 20 0"), QStringLiteral("M5.2 12.3a10 10 0 0 1 13.6 0"),
                                     QStringLiteral("M8.5 15.8a5 5 0 0 1 7 0"), QStringLiteral("M12 19.5h.01"),
                                     QStringLiteral("M3 3l18 18")}};
    return offline;
}

// A run from 0 to 1 that began at `arrival` (none: it stands at its end),
// repainting `owner` as it goes. A run begun earlier, for a card built anew,
// picks up where it stands.
KitAnimation* scanArrivalRun(QWidget* owner, ScanCardArrival arrival, std::chrono::milliseconds duration, QEasingCurve curve)
{
    auto* run = new KitAnimation(owner, duration, std::move(curve));
    run->onTick([owner] { owner->update(); });
    // The arrival is a monotonic time in microseconds and the duration is in milliseconds, hence
    // the division by 1000.
    const double elapsed = arrival ? double(clock().monotonicMicros() - *arrival) / 1000.0 : 0;
    // No arrival, a zero duration and a run whose time is already over all end the same way,
    // standing at 1 without ticking. The zero test also protects the division below.
    if (!arrival || duration.count() <= 0 || elapsed >= double(duration.count())) {
        run->reset(1);
        return run;
    }
    // The run starts at the share of time already gone: 75 ms into a run of 300 ms begins at 0.25.
    // The lower bound keeps the start from falling below 0.
    run->reset(std::max(0.0, elapsed / double(duration.count())));
    run->forward();
    return run;
}

// Paints the card, children and all, where its entrance has it and as
// opaque as it has it; the card's own geometry never moves, so the list
// around it keeps its layout while the card comes in.
class ScanArrivalEffect final : public QGraphicsEffect {
public:
    // Holds a plain pointer to the entrance and reads it at each draw, so the entrance must stay
    // at its address for as long as the effect can paint.
    ScanArrivalEffect(const ScanCardEntrance* entrance, double rise) : m_entrance(entrance), m_rise(rise) {}
    // The picture is drawn up to the full rise below the card's place, so the bounds grow
    // downwards by that much; otherwise the lower part of a card coming in would be cut off.
    [[nodiscard]] QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, 0, 0, m_rise); }

protected:
    void draw(QPainter* painter) override
    {
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
        painter->save();
        // Multiplied into the opacity the painter already has, so a fade applied from outside
        // still counts.
        painter->setOpacity(painter->opacity() * m_entrance->opacity());
        painter->drawPixmap(QPointF(origin) + QPointF(0, m_entrance->offset()), picture);
        painter->restore();
    }

private:
    const ScanCardEntrance* m_entrance;
    double m_rise;
};

// Three placeholder lines 12 high and 8 apart at the start edge, 70 %, 45 %
// and 58 % of the width, for the details on their way.
class ScanFeedSkeletonLines final : public QWidget {
public:
    ScanFeedSkeletonLines()
    {
        setObjectName(QStringLiteral("scanFeedSkeletonLines"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        for (int i = 0; i < 3; ++i) {
            SkeletonBox* line = AppSkeleton::line(12);
            m_lines << line;
            column->addWidget(line, 0, Qt::AlignLeading);
        }
    }
    // The lines follow the width they are given; they ask for none.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, layout()->minimumSize().height()}; }
    // The lines carry fixed widths set at the last resize. Passing the layout's own width on would
    // keep the card from getting narrower than it last was, so the width asked for is 0.
    [[nodiscard]] QSize sizeHint() const override { return {0, layout()->sizeHint().height()}; }
    [[nodiscard]] const QList<SkeletonBox*>& lines() const { return m_lines; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // One share per line made in the constructor; the two counts must match, as the loop below
        // indexes this array by line. At a width of 200 the lines become 140, 90 and 116 wide.
        static constexpr double kShares[] = {0.70, 0.45, 0.58};
        for (int i = 0; i < m_lines.size(); ++i) {
            m_lines[i]->setFixedWidth(int(std::lround(width() * kShares[i])));
        }
    }

private:
    QList<SkeletonBox*> m_lines;
};

// Stands in the list's column while the feed is empty. The list makes it once and then hides and
// shows it, so its text is picked once, when it is built.
class ScanFeedPlaceholder final : public QWidget {
public:
    ScanFeedPlaceholder()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 48, 20, 48);
        auto* text = new KitLabel(scanFeedPick(this, "Scanned results appear here as cards.", "تظهر نتائج المسح هنا كبطاقات."),
                                  TextRole::bodyMedium, scanFeedVariant);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        setAccessibleName(text->fullText());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The outline of a 16-rounded rectangle, dashes 6 long, gaps 5.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(colorScheme(this).outlineVariant, 1);
        // Qt counts dash lengths in pen widths, so these are pixels only while the pen is 1 wide;
        // a 2-wide pen would draw dashes of 12 and gaps of 10.
        pen.setDashPattern({6, 5});
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

} // namespace

// ---- entrance ----

ScanCardEntrance::ScanCardEntrance(QWidget* card, ScanCardArrival arrival, double rise) : m_rise(rise)
{
    // A card without an arrival, or one whose entrance is already over, gets a run standing at 1
    // and no effect, so it paints directly from the start.
    m_run = scanArrivalRun(card, arrival, AppMotion::fromContext(card, AppMotion::medium), AppMotion::decelerate());
    if (!m_run->isRunning()) {
        return;
    }
    // The card takes ownership of the effect, which points back at this entrance. The entrance
    // therefore has to be built in place as a member of its card and must not be copied or moved
    // while it runs.
    card->setGraphicsEffect(new ScanArrivalEffect(this, rise));
    // The callbacks hold the card through a guarded pointer, so a tick that finds it gone does
    // nothing.
    const QPointer<QWidget> owner(card);
    m_run->onTick([owner, rise] {
        if (owner && owner->graphicsEffect()) {
            owner->graphicsEffect()->update();
            // The shadow lies outside the card, so updating the card alone would leave old shadow
            // behind on the parent. With a rise of 20 the area grows by 24 at the left, top and
            // right and by 24 + 3 + 20 = 47 below: the reach, the shadow's drop and the distance
            // still to rise.
            if (QWidget* holder = owner->parentWidget()) {
                // The shadow under it, which its holder paints.
                holder->update(owner->geometry().adjusted(-kShadowReach, -kShadowReach, kShadowReach,
                                                          kShadowReach + 3 + int(std::ceil(rise))));
            }
        }
    });
    // Clearing the effect also deletes it, which is why the tick above checks that there is one
    // before using it.
    m_run->onFinished([owner] {
        if (owner) {
            // At rest the card paints itself again, at full speed.
            owner->setGraphicsEffect(nullptr);
        }
    });
}

// The distance below the final place: with a rise of 20 and the run at 0.25 the card is drawn 15
// lower, and at 1 it is in place. The card's effect and the list's shadow both use this value.
double ScanCardEntrance::offset() const { return m_rise * (1 - m_run->value()); }

// Clamped because a painter's opacity has to lie between 0 and 1, whatever the curve returns on
// the way.
double ScanCardEntrance::opacity() const { return std::clamp(m_run->value(), 0.0, 1.0); }

bool ScanCardEntrance::isRunning() const { return m_run->isRunning(); }

// ---- success card ----

// The header's chevron, turning half a turn as the card opens or closes.
class ScanFeedCard::Chevron final : public QWidget {
public:
    // Without a turn time the run stands at 1, so the chevron shows its final direction at once:
    // up when expanded, down when not.
    Chevron(bool expanded, ScanCardArrival turnedAt)
        : m_expanded(expanded)
        , m_turn(scanArrivalRun(this, turnedAt, AppMotion::fromContext(this, AppMotion::short_), AppMotion::standard()))
    {
        setFixedSize(20, 20);
    }
    // The run goes from 0 to 1 in both directions and the open state decides how it is read: at
    // 0.25 an opening chevron stands at 45 degrees and a closing one at 135.
    [[nodiscard]] double angle() const { return 180 * (m_expanded ? m_turn->value() : 1 - m_turn->value()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre of the 20 × 20 widget first, so the rotation turns the
        // glyph about its own middle and not about the corner.
        p.translate(10, 10);
        p.rotate(angle());
        paintStrokeIcon(p, QRectF(-9, -9, 18, 18), AppGlyphs::chevronDown(), colorScheme(this).outline);
    }

private:
    bool m_expanded;
    KitAnimation* m_turn;
};

// Compares wall-clock times, unlike the animations, which use the monotonic clock. An age of
// exactly kFreshFor is no longer fresh; a scan time slightly in the future gives a negative age
// and counts as fresh.
bool ScanFeedCard::isFresh(const QDateTime& at) { return at.msecsTo(clock().now()) < kFreshFor.count(); }

// A card is built for one open state and keeps it. A tap only calls onToggle, upon which the list
// replaces the card with one in the other state; resizedFrom is then the height the old card had,
// and the new one grows or shrinks from there.
ScanFeedCard::ScanFeedCard(ScanFeedItems::Success item, bool expanded, std::function<void()> onToggle,
                           ScanEntryBody::Deps deps, ScanCardArrival arrival, ScanCardArrival turnedAt,
                           std::optional<int> resizedFrom, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_entrance(this, arrival, 20)
    // Not shortened under reduced motion: it is a colour that fades, not a movement.
    , m_highlight(scanArrivalRun(this, arrival, kFreshFor, QEasingCurve::Linear))
{
    setObjectName(QStringLiteral("scanFeedCard"));
    // Refers to the member, as the item passed in has been moved from by now.
    const ScanEntry& entry = m_item.entry;
    setAccessibleName(entry.header.title);
    // A layout asks a widget for heightForWidth() only when its policy or its own layout says it
    // has one. The card has no layout of its own, so without this flag its height would not follow
    // the wrapping of its text.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The content keeps its own height from the card's top; the card's
    // height follows it, or moves towards it while the card opens or
    // closes, and what stands below the card's foot is not drawn.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("scanFeedCardContent"));
    // The content is placed by hand and not by a layout on the card, so the card learns of
    // relayouts inside it through this filter.
    m_content->installEventFilter(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new KitTapTarget;
    m_header->setObjectName(QStringLiteral("scanFeedCardHeader"));
    m_header->setAccessibleName(entry.header.title.isEmpty() ? scanFeedPick(this, "Scanned code", "رمز ممسوح") : entry.header.title);
    m_header->setExpandedState(expanded);
    m_header->setOnTap(std::move(onToggle));
    auto* head = new QVBoxLayout(m_header);
    head->setContentsMargins(20, 18, 20, 18);
    head->setSpacing(12);
    // Used where the entry's badge brings no colour of its own. The status chip below is given no
    // tint and falls back to the neutral look.
    const QColor tint = entry.type == QLatin1String("loyalty_pass") ? colors(this).success : colorScheme(this).primary;
    if (entry.header.badge || entry.header.status) {
        auto* badges = new QHBoxLayout;
        badges->setSpacing(8);
        if (entry.header.badge) {
            badges->addWidget(new ScanBadgeView(*entry.header.badge, tint));
        }
        if (entry.header.status) {
            badges->addWidget(new ScanBadgeView(*entry.header.status));
        }
        badges->addStretch(1);
        head->addLayout(badges);
    }
    auto* titleRow = new QHBoxLayout;
    auto* title = new KitLabel(entry.header.title, TextRole::titleSmall);
    title->setElided(true);
    // At the start edge whatever the title's own script.
    title->setAlignment(Qt::AlignAbsolute | (isAr(this) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    titleRow->addWidget(title, 1);
    m_chevron = new Chevron(expanded, turnedAt);
    titleRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    head->addLayout(titleRow);
    column->addWidget(m_header);
    // A closed card has no body at all, so its content height is that of the header alone. Opening
    // and closing therefore changes what is built, not what is visible.
    if (expanded) {
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(false);
        column->addWidget(divider);
        auto* holder = new QWidget;
        auto* padded = new QVBoxLayout(holder);
        padded->setContentsMargins(16, 0, 16, 16);
        // Passing the scan time gives the body its footer band even when the entry has no actions.
        m_body = new ScanEntryBody(entry, scanTimeText(m_item.at, this), std::move(deps));
        padded->addWidget(m_body);
        column->addWidget(holder);
    }
    const std::chrono::milliseconds resize = AppMotion::fromContext(this, AppMotion::medium);
    // With no previous height, or a duration of zero, the card takes its own height at once and
    // isResizing() stays false.
    if (resizedFrom && resize.count() > 0) {
        m_resizedFrom = resizedFrom;
        m_resize = new KitAnimation(this, resize, AppMotion::standard());
        // updateGeometry() makes the parent's layout ask for heightForWidth() again, which gives
        // the height for this moment of the run. Repainting alone would leave the card at its old
        // size.
        m_resize->onTick([this] {
            updateGeometry();
            update();
        });
        // Dropping the start height ends the interpolation, and the layout is asked once more so
        // that the card settles on its own height and regains its real minimum.
        m_resize->onFinished([this] {
            m_resizedFrom.reset();
            updateGeometry();
        });
        m_resize->forward();
    }
}

double ScanFeedCard::chevronAngle() const { return m_chevron->angle(); }

bool ScanFeedCard::isResizing() const { return m_resizedFrom.has_value(); }

// Measured from the content's layout and not from the current size, so it gives the full height
// even while the card is shorter during a resize.
int ScanFeedCard::contentHeight(int width) const
{
    const QLayout* column = m_content->layout();
    return column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->totalSizeHint().height();
}

// Between the old height and the content's own: from 80 to 240 at half way gives 160, and closing
// from 240 to 80 at 0.25 gives 200. The target is measured anew at each call, so content that
// wraps differently during the run is still met at its end.
int ScanFeedCard::heightForWidth(int width) const
{
    const int own = contentHeight(width);
    if (!m_resizedFrom) {
        return own;
    }
    const double t = std::clamp(m_resize->value(), 0.0, 1.0);
    return int(std::lround(*m_resizedFrom + (own - *m_resizedFrom) * t));
}

QSize ScanFeedCard::sizeHint() const
{
    const QSize content = m_content->layout()->totalSizeHint();
    // Answers for the width the card has now, so text wrapped at that width counts; the content's
    // preferred width serves only while there is none.
    return {content.width(), heightForWidth(width() > 0 ? width() : content.width())};
}

QSize ScanFeedCard::minimumSizeHint() const
{
    const QSize content = m_content->layout()->totalMinimumSize();
    // While resizing the minimum height is 0. With the content's minimum the layout could not make
    // an opening card lower than its content, and the run would have nothing to show.
    return {content.width(), m_resizedFrom ? 0 : content.height()};
}

void ScanFeedCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The content gets the card's width but its own full height. Whatever reaches below the card
    // is clipped, so the content is uncovered and does not get squeezed while the card opens.
    m_content->setGeometry(0, 0, width(), contentHeight(width()));
}

bool ScanFeedCard::eventFilter(QObject* watched, QEvent* event)
{
    // A relayout inside the content (a label polished, a body that wraps
    // anew) is the card's own: its height follows.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        // Placed here as well because a relayout that leaves the card's size unchanged brings no
        // resizeEvent to do it.
        m_content->setGeometry(0, 0, width(), contentHeight(width()));
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

// 1 when the card arrives and 0 once kFreshFor has passed; a card without an arrival starts at 0
// and shows its resting border.
double ScanFeedCard::highlight() const { return 1 - m_highlight->value(); }

QColor ScanFeedCard::borderColor() const
{
    const ColorScheme s = colorScheme(this);
    const QColor fresh = withAlpha(colors(this).success, 0.45);
    const QColor rest = withAlpha(s.outlineVariant, 0.5);
    // The four channels, alpha included, are mixed in a straight line: half way through, the
    // border's alpha is between 0.45 and 0.5, at 0.475.
    const double t = 1 - highlight();
    return QColor::fromRgbF(float(fresh.redF() + (rest.redF() - fresh.redF()) * t),
                            float(fresh.greenF() + (rest.greenF() - fresh.greenF()) * t),
                            float(fresh.blueF() + (rest.blueF() - fresh.blueF()) * t),
                            float(fresh.alphaF() + (rest.alphaF() - fresh.alphaF()) * t));
}

void ScanFeedCard::paintEvent(QPaintEvent*)
{
    // ┌ glow: 1 beyond the border, the success colour fading with the highlight
    // │┌ border: fresh success at 45 % → outline-variant at 50 %, radius 16
    // ││ fill: surface
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 and not 0.5, which leaves one pixel around the border for the glow.
    // ScanFeedList::paintEvent insets a resolved card by the same amount to place its shadow, so
    // the two have to change together.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (const double glow = highlight(); glow > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colors(this).success, 0.18 * glow));
        p.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 17, 17);
    }
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(colorScheme(this).surface);
    p.drawRoundedRect(box, 16, 16);
}

// ---- loading card ----

ScanFeedLoadingCard::ScanFeedLoadingCard(ScanFeedItems::Loading item, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scanFeedLoadingCard"));
    const QString fetching =
        scanFeedPick(this, "Code captured — fetching details from the server…", "تم التقاط الرمز — جارٍ جلب التفاصيل من الخادم…");
    setAccessibleName(fetching);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new AppSpinner(AppSpinner::Args{.size = 20}), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* line = new KitLabel(fetching, TextRole::bodySmall, scanFeedVariant);
    line->setWordWrap(true);
    texts->addWidget(line);
    texts->addWidget(scanFeedCode(item.result.value));
    // The texts take the width left over, where the message wraps and a long code is elided; the
    // spinner and the time keep their own widths.
    row->addLayout(texts, 1);
    row->addWidget(new KitLabel(scanTimeText(item.at, this), TextRole::bodySmall, scanFeedOutline), 0, Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(new ScanFeedSkeletonLines);
}

void ScanFeedLoadingCard::paintEvent(QPaintEvent*)
{
    const ColorScheme s = colorScheme(this);
    scanFeedPaintCard(this, withAlpha(s.outlineVariant, 0.5), s.surface);
}

// ---- error card ----

bool ScanFeedErrorCard::offersRetry(ScanFailureKind kind)
{
    // This one test decides the icon, its tone, the retry button and the tone of the card's border
    // and fill. A new kind of failure counts as not repeatable until it is added here, and shows
    // the code glyph in the warning colour.
    return kind == ScanFailureKind::network || kind == ScanFailureKind::unknown;
}

// The failure's icon in its tinted box; it pops in with its card.
class ScanFeedErrorCard::Icon final : public QWidget {
public:
    Icon(const StrokeIcon& glyph, QColor tone, ScanCardArrival arrival)
        : m_glyph(glyph)
        , m_tone(std::move(tone))
        , m_pop(scanArrivalRun(this, arrival, AppMotion::fromContext(this, AppMotion::medium), QEasingCurve::OutBack))
    {
        setFixedSize(44, 44);
    }
    // Grows from half size: a run at 0.5 gives 0.75. The OutBack curve passes its end before it
    // settles, so the icon can briefly be larger than 1.
    [[nodiscard]] double scale() const { return 0.5 + 0.5 * m_pop->value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // 44 × 44, radius 12, the tone at 12 %; the 22 glyph in the tone, scaled about the centre.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(22, 22);
        p.scale(scale(), scale());
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(m_tone, 0.12));
        p.drawRoundedRect(QRectF(-22, -22, 44, 44), 12, 12);
        paintStrokeIcon(p, QRectF(-11, -11, 22, 22), m_glyph, m_tone);
    }

private:
    StrokeIcon m_glyph;
    QColor m_tone;
    KitAnimation* m_pop;
};

ScanFeedErrorCard::ScanFeedErrorCard(ScanFeedItems::Error item, std::function<void(int)> retry, std::function<void(int)> dismiss,
                                     ScanCardArrival arrival, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_entrance(this, arrival, 16)
{
    setObjectName(QStringLiteral("scanFeedErrorCard"));
    const QString message = ScanFailureKindCopy::message(m_item.kind, this);
    setAccessibleName(message);
    const bool retries = offersRetry(m_item.kind);
    // ┌16┐[icon 44] 12 [message / description / code / buttons] 8 [time]┌16┐
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(0);
    m_icon = new Icon(retries ? scanFeedOffline() : ScannerGlyphs::qrCode(),
                      retries ? colorScheme(this).error : colors(this).warning, arrival);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = new KitLabel(message, TextRole::titleSmall);
    title->setObjectName(QStringLiteral("scanErrorTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* description = new KitLabel(ScanFailureKindCopy::description(m_item.kind, this), TextRole::bodySmall, scanFeedVariant);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(8);
    column->addWidget(scanFeedCode(m_item.result.value));
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The buttons' callbacks keep copies of the id and the function, so they do not depend on the
    // card while they run.
    const int id = m_item.id;
    if (retries) {
        m_retry = new AppActionButton(AppActionButton::Args{.label = scanFeedPick(this, "Re-try", "إعادة المحاولة"),
                                                            .onTap = [retry, id] { retry(id); },
                                                            .backgroundColor = colorScheme(this).error,
                                                            .foregroundColor = colorScheme(this).onError});
        buttons->addWidget(m_retry);
    }
    m_dismiss = new AppActionButton(
        AppActionButton::Args{.label = scanFeedPick(this, "Dismiss", "تجاهل"), .onTap = [dismiss, id] { dismiss(id); }, .primary = false});
    buttons->addWidget(m_dismiss);
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    row->addSpacing(8);
    row->addWidget(new KitLabel(scanTimeText(m_item.at, this), TextRole::bodySmall, scanFeedOutline), 0, Qt::AlignTop);
}

double ScanFeedErrorCard::iconScale() const { return m_icon->scale(); }

void ScanFeedErrorCard::paintEvent(QPaintEvent*)
{
    // Radius 16, bordered in the tone at 35 %, filled from the top-start
    // corner (the tone at 9 %) to the bottom-end one (0.9 %), stops 0 and 0.6.
    const QColor tone = offersRetry(m_item.kind) ? colorScheme(this).error : colors(this).warning;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The fill is drawn between mirrored corners, so in a right-to-left layout it starts at the
    // top right.
    const bool rtl = isRtl(this);
    QLinearGradient fill(rtlPoint(box.topLeft(), width(), rtl), rtlPoint(box.bottomRight(), width(), rtl));
    fill.setColorAt(0, withAlpha(tone, 0.09));
    // Past the last stop a gradient keeps that stop's colour, so the remaining 40 % of the
    // diagonal stays at 0.9 %.
    fill.setColorAt(0.6, withAlpha(tone, 0.009));
    p.setPen(QPen(withAlpha(tone, 0.35), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 16, 16);
}

// ---- header ----

const StrokeIcon& scanClearListGlyph()
{
    static const StrokeIcon clear{QStringLiteral("scan-clear-list"), {},
                                  {QStringLiteral("M4 6h16M4 11h10M4 16h6"), QStringLiteral("M15 15l5 5M20 15l-5 5")}};
    return clear;
}

// The count is fixed when the header is built. With a count of 0 there is neither a number nor a
// clear link.
ScanFeedHeader::ScanFeedHeader(int count, std::function<void()> onClear, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_title = new KitLabel(scanFeedPick(this, "Scanned codes", "الرموز الممسوحة"), TextRole::titleSmall);
    row->addWidget(m_title);
    if (count > 0) {
        // The row has no spacing, so the two leading blanks are the gap after the title.
        m_count = new KitLabel(QStringLiteral("  (%1)").arg(westernNumber(count)), TextRole::bodySmall, scanFeedVariant);
        row->addWidget(m_count);
    }
    row->addStretch(1);
    if (count > 0) {
        m_clear = new AppTextLink(AppTextLink::Args{.label = scanFeedPick(this, "Clear list", "حذف القائمة"),
                                                    .onTap = std::move(onClear),
                                                    .color = colorScheme(this).error,
                                                    .leadingIcon = scanClearListGlyph()});
        row->addWidget(m_clear);
    }
}

// The count's text brings its own blanks, so joining the two gives for instance "Scanned codes
// (3)".
QString ScanFeedHeader::titleText() const { return m_count ? m_title->fullText() + m_count->fullText() : m_title->fullText(); }

// ---- shadow ----

namespace {

// Three box blurs in a row come close to a Gaussian; the premultiplied
// channels blur alike, so the colour stays one.
void scanShadowBlur(QImage& image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    // Each pass writes back into the image it reads, so a row or column is copied here first;
    // otherwise later pixels would average ones already blurred. It fits the longer side, with
    // four channels per pixel.
    std::vector<int> line(size_t(std::max(w, h)) * 4);
    const auto pass = [&](bool across) {
        const int outer = across ? h : w;
        const int inner = across ? w : h;
        for (int o = 0; o < outer; ++o) {
            for (int i = 0; i < inner; ++i) {
                const QRgb px = across ? reinterpret_cast<const QRgb*>(image.constScanLine(o))[i]
                                       : reinterpret_cast<const QRgb*>(image.constScanLine(i))[o];
                line[size_t(i) * 4 + 0] = qAlpha(px);
                line[size_t(i) * 4 + 1] = qRed(px);
                line[size_t(i) * 4 + 2] = qGreen(px);
                line[size_t(i) * 4 + 3] = qBlue(px);
            }
            for (int i = 0; i < inner; ++i) {
                // Pixels beyond the image count as transparent.
                int sum[4] = {0, 0, 0, 0};
                for (int k = i - radius; k <= i + radius; ++k) {
                    if (k >= 0 && k < inner) {
                        for (int c = 0; c < 4; ++c) {
                            sum[c] += line[size_t(k) * 4 + c];
                        }
                    }
                }
                // Divided by the full width even near the edges, so the blur fades out there. With
                // radius 7 a single pixel of 255 spreads as 255 / 15 = 17 over fifteen pixels. All
                // channels share the divisor, so a premultiplied colour cannot come out above its
                // alpha.
                const int n = 2 * radius + 1;
                const QRgb out = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
                if (across) {
                    reinterpret_cast<QRgb*>(image.scanLine(o))[i] = out;
                } else {
                    reinterpret_cast<QRgb*>(image.scanLine(i))[o] = out;
                }
            }
        }
    };
    // Blurring along rows and then along columns gives a square blur at a much lower cost than
    // averaging the whole square around every pixel.
    for (int n = 0; n < 3; ++n) {
        pass(true);
        pass(false);
    }
}

// A rounded box blurred once per colour, drawn as nine pieces around any
// card's size.
const QPixmap& scanShadowPatch(const QColor& color)
{
    // One patch per colour, kept for the life of the program, since the blur is too costly to
    // repeat at each paint. A later insert may move the entries, so the returned reference should
    // be used before another colour is asked for.
    static QHash<QRgb, QPixmap> patches;
    const QRgb key = color.rgba();
    if (const auto it = patches.constFind(key); it != patches.cend()) {
        return *it;
    }
    // Reach and corner at both ends plus 2 pixels of straight edge: 2 × (24 + 16) + 2 = 82. Those
    // 2 pixels are what gets stretched along a card's sides.
    const int side = 2 * (kShadowReach + int(kShadowRadius)) + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(kShadowReach, kShadowReach, side - 2 * kShadowReach, side - 2 * kShadowReach), kShadowRadius,
                          kShadowRadius);
    }
    // A blur of 12 is a deviation of about 7.4: three passes 15 wide.
    scanShadowBlur(image, 7);
    return *patches.insert(key, QPixmap::fromImage(image));
}

} // namespace

void paintScanCardShadow(QPainter& painter, const QRectF& card, const QWidget* context)
{
    const QColor color = withAlpha(colorScheme(context).shadowOr(), 0.05);
    const QPixmap& patch = scanShadowPatch(color);
    // The size of a corner piece, 24 of blur and 16 of rounding: 40.
    const int m = kShadowReach + int(kShadowRadius);
    // Grown by the reach on all sides and moved down by 3, so the shadow falls slightly below the
    // card. A card of 300 × 120 gives an area of 348 × 168, with 268 and 88 left between the
    // corners.
    const QRect t = card.toAlignedRect().adjusted(-kShadowReach, -kShadowReach + 3, kShadowReach, kShadowReach + 3);
    // The corners as they are and the edges drawn out along the card; the
    // middle lies under the card's own fill and is not drawn at all.
    const int side = patch.width();
    const int across = side - 2 * m;
    const int midW = t.width() - 2 * m;
    const int midH = t.height() - 2 * m;
    // A card narrower or lower than 32 has no room for two corners of 40 in its area, so the whole
    // patch is scaled to fit instead.
    if (midW < 0 || midH < 0) {
        painter.drawPixmap(t, patch);
        return;
    }
    painter.drawPixmap(QRect(t.left(), t.top(), m, m), patch, QRect(0, 0, m, m));
    // QRect::right() and bottom() name the last pixel inside, one less than left plus width, hence
    // the + 1 here and below.
    painter.drawPixmap(QRect(t.right() - m + 1, t.top(), m, m), patch, QRect(side - m, 0, m, m));
    painter.drawPixmap(QRect(t.left(), t.bottom() - m + 1, m, m), patch, QRect(0, side - m, m, m));
    painter.drawPixmap(QRect(t.right() - m + 1, t.bottom() - m + 1, m, m), patch, QRect(side - m, side - m, m, m));
    painter.drawPixmap(QRect(t.left() + m, t.top(), midW, m), patch, QRect(m, 0, across, m));
    painter.drawPixmap(QRect(t.left() + m, t.bottom() - m + 1, midW, m), patch, QRect(m, side - m, across, m));
    painter.drawPixmap(QRect(t.left(), t.top() + m, m, midH), patch, QRect(0, m, m, across));
    painter.drawPixmap(QRect(t.right() - m + 1, t.top() + m, m, midH), patch, QRect(side - m, m, m, across));
}

// ---- list ----

ScanFeedList::ScanFeedList(ScanFeedActions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("scanFeedList"));
    m_column = new QVBoxLayout(this);
    // The shadows are painted by this widget and clipped at its edge, so the margins are where
    // those of the outer cards can fall.
    m_column->setContentsMargins(kShadowRoom);
    m_column->setSpacing(12);
    // The feed is still empty here, so this puts the placeholder in place.
    rebuild();
}

void ScanFeedList::setFeed(const std::vector<ScanFeedItem>& feed)
{
    const std::optional<int> before = m_expanded;
    // The first feed opens its first resolved scan, old or new. This happens once, even if that
    // feed is empty; after that, only newly resolved scans open by themselves.
    if (!m_shown) {
        m_shown = true;
        for (const ScanFeedItem& item : feed) {
            if (std::holds_alternative<ScanFeedItems::Success>(item)) {
                m_expanded = idOf(item);
                break;
            }
        }
    } else {
        // Only resolved items are collected, so a scan that was loading and now succeeds under the
        // same id counts as new. If 3 is open and 5 goes from loading to resolved, 5 opens and 3
        // closes.
        QSet<int> resolvedBefore;
        for (const ScanFeedItem& item : m_feed) {
            if (std::holds_alternative<ScanFeedItems::Success>(item)) {
                resolvedBefore.insert(idOf(item));
            }
        }
        std::optional<int> fresh;
        bool expandedKept = false;
        for (const ScanFeedItem& item : feed) {
            if (!fresh && std::holds_alternative<ScanFeedItems::Success>(item) && !resolvedBefore.contains(idOf(item))) {
                fresh = idOf(item);
            }
            expandedKept = expandedKept || (m_expanded && idOf(item) == *m_expanded);
        }
        // A newly resolved scan takes the open place from whatever had it. Without one, the open
        // card stays open as long as its id is still in the feed.
        if (fresh) {
            m_expanded = fresh;
        } else if (!expandedKept) {
            m_expanded.reset();
        }
    }
    // Has to run before rebuild(): it looks in m_built for the cards on screen, which rebuild()
    // replaces with the new ones.
    noteTurns(before);
    m_feed = feed;
    rebuild();
}

void ScanFeedList::toggle(int id)
{
    const std::optional<int> before = m_expanded;
    // Tapping the open card closes it; tapping another opens that one and thereby closes the
    // first, as there is a single open id.
    m_expanded = m_expanded == id ? std::nullopt : std::optional(id);
    noteTurns(before);
    rebuild();
}

void ScanFeedList::noteTurns(std::optional<int> before)
{
    // The cards that open or close in place turn their chevrons; one that
    // first shows open simply points up.
    if (before == m_expanded) {
        return;
    }
    // Both cards get the same moment, so the closing and the opening chevron turn in step.
    const qint64 now = clock().monotonicMicros();
    for (const std::optional<int>& id : {before, m_expanded}) {
        // Looks at the form the card had on screen. An item that was still loading there has no
        // chevron to turn, so when it resolves and opens it gets no turn time.
        const auto was = id ? m_built.constFind(*id) : m_built.cend();
        if (was != m_built.cend() && std::holds_alternative<ScanFeedItems::Success>(was->first)) {
            m_turns.insert(*id, now);
        }
    }
}

QList<QWidget*> ScanFeedList::cards() const
{
    QList<QWidget*> out;
    // Walks the feed and not m_cards, because a hash has no order of its own.
    for (const ScanFeedItem& item : m_feed) {
        out << m_cards.value(idOf(item));
    }
    return out;
}

QWidget* ScanFeedList::makeCard(const ScanFeedItem& item, std::optional<int> resizedFrom)
{
    const int id = idOf(item);
    // A card comes in when its item first shows in this form: a resolved
    // scan while it is fresh, a failure always. Built again in the same
    // form (opened, closed), it goes on from the moment it came in.
    const auto was = m_built.constFind(id);
    // Compares the kind of item, not its contents, so a card rebuilt for changed details or
    // another open state does not come in again, whereas one going from loading to resolved does.
    const bool sameForm = was != m_built.cend() && was->first.index() == item.index();
    if (!sameForm) {
        m_arrivals.remove(id);
        const auto* success = std::get_if<ScanFeedItems::Success>(&item);
        if ((success && ScanFeedCard::isFresh(success->at)) || std::holds_alternative<ScanFeedItems::Error>(item)) {
            m_arrivals.insert(id, clock().monotonicMicros());
        }
    }
    // A loading card and a scan that was no longer fresh when first shown have no arrival and
    // simply stand in place.
    const ScanCardArrival arrival = m_arrivals.contains(id) ? ScanCardArrival(m_arrivals.value(id)) : std::nullopt;
    if (const auto* success = std::get_if<ScanFeedItems::Success>(&item)) {
        const ScanCardArrival turned = m_turns.contains(id) ? ScanCardArrival(m_turns.value(id)) : std::nullopt;
        return new ScanFeedCard(*success, m_expanded == id, [this, id] { toggle(id); }, m_actions.card, arrival, turned,
                                resizedFrom);
    }
    if (const auto* loading = std::get_if<ScanFeedItems::Loading>(&item)) {
        return new ScanFeedLoadingCard(*loading);
    }
    return new ScanFeedErrorCard(std::get<ScanFeedItems::Error>(item), m_actions.retry, m_actions.dismiss, arrival);
}

void ScanFeedList::rebuild()
{
    // Deletes the layout's items, not the widgets in them; those stay children of the list and are
    // reused or discarded below.
    while (m_column->count() > 0) {
        delete m_column->takeAt(0);
    }
    if (m_feed.empty()) {
        qDeleteAll(m_cards);
        m_cards.clear();
        // The records go along with the cards, so an id that comes back after an empty feed is
        // treated as new.
        m_built.clear();
        m_arrivals.clear();
        m_turns.clear();
        if (!m_placeholder) {
            m_placeholder = new ScanFeedPlaceholder;
            // Given a parent before it is shown, as a widget without one would open as a window of
            // its own.
            m_placeholder->setParent(this);
        }
        m_placeholder->show();
        m_column->addWidget(m_placeholder);
        return;
    }
    if (m_placeholder) {
        m_placeholder->hide();
    }
    QHash<int, QWidget*> kept;
    QHash<int, std::pair<ScanFeedItem, bool>> built;
    for (const ScanFeedItem& item : m_feed) {
        const int id = idOf(item);
        const bool expanded = m_expanded == id;
        // Taken out of m_cards, so that what remains there after the loop are the cards whose
        // items have left the feed. Ids must be unique within a feed, because these hashes hold
        // one card per id.
        QWidget* card = m_cards.take(id);
        const auto was = m_built.constFind(id);
        std::optional<int> resizedFrom;
        // A card is kept only if both its item and its open state are the same as when it was
        // built.
        if (card && (was == m_built.cend() || !(was->first == item) || was->second != expanded)) {
            if (was != m_built.cend() && was->first == item && card->isVisible()) {
                // Opened or closed in place: its height moves from where it stood.
                resizedFrom = card->height();
            }
            // Deleted later because this can run inside the card's own header tap, which must
            // still return into it. Hiding it takes it off the screen at once.
            card->deleteLater();
            card->hide();
            card = nullptr;
        }
        if (!card) {
            card = makeCard(item, resizedFrom);
            card->setParent(this);
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        card->show();
        m_column->addWidget(card);
        kept.insert(id, card);
        built.insert(id, {item, expanded});
    }
    for (QWidget* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
    m_built = built;
    // Forgets the start times of items no longer in the feed, so the hashes do not grow and an id
    // that returns arrives anew. erase() gives the next position, so the loop advances in one of
    // the two ways.
    for (auto it = m_arrivals.begin(); it != m_arrivals.end();) {
        it = built.contains(it.key()) ? std::next(it) : m_arrivals.erase(it);
    }
    for (auto it = m_turns.begin(); it != m_turns.end();) {
        it = built.contains(it.key()) ? std::next(it) : m_turns.erase(it);
    }
    fitToCards();
}

void ScanFeedList::fitToCards()
{
    // At least as high as its cards need at this width: the scroll area
    // around the feed sizes it from the feed's own answer, and a card whose
    // labels took their final styles (when first polished) or wrapped anew
    // after that answer would end below the scroll area's reach.
    QLayout* column = layout();
    if (!column) {
        return;
    }
    const int wanted = column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
    // Written only on a change: a new minimum starts another relayout, which can lead back here
    // through event(), and the check ends that circle once the height has settled.
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

void ScanFeedList::paintEvent(QPaintEvent* event)
{
    // Under each resolved and loading card, where the card stands now and
    // as opaque as it is drawn (a card coming in rises and fades in with
    // its shadow).
    QPainter p(this);
    const QRect dirty = event->rect();
    // A parent paints before its children, so the shadows lie under all cards whatever order the
    // hash gives.
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        QWidget* card = it.value();
        // A failure card has a translucent fill, through which a shadow reaching under its edges
        // would show.
        if (!card->isVisible() || qobject_cast<ScanFeedErrorCard*>(card)) {
            continue;
        }
        QRectF box = QRectF(card->geometry()).adjusted(1.5, 1.5, -1.5, -1.5);
        double opacity = 1;
        if (auto* success = qobject_cast<ScanFeedCard*>(card)) {
            box.translate(0, success->entrance().offset());
            opacity = success->entrance().opacity();
        } else {
            // A loading card is drawn 0.5 inside its geometry and not 1.5, as it has no glow, so
            // its box is widened by that one pixel.
            box.adjust(-1, -1, 1, 1);
        }
        // Skips a card not yet visible at all and one whose shadow lies outside the area being
        // repainted. The extra 3 below is the shadow's drop.
        if (opacity <= 0 || !box.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach + 3).intersects(dirty)) {
            continue;
        }
        // Set for each card in turn, since the painter would otherwise keep the opacity of the one
        // before.
        p.setOpacity(opacity);
        paintScanCardShadow(p, box, this);
    }
}

bool ScanFeedList::event(QEvent* event)
{
    // The base class handles the event first and its answer is returned unchanged; measuring the
    // feed comes on top of that.
    const bool handled = QWidget::event(event);
    // Every relayout of the cards (a label polished, a card opened, a new
    // width) measures the feed again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        fitToCards();
    }
    return handled;
}

} // namespace zarvo
