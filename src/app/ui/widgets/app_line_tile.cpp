/*
 * Lays out a selectable list row and builds a file row from the same parts. The constructor
 * creates the text lines once, dropping empty ones, and keeps them in m_lines; later changes
 * restyle, realign or retext those labels. Selection is held in m_args.selected, while m_blend
 * carries the painted fill between the resting and selected colours. The file row prepares its
 * arguments before the base is built, then finds its buttons by object name and refreshes its
 * wording when the scope changes.
 */
#include "ui/widgets/app_line_tile.h"

#include "core/helpers/file_intake.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <tuple>

namespace zarvo {

namespace {

// Two arrows chasing each other round a circle.
StrokeIcon reloadGlyph()
{
    // Qt counts angles counter-clockwise, so the negative sweep runs clockwise: from 160° over the
    // top to 10°, where the arrowhead sits. The lower half is the same figure turned by 180° about
    // (12, 12): the tip at (19.6, 10.9) becomes (4.4, 13.1).
    QPainterPath upper;
    upper.arcMoveTo(QRectF(4, 4, 16, 16), 160);
    upper.arcTo(QRectF(4, 4, 16, 16), 160, -150);
    upper.moveTo(20.5, 7);
    upper.lineTo(19.6, 10.9);
    upper.lineTo(15.8, 9.6);
    QPainterPath lower;
    lower.arcMoveTo(QRectF(4, 4, 16, 16), -20);
    lower.arcTo(QRectF(4, 4, 16, 16), -20, -150);
    lower.moveTo(3.5, 17);
    lower.lineTo(4.4, 13.1);
    lower.lineTo(8.2, 14.4);
    return StrokeIcon{.name = QStringLiteral("reload"), .paths = {StrokePath{.path = upper}, StrokePath{.path = lower}}};
}

} // namespace

AppLineTile::AppLineTile(Args args, QWidget* parent)
    : KitTapTarget(parent), m_args(std::move(args)), m_blend(new KitAnimation(this, AppMotion::short_))
{
    // ┌ radius 8, fill primary 8 % when selected ───────────────────────────┐
    // │ pad [leading] gap [title · suffix / emphasis / subtitle / footnote] [trailing] [action] pad │
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m_args.padding.toMargins());
    row->setSpacing(0);
    if (m_args.leading) {
        m_args.leading->setParent(this);
        row->addWidget(m_args.leading, 0, Qt::AlignVCenter);
        row->addSpacing(int(std::lround(m_args.leadingGap)));
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    m_title = new KitLabel(m_args.title, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurface; },
                           this);
    m_title->setElided(true);
    if (m_args.titleTextDirection) {
        m_title->setLayoutDirection(*m_args.titleTextDirection);
    }
    titleRow->addWidget(m_title, 1);
    // With a suffix the title gives up its stretch and grows no wider than its text, so the suffix
    // stands right after it; the trailing stretch takes the spare width. A long title can still
    // shrink and elide, while the suffix keeps its width.
    if (!m_args.titleSuffix.isEmpty()) {
        auto* suffix = new KitLabel(QStringLiteral("  ·  ") + m_args.titleSuffix, TextRole::labelMedium,
                                    [](const QWidget* w) { return colorScheme(w).outline; }, this);
        suffix->setWeight(400);
        suffix->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        titleRow->setStretch(0, 0);
        titleRow->addWidget(suffix);
        titleRow->addStretch(1);
        m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    column->addLayout(titleRow);
    // A weight or line height of 0 means the role's own is kept. The order of the calls below is
    // the order on screen, and m_lines receives just the lines that have text.
    auto addLine = [&](const QString& text, TextRole role, KitLabel::ColorOf color, int weight, double lineHeight,
                       const std::optional<TextStyle>& override) {
        if (text.isEmpty()) {
            return;
        }
        auto* line = new KitLabel(text, role, std::move(color), this);
        if (weight) {
            line->setWeight(weight);
        }
        if (lineHeight > 0) {
            line->setLineHeight(lineHeight);
        }
        if (override) {
            line->setStyleOverride(override);
        }
        line->setWordWrap(true);
        column->addWidget(line);
        m_lines << line;
    };
    // Copied out so that the colour function holds its own value and not a pointer to the row. An
    // invalid colour is resolved to the scheme's error colour when the label asks for it.
    const QColor emphasisColor = m_args.emphasisColor;
    addLine(m_args.emphasis, TextRole::labelMedium,
            [emphasisColor](const QWidget* w) { return emphasisColor.isValid() ? emphasisColor : colorScheme(w).error; },
            0, 1.2, std::nullopt);
    addLine(m_args.subtitle, TextRole::labelLarge, [](const QWidget* w) { return colorScheme(w).outline; }, 400, 0,
            m_args.subtitleStyle);
    addLine(m_args.footnote, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; }, 400, 0,
            std::nullopt);
    row->addLayout(column, 1);
    if (m_args.trailing) {
        m_args.trailing->setParent(this);
        row->addWidget(m_args.trailing, 0, Qt::AlignVCenter);
    }
    if (m_args.action) {
        m_args.action->setParent(this);
        row->addWidget(m_args.action, 0, Qt::AlignVCenter);
    }
    // Sets the starting fill directly, so a row created selected does not fade in.
    m_blend->reset(m_args.selected ? 1 : 0);
    m_blend->onTick([this] { update(); });
    restyleTitle();
    alignLines();
    setAccessibleName(m_args.title);
    // Without a handler no tap callback is installed.
    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    }
}

