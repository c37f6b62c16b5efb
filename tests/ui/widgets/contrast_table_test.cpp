// Every text and control colour the kit draws on a background, measured by
// the WCAG formulas against the AA floors: 4.5:1 for text, 3:1 for controls
// and large text. Light and dark, the brand theme and tenant themes, the
// plain scheme and the page palette.

#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_toggles.h"

#include "kit_fixture.h"

#include <QLabel>
#include <functional>

namespace zarvo::test {
namespace {

constexpr double kText = 4.5;
constexpr double kControl = 3.0;

// `color` as it shows over the opaque `ground`.
QColor over(const QColor& color, const QColor& ground)
{
    // Each channel is mixed by alpha: black at 0.12 over white gives 0 * 0.12 + 1 * 0.88 = 0.88.
    // The result is opaque, and an opaque `color` comes back as it is. The ground's own alpha is
    // not read, so a translucent ground has to be flattened first.
    const double a = color.alphaF();
    return QColor::fromRgbF(float(color.redF() * a + ground.redF() * (1 - a)),
                            float(color.greenF() * a + ground.greenF() * (1 - a)),
                            float(color.blueF() * a + ground.blueF() * (1 - a)));
}

// One way to build a theme; `name` only serves the failure messages.
struct Theme {
    QString name;
    bool dark;
    // Empty for the brand theme. Whether it is set is also passed on when the theme is built.
    std::optional<TenantColors> tenant;
};

// Two modes with three colour sources each, so six themes.
QList<Theme> themes()
{
    QList<Theme> out;
    for (const bool dark : {false, true}) {
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
        out.append({QStringLiteral("brand ") + mode, dark, std::nullopt});
        // A pale and a dark tenant colour: the scheme's tones must hold for both.
        out.append({QStringLiteral("yellow tenant ") + mode, dark, TenantColors{QStringLiteral("#FFC107"), std::nullopt}});
        out.append({QStringLiteral("navy tenant ") + mode, dark, TenantColors{QStringLiteral("#0D0134"), std::nullopt}});
    }
    return out;
}

// Holds functions and not colours, because the same pair is read again from each theme's schemes.
struct Pair {
    const char* name;
    // The lowest ratio allowed, either kText or kControl. It belongs to the use and not to the
    // colour, so one colour can be listed under both.
    double floor;
    // Gets the scheme and the status colours, so that a pair can take its text from one and its
    // ground from the other. The colour may be translucent, since ratioOf() flattens it.
    std::function<QColor(const ColorScheme&, const AppColors&)> foreground;
    std::function<QColor(const ColorScheme&, const AppColors&)> background;
};

QList<Pair> themePairs()
{
    using S = const ColorScheme&;
    using C = const AppColors&;
    // The primary colour on the surface is listed twice, at 4.5 as a link and at 3 as a control: a
    // theme with a ratio of 3.5 would fail the first and pass the second. A colour that gains a
    // new use or a new ground needs an entry of its own here.
    return {
        {"on-surface / surface", kText, [](S s, C) { return s.onSurface; }, [](S s, C) { return s.surface; }},
        {"on-surface / page", kText, [](S s, C) { return s.onSurface; },
         [](S s, C) { return s.surfaceContainerLowestOr(); }},
        {"on-surface-variant / surface", kText, [](S s, C) { return s.onSurfaceVariantOr(); },
         [](S s, C) { return s.surface; }},
        {"on-surface-variant / page", kText, [](S s, C) { return s.onSurfaceVariantOr(); },
         [](S s, C) { return s.surfaceContainerLowestOr(); }},
        {"on-surface-variant / high container", kText, [](S s, C) { return s.onSurfaceVariantOr(); },
         [](S s, C) { return over(s.surfaceContainerHighOr(), s.surface); }},
        {"on-primary / primary", kText, [](S s, C) { return s.onPrimary; }, [](S s, C) { return s.primary; }},
        {"on-primary container / primary container", kText, [](S s, C) { return s.onPrimaryContainer; },
         [](S s, C) { return s.primaryContainerOr(); }},
        {"on-secondary container / secondary container", kText, [](S s, C) { return s.onSecondaryContainer; },
         [](S s, C) { return s.secondaryContainerOr(); }},
        {"on-error / error", kText, [](S s, C) { return s.onError; }, [](S s, C) { return s.error; }},
        {"on-error container / error container", kText, [](S s, C) { return s.onErrorContainer; },
         [](S s, C) { return s.errorContainerOr(); }},
        {"error text / surface", kText, [](S s, C) { return s.error; }, [](S s, C) { return s.surface; }},
        {"primary link / surface", kText, [](S s, C) { return s.primary; }, [](S s, C) { return s.surface; }},
        {"on-inverse surface / inverse surface", kText, [](S s, C) { return s.onInverseSurface; },
         [](S s, C) { return s.inverseSurfaceOr(); }},
        {"on-success / success", kText, [](S, C c) { return c.onSuccess; }, [](S, C c) { return c.success; }},
        {"on-warning / warning", kText, [](S, C c) { return c.onWarning; }, [](S, C c) { return c.warning; }},
        {"on-info / info", kText, [](S, C c) { return c.onInfo; }, [](S, C c) { return c.info; }},
        {"on-success container / success container", kText, [](S, C c) { return c.onSuccessContainer; },
         [](S, C c) { return c.successContainer; }},
        {"on-warning container / warning container", kText, [](S, C c) { return c.onWarningContainer; },
         [](S, C c) { return c.warningContainer; }},
        {"on-info container / info container", kText, [](S, C c) { return c.onInfoContainer; },
         [](S, C c) { return c.infoContainer; }},
        // Status colours write texts too (a payment's "Approved" on its
        // green tint): on the surface, on the page and on their containers.
        {"success text / surface", kText, [](S, C c) { return c.success; }, [](S s, C) { return s.surface; }},
        {"warning text / surface", kText, [](S, C c) { return c.warning; }, [](S s, C) { return s.surface; }},
        {"info text / surface", kText, [](S, C c) { return c.info; }, [](S s, C) { return s.surface; }},
        {"success text / page", kText, [](S, C c) { return c.success; },
         [](S s, C) { return s.surfaceContainerLowestOr(); }},
        {"warning text / page", kText, [](S, C c) { return c.warning; },
         [](S s, C) { return s.surfaceContainerLowestOr(); }},
        {"info text / page", kText, [](S, C c) { return c.info; }, [](S s, C) { return s.surfaceContainerLowestOr(); }},
        {"success text / success container", kText, [](S, C c) { return c.success; },
         [](S, C c) { return c.successContainer; }},
        {"warning text / warning container", kText, [](S, C c) { return c.warning; },
         [](S, C c) { return c.warningContainer; }},
        {"info text / info container", kText, [](S, C c) { return c.info; }, [](S, C c) { return c.infoContainer; }},
        {"outline / surface (field borders, muted glyphs)", kControl, [](S s, C) { return s.outline; },
         [](S s, C) { return s.surface; }},
        {"primary / surface (controls)", kControl, [](S s, C) { return s.primary; }, [](S s, C) { return s.surface; }},
    };
}

// A contrast ratio is only defined for colours as they are seen, so both sides are made opaque
// before they are compared.
double ratioOf(const Pair& pair, const ColorScheme& scheme, const AppColors& colors)
{
    // The order matters: the background is laid on the surface first, and the foreground then on
    // that result. Laying a translucent text straight on the surface would measure it against a
    // ground it is not drawn on.
    const QColor background = over(pair.background(scheme, colors), scheme.surface);
    return WcagContrast::ratio(over(pair.foreground(scheme, colors), background), background);
}

TEST(ContrastTable, EveryThemePairMeetsItsFloor)
{
    // Six themes, two schemes each and thirty pairs make 360 ratios.
    for (const Theme& theme : themes()) {
        // The last argument is true exactly for the themes that have a tenant colour.
        const ThemePtr built = MaterialContext::buildDynamicTheme(nullptr, QLocale(QLocale::English), theme.dark,
                                                                  theme.tenant, theme.tenant.has_value());
        // The page palette is derived from the scheme just built, so both entries belong to the
        // same theme. The status colours come from `built->colors` in both cases.
        const struct {
            const char* name;
            ColorScheme scheme;
        } schemes[] = {{"scheme", built->colorScheme}, {"page palette", PageColorScope::schemeFor(built->colorScheme)}};
        for (const auto& [schemeName, scheme] : schemes) {
            for (const Pair& pair : themePairs()) {
                const double ratio = ratioOf(pair, scheme, built->colors);
                // EXPECT lets the loops go on, so one run names each pair that misses its floor,
                // with its scheme, its theme and the ratio measured.
                EXPECT_GE(ratio, pair.floor) << pair.name << " in the " << schemeName << " of "
                                             << theme.name.toStdString() << ": " << ratio << ":1";
            }
        }
    }
}

// The widgets whose own colour choices once fell below the floors.
TEST(ContrastTable, KitWidgetsKeepTheirTextAndGlyphsReadable)
{
    for (const bool dark : {false, true}) {
        KitWindow window(false, dark);
        // Read from the window itself, so the grounds below are those of the theme the widgets
        // stand in.
        const ColorScheme scheme = colorScheme(window.window.get());
        const QColor page = scheme.surfaceContainerLowestOr();

        // The glyph counts as a control and not as text, so it is held to 3:1, on the surface as
        // well as on the page.
        auto* biometric = window.add(new BiometricButton({BiometricKind::fingerprint}, [] {}));
        for (const QColor& ground : {scheme.surface, page}) {
            EXPECT_GE(WcagContrast::ratio(biometric->glyphColor(), ground), kControl) << "biometric glyph, dark=" << dark;
        }

        // Both tabs carry a count, one on the selected tab and one on the other, so the badges of
        // both states are measured at the end of the loop.
        auto* tabs = window.add(new AppStatusTabs({{QStringLiteral("all"), QStringLiteral("All"), 12},
                                                   {QStringLiteral("ready"), QStringLiteral("Ready"), 3}},
                                                  QStringLiteral("all"), [](const QString&) {}));
        // Two segments with counts again, the first of them selected, which gives two more badges.
        auto* segments = window.add(new AppSegmentedToggle<QString>(
            "orders", {{"orders", {.label = QStringLiteral("Orders"), .count = 12}},
                       {"sub", {.label = QStringLiteral("Sub-orders"), .count = 3}}},
            [](const QString&) {}, 12, 5));
        window.show();
        auto* slide = window.add(new AppSlideAction({.label = QStringLiteral("Slide to check in"), .onComplete = [] {}}));
        // The label is text, so its colour needs the full 4.5 against the track.
        EXPECT_GE(WcagContrast::ratio(slide->foregroundColor(), slide->trackColor()), kText)
            << "slide label, dark=" << dark;
        // The product mark's letter on its own tint: on a page, and on the
        // launcher logo's primary square.
        EXPECT_GE(WcagContrast::ratio(scheme.primary, over(withAlpha(scheme.primary, 0.12), scheme.surface)), kControl)
            << "logo letter, dark=" << dark;
        // The ground is tinted with 12 % of the letter's own colour, which moves it towards the
        // letter. The ratio is therefore lower than that of the plain on-primary pair in the
        // table, and has to be checked apart.
        EXPECT_GE(WcagContrast::ratio(scheme.onPrimary, over(withAlpha(scheme.onPrimary, 0.12), scheme.primary)), kControl)
            << "launcher logo letter, dark=" << dark;
        // The persistent sheet's count, on the sheet's surface; the sheet is
        // made on its page before the page joins the window, as pages are.
        AppPersistentSheetOptions sheetOptions;
        sheetOptions.title = QStringLiteral("Scanned codes");
        // The count is what the pill shows, and the pill is what is measured below.
        sheetOptions.count = 3;
        sheetOptions.collapsedBuilder = [](QWidget*) { return new QLabel(QStringLiteral("3 codes")); };
        sheetOptions.contentBuilder = [](QWidget*) { return new QLabel(QStringLiteral("list")); };
        // Made without a parent; it joins the window only after the sheet has been put on it.
        auto* sheetPage = new QWidget;
        sheetPage->setMinimumSize(400, 300);
        // The options are moved from here and must not be read afterwards.
        const AppPersistentSheet* sheet = AppModal::persistentSheet(std::move(sheetOptions), sheetPage);
        window.add(sheetPage);
        // Queued events are handled before the pill is asked for.
        test::drainEvents();
        // Stops the test before the pill is dereferenced.
        ASSERT_NE(sheet->countPill(), nullptr);
        // The same order as in ratioOf(): the fill is flattened on the surface, then the text on
        // the fill.
        const QColor pillFill = over(sheet->countPill()->fillColor(), scheme.surface);
        EXPECT_GE(WcagContrast::ratio(over(sheet->countPill()->palette().foreground, pillFill), pillFill), kText)
            << "persistent sheet count, dark=" << dark;
        // findChildren searches the whole tree below the widget, so a badge is found however deep
        // it sits in its tab or segment.
        QList<AppCountBadge*> badges = tabs->findChildren<AppCountBadge*>();
        badges += segments->findChildren<AppCountBadge*>();
        // Two from the tabs and two from the segments. Without this check a change that hid the
        // badges would leave the loop with nothing to measure, and the test would still pass.
        ASSERT_EQ(badges.size(), 4);
        for (AppCountBadge* badge : badges) {
            const QColor fill = over(badge->fill(), scheme.surface);
            // The message names the class of the badge's parent, which tells the tabs' badges from
            // the segments'.
            EXPECT_GE(WcagContrast::ratio(over(badge->ink(), fill), fill), kText)
                << badge->parentWidget()->metaObject()->className() << " count " << badge->text().toStdString()
                << ", dark=" << dark;
        }
    }
}

} // namespace
} // namespace zarvo::test
