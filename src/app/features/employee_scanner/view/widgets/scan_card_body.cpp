/*
 * Builds the body of a scan result card from the blocks and actions of a ScanEntry, and decides
 * which links on it may leave the app. The constructor stacks metric and field panels in block
 * order and puts the action buttons last. Taps on rows and buttons end in launchScanUri, which
 * opens only what isOpenableScanLink accepts. A record action with an id first asks a use case for
 * its address, so that path finishes later, when the card may already be gone. Row and button
 * texts are fixed while building, whereas panel and badge colours are read at each paint.
 */
#include "features/employee_scanner/view/widgets/scan_card_body.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/platform/url_launcher.h"
#include "core/state/guarded_by.h"
#include "features/employee_scanner/application/employee_scanner_state.h"
#include "features/employee_scanner/domain/employee_scanner_repository.h"
#include "features/employee_scanner/view/scanner_desk_texts.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrlQuery>

namespace zarvo {

namespace {

using ScanDeskColorsOf = std::function<std::pair<QColor, QColor>(const QWidget*)>;

// A rounded panel: fill and border from the screen's scheme, read as it paints.
class ScanDeskPanel final : public QWidget {
public:
    // The colour function is kept and called at each paint with this widget, so it must not hold
    // on to anything shorter-lived than the panel. It returns the fill first and the border
    // second.
    ScanDeskPanel(ScanDeskColorsOf colors, double radius, QWidget* parent = nullptr)
        : QWidget(parent), m_colors(std::move(colors)), m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto [fill, border] = m_colors(this);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        // A one pixel pen is centred on its path. The half pixel inset puts the stroke wholly
        // inside: on a panel 100 wide the path runs from 0.5 to 99.5 and the border fills the
        // outermost pixels, where otherwise its outer half would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    ScanDeskColorsOf m_colors;
    double m_radius;
};

// Only a locale equal to "en" takes the English text; every other value takes the Arabic one.
QString scanCardPick(const QWidget* context, const char* english, const char* arabic)
{
    return zarvo::locale(context) == QLatin1String("en") ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

// Accepts an optional plus, then a digit, then digits, spaces and hyphens, so "+20 100-200"
// passes. An empty text, "*100#" and a number with a ";" parameter do not. The class is 0-9, so
// digits of other scripts are refused as well.
bool scanDeskTelNumber(const QString& number)
{
    static const QRegularExpression allowed(QStringLiteral("^\\+?[0-9][0-9 \\-]*$"));
    return allowed.match(number).hasMatch();
}

bool scanDeskOneAddress(const QString& address)
{
    static const QRegularExpression one(QStringLiteral("^[^@\\s,;?&<>\"']+@[^@\\s,;?&<>\"']+\\.[^@\\s,;?&<>\"']+$"));
    return one.match(address).hasMatch();
}

// In tel and mailto links the number or address is the path. Decoding it fully lets the checks see
// the real characters: an escaped %2C is tested as a comma and refused, not passed as three
// harmless-looking ones.
QString scanDeskLinkText(const QUrl& uri) { return uri.path(QUrl::FullyDecoded); }

// The label is made without a parent; the layout it is added to hands it to the panel, which then
// owns it.
KitLabel* scanDeskLabel(const QString& text, TextRole role, KitLabel::ColorOf color = {})
{
    auto* label = new KitLabel(text, role, std::move(color));
    label->setWordWrap(true);
    return label;
}

QColor scanDeskVariant(const QWidget* w) { return colorScheme(w).onSurfaceVariant; }

} // namespace

// Reads six hex digits, or eight with the alpha first, after an optional "#" and "0x". "#FF336699"
// loses its "#" and then "FF", leaving 336699, which is red 51, green 102, blue 153. Other
// lengths, the three-digit short form included, give nullopt.
std::optional<QColor> parseScanHex(const QString& text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(u'#')) {
        hex.remove(0, 1);
    }
    if (hex.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        hex.remove(0, 2);
    }
    // The leading alpha pair is dropped, so the result is opaque; tintedBadgeColors sets its own
    // alpha.
    if (hex.size() == 8) {
        hex.remove(0, 2);
    }
    if (hex.size() != 6) {
        return std::nullopt;
    }
    // The number alone cannot tell black from a failed parse, since both are 0, so ok has to be
    // checked.
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return QColor::fromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The ground is the given colour at 24 percent opacity on dark screens and 14 percent on light
// ones. The label keeps only the hue, with saturation and lightness fixed, so a very pale and a
// very deep blue get the same kind of label.
ScanBadgeColors tintedBadgeColors(const QColor& color, bool dark)
{
    QColor background = color;
    background.setAlphaF(dark ? 0.24f : 0.14f);
    const QColor hsl = color.toHsl();
    // Qt reports a negative hue for greys. Hue 0 stands in for it, so the label of a grey badge
    // takes a red tone.
    const QColor foreground = QColor::fromHslF(hsl.hslHueF() < 0 ? 0 : hsl.hslHueF(), 0.55f, dark ? 0.75f : 0.30f);
    return ScanBadgeColors{background, foreground.toRgb()};
}

// A missing colour and one that cannot be read both give nullopt, which lets the caller move on to
// its next choice.
std::optional<ScanBadgeColors> scanBadgeColors(const std::optional<QString>& hex, bool dark)
{
    if (!hex) {
        return std::nullopt;
    }
    const std::optional<QColor> color = parseScanHex(*hex);
    return color ? std::optional(tintedBadgeColors(*color, dark)) : std::nullopt;
}

// ---- badge ----

ScanBadgeView::ScanBadgeView(ScanBadge badge, std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent), m_badge(std::move(badge)), m_tint(std::move(tint))
{
    // The label is painted, not held in a child widget, so assistive tools learn it only from this
    // name.
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ScanBadgeView::text() const { return m_badge.label.resolve(isAr(this)); }

// The badge's own colour wins, then the tint handed in by the owner. An unreadable own colour also
// falls through to the tint. With neither, nullopt tells paintEvent to use the scheme's neutral
// colours.
std::optional<ScanBadgeColors> ScanBadgeView::colorsShown() const
{
    if (std::optional<ScanBadgeColors> own = scanBadgeColors(m_badge.color, isDark(this))) {
        return own;
    }
    if (m_tint) {
        return tintedBadgeColors(*m_tint, isDark(this));
    }
    return std::nullopt;
}

// The font set here has to match the one in paintEvent, or the label is clipped or sits loose. The
// 20 is the 10 on each side: a label 46 wide gives a badge of 66 by 24.
QSize ScanBadgeView::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(f);
    return QSize(metrics.horizontalAdvance(text()) + 20, 24);
}

void ScanBadgeView::paintEvent(QPaintEvent*)
{
    // ┌──10── label ──10──┐ 24 high, fully rounded
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const std::optional<ScanBadgeColors> pair = colorsShown();
    p.setPen(Qt::NoPen);
    p.setBrush(pair ? pair->background : withAlpha(scheme.outlineVariant, 0.4));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    // The pair's label colour, deepened where it falls short on its ground.
    p.setPen(pair ? WcagContrast::readableOn(pair->foreground,
                                             WcagContrast::blended(pair->background, scheme.surfaceContainerHighestOr()))
                  : scheme.outline);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- links ----

bool isOpenableScanLink(const QUrl& uri)
{
    // This is an allow-list: https, tel and mailto may pass and every other scheme, plain http
    // included, ends at the final false. QUrl stores the scheme in lower case, so "HTTPS" matches
    // too.
    if (!uri.isValid()) {
        return false;
    }
    const QString scheme = uri.scheme();
    if (scheme == QLatin1String("https")) {
        // User info is refused because in a name@host link the part before the @ can be mistaken
        // for the host that will be opened.
        return !uri.host().isEmpty() && uri.userInfo().isEmpty();
    }
    if (scheme == QLatin1String("tel")) {
        return !uri.hasQuery() && !uri.hasFragment() && scanDeskTelNumber(scanDeskLinkText(uri));
    }
    if (scheme == QLatin1String("mailto")) {
        // A mailto query can carry further recipients, a subject or a body, so a link with one is
        // refused even if its address is fine.
        return !uri.hasQuery() && !uri.hasFragment() && scanDeskOneAddress(scanDeskLinkText(uri));
    }
    return false;
}

// The row's own uri comes first, and the value is turned into a link only if that uri is absent or
// empty. A uri that fails the closing check gives nullopt; there is no second try from the value.
std::optional<QUrl> scanIntentLink(const ScanIntentRow& row, const QString& mapsHost)
{
    QUrl link;
    if (row.uri && !row.uri->isEmpty()) {
        link = QUrl(*row.uri, QUrl::StrictMode);
    } else {
        switch (row.intent) {
        case ScanIntent::call:
            link.setScheme(QStringLiteral("tel"));
            link.setPath(row.value);
            break;
        case ScanIntent::email:
            if (row.value.contains(u'?')) {
                return std::nullopt;
            }
            link.setScheme(QStringLiteral("mailto"));
            link.setPath(row.value);
            break;
        case ScanIntent::viewMap:
            // A value that is already a link is taken as it is. The test also lets a plain http
            // link in here, but the closing check then refuses it.
            if (row.value.startsWith(QLatin1String("http"))) {
                link = QUrl(row.value, QUrl::StrictMode);
            } else {
                link.setScheme(QStringLiteral("https"));
                link.setHost(mapsHost);
                link.setPath(QStringLiteral("/"));
                QUrlQuery query;
                // The place becomes the q parameter, and QUrlQuery encodes an & in its name so
                // that it does not start another parameter. With an empty mapsHost the link has no
                // host and is refused below.
                query.addQueryItem(QStringLiteral("q"), row.value);
                link.setQuery(query);
            }
            break;
        // Reached only when the row has no uri; a row with intent none and a usable uri still gets
        // its link.
        case ScanIntent::none: return std::nullopt;
        }
    }
    return isOpenableScanLink(link) ? std::optional(link) : std::nullopt;
}

void launchScanUri(QWidget* context, const QUrl& uri)
{
    // The check is repeated here because button links and addresses answered by the use case
    // arrive without having passed it. A refused link ends quietly, with no message.
    if (!isOpenableScanLink(uri)) {
        return;
    }
    const bool web = uri.scheme() == QLatin1String("https");
    const bool opened = web ? launchHttpsUrl(uri, LaunchMode::externalApplication)
                            : urlLauncher().launch(uri, LaunchMode::externalApplication);
    // With a null context the link is still tried, but a failure has no screen to be reported on.
    if (opened || !context) {
        return;
    }
    if (web) {
        AppFlash::show(context, AppFlash::Args{.status = AppFlashStatus::error,
                                               .title = scanCardPick(context, "Something went wrong — try again",
                                                                     "حدث خطأ ما — حاول مرة أخرى")});
        return;
    }
    // When no app takes a call or mail link, the bare number or address goes to the clipboard so
    // the user can still use it. Only the message is wrapped in ltrIsolate, which keeps a leading
    // plus in front on a right-to-left screen; the clipboard gets the plain text.
    const QString copied = scanDeskLinkText(uri);
    QApplication::clipboard()->setText(copied);
    AppFlash::show(context, AppFlash::Args{.status = AppFlashStatus::success,
                                           .title = scanCardPick(context, "Copied", "تم النسخ"),
                                           .message = ltrIsolate(copied)});
}

// ---- body ----

ScanEntryBody::ScanEntryBody(ScanEntry entry, std::optional<QString> scanTime, Deps deps, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_deps(std::move(deps))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Panels follow the order of the entry's blocks. A block that is neither of these two kinds is
    // passed over.
    for (const ScanBlock& block : m_entry.blocks) {
        if (const auto* metric = std::get_if<ScanMetricBlock>(&block)) {
            addMetric(column, *metric);
        } else if (const auto* fields = std::get_if<ScanFieldsBlock>(&block)) {
            addFields(column, *fields);
        }
    }
    if (!m_entry.actions.empty() || scanTime) {
        column->addSpacing(12);
        addFooter(column);
    }
}

void ScanEntryBody::addMetric(QVBoxLayout* column, const ScanMetricBlock& block)
{
    // ┌─16─ title ──────────────────────┐
    // │     value  metric     ⟷   badge │ panel radius 16, primary → gold wash
    // └─16──────────────────────────────┘
    const bool ar = isAr(this);
    auto* panel = new ScanDeskPanel(
        [](const QWidget* w) {
            const ColorScheme s = colorScheme(w);
            return std::pair{withAlpha(s.primary, 0.10), withAlpha(s.outlineVariant, 0.5)};
        },
        16);
    panel->setObjectName(QStringLiteral("scanMetricStrip"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 16, 16, 16);
    inner->setSpacing(4);
    if (block.title && !block.title->isBlank()) {
        inner->addWidget(scanDeskLabel(block.title->resolve(ar), TextRole::labelSmall, scanDeskVariant));
    }
    auto* figures = new QHBoxLayout;
    figures->setSpacing(4);
    auto* value = scanDeskLabel(block.value, TextRole::titleMedium);
    // The figure stays on one line; the metric beside it may wrap.
    value->setWordWrap(false);
    figures->addWidget(value, 0, Qt::AlignBottom);
    if (block.metric) {
        figures->addWidget(scanDeskLabel(block.metric->resolve(ar), TextRole::bodySmall, scanDeskVariant), 0, Qt::AlignBottom);
    }
    // The stretch takes the spare width, which holds the figures at the start edge and pushes the
    // badge to the end.
    figures->addStretch(1);
    if (block.badge) {
        figures->addWidget(new ScanBadgeView(*block.badge), 0, Qt::AlignBottom);
    }
    inner->addLayout(figures);
    column->addSpacing(12);
    column->addWidget(panel);
    m_panels << panel;
}

void ScanEntryBody::addFields(QVBoxLayout* column, const ScanFieldsBlock& block)
{
    // Returning before the panel is made keeps an empty block from leaving a framed gap, even if
    // it has a title.
    if (block.fields.empty() && block.intents.empty()) {
        return;
    }
    const bool ar = isAr(this);
    auto* panel = new ScanDeskPanel(
        [](const QWidget* w) {
            const ColorScheme s = colorScheme(w);
            return std::pair{withAlpha(s.surfaceContainerHighest, 0.25), withAlpha(s.outlineVariant, 0.4)};
        },
        12);
    panel->setObjectName(QStringLiteral("scanFieldsSection"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 8, 16, 8);
    inner->setSpacing(0);
    if (block.title && !block.title->isBlank()) {
        auto* title = scanDeskLabel(block.title->resolve(ar).toUpper(), TextRole::labelSmall, scanDeskVariant);
        title->setContentsMargins(0, 4, 0, 4);
        inner->addWidget(title);
    }
    // A divider goes in front of each row but the first, so three rows get two dividers and none
    // hangs at the panel's edge.
    bool first = true;
    for (const ScanRow& row : block.fields) {
        if (!first) {
            auto* divider = new ScanDeskPanel(
                [](const QWidget* w) {
                    const QColor line = withAlpha(colorScheme(w).outlineVariant, 0.3);
                    return std::pair{line, line};
                },
                0);
            divider->setFixedHeight(1);
            inner->addWidget(divider);
        }
        first = false;
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        auto* label = scanDeskLabel(row.label.resolve(ar), TextRole::labelLarge, scanDeskVariant);
        auto* value = scanDeskLabel(row.value.resolve(ar), TextRole::bodySmall);
        value->setWeight(500);
        // Equal stretch gives label and value half the width each, and the top alignment keeps
        // their first lines level when one of them wraps.
        line->addWidget(label, 1, Qt::AlignTop);
        line->addWidget(value, 1, Qt::AlignTop);
        inner->addLayout(line);
    }
    for (const ScanIntentRow& row : block.intents) {
        if (row.value.isEmpty()) {
            continue;
        }
        // Without a usable link the row is still shown for reading, but it gets no tap handler and
        // is left out of keyboard focus.
        const std::optional<QUrl> link = scanIntentLink(row, m_deps.mapsHost);
        auto* tile = new KitTapTarget;
        tile->setObjectName(QStringLiteral("scanIntentRow"));
        tile->setAccessibleName(row.label.resolve(ar) + QStringLiteral(": ") + row.value);
        if (link) {
            // The address is copied into the handler because link ends with this loop pass. The
            // tile is a descendant of the card, so capturing this is sound for as long as it can
            // be tapped.
            tile->setOnTap([this, url = *link] { launchScanUri(this, url); });
        } else {
            tile->setFocusPolicy(Qt::NoFocus);
        }
        auto* rowLayout = new QHBoxLayout(tile);
        rowLayout->setContentsMargins(12, 12, 12, 12);
        rowLayout->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(scanDeskLabel(row.label.resolve(ar), TextRole::labelSmall, scanDeskVariant));
        auto* value = new KitLabel(row.value, TextRole::labelMedium);
        value->setElided(true);
        if (row.intent != ScanIntent::none) {
            // A number, an address or a place reads left to right in either
            // language; on an Arabic screen it stands at the end edge.
            value->setLayoutDirection(Qt::LeftToRight);
            // AlignAbsolute stops Qt from mirroring left to right by layout direction, so the text
            // stands at the left edge in both languages.
            value->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        }
        texts->addWidget(value);
        rowLayout->addLayout(texts, 1);
        if (link && row.intent == ScanIntent::viewMap) {
            auto* chip = new KitLabel(scanCardPick(this, "Open in maps", "فتح في الخرائط"), TextRole::labelSmall,
                                      [](const QWidget* w) { return colorScheme(w).primary; });
            chip->setObjectName(QStringLiteral("scanOpenInMaps"));
            chip->setWeight(600);
            rowLayout->addWidget(chip);
        }
        inner->addSpacing(12);
        inner->addWidget(tile);
    }
    column->addSpacing(12);
    column->addWidget(panel);
    m_panels << panel;
}

void ScanEntryBody::addFooter(QVBoxLayout* column)
{
    m_footer = new QWidget;
    m_footer->setObjectName(QStringLiteral("scanCardFooter"));
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const bool ar = isAr(this);
    for (const ScanAction& action : m_entry.actions) {
        const QString label = labelOf(action).resolve(ar);
        const std::optional<QString>& web = webUrlOf(action);
        // A button needs a label and somewhere to go. A record action may go by id or by web
        // address, so one with an id and no address stays; any other action needs a non-empty
        // address. Whether that address may be opened is settled later, in launchScanUri.
        bool usable = !label.isEmpty();
        if (const auto* open = std::get_if<ScanOpenRecordAction>(&action)) {
            usable = usable && (open->id || (web && !web->isEmpty()));
        } else {
            usable = usable && web && !web->isEmpty();
        }
        if (!usable) {
            continue;
        }
        auto* button = new AppActionButton(AppActionButton::Args{.label = label, .primary = styleOf(action) == ScanActionStyle::primary});
        button->setOnTap([this, button, action] { press(button, action); });
        row->addWidget(button, 1);
        m_buttons << button;
    }
    // The band is as high as its buttons from the start: a scrolling feed
    // measures the card before the buttons are first laid out.
    int band = 0;
    for (AppActionButton* button : std::as_const(m_buttons)) {
        // The style can change a button's font and so its height; polishing first makes the size
        // hint below the final one.
        button->ensurePolished();
        // The tallest button sets the band, with 44 as the floor: hints of 40 and 52 give 52, a
        // single 40 gives 44. With no buttons the loop does not run and the band stays 0.
        band = std::max({band, 44, button->sizeHint().height()});
    }
    m_footer->setMinimumHeight(band);
    column->addWidget(m_footer);
}

// An action without a record id opens its web address at once. One with an id shows the spinner
// and asks the use case, falling back to the action's own address if that fails.
void ScanEntryBody::press(AppActionButton* button, const ScanAction& action)
{
    const auto* open = std::get_if<ScanOpenRecordAction>(&action);
    if (!open || !open->id) {
        const std::optional<QString>& web = webUrlOf(action);
        if (web) {
            launchScanUri(this, QUrl(*web, QUrl::StrictMode));
        }
        return;
    }
    // A tap while the spinner runs is dropped, so one button never has two requests under way.
    if (button->showsSpinner() || !m_deps.actionUrl) {
        return;
    }
    button->setLoading(true);
    // These are copies because the request outlives this call, and the action reference with it.
    // The shared pointer also keeps the use case alive until the answer is in.
    const std::shared_ptr<CodeActionUrlUseCase> useCase = m_deps.actionUrl;
    const CodeActionParams params{open->target, *open->id};
    const std::optional<QString> fallback = open->webUrl;
    // The lambda captures nothing and takes everything as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures would live in the temporary lambda, which is
    // destroyed once this statement ends, while the coroutine may still be waiting.
    fireAndForget([](ScanEntryBody* self, AppActionButton* button, std::shared_ptr<CodeActionUrlUseCase> useCase,
                     CodeActionParams params, std::optional<QString> fallback) -> QCoro::Task<void> {
        // The button is the card's own: while it lives, so does the card.
        const auto answer = co_await guardedQuietly(button, (*useCase)(params));
        // Both raw pointers may dangle after the wait, so neither self nor button may be touched
        // before this test.
        if (!answer) {
            co_return; // the card left the screen meanwhile
        }
        // Cleared ahead of the outcome, so that after a failure the button can be pressed again.
        button->setLoading(false);
        if (answer->isSuccess()) {
            launchScanUri(self, answer->value());
            co_return;
        }
        if (fallback) {
            const QUrl plain(*fallback, QUrl::StrictMode);
            // A relative address such as "orders/7" is valid for QUrl but has no scheme. It is not
            // tried, and the failure message is shown instead.
            if (plain.isValid() && !plain.scheme().isEmpty()) {
                launchScanUri(self, plain);
                co_return;
            }
        }
        const ScanFailureKind kind = scanFailureKindOf(answer->failure().exception());
        showSnackBarMessage(self, QIcon(), ScanFailureKindCopy::message(kind, self), true);
    }(this, button, useCase, params, fallback));
}

} // namespace zarvo
