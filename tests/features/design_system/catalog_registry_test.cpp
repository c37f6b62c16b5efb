// The catalogue's registry: its sixteen sections in their fixed order, the
// entries of each section that is filled in, an entry's search text and the
// rule that marks an entry deprecated.

#include "features/design_system/view/catalog.h"

#include <gtest/gtest.h>

#include <optional>

namespace zarvo::catalog_registry_test {
namespace {

using namespace Qt::Literals::StringLiterals;

// One expected section. The optional tells two cases apart: nullopt leaves the entry names
// unchecked, while an empty list would demand a section with no entries. Every row in the table
// below holds a list, so at present the names of each section are compared.
struct SectionRow {
    QString title;
    // Entry names in order, for the sections whose entries are in.
    std::optional<QStringList> names;
};

// Returns a reference to one shared table, so the caller can keep a reference to a row while it
// loops. The order of the rows and of the names inside them is part of the expectation: moving an
// entry in the catalogue means moving it here too, and adding or removing one also changes the
// counts and the total of 276 further down.
const std::vector<SectionRow>& expectedSections()
{
    // A function-local static is built on the first call and reused afterwards, so calling the
    // function inside a loop does not rebuild the long lists. The strings are compared whole and
    // case-sensitively, which makes suffixes such as "<T>" or "(context.colors)" part of an
    // entry's name.
    static const std::vector<SectionRow> rows{
        {u"Design Tokens"_s,
         QStringList{u"AppSpacing"_s, u"AppRadius"_s, u"AppColors"_s, u"AppStatusTones"_s, u"ToneColors"_s,
                     u"AppSurfaces"_s, u"WcagContrast"_s, u"AppColorsContext (context.colors)"_s,
                     u"AppSurfacesContext (context.surfaces)"_s, u"AppMotion"_s, u"AppBorder"_s, u"AppElevation"_s,
                     u"AppDensity"_s, u"DensityPreference"_s, u"AppDensityContext (context.density)"_s}},
        {u"Theme & Typography"_s,
         QStringList{u"StaticZARVOTheme"_s, u"buildTextTheme"_s, u"getLightThemeFlex"_s, u"getDarkThemeFlex"_s,
                     u"TabularFigures (on TextStyle)"_s, u"PageColorScope"_s}},
        {u"Layout & Responsive"_s,
         QStringList{u"AppWebViewPage"_s, u"AppPersistentSheet"_s, u"AppPageHeader"_s, u"AppDetailHeader"_s,
                     u"AppDetailSections"_s, u"AppListPageBody"_s, u"AppDetailPane"_s, u"AppPagedList<T>"_s,
                     u"AppPageView"_s, u"AppHeaderAction"_s, u"AppViewOption"_s, u"AppPageScaffold"_s,
                     u"AppBreakpoints"_s, u"ResponsiveInfo"_s, u"ResponsiveContextExtension (context.responsive)"_s,
                     u"DeviceCapability (context.isHandheld)"_s, u"WindowSize"_s,
                     u"WindowSizeConstraintsExtension (constraints.materialBreakpoint)"_s,
                     u"WindowSizeMediaQuery (context.windowSize)"_s, u"Responsive"_s, u"AppContentWidth"_s,
                     u"ConstrainedWidth"_s, u"ResponsiveBuilder"_s, u"HorizontalPadding"_s, u"HorizontalSpacing"_s,
                     u"TextScale"_s, u"AppBarHeight"_s, u"InputKind"_s, u"InputKindContext (context.inputKind)"_s,
                     u"useOnscreenKeyboard"_s, u"onscreenKeyboardModeFor"_s, u"onscreenKeyboardThemeFor"_s,
                     u"estimatedOnscreenKeyboardHeight"_s, u"MaterialSpacer"_s, u"VerticalSpacer"_s, u"AppGrid"_s,
                     u"DesktopSplitView"_s, u"DesktopEmptyPane"_s, u"buildDesktopPaneDecoration"_s,
                     u"buildDesktopSidePaneDecoration"_s, u"AppPagedDialogType"_s, u"DraggableSheetLayout"_s}},
        {u"Buttons & Actions"_s,
         QStringList{u"AppActionButton"_s, u"AppCircleAction"_s, u"AppToolbarIconButton"_s, u"AppFilterButton"_s,
                     u"AppModalCloseButton"_s, u"AppActionMenu"_s, u"AppMenuButton<T>"_s, u"AppCountBadge"_s,
                     u"AppSegmentedToggle<T>"_s, u"AppButtonSpinner"_s, u"AppButtonCheck"_s, u"AppButtonStyles"_s,
                     u"AppPillToggle<T>"_s, u"AppPillSegment<T>"_s, u"AppSlideAction"_s, u"BiometricButton"_s,
                     u"AppFab"_s, u"FloatingActionButtons"_s, u"AppStepper"_s, u"AppStepItem"_s, u"PdfPrintAction"_s,
                     u"AppIconButtonGroup"_s}},
        {u"Inputs & Forms"_s,
         QStringList{u"AppInput"_s, u"AppOtpInput"_s, u"AppSearchBar"_s, u"AppUploadZone"_s, u"AppFileUploadField"_s,
                     u"AppSearchField"_s, u"DropDownCustom"_s, u"FilterSelectField"_s, u"PaginatedSelectField"_s,
                     u"AppFilterDropdown"_s, u"FieldTitle"_s, u"AppFormLabel"_s, u"AppFieldFrame"_s,
                     u"AppCheckboxRow"_s, u"AppPaymentMethodPicker"_s, u"OtpModal"_s, u"OtpResendStatus"_s,
                     u"outlinedInputDecoration"_s, u"formInputDecoration"_s, u"formFieldDecoration"_s,
                     u"QuantityStepper"_s, u"AppKeypad<T>"_s, u"QtyStepperSize"_s, u"Validators"_s,
                     u"IdentifierInputField"_s, u"PhoneFieldView"_s, u"AppMonthCalendar"_s, u"AppCalendarDayState"_s}},
        {u"Content & Text"_s,
         QStringList{u"AppDetailItemsTable"_s, u"AppPulseDot"_s, u"AppAccentBar"_s, u"AppCopyableText"_s,
                     u"AppWholeWordText"_s, u"AppDivider"_s, u"AppIconTile"_s, u"AppInitialsAvatar"_s, u"AppFieldGrid"_s,
                     u"AppLabeledValue"_s, u"AppSectionHeader"_s, u"AppTextLink"_s, u"AppTextLinkSize"_s,
                     u"AppTextLinkWeight"_s, u"AppTwoToneHeading"_s, u"AppBrandHeader"_s, u"ImageThumb"_s, u"SarIcon"_s,
                     u"SarPrice"_s, u"AppPriceRow"_s, u"TenantLogo"_s, u"TenantLogoLoader"_s, u"AppLabeledDropdown"_s,
                     u"AppDropdownOption"_s}},
        {u"Cards, Chips & Badges"_s,
         QStringList{u"AppSurfaceCard"_s, u"AppStatCard"_s, u"AppSelectableCard"_s, u"AppLineTile"_s, u"AppFileTile"_s,
                     u"AppThumbCard"_s, u"AppIconActionTile"_s, u"AppIconChoiceCard"_s, u"AppAmountCard"_s,
                     u"AppSectionCard"_s, u"AppSectionCollapseScope"_s, u"AppCollapseChevron"_s, u"AppChip"_s,
                     u"AppStatusChip"_s, u"AppQuantityChip"_s, u"AppRemovableChip"_s, u"AppFilterChip"_s,
                     u"AppFilterStrip<T>"_s, u"AppPill"_s}},
        {u"Feedback & Status"_s,
         QStringList{u"AppFlashMessage"_s, u"AppFlash"_s, u"AppFlashStatus"_s, u"AppFlashLayout"_s, u"AppSpinner"_s,
                     u"AppLinearBar"_s, u"AppProgressRing"_s, u"AppDotLoader"_s, u"AppPulse"_s,
                     u"AppScrollMoreIndicator"_s, u"AppListeningOrb"_s, u"AppFeedbackState"_s, u"AppSuccessSheet"_s,
                     u"ZarvoBanner"_s, u"AppAlertPopover"_s, u"ZarvoErrorBanner"_s, u"ZarvoBannerTone"_s}},
        {u"Modals & Dialogs"_s,
         QStringList{u"ModalBusyLock"_s, u"AppSpotlight"_s, u"AppModal"_s, u"ModalShape"_s, u"AppModalHeader"_s,
                     u"ModalCloseStyle"_s, u"AppModalShell"_s, u"ModalFrame"_s, u"AppModalPage"_s, u"SideSheetRoute"_s,
                     u"SideSheetSide"_s, u"AppDatePickerDialog"_s, u"DatePickerResult"_s, u"AppDateMode"_s,
                     u"AppTimePickerDialog"_s, u"AppPickerFrame"_s, u"AppUpgradeAlert"_s, u"AppUpdatePrompt"_s,
                     u"AppConfirmModal"_s, u"AppEditModal"_s, u"AppFilePreview"_s, u"FloatingSideSheetType"_s,
                     u"ProgressDialog"_s, u"ProgressModalPage"_s, u"FloatingBottomSheetType"_s}},
        {u"Navigation & Chrome"_s,
         QStringList{u"BarStyle"_s, u"AppStatusTabs"_s, u"AppDataColumn"_s, u"AdaptiveAppBar"_s, u"CompactAppBar"_s,
                     u"WideAppBar"_s, u"WideAppBarLogoVariant"_s, u"AppBarIconButton"_s, u"BarStyle / BarInk"_s,
                     u"BarBadge"_s, u"NotificationTab"_s, u"AppBottomBar"_s, u"AppBottomBarItem"_s,
                     u"AppBottomBarAction"_s, u"showMoreMenu"_s, u"MoreEntry"_s, u"MoreEntryGroup"_s, u"MoreGroupKind"_s,
                     u"AppLocaleToggle"_s, u"AppThemeToggle"_s, u"AppWideFooter"_s, u"AppPoweredByFooter"_s,
                     u"AppPagesFooter"_s, u"CursorPageWindow"_s}},
        {u"Tables & Pagination"_s,
         QStringList{u"AppPagination"_s, u"AppDataGrid"_s, u"AppDataTableCard"_s, u"AppTablePagination"_s,
                     u"AppDataTableConfig"_s}},
        {u"Skeletons & Loading"_s, QStringList{u"AppSkeleton"_s}},
        {u"Decorations & Backgrounds"_s,
         QStringList{u"AppScannerStatusChip"_s, u"AppScannerGlassButton"_s, u"AppGradientBackground"_s,
                     u"CardGlowBackdrop"_s, u"GlowCard"_s, u"DecorationContainer"_s, u"GradientProgressBar"_s,
                     u"NeumorphicContainer"_s, u"GlassyShapes"_s, u"GlassyShapesPainter"_s, u"NewRibbon"_s,
                     u"NewRibbonPainter"_s, u"OrbitPattern"_s, u"OrbitPatternPainter"_s, u"TopCornerGrid"_s,
                     u"TopCornerGridPainter"_s, u"DottedFieldPainter"_s}},
        {u"Lottie Animations"_s, QStringList{u"AppLottie"_s, u"Lottie assets"_s}},
        {u"Scanner"_s,
         QStringList{u"AppScannerHeader"_s, u"AppScannerSettingsList"_s, u"AppScannerDock"_s,
                     u"AppHardwareScannerPanel"_s, u"AppCameraScanner"_s, u"AppScannerLabels"_s, u"CameraScanOverlay"_s,
                     u"cameraScanWindow"_s, u"QrScanOverlay"_s, u"BorderPainter"_s}},
        {u"Extensions & Helpers"_s,
         QStringList{u"ContextExtension on QWidget"_s, u"HexColor on Color"_s, u"LocaleScript on Locale"_s,
                     u"StringExtension on String"_s, u"localizedDate"_s, u"localizedShortDateTime"_s, u"localizedMap"_s,
                     u"normalizePhoneKey"_s, u"bidiIsolate"_s, u"colorLottieDelegates"_s, u"getRandomLightColor"_s,
                     u"StringUtils"_s, u"LocalizedTextModel"_s, u"AppPaginationScrollController"_s, u"DevLog"_s,
                     u"DevChannelLog"_s, u"LoggerLogging"_s, u"LoggerLevel"_s, u"AppBlocObserver"_s}},
    };
    return rows;
}

// Walks the real catalogue and the expected table side by side by index, so a swapped pair of
// sections fails at both positions even when nothing is missing.
TEST(CatalogRegistry, listsTheSixteenSectionsInTheirOrderWithTheEntriesOfEachFilledSection)
{
    const std::vector<CatalogSection> sections = catalogSections();
    // This has to be an ASSERT: the loop uses one index for both lists, and a catalogue longer
    // than the table would read past the end of the table if the test went on.
    ASSERT_EQ(sections.size(), expectedSections().size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SectionRow& row = expectedSections()[i];
        // Adds the section title to each failure message raised in this pass, since the checks
        // below would otherwise not say which of the sixteen sections they belong to.
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(sections[i].title, row.title);
        // Description and icon are only required to be present. Their wording can change without
        // touching this test.
        EXPECT_FALSE(sections[i].description.isEmpty());
        EXPECT_FALSE(sections[i].icon.isEmpty());
        // The names are gathered into a list first and compared in one step, so a missing, extra,
        // duplicated or reordered entry fails and the message prints both lists in full.
        if (row.names) {
            QStringList names;
            for (const CatalogEntry& entry : sections[i].entries) {
                names.append(entry.name);
            }
            EXPECT_EQ(names, *row.names);
        }
    }
}

// States the sizes apart from the name table, so an entry dropped from both the catalogue and that
// table by the same edit is still noticed here.
TEST(CatalogRegistry, holdsTheCountsOfEachSectionAnd276EntriesInAll)
{
    // One count per section, in section order: index 0 is Design Tokens with 15, index 2 is Layout
    // & Responsive with 42, index 11 is Skeletons & Loading with 1. The sixteen numbers add up to
    // 276, so a change to one of them has to be carried into the total below.
    const std::vector<int> counts{15, 6, 42, 22, 28, 24, 19, 17, 25, 24, 5, 1, 17, 2, 10, 19};
    const std::vector<CatalogSection> sections = catalogSections();
    ASSERT_EQ(sections.size(), counts.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // The cast brings the unsigned size to the int used in the table, which avoids a signed
        // and unsigned comparison. EXPECT lets the loop go on, so one run reports each section
        // whose count is off.
        EXPECT_EQ(static_cast<int>(sections[i].entries.size()), counts[i]) << sections[i].title.toStdString();
    }
    // Checks the helper that sums the entries over the sections. It counts entries, not variants:
    // the skeleton section adds 1 here although its entry has seventeen variants.
    EXPECT_EQ(catalogEntryCount(sections), 276);
}

TEST(CatalogRegistry, theSkeletonSectionIsOneEntryWithItsSeventeenVariantsInOrder)
{
    const std::vector<CatalogSection> sections = catalogSections();
    // Index 11 is the twelfth section, Skeletons & Loading, so inserting a section before it means
    // changing this number. The reference points into the local vector above, which therefore has
    // to outlive it.
    const CatalogSection& skeletons = sections.at(11);
    // Must stop the test on failure, because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(skeletons.entries.size(), 1U);
    QStringList labels;
    for (const CatalogVariant& variant : skeletons.entries.front().variants) {
        labels.append(variant.label);
    }
    const QStringList expected{u"AppSkeleton.box"_s,         u"AppSkeleton.circle"_s,    u"AppSkeleton.line"_s,
                               u"AppSkeleton.wrap"_s,        u"AppSkeleton.paragraph"_s, u"AppSkeleton.avatar"_s,
                               u"AppSkeleton.image"_s,       u"AppSkeleton.button"_s,    u"AppSkeleton.chip"_s,
                               u"AppSkeleton.formField"_s,   u"AppSkeleton.listTile"_s,  u"AppSkeleton.card"_s,
                               u"AppSkeleton.profileCard"_s, u"AppSkeleton.list"_s,      u"AppSkeleton.grid"_s,
                               u"AppSkeleton.statsRow"_s,    u"AppSkeleton.tableRow"_s};
    EXPECT_EQ(labels, expected);
}

// Covers the whole catalogue without naming entries, so a new entry is checked as soon as it is
// registered. An entry without variants is accepted, as the inner loop then has nothing to visit.
TEST(CatalogRegistry, everyEntryCarriesItsTextsAndEveryVariantItsCode)
{
    for (const CatalogSection& section : catalogSections()) {
        for (const CatalogEntry& entry : section.entries) {
            SCOPED_TRACE(entry.name.toStdString());
            // Trimming first means a text made only of blanks or line breaks counts as missing.
            EXPECT_FALSE(entry.description.trimmed().isEmpty());
            EXPECT_FALSE(entry.code.trimmed().isEmpty());
            for (const CatalogVariant& variant : entry.variants) {
                EXPECT_FALSE(variant.label.isEmpty());
                EXPECT_FALSE(variant.code.trimmed().isEmpty()) << variant.label.toStdString();
            }
        }
    }
}

// Builds an entry for the tests below. Path and code are fixed, and each label becomes a variant
// with the same code text, so a case varies only the parts that matter to search text and
// deprecation.
CatalogEntry entryOf(const QString& name, const QString& description, QStringList tags, QStringList labels)
{
    // Designated initialisers must follow the order in which the struct declares its members. The
    // sample is written with a capital in "Code only", while the check that it stays out of the
    // search text looks for the lower-cased form.
    CatalogEntry entry{.name = name, .path = u"ui/widgets/app_pill.h"_s, .description = description,
                       .code = u"AppPill(\"Code only\")"_s};
    entry.tags = std::move(tags);
    for (const QString& label : labels) {
        entry.variants.push_back({label, u"variant code words"_s, {}});
    }
    return entry;
}

// The text is name, description, tags and variant labels, in that order, with tags and labels each
// joined by blanks inside their own part. The three blanks between the parts are written even when
// a part is empty.
TEST(CatalogEntrySearchText, joinsTheFourPartsWithSingleBlanksThenLowerCases)
{
    struct Case {
        const char* what;
        CatalogEntry entry;
        QString blob;
    };
    // With no tags and no variants, "AppPill" and "A Pill." give "apppill a pill." plus two
    // blanks: one before the empty tags, one before the empty labels. With an empty description,
    // "X" and tag "t" give "x", two blanks, "t" and one closing blank. Trimming or collapsing
    // blanks would break these cases.
    const std::vector<Case> cases{
        {"no tags, no variants: the two empty parts keep their blanks",
         entryOf(u"AppPill"_s, u"A Pill."_s, {}, {}), u"apppill a pill.  "_s},
        {"tags but no variants", entryOf(u"AppPill"_s, u"Pill."_s, {u"Chip"_s, u"status tag"_s}, {}),
         u"apppill pill. chip status tag "_s},
        {"variants but no tags", entryOf(u"AppPill"_s, u"Pill."_s, {}, {u"Dense"_s, u"Wide — Tall"_s}),
         u"apppill pill.  dense wide — tall"_s},
        {"all four parts", entryOf(u"AppPill<T>"_s, u"Pill."_s, {u"a"_s}, {u"B"_s}), u"apppill<t> pill. a b"_s},
        {"an empty description still stands between name and tags", entryOf(u"X"_s, QString(), {u"t"_s}, {}),
         u"x  t "_s},
        {"non-Latin text is kept, Latin around it lowered", entryOf(u"Ärger"_s, u"نص عربي ABC"_s, {}, {}),
         u"ärger نص عربي abc  "_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry.searchBlob(), c.blob) << c.what;
    }
}

// A path or code sample in the search text would make entries match on words that are not in their
// name, description, tags or labels.
TEST(CatalogEntrySearchText, leavesOutThePathAndEveryCodeSample)
{
    const CatalogEntry entry = entryOf(u"AppPill"_s, u"Pill."_s, {u"chip"_s}, {u"Dense"_s});
    // The text is already lower-cased, so the strings looked for below must be lower case too; a
    // capital in one of them would make its negative check pass whatever the text holds.
    const QString blob = entry.searchBlob();
    EXPECT_FALSE(blob.contains(u"app_pill.h"_s));
    EXPECT_FALSE(blob.contains(u"code only"_s));
    EXPECT_FALSE(blob.contains(u"variant code"_s));
    // The end of the description and the first tag meet with one blank.
    EXPECT_TRUE(blob.contains(u"pill. chip"_s));
}

// Only the opening of the description counts, after leading white space and without regard to
// case. A description that mentions deprecation later on, for instance of another widget, does not
// mark its entry.
TEST(CatalogEntryDeprecated, readsTheStartOfTheDescriptionOnly)
{
    struct Case {
        QString description;
        bool deprecated;
    };
    // The test is for a prefix and not for a whole word, so "deprecatedness" counts. "DEPRECATE"
    // is one letter short and "DE PRECATED" is broken by a blank, so neither does. An empty or
    // blank description is simply not deprecated.
    const std::vector<Case> cases{
        {u"DEPRECATED — use AppPill instead."_s, true},
        {u"deprecated: use AppPill instead."_s, true},
        {u"   Deprecated since the pill family."_s, true},
        {u"\n\t deprecatedness is a word too"_s, true},
        {u"A pill. Deprecated in favour of AppChip."_s, false},
        {u"Not deprecated."_s, false},
        {u"DEPRECATE"_s, false},
        {u"DE PRECATED"_s, false},
        {QString(), false},
        {u"   "_s, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entryOf(u"AppPill"_s, c.description, {}, {}).isDeprecated(), c.deprecated)
            << c.description.toStdString();
    }
}

// The stored path "ui/widgets/app_pill.h" has neither quotes nor directive. The statement adds
// both, so the copied line can be pasted into a source file as it is.
TEST(CatalogEntryImport, copiesTheIncludeOfItsHeaderNotTheBarePath)
{
    const CatalogEntry entry = entryOf(u"AppPill"_s, u"Pill."_s, {}, {});
    EXPECT_EQ(entry.importStatement(), u"#include \"ui/widgets/app_pill.h\""_s);
}

} // namespace
} // namespace zarvo::catalog_registry_test