// Run from the constructor and again on each direction change, because AlignAbsolute stops Qt from
// mirroring the alignment by itself.
void AppLineTile::alignLines()
{
    // A wrapping line takes its direction from its own text: "2 × 4.00"
    // would stand at the left of an Arabic row. Pin every line to the start.
    const Qt::Alignment start = (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
    for (KitLabel* line : m_lines) {
        line->setAlignment(start);
    }
    // The title shares its row with the suffix, so it trades the top alignment of the other lines
    // for vertical centring.
    m_title->setAlignment((start & ~Qt::AlignTop) | Qt::AlignVCenter);
}

void AppLineTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        alignLines();
    }
    KitTapTarget::changeEvent(event);
}

void AppLineTile::restyleTitle()
{
    // A caller's style replaces the defaults for both states, so selection then changes the fill
    // but not the title's weight.
    if (m_args.titleStyle) {
        m_title->setStyleOverride(m_args.titleStyle);
        return;
    }
    m_title->setLineHeight(1.3);
    m_title->setWeight(m_args.selected ? 600 : 500);
}

void AppLineTile::setSelected(bool selected)
{
    // Repeating the current state must not restart the blend.
    if (m_args.selected == selected) {
        return;
    }
    m_args.selected = selected;
    restyleTitle();
    // The duration is asked for at each change, so it follows the context the row is in now and
    // not the one it was built in.
    m_blend->setDuration(AppMotion::fromContext(this, AppMotion::short_));
    if (selected) {
        m_blend->forward();
    } else {
        m_blend->reverse();
    }
    update();
}

// Gives the end state at once, even while paintedFill is still on its way there.
QColor AppLineTile::fill() const
{
    if (m_args.selected) {
        return withAlpha(colorScheme(this).primary, 0.08);
    }
    return m_args.restingColor.isValid() ? m_args.restingColor : QColor(Qt::transparent);
}

QColor AppLineTile::paintedFill() const
{
    // Qt::transparent is black with zero alpha. Starting from the primary colour with zero alpha
    // keeps the hue the same at both ends, so the blend changes opacity alone.
    const QColor rest = m_args.restingColor.isValid() ? m_args.restingColor : withAlpha(colorScheme(this).primary, 0);
    return lerpColor(rest, withAlpha(colorScheme(this).primary, 0.08), m_blend->value());
}

void AppLineTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_args.radius, m_args.radius);
    // The fill goes down first, then the ink, then the focus ring, so neither is hidden by the
    // selection colour.
    p.fillPath(shape, paintedFill());
    paintInk(p, shape, colorScheme(this).onSurface);
    paintFocusRing(p, shape);
}

// ── file tile ────────────────────────────────────────────────────────────

AppFileTile::Glyph AppFileTile::glyphFor(const QString& mime)
{
    // A blank type gets the neutral document glyph, the same result as a type that is neither PDF
    // nor image.
    if (mime.trimmed().isEmpty()) {
        return Glyph::document;
    }
    if (isPdfFile(mime)) {
        return Glyph::pdf;
    }
    return isImageFile(mime) ? Glyph::image : Glyph::document;
}

QString AppFileTile::failureText(const QWidget* context, bool isValid, std::optional<qint64> maxBytes)
{
    if (isValid) {
        return {};
    }
    QString text = kitText(context, QStringLiteral("File Too Large"), QStringLiteral("حجم الملف يتعدى الحد الأقصى"));
    // The limit is added just when the caller gave one; a file can be marked invalid without it,
    // and the text then stops after the first phrase.
    if (maxBytes) {
        // In an Arabic sentence the size stays one left-to-right run ("5.0 MB", not "MB 5.0").
        const QString size = formatBytes(*maxBytes);
        text += QStringLiteral(" · ") + (isAr(context) ? ltrIsolate(size) : size);
    }
    return text;
}

