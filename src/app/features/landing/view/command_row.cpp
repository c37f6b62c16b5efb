/*
 * Picks the accents and glyphs of the palette's sections and commands, and builds the headings and
 * rows that wear them. A row is lit by two sources, the list's focus through setFocused() and the
 * pointer through the enter and leave events, and both end in animateHighlight(). That starts two
 * animations, one whose ticks repaint the row's fill and border and one that drives the chevron,
 * and calls restyle() for what switches at once. The heading's bar and the glyph's tile are plain
 * widgets painted by small event filters, which look their colour up at each paint.
 */
#include "features/landing/view/command_row.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// Sizes in pixels. A glyph of 20 centred on a tile of 38 leaves 9 on each side.
constexpr double kCommandTile = 38;
constexpr double kCommandGlyph = 20;
constexpr double kCommandChevronSize = 16;
// How far the chevron slides in from the start side.
constexpr double kCommandChevronTravel = 6;

// Each string becomes one entry of the icon's path data, in the order given. The strings are read
// as Latin-1, so keep them to plain path commands and numbers.
StrokeIcon paletteGlyph(const char* name, std::initializer_list<const char*> paths)
{
    StrokeIcon icon;
    icon.name = QString::fromLatin1(name);
    for (const char* path : paths) {
        icon.pathData << QString::fromLatin1(path);
    }
    return icon;
}

// A small widget drawing the end chevron, mirrored in right-to-left rows,
// moved and faded by the row.
class CommandChevron : public QWidget {
public:
    explicit CommandChevron(QWidget* parent) : QWidget(parent)
    {
        // The width holds the chevron and its travel, 16 + 6 = 22. Fully shown, the box runs from
        // 6 to 22 and ends flush with the widget instead of being cut off.
        setFixedSize(int(kCommandChevronSize + kCommandChevronTravel), int(kCommandChevronSize));
        // Hover and taps pass through to the row below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // From 0, hidden, to 1, in place. It is a plain field, so whoever sets it has to call update()
    // as well.
    double shown = 0;
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (shown <= 0) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(shown);
        // Slides from the start towards the end as it shows.
        const QRectF box(kCommandChevronTravel * shown, 0, kCommandChevronSize, kCommandChevronSize);
        // In right-to-left rows both the place and the glyph are mirrored; with one alone the
        // chevron would point against its own movement.
        paintStrokeIcon(painter, rtlRect(box, this), isRtl(this) ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd(),
                        color, 2);
    }
};

} // namespace

// Keys are compared exactly, capitals included: "ORDERS" gets the info tone, while "orders", which
// is a command id, falls through to the primary colour.
QColor paletteSectionColor(const QWidget* context, const QString& groupKey)
{
    const AppStatusTones tones = colors(context).tones;
    if (groupKey == QLatin1String("ORDERS")) {
        return tones.info.foreground;
    }
    if (groupKey == QLatin1String("INVENTORY")) {
        return tones.success.foreground;
    }
    if (groupKey == QLatin1String("TASKS")) {
        return tones.warning.foreground;
    }
    if (groupKey == QLatin1String("ATTENDANCE")) {
        // A scheme may leave the tertiary colour unset, which shows as an invalid colour; the
        // brand tone takes its place.
        return colorScheme(context).tertiary.isValid() ? colorScheme(context).tertiary : tones.brand.foreground;
    }
    if (groupKey == QLatin1String("QUICK_ACTIONS")) {
        return tones.accent.foreground;
    }
    return colorScheme(context).primary;
}

// The whole ids are tried first, then the "qa-" prefix, then the neutral tone. The colour is
// worked out from the context's theme on each call, so a caller that keeps the result has to ask
// again when the theme changes.
QColor paletteCommandColor(const QWidget* context, const QString& id)
{
    const AppStatusTones tones = colors(context).tones;
    if (id == QLatin1String("orders")) {
        return tones.info.foreground;
    }
    if (id == QLatin1String("inventory")) {
        return tones.success.foreground;
    }
    if (id == QLatin1String("tasks")) {
        return tones.warning.foreground;
    }
    if (id == QLatin1String("customers")) {
        return tones.brand.foreground;
    }
    if (id == QLatin1String("attendance")) {
        // Going through the section's function keeps the command and its section the same colour,
        // fallback included.
        return paletteSectionColor(context, QStringLiteral("ATTENDANCE"));
    }
    // The prefix covers quick actions without naming them, so a new "qa-" id has its accent at
    // once.
    if (id.startsWith(QLatin1String("qa-"))) {
        return tones.accent.foreground;
    }
    return tones.neutral.foreground;
}

