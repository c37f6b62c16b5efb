/*
 * Builds the catalog section for decorative widgets and painters, in three passes over one list of
 * entries. The first pass lists each entry's text, sample code, tags and variants, the second
 * attaches factories that build live previews, and the third adds the Arabic descriptions. The
 * passes are joined only by entry names and variant labels, so these strings act as keys and must
 * be identical in each place. Previews stand either on a stage that holds real widgets or in a box
 * that calls a paint function directly, and both can take their background from the theme each
 * time they paint.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/scanner_tokens.h"
#include "ui/widgets/scanner/scanner_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Source paths shown with the entries. GradientProgressBar is the one entry that writes its path
// inline. These strings are set up during static initialisation, so decorationsSection() must not
// be called from another file's static initialiser, where they could still be empty.
const QString kScannerHeader = u"ui/widgets/scanner/app_scanner_header.h"_s;
const QString kSurfaceTreatments = u"ui/widgets/app_surface_treatments.h"_s;
const QString kDecorations = u"ui/widgets/app_decorations.h"_s;
// Our painters are plain functions over a QPainter; their entries share this tag.
const QString kPainterTag = u"qpainter"_s;

// Lists the entries without previews. Each call passes the name, source path, description, sample
// code and tags, with variants as an optional last argument. The name is the key that
// attachDecorationPreviews() and decorationsInArabic() use, so renaming an entry means changing it
// in all three functions. The same goes for a variant label and its preview.
std::vector<CatalogEntry> decorationEntries()
{
    // The samples are raw string literals, so everything between the delimiters is shown as
    // written. Their continuation lines start at column zero because any indentation would become
    // part of the sample, and so would a comment placed there. A sample that contains a closing
    // parenthesis followed directly by a double quote would end the literal early and needs a
    // custom delimiter. Samples are never compiled, so a change to a widget's constructor has to
    // be carried into them by hand.
    return {
        catalogEntry(u"AppScannerStatusChip"_s, kScannerHeader,
                        u"A chip on the scanner overlay — the readable-on-video pill the header uses for a mode or a "
                        u"state. `dark` tells it which ground it sits on (the camera feed is not something it can "
                        u"sample), `active` gives it the selected treatment, and `onTap` makes it a control rather than "
                        u"a label."_s,
                        R"(new AppScannerStatusChip({.dark = true, .label = QStringLiteral("Barcode"), .active = true});)",
                        {u"scanner"_s, u"chip"_s, u"status"_s, u"overlay"_s, u"camera"_s}),
        catalogEntry(u"AppScannerGlassButton"_s, kScannerHeader,
                        u"The frosted round control on the scanner overlay — torch, flip-camera, close. Like its chip "
                        u"sibling it takes `dark` for the ground it is painted over, because a camera feed gives it "
                        u"nothing to resolve a tone from. Its icon is an icon-font glyph or a stroke-icon glyph, "
                        u"centred at size 19."_s,
                        R"(new AppScannerGlassButton(/*dark*/ true, flashIcon, QStringLiteral("Torch"), [this] { toggleTorch(); });)",
                        {u"scanner"_s, u"button"_s, u"glass"_s, u"overlay"_s, u"torch"_s}),
        catalogEntry(u"AppGradientBackground"_s, kSurfaceTreatments,
                        u"Full-bleed top-to-bottom wash that fills its parent and lays `child` on top. `isAuthed: true` "
                        u"(default) tints from the active tenant's theme; `isAuthed: false` paints the static Zarvo brand "
                        u"wash for pre-login pages. `colors` / `stops` / `begin` / `end` override either mode. The "
                        u"default wash is compact-only — wide pages paint their own ground — but naming `colors` means "
                        u"them at every width, which is how the landing hero shares one wash across the compact band and "
                        u"the wide shell. `topInset` (default true) is a legacy 100dp compact inset that stood in for "
                        u"app-bar clearance; pass false where something else already clears the bar, or the two stack."_s,
                        R"(new AppGradientBackground({.child = new AppPageScaffold({.transparent = true, .body = body})});)",
                        {u"gradient"_s, u"background"_s, u"wash"_s, u"backdrop"_s, u"scaffold"_s, u"login"_s,
                         u"tenant"_s, u"brand"_s},
                        {
                            codeVariant(u"isAuthed: true (default) — tenant-tinted wash"_s,
                                        R"(new AppGradientBackground({.child = body});)"),
                            codeVariant(u"isAuthed: false — pre-login Zarvo brand wash"_s, R"(// Sign-in, reset and device set-up. In dark mode the wash is transparent,
// so the dark page background shows through.
new AppGradientBackground({.isAuthed = false, .child = signInBody});)"),
                            codeVariant(u"custom colors / stops / begin / end"_s, R"(new AppGradientBackground({
    .colors = {colorScheme(this).primary, pageBackground(this)},
    .stops = {0.0, 0.6},
    .begin = Corner::topStart,
    .end = Corner::bottomEnd,
    .child = body,
});)"),
                        }),
        catalogEntry(u"CardGlowBackdrop"_s, kDecorations,
                        u"Card decoration layer — a soft accent glow (top-start → bottom-end) plus the scattered dot "
                        u"field, ignoring pointer input and dropped behind the card content, filling the card. `color` "
                        u"defaults to `colorScheme.primary`."_s,
                        R"(auto* card = new QWidget;
auto* layers = new QStackedLayout(card);
layers->setStackingMode(QStackedLayout::StackAll);
layers->addWidget(content);
layers->addWidget(new CardGlowBackdrop()); // fills the card, behind the content)",
                        {u"glow"_s, u"card"_s, u"dots"_s, u"accent"_s, u"decoration"_s},
                        {codeVariant(u"color / glowOpacity / dotsOpacity"_s, R"(new CardGlowBackdrop({
    .color = colorScheme(this).tertiary,
    .glowOpacity = 0.22, // default 0.09
    .dotsOpacity = 1,    // default 0.8
});)")}),
        catalogEntry(u"GlowCard"_s, kSurfaceTreatments,
                        u"A card already wearing the CardGlowBackdrop — surface fill, rounded corners (AppRadius.card), "
                        u"optional border / shadow / padding, clipped by default. The call site needs no layering of its "
                        u"own."_s,
                        R"(new GlowCard({.padding = AppSpacing::all(AppSpacing::base), .child = content});)",
                        {u"card"_s, u"glow"_s, u"surface"_s, u"container"_s, u"dots"_s},
                        {codeVariant(u"tinted + bordered"_s, R"(new GlowCard({
    .color = colorScheme(this).tertiary,
    .surfaceColor = colorScheme(this).surfaceContainerLow,
    .radius = AppRadius::lg,
    .borderColor = colorScheme(this).outlineVariant,
    .padding = AppSpacing::all(AppSpacing::base),
    .child = content,
});)")}),
        catalogEntry(u"DecorationContainer"_s, kSurfaceTreatments,
                        u"Sheet treatment — a 5dp primary gradient strip peeking above a rounded surface panel "
                        u"(AppRadius.sheet). It stretches to fill the rest of its parent's main axis, so it must sit "
                        u"directly in a vertical or horizontal box layout whose main axis is bounded."_s,
                        R"(auto* column = new QVBoxLayout(sheet);
column->addWidget(new DecorationContainer(sheetBody), 1);)",
                        {u"sheet"_s, u"modal"_s, u"panel"_s, u"strip"_s, u"expanded"_s}),
        catalogEntry(u"GradientProgressBar"_s, u"ui/widgets/app_grid.h"_s,
                        u"5dp bar whose filled portion uses `gradient`. `percent` is an int 0–100 (used directly as the "
                        u"flex split) and the rounded corner follows the reading direction, so it mirrors in Arabic."_s,
                        R"(new GradientProgressBar({
    .percent = 65,
    .gradient = {colorScheme(this).primary, colorScheme(this).tertiary},
    .backgroundColor = colorScheme(this).surfaceContainerHighest,
});)",
                        {u"progress"_s, u"bar"_s, u"percent"_s, u"gradient"_s, u"meter"_s},
                        {
                            codeVariant(u"percent: 0 — fully rounded empty track"_s,
                                        R"(new GradientProgressBar({.percent = 0, .gradient = gradient, .backgroundColor = track});)"),
                            codeVariant(u"percent: 100 — fully rounded fill"_s,
                                        R"(new GradientProgressBar({.percent = 100, .gradient = gradient, .backgroundColor = track});)"),
                        }),
        catalogEntry(u"NeumorphicContainer"_s, kSurfaceTreatments,
                        u"Soft raised surface (depth 0.7, 35r rounded rect) used by the attendance screens. Shadows only "
                        u"in light mode — dark mode goes transparent. Takes its child as `widget:`, not `child:`."_s,
                        R"(new NeumorphicContainer({.widget = padded(content, AppSpacing::base)});)",
                        {u"neumorphic"_s, u"soft"_s, u"shadow"_s, u"raised"_s, u"attendance"_s}),
        catalogEntry(u"GlassyShapes"_s, kDecorations,
                        u"Heavily-blurred organic wash for large card backgrounds — three overlapping blobs leaning to "
                        u"the trailing/bottom edge, mirrored in RTL. `color` defaults to `colorScheme.primaryContainer`. "
                        u"It is a bare painted surface, so the host gives it a size (for example by making it fill a "
                        u"stacked layout)."_s,
                        R"(layers->addWidget(content);
layers->addWidget(new GlassyShapes()); // fills the card, behind the content)",
                        {u"glass"_s, u"blur"_s, u"wash"_s, u"blob"_s, u"figma"_s, u"organic"_s},
                        {codeVariant(u"color — re-tint the wash"_s,
                                     R"(new GlassyShapes({.color = colorScheme(this).tertiary});)")}),
        catalogEntry(u"GlassyShapesPainter"_s, kDecorations,
                        u"The painter behind GlassyShapes — `color` plus `isAr` (mirrors the whole wash for RTL). Use it "
                        u"directly when you already own a paint event."_s,
                        R"(void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGlassyShapes(painter, size(), colorScheme(this).primaryContainer, isAr(this));
})",
                        {u"painter"_s, kPainterTag, u"blur"_s, u"glass"_s}),
        catalogEntry(u"NewRibbon"_s, kDecorations,
                        u"\"New\" banner flush to the leading edge — dashed border, folded tail and a darker accent, "
                        u"labelled with `context.loc.kind_new`. `isAr` is required (mirrors the banner); `color` defaults "
                        u"to the theme primary."_s,
                        R"(new NewRibbon({.isAr = isAr(this)});)",
                        {u"ribbon"_s, u"banner"_s, u"badge"_s, u"new"_s, u"tag"_s},
                        {codeVariant(u"color — re-tint the banner"_s,
                                     R"(new NewRibbon({.isAr = isAr(this), .color = colorScheme(this).tertiary});)")}),
        catalogEntry(u"NewRibbonPainter"_s, kDecorations,
                        u"Painter for NewRibbon: a 0.55-alpha banner with rounded trailing corners, a 0.6dp dashed "
                        u"stroke and the folded tail drawn just below the leading edge. Mirrors on `isAr`."_s,
                        R"(void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintNewRibbon(painter, size(), colorScheme(this).primary, isAr(this));
    // … then the label on top
})",
                        {u"painter"_s, kPainterTag, u"ribbon"_s, u"dashed"_s}),
        catalogEntry(u"OrbitPattern"_s, kDecorations,
                        u"Faint white \"orbit\" rings + guide lines for hero panels and app bars. It fills its stacked "
                        u"parent, so it goes straight into a stacked layout. It deliberately draws past the host edges — "
                        u"clip the host when the bleed is unwanted."_s,
                        R"(layers->addWidget(heroBanner);
layers->addWidget(new OrbitPattern()); // white, opacity 0.09)",
                        {u"orbit"_s, u"circles"_s, u"pattern"_s, u"hero"_s, u"banner"_s, u"app bar"_s},
                        {
                            codeVariant(u"compact: true — the landing app-bar geometry"_s, R"(appBarBackground->setClip(true);
layers->addWidget(new OrbitPattern({.compact = true}));)"),
                            codeVariant(u"color / opacity — stronger, re-tinted rings"_s,
                                        R"(new OrbitPattern({.color = colorScheme(this).onPrimary, .opacity = 0.3}); // default 0.09)"),
                        }),
        catalogEntry(u"OrbitPatternPainter"_s, kDecorations,
                        u"Painter for OrbitPattern — `color`, `opacity`, `compact`. It stays public so a caller that "
                        u"already owns a paint event or a filling layer can skip the wrapper."_s,
                        R"(paintOrbitPattern(painter, size(), colorScheme(this).onPrimary, /*opacity*/ 0.12, /*compact*/ true);)",
                        {u"painter"_s, kPainterTag, u"orbit"_s, u"arcs"_s},
                        {codeVariant(u"compact: true — the 402×170 Figma header arcs"_s,
                                     R"(paintOrbitPattern(painter, size(), colorScheme(this).onPrimary, /*opacity*/ 0.3, /*compact*/ true);)")}),
        catalogEntry(u"TopCornerGrid"_s, kDecorations,
                        u"Faint tilted grid (48×66 cells, ≈-15°) pinned to the top-start corner and fading radially "
                        u"away from it; the pivot mirrors in RTL. `color` defaults to `colorScheme.inversePrimary`. It "
                        u"is a bare painted surface, which the host sizes and clips."_s,
                        R"(layers->addWidget(content);
layers->addWidget(new TopCornerGrid()); // fills the card, behind the content)",
                        {u"grid"_s, u"lines"_s, u"corner"_s, u"tilt"_s, u"texture"_s}),
        catalogEntry(u"TopCornerGridPainter"_s, kDecorations,
                        u"Painter for TopCornerGrid — `lineColor` + `isAr`. Strokes a 1dp grid oversized in every "
                        u"direction behind a radial fade (0.14 → 0) centred on the corner pivot."_s,
                        R"(paintTopCornerGrid(painter, size(), colorScheme(this).inversePrimary, isAr(this));)",
                        {u"painter"_s, kPainterTag, u"grid"_s, u"lines"_s}),
        catalogEntry(u"DottedFieldPainter"_s, kDecorations,
                        u"The Figma scattered-dot field — 41 fixed dots (position, radius and opacity baked in) mapped "
                        u"to a 280×200 card and mirrored in RTL. CardGlowBackdrop already drives it; use it directly for "
                        u"a bespoke card."_s,
                        R"(paintDottedField(painter, size(), colorScheme(this).primary, isAr(this));)",
                        {u"painter"_s, kPainterTag, u"dots"_s, u"sparkle"_s, u"field"_s}),
    };
}