namespace {

// The button is made without a parent. Adding it to the layout of the actions widget gives it one,
// and with it an owner.
KitGlyphButton* fileAction(StrokeIcon glyph, KitGlyphButton::ColorOf color, const QString& tooltip,
                           std::function<void()> onTap)
{
    auto* button = new KitGlyphButton(std::move(glyph), 20, 40, std::move(color));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

// The lambda runs before the base and the members exist, so it reads the parameter `a` and takes
// the language from `parent`. The callbacks and texts are copied out of `a`, not moved, because
// m_args and m_glyph are initialised from it afterwards.
AppFileTile::AppFileTile(Args a, QWidget* parent)
    : AppLineTile(
          [&] {
              const Glyph kind = glyphFor(a.mime);
              const StrokeIcon glyph = kind == Glyph::pdf     ? AppGlyphs::filePdf()
                                       : kind == Glyph::image ? AppGlyphs::image()
                                                              : AppGlyphs::file();
              AppLineTile::Args line;
              line.leading = new AppIconTile({.icon = glyph,
                                              .tintOf = [](const QWidget* w) { return colorScheme(w).primary; },
                                              .size = 35,
                                              .iconSize = 18,
                                              .radius = 8});
              line.title = a.name;
              if (a.sizeBytes) {
                  line.subtitle = formatBytes(*a.sizeBytes);
              }
              // Emphasis is the first line added under the title, so when the file is invalid the
              // failure text is lines().front(), which retext relies on.
              line.emphasis = failureText(parent, a.isValid, a.maxBytes);
              // The holder is built just when there is a button to put in it; otherwise the row
              // has no action part at all.
              if (a.onReload || a.onDelete) {
                  auto* actions = new QWidget;
                  auto* row = new QHBoxLayout(actions);
                  row->setContentsMargins(0, 0, 0, 0);
                  row->setSpacing(0);
                  if (a.onReload) {
                      auto* reload = fileAction(reloadGlyph(), [](const QWidget* w) { return colorScheme(w).secondary; },
                                                kitText(parent, QStringLiteral("Reload"), QStringLiteral("إعادة تحميل")),
                                                a.onReload);
                      // The member pointers cannot be set this early; the object name lets the
                      // constructor body find the button again.
                      reload->setObjectName(QStringLiteral("reload"));
                      row->addWidget(reload);
                  }
                  if (a.onDelete) {
                      auto* remove = fileAction(AppGlyphs::trash(), [](const QWidget* w) { return colorScheme(w).error; },
                                                kitText(parent, QStringLiteral("Delete"), QStringLiteral("حذف")),
                                                a.onDelete);
                      remove->setObjectName(QStringLiteral("delete"));
                      row->addWidget(remove);
                  }
                  line.action = actions;
              }
              line.onTap = a.onTap;
              return line;
          }(),
          parent)
    , m_args(a)
    , m_glyph(glyphFor(a.mime))
{
    // The search goes through nested children, so it reaches the buttons inside the actions
    // widget. A button that was not made leaves a null pointer.
    m_reload = findChild<KitTapTarget*>(QStringLiteral("reload"));
    m_delete = findChild<KitTapTarget*>(QStringLiteral("delete"));
    // Built before it knew its language: the texts follow the scope it lands in.
    watchScopes(this, [this](int) { retext(); });
}

void AppFileTile::retext()
{
    // The front line is the failure text only for an invalid file. For a valid one it would be the
    // size, which has no translated words and is left alone.
    if (!m_args.isValid && !lines().isEmpty()) {
        lines().front()->setText(failureText(this, false, m_args.maxBytes));
    }
    // Tooltip and accessible name are set together, as in fileAction, so what is seen and what is
    // spoken stay the same. Missing buttons are skipped.
    for (auto [button, en, ar] : {std::tuple{m_reload, "Reload", "إعادة تحميل"}, std::tuple{m_delete, "Delete", "حذف"}}) {
        if (button) {
            const QString tip = kitText(this, QString::fromUtf8(en), QString::fromUtf8(ar));
            button->setToolTip(tip);
            button->setAccessibleName(tip);
        }
    }
}

QString AppFileTile::formatBytes(qint64 bytes)
{
    // Negative sizes are shown as zero too.
    if (bytes < 1) {
        return QStringLiteral("0 B");
    }
    if (bytes < 1024) {
        return QString::number(bytes) + QStringLiteral(" B");
    }
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    // Each unit starts exactly at its own size: 1023 bytes never gets here, 1024 gives KB and
    // 1048576 gives MB. GB is the largest, so bigger files just get a larger number.
    const auto [unit, name] = bytes < mb ? std::pair{kb, "KB"} : bytes < gb ? std::pair{mb, "MB"} : std::pair{gb, "GB"};
    // Tenths, an exact half going up (printf would round it to even): 1280 → 1.3.
    const qint64 tenths = (bytes * 20 + unit) / (2 * unit);
    // Integer parts are joined by hand, which keeps the decimal point and Western digits in any
    // locale. 5242880 bytes give 50 tenths, so the text is "5.0 MB".
    return QStringLiteral("%1.%2 %3").arg(tenths / 10).arg(tenths % 10).arg(QLatin1String(name));
}

} // namespace zarvo