// Unlike the colour, the glyph goes by whole ids alone. A new id such as "qa-print" would get the
// accent colour but the grid glyph until it has a case here.
StrokeIcon paletteCommandIcon(const QString& id)
{
    if (id == QLatin1String("orders")) {
        // A shopping bag.
        return paletteGlyph("paletteBag", {"M5.5 8h13l-1 12.5h-11z", "M9 10.5V7a3 3 0 0 1 6 0v3.5"});
    }
    if (id == QLatin1String("inventory")) {
        return AppGlyphs::box();
    }
    // Creating a ticket shares the tasks' glyph but not their colour: its prefix gives it the
    // accent tone.
    if (id == QLatin1String("tasks") || id == QLatin1String("qa-create-ticket")) {
        // A clipboard with two ticks.
        return paletteGlyph("paletteChecklist",
                     {"M8 4.5H6.5a1.5 1.5 0 0 0-1.5 1.5v13.5a1.5 1.5 0 0 0 1.5 1.5h11a1.5 1.5 0 0 0 1.5-1.5V6a1.5 1.5 0 0 0-1.5-1.5H16",
                      "M9 3h6v3H9z", "M8.5 11.5l1.5 1.5 2.5-2.5", "M14 12h2", "M8.5 16.5l1.5 1.5 2.5-2.5", "M14 17h2"});
    }
    if (id == QLatin1String("customers")) {
        // A person.
        return paletteGlyph("palettePerson", {"M12 4a4 4 0 1 1 0 8a4 4 0 1 1 0-8z", "M4.5 20.5c1-4 4-6 7.5-6s6.5 2 7.5 6"});
    }
    if (id == QLatin1String("attendance")) {
        // A clock.
        return paletteGlyph("paletteClock", {"M12 3.5a8.5 8.5 0 1 1 0 17a8.5 8.5 0 1 1 0-17z", "M12 7.5V12l3 2"});
    }
    if (id == QLatin1String("qa-scan-order")) {
        // A scan frame with a code line.
        return paletteGlyph("paletteScan", {"M4 8V5.5A1.5 1.5 0 0 1 5.5 4H8", "M16 4h2.5A1.5 1.5 0 0 1 20 5.5V8",
                                     "M20 16v2.5a1.5 1.5 0 0 1-1.5 1.5H16", "M8 20H5.5A1.5 1.5 0 0 1 4 18.5V16",
                                     "M7 12h10"});
    }
    if (id == QLatin1String("qa-add-item")) {
        // A box with a plus.
        return paletteGlyph("paletteAddItem", {"M12 3l8 4.3v9.4L12 21l-8-4.3V7.3z", "M12 9v6", "M9 12h6"});
    }
    // A grid of four squares.
    return paletteGlyph("paletteGrid", {"M4 4h6.5v6.5H4z", "M13.5 4H20v6.5h-6.5z", "M4 13.5h6.5V20H4z", "M13.5 13.5H20V20h-6.5z"});
}

// ---- The section's heading ----

CommandSectionHeader::CommandSectionHeader(const QString& groupKey, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CommandSectionHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppSpacing::sm), int(AppSpacing::md), int(AppSpacing::sm), int(AppSpacing::xs));
    row->setSpacing(int(AppSpacing::sm));
    auto* bar = new QWidget(this);
    bar->setFixedSize(4, 12);
    row->addWidget(bar, 0, Qt::AlignVCenter);
    // The label gets a function, not a finished colour, and the key is captured by value because
    // the function outlives this constructor.
    const auto tint = [groupKey](const QWidget* w) { return paletteSectionColor(w, groupKey); };
    m_title = new KitLabel(title, TextRole::labelSmall, tint, this);
    m_title->setWeight(700);
    m_title->setWordWrap(false);
    row->addWidget(m_title, 1);
    // The bar paints itself in the section's colour.
    class Bar : public QObject {
    public:
        // The filter is a child of the bar it paints, so the two are deleted together and nobody
        // has to keep a pointer to it.
        Bar(QWidget* bar, QString key) : QObject(bar), m_key(std::move(key)) { bar->installEventFilter(this); }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                auto* bar = static_cast<QWidget*>(watched);
                QPainter painter(bar);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(AppRadius::all(2).path(QRectF(bar->rect())), paletteSectionColor(bar, m_key));
                // True ends the paint event here, so the widget's own painting does not follow.
                // Other events go on to the bar untouched.
                return true;
            }
            return false;
        }

    private:
        QString m_key;
    };
    new Bar(bar, groupKey);
}

QString CommandSectionHeader::title() const { return m_title->fullText(); }

// ---- The row ----