using ColorOf = std::function<QColor(const QWidget*)>;

// A background source for the stages and boxes below. It returns a function instead of a colour,
// so the lookup happens against the widget being painted and at the time of painting, when that
// widget already has its parent and theme.
ColorOf lowSurface()
{
    return [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); };
}

// The same kind of source for the orbit previews, whose white or onPrimary rings need a strong
// ground to show up.
ColorOf schemePrimary()
{
    return [](const QWidget* w) { return colorScheme(w).primary; };
}

// A rounded box of `background`, `width` × `height`, its layers stacked and
// clipped to its corners.
class DecorationStage : public QWidget {
public:
    // Takes the layers as an initializer list, whose backing array lasts only for the calling
    // expression. The list is therefore read here and not stored. The layers themselves must be
    // heap widgets, since the stage becomes their parent and deletes them. An empty `background`
    // is allowed and leaves the stage unpainted.
    DecorationStage(std::initializer_list<QWidget*> layers, ColorOf background, int width, int height, double radius = 12)
        : m_background(std::move(background)), m_radius(radius)
    {
        // The size has to be fixed before the mask is built further down, because the mask is
        // taken from rect(). A widget that has not been sized yet reports Qt's default size, and
        // the rounded shape would be cut to that instead of `width` × `height`.
        setFixedSize(width, height);
        auto* stack = new QStackedLayout(this);
        // The default mode, StackOne, shows only the current widget. StackAll keeps all layers
        // visible and gives each of them the full area of the stage, which is what lets a backdrop
        // and its content share one box.
        stack->setStackingMode(QStackedLayout::StackAll);
        stack->setContentsMargins(0, 0, 0, 0);
        // Adding a layer to the layout also makes the stage its parent, so no layer needs a parent
        // when it is created.
        for (QWidget* layer : layers) {
            stack->addWidget(layer);
        }
        // The content first in the list stays on top.
        for (auto it = std::rbegin(layers); it != std::rend(layers); ++it) {
            (*it)->lower();
        }
        // The rounded fill in paintEvent() shapes only the stage's own background, as the layers
        // are separate child widgets painted after it. A mask cuts the children as well, so a wash
        // or pattern that reaches the edge still gets rounded corners. With the default radius of
        // 12, each corner curves over the last 12 pixels of both sides. A mask either shows a
        // pixel or hides it, so this edge is not antialiased.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

protected:
    // Fills the rounded shape beneath the layers. Qt paints a parent before its children, so this
    // colour can only show where the layers leave pixels uncovered or translucent.
    void paintEvent(QPaintEvent*) override
    {
        // Calling an empty std::function throws, so a stage without a background must leave here.
        // washBox() relies on this.
        if (!m_background) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        // The colour is looked up on every paint, so a repaint after a theme change picks up the
        // new one without rebuilding the stage.
        painter.fillPath(shape, m_background(this));
    }

private:
    // May be empty, which means that nothing is painted behind the layers.
    ColorOf m_background;
    double m_radius;
};

// The usual way to make a stage, with the corner radius left at the constructor's 12. An empty
// `background` means something different here than in the constructor: it is replaced by the
// theme's surface colour, so a stage from this function is always filled. Calling it with layers
// alone gives a 260 × 140 box in the surface colour. The result has no parent, so the caller must
// place it in one.
QWidget* decorationStage(std::initializer_list<QWidget*> layers, ColorOf background = {}, int width = 260, int height = 140)
{
    // Both branches of the conditional need a common type, which is why the lambda is wrapped in
    // ColorOf. The test reads `background` before the move takes it, so the order is sound.
    return new DecorationStage(layers, background ? std::move(background) : ColorOf([](const QWidget* w) {
        return colorScheme(w).surface;
    }), width, height);
}

// One of our painters over a filled box, clipped to radius 8 unless told.
class PainterBox : public QWidget {
public:
    using Paint = std::function<void(QPainter&, QSizeF, const QWidget*)>;
    // `paint` must not be empty, because paintEvent() calls it without a check. `background` may
    // be empty, and then the box stays transparent behind the drawing. The size is fixed from the
    // start, so the paint function gets the same area on each call.
    PainterBox(Paint paint, ColorOf background, QSize size, bool clip)
        : m_paint(std::move(paint)), m_background(std::move(background)), m_clip(clip)
    {
        setFixedSize(size);
    }

protected:
    // The order matters: the clip is set first so that it also rounds the background, and the
    // background is filled before the paint function draws over it. The paint function receives a
    // painter that already has antialiasing and the clip set, so it should not replace the clip if
    // it wants to keep the rounded corners.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_clip) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 8, 8);
            painter.setClipPath(shape);
        }
        if (m_background) {
            painter.fillRect(rect(), m_background(this));
        }
        // The box passes itself along so that the paint function can read the theme and the
        // reading direction from it. Both are then looked up while painting, when the box has
        // inherited them from its parents.
        m_paint(painter, QSizeF(size()), this);
    }

private:
    Paint m_paint;
    ColorOf m_background;
    // When false, drawing may use the square corners as well. Qt still limits it to the widget's
    // own rectangle.
    bool m_clip;
};

// Clips by default, so a caller has to ask for unclipped drawing. The NewRibbonPainter preview is
// the only one that does.
QWidget* painterBox(PainterBox::Paint paint, ColorOf background, QSize size, bool clip = true)
{
    return new PainterBox(std::move(paint), std::move(background), size, clip);
}

// Sample content for cards, set in the leading top corner. `stage` is passed on to bilingualText()
// and does not become the label's parent, so the label must go into a layout or a card that adopts
// it.
QWidget* smallTitle(const QWidget* stage, const char* english, const char* arabic)
{
    auto* label = new KitLabel(bilingualText(stage, english, arabic), TextRole::titleSmall);
    label->setContentsMargins(16, 16, 16, 16);
    // AlignLeading has the same value as AlignLeft, which Qt mirrors in a right-to-left layout, so
    // an Arabic title starts from the right without a separate case. The margins keep the text 16
    // away from the edges.
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

// The counterpart of smallTitle() for surfaces whose label sits in the middle. It sets no margins,
// and `stage` again serves only the choice of text.
QWidget* centredTitle(const QWidget* stage, const char* english, const char* arabic)
{
    auto* label = new KitLabel(bilingualText(stage, english, arabic), TextRole::titleSmall);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Gives a widget a set size from outside. The limits are put on a plain wrapper and not on
// `child`, so the child's own size settings stay as its constructor made them, and the layout
// without margins stretches it over the whole box. The wrapper becomes the parent of `child`.
QWidget* fixedBox(QWidget* child, int width, int height)
{
    auto* box = new QWidget;
    box->setFixedSize(width, height);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(child);
    return box;
}

// The wash in a full-width box 96 high, rounded to 8.
QWidget* washBox(AppGradientBackground::Args args)
{
    // Constructs the stage directly because decorationStage() would turn the empty background into
    // the theme's surface colour. Here nothing is painted beneath the wash, so where the wash is
    // transparent, whatever lies behind the box shows through.
    auto* stage = new DecorationStage({new AppGradientBackground(std::move(args))}, {}, 260, 96, 8);
    // Never narrower than a phone's stage, as wide as the stage gives it.
    stage->setMinimumWidth(240);
    // The constructor fixed both dimensions, which sets the minimum and the maximum alike.
    // Replacing the two width limits leaves the width free from 240 upwards while the height stays
    // held at 96.
    stage->setMaximumWidth(QWIDGETSIZE_MAX);
    // Raising the maximum only permits a wider box. The Expanding policy is what makes a layout
    // hand it the spare width.
    stage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return stage;
}

// Accent for the re-tinted previews. A default-constructed QColor is invalid, so a scheme that
// leaves `tertiary` unset falls back to `secondary`, and the previews do not have to deal with an
// invalid colour themselves.
QColor tertiaryOf(const QWidget* w)
{
    const ColorScheme scheme = colorScheme(w);
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

// Changes `entries` in place, so the list must be filled before this runs. Every entry and every
// variant in decorationEntries() has a preview here, and an added one needs its own call. Variant
// labels contain dashes and other signs that are easy to mistype, so copy them instead of
// retyping. Factories capture the local helpers by value, because the entries outlive this
// function and a captured reference would be left dangling.
void attachDecorationPreviews(std::vector<CatalogEntry>& entries)
{
    // The scanner's glass pieces stand over the camera's dark ground, as on the desk.
    const auto overCamera = [](QWidget* piece) {
        // The stage stretches each layer over its full area, so the piece goes into a holder
        // instead of being a layer itself. The equal stretches on both sides then keep it centred
        // in the 220 wide stage at its own width.
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->addStretch();
        row->addWidget(piece);
        row->addStretch();
        return previewRow({decorationStage({holder}, [](const QWidget*) { return ScannerTokens::hatchGround(); }, 220, 72)});
    };
    attachPreview(entries, u"AppScannerStatusChip"_s, [overCamera](QWidget* stage) -> QWidget* {
        return overCamera(new AppScannerStatusChip(true, bilingualText(stage, "Barcode", "باركود"), true));
    });
    // The callback does nothing, so pressing the button in the catalog has no effect beyond the
    // button's own response.
    attachPreview(entries, u"AppScannerGlassButton"_s, [overCamera](QWidget* stage) -> QWidget* {
        return overCamera(new AppScannerGlassButton(true, ScannerGlyphs::flash(), bilingualText(stage, "Torch", "المصباح"), [] {}));
    });
    // Kept in a variable because the entry's main preview and its first variant show the same
    // default, so one factory serves both.
    const auto tenantWash = [](QWidget*) { return washBox({.isAuthed = true}); };
    attachPreview(entries, u"AppGradientBackground"_s, tenantWash);
    attachVariantPreview(entries, u"AppGradientBackground"_s, u"isAuthed: true (default) — tenant-tinted wash"_s, tenantWash);
    attachVariantPreview(entries, u"AppGradientBackground"_s, u"isAuthed: false — pre-login Zarvo brand wash"_s,
                         [](QWidget*) { return washBox({.isAuthed = false}); });
    // Colours and stops pair up by position, so the lists must have the same length: primary
    // belongs to 0.0 and the page background to 0.6. Both colours are read from `stage` when the
    // preview is built, not at each paint.
    attachVariantPreview(entries, u"AppGradientBackground"_s, u"custom colors / stops / begin / end"_s, [](QWidget* stage) {
        return washBox({.isAuthed = true, .colors = QList<QColor>{colorScheme(stage).primary, pageBackground(stage)}, .stops = QList<double>{0.0, 0.6}});
    });
    attachPreview(entries, u"CardGlowBackdrop"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({decorationStage({smallTitle(stage, "Card content", "محتوى البطاقة"), new CardGlowBackdrop()})});
    });
    // Uses the numbers from the variant's sample, 0.22 and 1, so that what is shown agrees with
    // the text. Change both together.
    attachVariantPreview(entries, u"CardGlowBackdrop"_s, u"color / glowOpacity / dotsOpacity"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({decorationStage({new CardGlowBackdrop(tertiaryOf(stage), 0.22, 1)})});
    });
    // The card paints its own surface, so it needs only a size and no stage behind it.
    attachPreview(entries, u"GlowCard"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({fixedBox(new GlowCard({.child = smallTitle(stage, "GlowCard", "بطاقة متوهجة")}), 260, 130)});
    });
    attachVariantPreview(entries, u"GlowCard"_s, u"tinted + bordered"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        // Designated initialisers must follow the order in which the members are declared, so
        // these lines cannot be sorted freely. `borderRadius` is written out as 16, so it does not
        // follow a change to the shared radius constants.
        return previewRow({fixedBox(new GlowCard({.child = smallTitle(stage, "Tinted", "مصبوغة"),
                                                  .color = tertiaryOf(stage),
                                                  .surfaceColor = scheme.surfaceContainerLowOr(),
                                                  .borderRadius = 16,
                                                  .borderColor = scheme.outlineVariant}),
                                    260, 130)});
    });
    // Builds its box by hand instead of using fixedBox(), because this widget has to sit directly
    // in a box layout and take up the rest of its main axis. The stretch of 1 gives it that space,
    // and the fixed height of 140 provides the bound.
    attachPreview(entries, u"DecorationContainer"_s, [](QWidget* stage) -> QWidget* {
        auto* box = new QWidget;
        box->setFixedSize(260, 140);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new DecorationContainer(centredTitle(stage, "Sheet body", "جسم الورقة")), 1);
        return previewRow({box});
    });
    attachPreview(entries, u"GradientProgressBar"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        // Shows a partly filled bar: 65 percent of the 240 width set below comes to 156. Only the
        // width is fixed, so the height remains the bar's own.
        auto* bar = new GradientProgressBar(65, {scheme.primary, tertiaryOf(stage)}, scheme.surfaceContainerHighestOr());
        bar->setFixedWidth(240);
        return previewRow({bar});
    });
    // The two ends of the range differ only in label and number, so one loop attaches both. The
    // braces deduce the element type from the first pair, so all pairs must have matching types.
    for (const auto& [label, percent] : {std::pair{u"percent: 0 — fully rounded empty track"_s, 0},
                                         std::pair{u"percent: 100 — fully rounded fill"_s, 100}}) {
        // `percent` is copied into the factory, so each one keeps its own value, 0 or 100, after
        // the loop has moved on. Capturing a structured binding like this requires C++20.
        attachVariantPreview(entries, u"GradientProgressBar"_s, label, [percent](QWidget* stage) -> QWidget* {
            const ColorScheme scheme = colorScheme(stage);
            auto* bar = new GradientProgressBar(percent, {scheme.primary, tertiaryOf(stage)}, scheme.surfaceContainerHighestOr());
            bar->setFixedWidth(240);
            return previewRow({bar});
        });
    }
    attachPreview(entries, u"NeumorphicContainer"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({fixedBox(new NeumorphicContainer(centredTitle(stage, "Neumorphic", "بارز ناعم")), 220, 90)});
    });
    attachPreview(entries, u"GlassyShapes"_s, [](QWidget*) -> QWidget* {
        return previewRow({decorationStage({new GlassyShapes()}, lowSurface())});
    });
    attachVariantPreview(entries, u"GlassyShapes"_s, u"color — re-tint the wash"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({decorationStage({new GlassyShapes(tertiaryOf(stage))}, lowSurface())});
    });
    attachPreview(entries, u"GlassyShapesPainter"_s, [](QWidget*) -> QWidget* {
        return previewRow({painterBox([](QPainter& p, QSizeF size, const QWidget* w) {
            paintGlassyShapes(p, size, colorScheme(w).primary, w->isRightToLeft());
        }, lowSurface(), QSize(160, 120))});
    });
    // Makes a factory for a ribbon on a line of its own. The line is returned without
    // previewRow(), so its width is left open and the ribbon can be seen flush against the leading
    // edge.
    const auto ribbon = [](std::function<QColor(const QWidget*)> color) {
        return [color](QWidget*) -> QWidget* {
            auto* box = new QWidget;
            box->setFixedHeight(44);
            auto* line = new QHBoxLayout(box);
            line->setContentsMargins(0, 0, 0, 0);
            // Without an alignment the layout would stretch the ribbon to the full height of 44.
            // With no colour function given, the ribbon receives an invalid QColor, which stands
            // for no choice of colour.
            line->addWidget(new NewRibbon(color ? color(box) : QColor()), 0, Qt::AlignLeading | Qt::AlignVCenter);
            line->addStretch(1);
            return box;
        };
    };
    attachPreview(entries, u"NewRibbon"_s, ribbon({}));
    // Takes the accent from `stage`, since the new box has no parent yet from which it could
    // inherit a theme.
    attachVariantPreview(entries, u"NewRibbon"_s, u"color — re-tint the banner"_s, [](QWidget* stage) -> QWidget* {
        auto* box = new QWidget;
        box->setFixedHeight(44);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new NewRibbon(tertiaryOf(stage)), 0, Qt::AlignLeading | Qt::AlignVCenter);
        line->addStretch(1);
        return box;
    });
    // No background and no clip: the painter draws its own outline, and corners rounded to 8 would
    // cut into it in a box only 26 high.
    attachPreview(entries, u"NewRibbonPainter"_s, [](QWidget*) -> QWidget* {
        return previewRow({painterBox([](QPainter& p, QSizeF size, const QWidget* w) {
            paintNewRibbon(p, size, colorScheme(w).primary, w->isRightToLeft());
        }, {}, QSize(110, 26), /*clip*/ false)});
    });
    // Makes the three orbit previews from four settings. The two flags stand side by side and are
    // easy to swap: `compact` comes first and picks the geometry, `onPrimary` second and picks the
    // ring colour. For example, orbit(110, true, false, 0.09) gives a 260 × 110 stage with compact
    // geometry and white rings at opacity 0.09.
    const auto orbit = [](int height, bool compact, bool onPrimary, double opacity) {
        return [=](QWidget* stage) -> QWidget* {
            // The ring colour is settled when the preview is built, because the widget takes a
            // plain colour. The ground behind it comes from schemePrimary() and is read at each
            // paint.
            const QColor ring = onPrimary ? colorScheme(stage).onPrimary : QColor(Qt::white);
            return previewRow({decorationStage({new OrbitPattern(ring, opacity, compact)}, schemePrimary(), 260, height)});
        };
    };
    attachPreview(entries, u"OrbitPattern"_s, orbit(160, false, false, 0.09));
    attachVariantPreview(entries, u"OrbitPattern"_s, u"compact: true — the landing app-bar geometry"_s, orbit(110, true, false, 0.09));
    attachVariantPreview(entries, u"OrbitPattern"_s, u"color / opacity — stronger, re-tinted rings"_s, orbit(160, false, true, 0.3));
    // The painter counterpart of `orbit`. The opacity is fixed at 0.3, and the ring colour is read
    // inside the paint function, so here the rings follow the theme at each repaint just as the
    // ground does.
    const auto orbitPainter = [](QSize size, bool compact) {
        return [=](QWidget*) -> QWidget* {
            return previewRow({painterBox([compact](QPainter& p, QSizeF area, const QWidget* w) {
                paintOrbitPattern(p, area, colorScheme(w).onPrimary, 0.3, compact);
            }, schemePrimary(), size)});
        };
    };
    attachPreview(entries, u"OrbitPatternPainter"_s, orbitPainter(QSize(180, 130), false));
    // 200 × 85 is about half of the 402 × 170 named in the label, which keeps the proportions of
    // the header while fitting the catalog.
    attachVariantPreview(entries, u"OrbitPatternPainter"_s, u"compact: true — the 402×170 Figma header arcs"_s,
                         orbitPainter(QSize(200, 85), true));
    attachPreview(entries, u"TopCornerGrid"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({decorationStage({new TopCornerGrid(colorScheme(stage).primary)}, lowSurface())});
    });
    attachPreview(entries, u"TopCornerGridPainter"_s, [](QWidget*) -> QWidget* {
        return previewRow({painterBox([](QPainter& p, QSizeF size, const QWidget* w) {
            paintTopCornerGrid(p, size, colorScheme(w).primary, w->isRightToLeft());
        }, lowSurface(), QSize(160, 120))});
    });
    // The box has the 280 × 200 size that the description gives for the dot field, so the dots
    // appear at their natural scale. The other painter previews use smaller boxes.
    attachPreview(entries, u"DottedFieldPainter"_s, [](QWidget*) -> QWidget* {
        return previewRow({painterBox([](QPainter& p, QSizeF size, const QWidget* w) {
            paintDottedField(p, size, colorScheme(w).primary, w->isRightToLeft());
        }, lowSurface(), QSize(280, 200))});
    });
}