CommandRow::CommandRow(SearchCommand command, QWidget* parent)
    : KitTapTarget(parent),
      m_command(std::move(command)),
      m_lit(new KitAnimation(this, kHighlight, QEasingCurve::OutCubic)),
      m_chevronIn(new KitAnimation(this, kChevron, QEasingCurve::OutCubic))
{
    setObjectName(QStringLiteral("CommandRow"));
    // The palette's field keeps the keyboard; the rows answer the pointer.
    setFocusless(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_command.label);
    setAccessibleDescription(m_command.hint);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppSpacing::md), int(AppSpacing::sm), int(AppSpacing::md), int(AppSpacing::sm));
    row->setSpacing(int(AppSpacing::md));

    // The glyph on its tinted tile.
    auto* tile = new QWidget(this);
    tile->setFixedSize(int(kCommandTile), int(kCommandTile));
    // This covers the tile's children too, so the glyph does not take the pointer from the row
    // either.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new StrokeIconWidget(paletteCommandIcon(m_command.id), kCommandGlyph, paletteCommandColor(this, m_command.id),
                                       1.7, tile);
    tileLayout->addWidget(glyph, 0, Qt::AlignCenter);
    // Paints the tile from outside in the same way as the heading's bar: a child of the tile that
    // answers its paint events.
    class TileFill : public QObject {
    public:
        TileFill(QWidget* tile, QString id) : QObject(tile), m_id(std::move(id)) { tile->installEventFilter(this); }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                auto* tile = static_cast<QWidget*>(watched);
                QPainter painter(tile);
                painter.setRenderHint(QPainter::Antialiasing);
                // The glyph is a child of the tile and is painted after it, so it lies at full
                // strength over this 12 % fill.
                painter.fillPath(AppRadius::all(AppRadius::sm + 2).path(QRectF(tile->rect())),
                                 withAlpha(paletteCommandColor(tile, m_id), 0.12));
                return true;
            }
            return false;
        }

    private:
        QString m_id;
    };
    new TileFill(tile, m_command.id);
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = new KitLabel(m_command.label, TextRole::bodyMedium, {}, this);
    m_label->setWordWrap(false);
    m_label->setElided(true);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_label);
    // Without a hint no label is made at all, so the column has no blank second line and no gap
    // for it.
    if (!m_command.hint.isEmpty()) {
        auto* hint = new KitLabel(m_command.hint, TextRole::bodySmall,
                                  [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
        hint->setObjectName(QStringLiteral("CommandHint"));
        hint->setWordWrap(false);
        hint->setElided(true);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(hint);
    }
    row->addLayout(texts, 1);

    auto* chevron = new CommandChevron(this);
    // The member is a plain QWidget because CommandChevron is known in this source file alone;
    // restyle() casts it back.
    m_chevron = chevron;
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    // The row needs no more than a repaint, since paintEvent() reads the animation's value itself.
    // The chevron cannot see its animation, so the value is handed to it on each tick.
    m_lit->onTick([this] { update(); });
    m_chevronIn->onTick([this, chevron] {
        chevron->shown = m_chevronIn->value();
        chevron->update();
    });
    // restyle() stores colours taken from the theme, so it has to run again when the surroundings
    // change. It uses the label and the chevron, hence its place after both are made.
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

CommandRow::~CommandRow() = default;

// The list calls this with true on each render, even for the row that already has the focus; the
// early return keeps that from starting the animations again.
void CommandRow::setFocused(bool focused)
{
    if (focused == m_focused) {
        return;
    }
    m_focused = focused;
    animateHighlight();
}

// The base class has the event first, because animateHighlight() goes on to ask isHovered().
void CommandRow::enterEvent(QEnterEvent* event)
{
    KitTapTarget::enterEvent(event);
    animateHighlight();
}

// The same order as on entering: the hover state is brought up to date before it is read.
void CommandRow::leaveEvent(QEvent* event)
{
    KitTapTarget::leaveEvent(event);
    animateHighlight();
}

// Asks for the state as a whole, not for what has just changed. When the pointer leaves a row that
// has the focus, isHighlighted() is still true and the row stays lit.
void CommandRow::animateHighlight()
{
    if (isHighlighted()) {
        m_lit->forward();
        m_chevronIn->forward();
    } else {
        m_lit->reverse();
        m_chevronIn->reverse();
    }
    restyle();
}

// Sets what does not fade: the label's weight and colour, and the chevron's colour. The label's
// function keeps the accent and the lit state by value, so a change in either needs a new call.
void CommandRow::restyle()
{
    const QColor accent = paletteCommandColor(this, m_command.id);
    const bool lit = isHighlighted();
    m_label->setWeight(lit ? 600 : 500);
    m_label->setColorOf([accent, lit](const QWidget* w) { return lit ? accent : colorScheme(w).onSurface; });
    // The cast holds because the constructor sets m_chevron to a CommandChevron and nothing else
    // assigns it.
    static_cast<CommandChevron*>(m_chevron)->color = accent;
    update();
}

// ┌──────────────────────────────────────────────────────────┐ 8 % accent fill,
// │ 12 ┌────┐ 12  label (accent, semi-bold when lit)     ›  12 │ 18 % accent border
// │    │tile│     hint                                        │ while highlighted
// │    └────┘                                                 │
// └──────────────────────────────────────────────────────────┘ radius md
void CommandRow::paintEvent(QPaintEvent*)
{
    const double lit = m_lit->value();
    // An unlit row paints nothing of its own, so what lies behind it shows through.
    if (lit <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = paletteCommandColor(this, m_command.id);
    // The pen is centred on the path, so half a pixel of inset keeps the border's outer half
    // inside the widget.
    const QPainterPath shape = AppRadius::all(AppRadius::md).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // Fill and border fade together: halfway, at 0.5, they stand at 4 % and 9 %.
    painter.fillPath(shape, withAlpha(accent, 0.08 * lit));
    painter.setPen(QPen(withAlpha(accent, 0.18 * lit), AppBorder::thin));
    painter.drawPath(shape);
}

} // namespace zarvo