// Keeps the required order in one place: the entries must exist before previews can be attached to
// them by name.
std::vector<CatalogEntry> decorationEntriesWithPreviews()
{
    std::vector<CatalogEntry> entries = decorationEntries();
    attachDecorationPreviews(entries);
    return entries;
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> decorationsInArabic()
{
    return {
        {u"AppScannerStatusChip"_s,
         u"رقاقة على طبقة الماسح: الكبسولة المقروءة فوق الفيديو التي يستخدمها الرأس لنمط أو حالة. `dark` يخبرها بالأرضية التي تقع عليها (فبث الكاميرا ليس شيئًا تستطيع أخذ عينة منه)، و`active` يعطيها معالجة التحديد، و`onTap` يجعلها عنصر تحكم لا تسمية."_s},
        {u"AppScannerGlassButton"_s,
         u"عنصر التحكم الدائري المصنفر على طبقة الماسح: المصباح وقلب الكاميرا والإغلاق. كرقاقتها الشقيقة يأخذ `dark` للأرضية التي يُرسم فوقها، لأن بث الكاميرا لا يعطيه ما يحسم منه درجة اللون. أيقونته رمز من خط أيقونات أو رمز أيقونة خطية، في المنتصف بحجم 19."_s},
        {u"AppGradientBackground"_s,
         u"غسلة لونية من الأعلى إلى الأسفل بملء الحواف تملأ أباها وتضع `child` فوقها. `isAuthed: true` (الافتراضي) يصبغ من سمة المستأجر النشط؛ و`isAuthed: false` يرسم غسلة علامة Zarvo الثابتة لصفحات ما قبل الدخول. `colors` / `stops` / `begin` / `end` تتجاوز أيًّا من النمطين. الغسلة الافتراضية للمضغوط فقط، فالصفحات العريضة ترسم أرضيتها، لكن تسمية `colors` تعني ظهورها في كل عرض، وهكذا يتشارك بطل الصفحة الرئيسية غسلة واحدة بين الشريط المضغوط والهيكل العريض. `topInset` (افتراضيًا true) إزاحة قديمة 100dp للمضغوط كانت تعوّض مساحة شريط التطبيق؛ مرّر false حيث يفسح شيء آخر للشريط، وإلا تراكم الاثنان."_s},
        {u"CardGlowBackdrop"_s,
         u"طبقة زخرفة البطاقة: توهّج لوني ناعم (من أعلى البداية إلى أسفل النهاية) مع حقل النقاط المتناثرة، تتجاهل إدخال المؤشر وتوضع خلف محتوى البطاقة وتملؤها. `color` افتراضيه `colorScheme.primary`."_s},
        {u"GlowCard"_s,
         u"بطاقة ترتدي CardGlowBackdrop أصلًا: تعبئة السطح وزوايا مدوّرة (AppRadius.card) وحدود وظل وحشوة اختيارية، مقصوصة افتراضيًا. لا يحتاج موضع الاستدعاء إلى طبقات من عنده."_s},
        {u"DecorationContainer"_s,
         u"معالجة الورقة: شريط تدرج أساسي 5dp يطل فوق لوح سطح مدوّر (AppRadius.sheet). يمتد ليملأ بقية المحور الرئيسي لأبيه، فيجب أن يقع مباشرة في تخطيط صندوقي عمودي أو أفقي محدود المحور الرئيسي."_s},
        {u"GradientProgressBar"_s,
         u"شريط 5dp يستخدم جزؤه الممتلئ `gradient`. `percent` عدد صحيح من 0 إلى 100 (يُستخدم مباشرة لتقسيم المرونة) والزاوية المدوّرة تتبع اتجاه القراءة، فينعكس في العربية."_s},
        {u"NeumorphicContainer"_s,
         u"سطح بارز ناعم (عمق 0.7، مستطيل مدوّر 35r) تستخدمه شاشات الحضور. الظلال في الوضع الفاتح فقط، والوضع الداكن شفاف. يأخذ ابنه عبر `widget:` لا `child:`."_s},
        {u"GlassyShapes"_s,
         u"غسلة عضوية شديدة التمويه لخلفيات البطاقات الكبيرة: ثلاث كتل متداخلة تميل إلى حافة النهاية والأسفل، منعكسة في RTL. `color` افتراضيه `colorScheme.primaryContainer`. هو سطح مرسوم مجرد، فيعطيه المضيف حجمًا (مثلًا بجعله يملأ تخطيطًا مكدّسًا)."_s},
        {u"GlassyShapesPainter"_s,
         u"الرسّام وراء GlassyShapes: `color` مع `isAr` (يعكس الغسلة كلها في RTL). استخدمه مباشرة حين تملك حدث رسم أصلًا."_s},
        {u"NewRibbon"_s,
         u"شارة «جديد» ملاصقة لحافة البداية: حدود متقطعة وذيل مطوي ولون تمييز أغمق، موسومة بـ `context.loc.kind_new`. `isAr` مطلوب (يعكس الشارة)؛ و`color` افتراضيه أساسي السمة."_s},
        {u"NewRibbonPainter"_s,
         u"رسّام NewRibbon: شارة بشفافية 0.55 بزوايا نهاية مدوّرة وخط متقطع 0.6dp والذيل المطوي مرسوم أسفل حافة البداية مباشرة. ينعكس حسب `isAr`."_s},
        {u"OrbitPattern"_s,
         u"حلقات «مدار» بيضاء خافتة وخطوط إرشاد للوحات البطل وأشرطة التطبيق. يملأ أباه المكدّس، فيوضع مباشرة في تخطيط مكدّس. يرسم عمدًا خارج حواف المضيف؛ فاقصص المضيف حين لا يُراد التجاوز."_s},
        {u"OrbitPatternPainter"_s,
         u"رسّام OrbitPattern: `color` و`opacity` و`compact`. يبقى عامًّا ليتخطى الغلافَ مستدعٍ يملك حدث رسم أو طبقة مالئة أصلًا."_s},
        {u"TopCornerGrid"_s,
         u"شبكة مائلة خافتة (خلايا 48×66، نحو ‎-15°) مثبتة في زاوية أعلى البداية وتخفت شعاعيًا بعيدًا عنها؛ والمحور ينعكس في RTL. `color` افتراضيه `colorScheme.inversePrimary`. هي سطح مرسوم مجرد، يحدد المضيف حجمه ويقصه."_s},
        {u"TopCornerGridPainter"_s,
         u"رسّام TopCornerGrid: `lineColor` مع `isAr`. يخط شبكة 1dp أكبر من المساحة في كل اتجاه خلف تلاشٍ شعاعي (0.14 → 0) مركزه محور الزاوية."_s},
        {u"DottedFieldPainter"_s,
         u"حقل النقاط المتناثرة من Figma: 41 نقطة ثابتة (الموضع ونصف القطر والشفافية مضمّنة) على بطاقة 280×200 ومنعكسة في RTL. يقوده CardGlowBackdrop أصلًا؛ فاستخدمه مباشرة لبطاقة مخصصة."_s},
    };
}

} // namespace

// The one function here that the rest of the program can reach, as everything else sits in the
// unnamed namespace. Nothing is cached, so each call builds the whole list again, with new preview
// factories.
CatalogSection decorationsSection()
{
    // The Arabic texts are merged last, into entries that already carry their previews. The two
    // arguments of withArabicDescriptions() may be evaluated in either order, which is harmless
    // because neither depends on the other.
    return {
        .title = u"Decorations & Backgrounds"_s,
        .arabicTitle = u"الزخارف والخلفيات"_s,
        .icon = CatalogIcons::sparkles(),
        .description = u"Washes, glows, grids and painters that dress a surface. Purely visual — stack them behind "
                       u"content, never inside it."_s,
        .arabicDescription = u"غسلات لونية وتوهّجات وشبكات ورسّامون يزيّنون السطح. مرئية بحتة: ضعها خلف المحتوى، لا داخله أبدًا."_s,
        .entries = withArabicDescriptions(decorationEntriesWithPreviews(), decorationsInArabic()),
    };
}

} // namespace zarvo
