// Demos of the catalogue that act when pressed: what they open and close,
// and what the token previews print from the theme.

#include "features/design_system/view/catalog.h"
#include "features/design_system/view/catalog_entry_card.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/kit_fixture.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/calendar/app_time_picker_dialog.h"
#include "ui/widgets/table/app_pagination.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/calendar/app_month_calendar.h"
#include "ui/widgets/calendar/month_grid.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/inputs/app_filter_dropdown.h"
#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/inputs/drop_down_custom.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "support/fakes/desktop_file_fakes.h"

#include <QTest>

#include <QPointer>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

namespace zarvo::catalog_demos_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// Walks every section for an entry called `name`. With no variant, the first such entry settles
// it; with one, the search goes on through later entries of the same name until a label matches
// exactly. Nothing found gives an empty preview, so a misspelt label shows up as a preview that
// tests false.
CatalogPreview previewOf(const QString& name, const QString& variant = {})
{
    for (const CatalogSection& section : catalogSections()) {
        for (const CatalogEntry& entry : section.entries) {
            if (entry.name != name) {
                continue;
            }
            // The entry's own preview is handed back as it is, even when empty, so a caller has to
            // test it before building a stage from it.
            if (variant.isEmpty()) {
                return entry.preview;
            }
            for (const CatalogVariant& v : entry.variants) {
                if (v.label == variant) {
                    return v.preview;
                }
            }
        }
    }
    // An unknown name and an unknown variant both end here, and look the same to the caller as an
    // entry that has no preview.
    return {};
}

// The search goes down through all descendants, hidden ones included, but not `root` itself. The
// result holds one string per label, so a check on it compares with whole labels.
QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (const KitLabel* label : root->findChildren<KitLabel*>()) {
        texts.append(label->fullText());
    }
    return texts;
}

// The loader demo closes the loader it opened, by its own handle, and
// nothing else: not a modal opened over it, not one left when the loader
// went early, not after the page that opened it has gone.
TEST(CatalogModalDemos, theBlockingLoaderClosesOnlyItselfAfterOneAndAHalfSeconds)
{
    // Looked up once: the same preview builds a fresh stage for each of the four cases.
    const CatalogPreview loaderDemo = previewOf(u"ProgressDialog"_s, u"showLoading — blocking spinner (pop it yourself)"_s);
    ASSERT_TRUE(loaderDemo);
    struct Case {
        const char* name;
        bool closeLoaderFirst; // something else closes the loader before its time
        bool closePage;        // the catalogue page goes before its time
    };
    for (const Case& c : {Case{"page stays", false, false}, Case{"page closed before 1.5 s", false, true},
                          Case{"loader already closed", true, false}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        // Made before the window and so destroyed after it: the window and its modals go while the
        // clock is still there. A new clock for each case also keeps one case's advances out of
        // the next.
        test::VirtualClock clock;
        test::KitWindow kit(false, false, QSize(900, 700));
        auto* stage = kit.add(new CatalogPreviewStage(loaderDemo));
        kit.show();
        auto* launch = stage->built()->findChild<AppActionButton*>();
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->text(), u"Show blocking loader (auto-closes)"_s);
        launch->click();
        test::drainEvents();
        ModalHost* host = ModalHost::of(kit.window.get());
        // Nothing else has been opened yet, so the top route is the loader. It is held weakly
        // because the route may be deleted once it closes, and the checks below must then read
        // null, not freed memory.
        const QPointer<ModalRoute> loader = host->top();
        ASSERT_NE(loader, nullptr);
        EXPECT_FALSE(loader->isDismissible());
        // The time is spent in three parts: 500 ms here, 900 ms below to reach 1400, and a last
        // 100 to land on 1500 exactly.
        clock.advance(500ms);
        // With the loader already gone, its timer has nothing of its own left to close. A timer
        // that closed whatever is on top would now take the next modal instead.
        if (c.closeLoaderFirst) {
            loader->close();
        }
        // Opened second, so it lies over the loader and is the top route when the timer fires.
        // That is what tells closing by handle from closing the topmost.
        const QPointer<ModalRoute> other = ProgressDialog::show(kit.window.get(), u"Order sent"_s, StrokeIcon{}, false);
        // Takes the launch button and the demo's widgets away while the timer is running. The
        // loader must still close at 1.5 s, and the other modal must still be left alone.
        if (c.closePage) {
            delete stage;
        }
        // 500 + 900 = 1400 ms since the click, 100 short of the loader's time.
        clock.advance(900ms);
        test::drainEvents();
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->isClosing());
        // Only a loader left to its timer must still be open here; one closed by hand may already
        // be deleted.
        if (!c.closeLoaderFirst) {
            ASSERT_NE(loader, nullptr);
            EXPECT_FALSE(loader->isClosing()) << "closed before its 1.5 s";
        }
        // 1400 + 100 = 1500 ms, the moment the timer is due.
        clock.advance(100ms);
        test::drainEvents();
        // Either state counts as closed: the route may still be on its way out, or already
        // deleted, which the weak pointer reads as null.
        EXPECT_TRUE(loader.isNull() || loader->isClosing());
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->isClosing()) << "the loader's timer closed another modal";
        EXPECT_EQ(host->top(), other.data());
        // The other modal is still open in every case, so it is closed and its pending events run
        // before the window goes at the end of the turn.
        host->dismissAll();
        test::drainEvents();
    }
}

// The input, picker and progress previews each show their own kit widget,
// built from the entry's sample values.
TEST(CatalogInputPreviews, eachShowsItsKitWidgetWithTheSamplesValues)
{
    using Check = std::function<void(QWidget* built)>;
    // The pointer argument is never read; it only lets the compiler deduce T. Callers pass a typed
    // null, which spares them the awkward explicit template call on a lambda.
    const auto count = []<class T>(QWidget* built, T*) { return built->findChildren<T*>().size(); };
    struct Case {
        const char* entry;
        // Empty for the entry's own preview, otherwise the variant's label letter for letter as
        // the catalogue has it, since previewOf compares the whole string.
        const char* variant;
        // Gets the built preview, not the stage around it, so the stage's own controls are not
        // counted. An ASSERT inside a check returns from that lambda alone, and the loop goes on
        // to the next case.
        Check check;
    };
    const std::vector<Case> cases{
        {"AppOtpInput", "", [&](QWidget* b) { EXPECT_EQ(count(b, (AppOtpInput*)nullptr), 2); }},
        {"AppUploadZone", "", [](QWidget* b) {
             auto* zone = b->findChild<AppUploadZone*>();
             ASSERT_NE(zone, nullptr);
             // The expected colour is read from the zone's own scheme, so the check holds whatever
             // palette the theme has.
             EXPECT_EQ(zone->accent(), colorScheme(zone).primary);
             // On a string list, contains asks for a label that is exactly this text; the check on
             // the constraint label below is on one string and accepts a part of it.
             EXPECT_TRUE(labelTexts(b).contains(u"Select files or images"_s));
             ASSERT_NE(zone->constraintLabel(), nullptr);
             EXPECT_TRUE(zone->constraintLabel()->fullText().contains(u"5"_s)) << "worded from the 5 MB ceiling";
         }},
        {"AppUploadZone", "busy — an upload in flight, tap dropped, accent kept", [](QWidget* b) {
             auto* zone = b->findChild<AppUploadZone*>();
             ASSERT_NE(zone, nullptr);
             EXPECT_TRUE(zone->isBusy());
             EXPECT_EQ(zone->accent(), colorScheme(zone).primary) << "accent kept";
         }},
        {"AppUploadZone", "enabled: false — nothing can happen, so it greys out", [](QWidget* b) {
             auto* zone = b->findChild<AppUploadZone*>();
             ASSERT_NE(zone, nullptr);
             EXPECT_FALSE(zone->isBusy());
             // The accent is what separates this state from the busy one: busy keeps the primary
             // colour, disabled takes the outline colour.
             EXPECT_EQ(zone->accent(), colorScheme(zone).outline) << "greyed out";
         }},
        {"AppUploadZone", "an explicit hint, for a warning that is not types or size", [](QWidget* b) {
             ASSERT_NE(b->findChild<AppUploadZone*>(), nullptr);
             EXPECT_TRUE(labelTexts(b).contains(u"One photo, portrait"_s));
         }},
        {"AppFileUploadField", "", [](QWidget* b) {
             ASSERT_NE(b->findChild<AppFileUploadField*>(), nullptr);
             const QStringList texts = labelTexts(b);
             EXPECT_TRUE(texts.contains(u"invoice-2041.pdf"_s)) << texts.join(u" | "_s).toStdString();
             EXPECT_TRUE(texts.contains(u"shelf-photo.jpg"_s));
         }},
        {"AppFileUploadField", "empty — the zone alone, no heading over nothing", [](QWidget* b) {
             ASSERT_NE(b->findChild<AppFileUploadField*>(), nullptr);
             // The file name that the filled preview shows stands for the whole list here: an
             // empty field must not show it.
             EXPECT_FALSE(labelTexts(b).contains(u"invoice-2041.pdf"_s));
         }},
        {"AppPaymentMethodPicker", "", [](QWidget* b) {
             auto* picker = b->findChild<AppPaymentMethodPicker*>();
             ASSERT_NE(picker, nullptr);
             EXPECT_EQ(picker->selected(), std::nullopt);
         }},
        {"QuantityStepper", "", [](QWidget* b) {
             auto* stepper = b->findChild<QuantityStepper*>();
             ASSERT_NE(stepper, nullptr);
             EXPECT_EQ(stepper->value(), 1);
             EXPECT_TRUE(stepper->isTrash()) << "one of a range from 0 reads as remove";
         }},
        {"QuantityStepper", "showKeyboard: false (display-only value)", [](QWidget* b) {
             auto* stepper = b->findChild<QuantityStepper*>();
             ASSERT_NE(stepper, nullptr);
             EXPECT_FALSE(stepper->isTrash()) << "its range starts at 1";
         }},
        {"QuantityStepper", "collapseAtMin + collapsedSize (round + on a card)", [](QWidget* b) {
             auto* stepper = b->findChild<QuantityStepper*>();
             ASSERT_NE(stepper, nullptr);
             EXPECT_TRUE(stepper->isCollapsed());
         }},
        {"QtyStepperSize", "", [&](QWidget* b) {
             EXPECT_EQ(count(b, (QuantityStepper*)nullptr), 4);
             for (const char* size : {"xs", "sm", "md", "lg"}) {
                 // Each size code must be the whole text of some label, so one code cannot pass as
                 // part of a longer caption.
                 EXPECT_TRUE(labelTexts(b).contains(QString::fromUtf8(size))) << size;
             }
         }},
        {"AppKeypad<T>", "", [](QWidget* b) {
             auto* pad = b->findChild<KeypadGrid*>();
             ASSERT_NE(pad, nullptr);
             EXPECT_EQ(b->findChildren<KeypadKeyButton*>().size(), 12);
         }},
        {"PhoneFieldView", "", [](QWidget* b) {
             auto* phone = b->findChild<PhoneFieldView*>();
             ASSERT_NE(phone, nullptr);
             ASSERT_NE(phone->controller(), nullptr);
             EXPECT_EQ(phone->controller()->regionCode(), u"SA"_s);
         }},
        {"IdentifierInputField", "", [](QWidget* b) {
             auto* field = b->findChild<IdentifierInputField*>();
             ASSERT_NE(field, nullptr);
             EXPECT_EQ(field->mode(), IdentifierType::email);
         }},
        {"DropDownCustom", "", [](QWidget* b) {
             auto* dropdown = b->findChild<DropDownCustom<QString>*>();
             ASSERT_NE(dropdown, nullptr);
             EXPECT_EQ(dropdown->selected(), std::nullopt);
         }},
        {"AppFilterDropdown", "", [](QWidget* b) {
             auto* dropdown = b->findChild<AppFilterDropdown<int>*>();
             ASSERT_NE(dropdown, nullptr);
             EXPECT_TRUE(dropdown->current().isEmpty()) << "all";
         }},
        {"AppButtonSpinner", "", [&](QWidget* b) { EXPECT_EQ(count(b, (AppButtonSpinner*)nullptr), 2); }},
        {"AppButtonCheck", "", [&](QWidget* b) { EXPECT_EQ(count(b, (AppButtonCheck*)nullptr), 2); }},
        {"AppStepper", "", [](QWidget* b) {
             auto* stepper = b->findChild<AppStepper*>();
             ASSERT_NE(stepper, nullptr);
             EXPECT_EQ(stepper->stateOf(0), StepState::done);
             EXPECT_EQ(stepper->stateOf(1), StepState::active);
             EXPECT_EQ(stepper->secondLine(0), u"Acme Coffee"_s) << "a done step reads its value";
             // Steps are indexed from 0, so index 2 is the third. With no value to show, its
             // second line falls back to its number.
             EXPECT_EQ(stepper->secondLine(2), u"Step 3"_s);
         }},
        {"AppStepper", "allDone: true — flow complete", [](QWidget* b) {
             auto* stepper = b->findChild<AppStepper*>();
             ASSERT_NE(stepper, nullptr);
             // Index 2 is still to come in the entry's own preview, so finding it done here shows
             // that the flag reached the steps.
             EXPECT_EQ(stepper->stateOf(2), StepState::done);
         }},
        {"AppStepItem", "", [](QWidget* b) {
             auto* stepper = b->findChild<AppStepper*>();
             ASSERT_NE(stepper, nullptr);
             EXPECT_EQ(stepper->secondLine(0), u"Step 1"_s);
         }},
        {"AppSectionCard", "", [](QWidget* b) {
             auto* card = b->findChild<AppSectionCard*>();
             ASSERT_NE(card, nullptr);
             EXPECT_TRUE(card->isCollapsible());
             ASSERT_NE(card->countBadge(), nullptr);
             EXPECT_TRUE(labelTexts(b).contains(u"Order Items"_s));
         }},
        {"AppSectionCard", "AppSectionCard.titled — title + count badge", [](QWidget* b) {
             auto* card = b->findChild<AppSectionCard*>();
             ASSERT_NE(card, nullptr);
             EXPECT_FALSE(card->isCollapsible());
         }},
        {"AppSectionCard", "compact: true — mobile chrome, circular chevron", [](QWidget* b) {
             auto* card = b->findChild<AppSectionCard*>();
             ASSERT_NE(card, nullptr);
             EXPECT_TRUE(card->isCompact());
         }},
        {"AppSectionCard", "surface: outlined / raised — panels inside a modal or a flow",
         [&](QWidget* b) { EXPECT_EQ(count(b, (AppSectionCard*)nullptr), 2); }},
        {"AppSectionCard", "AppSectionCard.iconed — attention tile", [](QWidget* b) {
             auto* card = b->findChild<AppSectionCard*>();
             ASSERT_NE(card, nullptr);
             EXPECT_TRUE(labelTexts(b).contains(u"Needs attention"_s));
         }},
        {"AppIconChoiceCard", "", [&](QWidget* b) { EXPECT_EQ(count(b, (AppIconChoiceCard*)nullptr), 2); }},
        {"AppIconChoiceCard", "horizontal: true", [&](QWidget* b) { EXPECT_EQ(count(b, (AppIconChoiceCard*)nullptr), 2); }},
        {"AppIconActionTile", "", [](QWidget* b) {
             ASSERT_NE(b->findChild<AppIconActionTile*>(), nullptr);
             EXPECT_NE(b->findChild<AppIconActionShortcut*>(), nullptr);
         }},
        {"AppIconActionTile", "layout: stacked", [&](QWidget* b) { EXPECT_EQ(count(b, (AppIconActionTile*)nullptr), 2); }},
        {"AppMonthCalendar", "", [](QWidget* b) { EXPECT_NE(b->findChild<AppMonthCalendar*>(), nullptr); }},
        {"AppMonthCalendar", "compact: true", [](QWidget* b) { EXPECT_NE(b->findChild<AppMonthCalendar*>(), nullptr); }},
    };
    // The English pass runs each case's own check. The Arabic pass builds the same previews but
    // looks only at their words, because the checks compare English text.
    for (const bool arabic : {false, true}) {
        // One window serves all the cases of a language. Each stage is deleted at the end of its
        // turn, so the previews do not pile up in it.
        test::KitWindow kit(arabic, false, QSize(900, 700));
        kit.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.entry) + " / " + c.variant + (arabic ? " (ar)" : " (en)"));
            const CatalogPreview preview = previewOf(QString::fromUtf8(c.entry), QString::fromUtf8(c.variant));
            // This ASSERT stands in the test body, unlike those inside the checks, so an empty
            // preview ends the whole test and the cases after it do not run.
            ASSERT_TRUE(preview) << "API only";
            // Built in the window, as a card builds its stage, so it reads the page's language.
            const std::unique_ptr<CatalogPreviewStage> stage(kit.add(new CatalogPreviewStage(preview, kit.window.get())));
            test::drainEvents();
            if (arabic) {
                // The sample words in the page's language; file names and size codes stay.
                const QStringList texts = labelTexts(stage->built());
                // Runs for every case, although only the upload zone's previews are expected to
                // hold these words in English.
                EXPECT_FALSE(texts.contains(u"Select files or images"_s));
                EXPECT_FALSE(texts.contains(u"One photo, portrait"_s));
                // `!*c.variant` is true for the empty string, so this picks the zone's own
                // preview. Finding the Arabic words there shows that the text was translated; the
                // two checks above would also pass on a preview with no text at all.
                if (QString::fromUtf8(c.entry) == u"AppUploadZone"_s && !*c.variant) {
                    EXPECT_TRUE(texts.contains(u"اختر ملفات أو صورًا"_s)) << texts.join(u" | "_s).toStdString();
                }
                continue;
            }
            c.check(stage->built());
        }
    }
}

// The fold previews are live: a tap on the section card's header folds it,
// the chevron row turns its mark, and the choice cards move their selection.
TEST(CatalogInputPreviews, theFoldAndChoicePreviewsAnswerATap)
{
    test::KitWindow kit(false, false, QSize(900, 700));
    kit.show();
    // The click lands at the target's centre, in its own coordinates. Draining afterwards lets
    // whatever the click posted finish before the next expectation reads the state.
    const auto press = [](QWidget* target) {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        test::drainEvents();
    };
    {
        // The block ends the stage's life before the next preview is built. The window is its
        // parent, but a deleted widget leaves its parent, so it is not deleted a second time with
        // the window.
        const std::unique_ptr<CatalogPreviewStage> stage(
            kit.add(new CatalogPreviewStage(previewOf(u"AppSectionCard"_s, u"collapsible: true — tap the header (live)"_s), kit.window.get())));
        test::drainEvents();
        auto* card = stage->built()->findChild<AppSectionCard*>();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isExpanded());
        press(card->headerTarget());
        EXPECT_FALSE(card->isExpanded());
    }
    {
        const std::unique_ptr<CatalogPreviewStage> stage(kit.add(new CatalogPreviewStage(previewOf(u"AppCollapseChevron"_s), kit.window.get())));
        test::drainEvents();
        auto* row = stage->built()->findChild<KitTapTarget*>();
        // Guards against a missing row, so that the ASSERT reports the failure and nothing is
        // called on null.
        auto* chevron = row ? row->findChild<AppCollapseChevron*>() : nullptr;
        ASSERT_NE(chevron, nullptr);
        EXPECT_TRUE(chevron->expanded());
        // The tap goes to the row around the chevron, not to the mark itself: the row is the
        // control and the chevron only follows it.
        press(row);
        EXPECT_FALSE(chevron->expanded());
    }
    {
        const std::unique_ptr<CatalogPreviewStage> stage(kit.add(new CatalogPreviewStage(previewOf(u"AppIconChoiceCard"_s), kit.window.get())));
        test::drainEvents();
        // Looked up again at every use, so no card pointer is kept across a press that may rebuild
        // the preview.
        const auto cards = [&] { return stage->built()->findChildren<AppIconChoiceCard*>(); };
        ASSERT_EQ(cards().size(), 2);
        EXPECT_TRUE(cards()[0]->isSelected());
        press(cards()[1]);
        // Counted again before indexing: a rebuild has to replace the two cards, neither adding to
        // them nor leaving fewer.
        ASSERT_EQ(cards().size(), 2);
        EXPECT_FALSE(cards()[0]->isSelected());
        EXPECT_TRUE(cards()[1]->isSelected());
    }
}

// A stepper's demo keeps the quantity its buttons set while it is shown:
// plus raises it, the trash at one takes it to nothing.
TEST(CatalogInputPreviews, theStepperDemoKeepsTheQuantityItsButtonsSet)
{
    test::KitWindow kit(false, false, QSize(900, 400));
    auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"QuantityStepper"_s)));
    kit.show();
    // Fetched through the stage each time, because a change of quantity may put a new stepper in
    // place of the old one.
    const auto stepper = [&] { return stage->built()->findChild<QuantityStepper*>(); };
    const auto press = [](QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        test::drainEvents();
    };
    ASSERT_NE(stepper(), nullptr);
    struct Step {
        bool plus;
        int after;
    };
    // From the initial 1 the values run 2, 3, 2, 1, 0. That passes through 1 on the way down,
    // where minus turns into the trash, and the last press is on the trash itself.
    for (const Step& step : {Step{true, 2}, Step{true, 3}, Step{false, 2}, Step{false, 1}, Step{false, 0}}) {
        // The cast gives both arms of the conditional the same type, QWidget*.
        press(step.plus ? static_cast<QWidget*>(stepper()->plusButton()) : stepper()->minusButton());
        ASSERT_NE(stepper(), nullptr);
        EXPECT_EQ(stepper()->value(), step.after);
        // The trash belongs to a quantity of exactly 1: above it minus only lowers the number, and
        // at 0 there is nothing left to remove.
        EXPECT_EQ(stepper()->isTrash(), step.after == 1);
    }
}

// The calendar demo's days: before today past, Fridays closed, every
// fourth day full, the rest free, nothing beyond sixty days; a tap on a free
// day picks it and a closed one picks nothing.
TEST(CatalogInputPreviews, theCalendarDemoMarksItsDaysFromTodayAndKeepsTheDayPicked)
{
    test::VirtualClock clock;
    // Set before the stage is built, so that the demo's first build already counts its days from
    // this date. Nine o'clock UTC is also 10 March in local time from nine hours behind UTC to
    // fourteen ahead.
    clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC)); // a Tuesday
    test::KitWindow kit(false, false, QSize(900, 700));
    auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"AppMonthCalendar"_s)));
    kit.show();
    const auto calendar = [&] { return stage->built()->findChild<AppMonthCalendar*>(); };
    ASSERT_NE(calendar(), nullptr);
    // A month is named by its first day, so the month of 10 March reads as 1 March.
    EXPECT_EQ(calendar()->grid()->focusedMonth(), QDate(2026, 3, 1));
    struct Day {
        QDate day;
        AppCalendarDayState state;
    };
    // The last two dates sit on either side of the window's end: 21 days to 31 March, 30 more
    // through April and 9 into May make 60, so 9 May is still inside and 10 May, day 61, is
    // beyond. The 13th of March is a Friday.
    for (const Day& d : {Day{QDate(2026, 3, 9), AppCalendarDayState::past}, Day{QDate(2026, 3, 10), AppCalendarDayState::free},
                         Day{QDate(2026, 3, 12), AppCalendarDayState::full}, Day{QDate(2026, 3, 13), AppCalendarDayState::closed},
                         Day{QDate(2026, 3, 14), AppCalendarDayState::free}, Day{QDate(2026, 5, 9), AppCalendarDayState::free},
                         Day{QDate(2026, 5, 10), AppCalendarDayState::beyondWindow}}) {
        EXPECT_EQ(calendar()->stateOf(d.day), d.state) << d.day.toString(Qt::ISODate).toStdString();
    }
    const auto tap = [&](QDate day) {
        MonthGrid* grid = calendar()->grid();
        const QRect cell = grid->dayRect(day);
        ASSERT_FALSE(cell.isEmpty());
        // Subtracting the days widget's position turns the cell's centre from the grid's
        // coordinates into those of the widget that gets the click.
        QTest::mouseClick(grid->daysWidget(), Qt::LeftButton, {}, cell.center() - grid->daysWidget()->pos());
        test::drainEvents();
    };
    // Used to detect a rebuild: a picked day makes the demo build a new calendar and the old one
    // is deleted, so this pointer turns null exactly when a pick was taken.
    const QPointer<AppMonthCalendar> before = calendar();
    tap(QDate(2026, 3, 13));
    EXPECT_FALSE(before.isNull()) << "a closed day picks nothing";
    tap(QDate(2026, 3, 14));
    EXPECT_TRUE(before.isNull()) << "a free day is picked and the demo shows it";
    // Has to be fetched after the pick, from the new calendar; the earlier grid and its buttons
    // have gone.
    KitGlyphButton* next = calendar()->grid()->nextButton();
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    test::drainEvents();
    EXPECT_EQ(calendar()->grid()->focusedMonth(), QDate(2026, 4, 1)) << "the month moved to is kept";
}

// The upload previews never open the file picker: the zone's tap does
// nothing, and the assembled field, which picks through the platform's
// dialog, is shown behind the input-eating layer.
TEST(CatalogInputPreviews, aClickOnAnUploadPreviewOpensNoFilePicker)
{
    // In place before any stage is built, and shared by both entries, so its list of requests must
    // still be empty after the second click as well as the first.
    test::DesktopFileFakes fakes;
    for (const char* entry : {"AppUploadZone", "AppFileUploadField"}) {
        SCOPED_TRACE(entry);
        test::KitWindow kit(false, false, QSize(900, 700));
        auto* stage = kit.add(new CatalogPreviewStage(previewOf(QString::fromUtf8(entry))));
        kit.show();
        auto* zone = stage->built()->findChild<AppUploadZone*>();
        ASSERT_NE(zone, nullptr);
        // Through the window, as a pointer reaches it.
        QWidget* window = kit.window.get();
        // Sent to the window, the click is delivered by position, so a layer lying over the zone
        // gets it first. Sent straight to the zone it would pass that layer by. The window handle
        // exists because the window has been shown.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, zone->mapTo(window, zone->rect().center()));
        test::drainEvents();
        EXPECT_TRUE(fakes.selector->requests.isEmpty());
    }
}

// Previews whose controls would open a modal or a route are shown behind a
// layer that eats input: a click opens nothing and nothing in them takes
// the focus.
TEST(CatalogInertPreviews, aClickOnAnInertPreviewOpensNothingAndNothingInItTakesTheFocus)
{
    test::KitWindow kit(false, false, QSize(900, 400));
    auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"NotificationTab"_s)));
    kit.show();
    const QList<NotificationTab*> bells = stage->built()->findChildren<NotificationTab*>();
    ASSERT_EQ(bells.size(), 3);
    for (NotificationTab* bell : bells) {
        // This click goes to the bell itself, with no layer in between, and even so no modal may
        // open. The count is read after each bell, so a failure shows at the bell that caused it.
        QTest::mouseClick(bell, Qt::LeftButton, {}, bell->rect().center());
        test::drainEvents();
        EXPECT_EQ(ModalHost::of(kit.window.get())->openCount(), 0);
    }
    // Covers every descendant of the built preview. NoFocus rules out both a click and the Tab key
    // as ways in.
    for (const QWidget* inside : stage->built()->findChildren<QWidget*>()) {
        EXPECT_EQ(inside->focusPolicy(), Qt::NoFocus) << inside->metaObject()->className();
    }
}

// The edit-modal demos save in one second and then close: Send spins the
// frame busy, the modal stays up until the second has passed, and closes
// once it has; each answer of the decide form does the same.
TEST(CatalogModalDemos, anEditModalDemoSavesInOneSecondAndThenCloses)
{
    struct Case {
        const char* variant; // empty: the entry's own preview (the text form)
        int button;          // -1: Send; else the answer at that index
    };
    // (The date form's Send waits for another day to be picked: the kit's own rule.)
    for (const Case& c : {Case{"", -1}, Case{".decide — two answers that both act, each spinning alone", 0},
                          Case{".decide — two answers that both act, each spinning alone", 1}}) {
        SCOPED_TRACE(std::string(c.variant) + " " + std::to_string(c.button));
        test::VirtualClock clock;
        test::KitWindow kit(false, false, QSize(1000, 800));
        auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"AppEditModal"_s, QString::fromUtf8(c.variant))));
        kit.show();
        stage->built()->findChild<AppActionButton*>()->click();
        test::drainEvents();
        ModalHost* host = ModalHost::of(kit.window.get());
        // Held weakly, since the route may be deleted between the end of the save and the last
        // check.
        const QPointer<ModalRoute> route = host->top();
        ASSERT_NE(route, nullptr);
        auto* frame = route->panel()->findChild<EditFrame*>();
        ASSERT_NE(frame, nullptr);
        // QList::value gives null for an index out of range, so a missing answer is reported by
        // the ASSERT below instead of being read past the end.
        QPushButton* press = c.button < 0 ? frame->sendButton() : frame->answers().value(c.button);
        ASSERT_NE(press, nullptr);
        press->click();
        test::drainEvents();
        // The frame turns busy on the press, before any time has passed on the clock.
        EXPECT_TRUE(frame->isBusy());
        // 999 ms and then 1 more hold the save to one second from both sides: still open just
        // before it, closed once it is reached.
        clock.advance(std::chrono::milliseconds(999));
        test::drainEvents();
        // Must come before the call below: the pointer would be null if the route had already
        // closed and been deleted.
        ASSERT_FALSE(route.isNull());
        EXPECT_FALSE(route->isClosing()) << "closed before its second";
        clock.advance(std::chrono::milliseconds(1));
        test::drainEvents();
        EXPECT_TRUE(route.isNull() || route->isClosing());
        host->dismissAll();
        test::drainEvents();
    }
}

// The framed-picker demo opens its frame in the page's language, and its
// Confirm closes that frame.
TEST(CatalogModalDemos, theFramedPickerOpensInThePagesLanguageAndItsConfirmClosesIt)
{
    struct Case {
        bool arabic;
        QString title;
        QString confirm;
    };
    for (const Case& c : {Case{false, u"Select time"_s, u"Confirm"_s}, Case{true, u"اختر الوقت"_s, u"تأكيد"_s}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        test::KitWindow kit(c.arabic, false, QSize(900, 700));
        auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"AppPickerFrame"_s)));
        kit.show();
        stage->built()->findChild<AppActionButton*>()->click();
        test::drainEvents();
        ModalHost* host = ModalHost::of(kit.window.get());
        ASSERT_NE(host->top(), nullptr);
        auto* frame = host->top()->panel()->findChild<AppPickerFrame*>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->titleLabel()->fullText(), c.title);
        // Takes the first action button found in the frame; the check of its text then shows that
        // it is the Confirm button in the page's language.
        auto* confirm = frame->findChild<AppActionButton*>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), c.confirm);
        // Kept before the click, because afterwards the host's top may be another route or none.
        const QPointer<ModalRoute> route = host->top();
        confirm->click();
        test::drainEvents();
        EXPECT_TRUE(route.isNull() || route->isClosing());
        host->dismissAll();
        test::drainEvents();
    }
}

// The paged list of 128 items, 10 a page: the last of its 13 pages reads
// 121 to 128 and has no next page; the demo starts afresh when built anew.
TEST(CatalogTableDemos, thePaginationDemoWalksThirteenPagesOfTenAndEndsAtOneHundredAndTwentyEight)
{
    test::KitWindow kit(false, false, QSize(900, 400));
    auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"AppPagination"_s)));
    kit.show();
    // Finds the pagination anew at each call, as turning a page may rebuild it.
    const auto pagination = [stage] { return stage->built()->findChild<AppPagination*>(); };
    const auto press = [](QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        test::drainEvents();
    };
    ASSERT_NE(pagination(), nullptr);
    EXPECT_EQ(pagination()->rangeText().toStdString(), "Showing 1 to 10");
    // Twelve presses lead from page 1 to page 13, whose first item is 12 × 10 + 1 = 121. A full
    // page would end at 130, so the range is cut at 128.
    for (int page = 2; page <= 13; ++page) {
        press(pagination()->nextButton());
        // A page turn has to leave exactly one pagination: a second would mean the old one stayed
        // beside its replacement.
        ASSERT_EQ(stage->built()->findChildren<AppPagination*>().size(), 1);
    }
    EXPECT_EQ(pagination()->rangeText().toStdString(), "Showing 121 to 128");
    press(pagination()->nextButton()); // no fourteenth page
    EXPECT_EQ(pagination()->rangeText().toStdString(), "Showing 121 to 128");
    press(pagination()->prevButton());
    EXPECT_EQ(pagination()->rangeText().toStdString(), "Showing 111 to 120");
    // Switching the stage to dark builds the preview again, and the page reached, 12, is not
    // carried over.
    stage->darkToggle()->setChecked(true);
    test::drainEvents();
    EXPECT_EQ(pagination()->rangeText().toStdString(), "Showing 1 to 10");
}

// The tier readouts follow the window's width: the active tier is the
// one whose half-open range holds it, and a breakpoint flag flips at its
// bound exactly.
TEST(CatalogLayoutReadouts, theActiveTierAndTheBreakpointFlagsFollowTheWindowWidth)
{
    // The active tier is recognised only by its bold label. All bold labels are collected, so two
    // active tiers would join as two names and fail the comparison with one.
    const auto activeNames = [](const QWidget* preview) {
        QStringList names;
        for (const KitLabel* label : preview->findChildren<KitLabel*>()) {
            if (label->font().weight() >= QFont::Bold) {
                names.append(label->fullText());
            }
        }
        return names;
    };
    // The bar between labels keeps a search from matching across the end of one label and the
    // start of the next.
    const auto texts = [](const QWidget* preview) { return labelTexts(preview).join(u'|'); };
    struct Case {
        int width;
        const char* tier;
        bool belowCompact640; // AppBreakpoints.compact
        bool medium920;       // AppBreakpoints.medium
    };
    // The widths come in pairs around 600, 920 and 1200. At 600 and 1200 the lower width keeps the
    // smaller tier and the bound itself has the next; at 920 the tier stays expanded and only the
    // flag changes.
    for (const Case& c : {Case{599, "compact", true, false}, Case{600, "medium", true, false},
                          Case{919, "expanded", false, false}, Case{920, "expanded", false, true},
                          Case{1199, "expanded", false, true}, Case{1200, "large", false, true}}) {
        SCOPED_TRACE(c.width);
        test::KitWindow kit(false, false, QSize(c.width, 600));
        kit.show();
        const std::unique_ptr<CatalogPreviewStage> tiers(kit.add(new CatalogPreviewStage(previewOf(u"WindowSize"_s))));
        test::drainEvents();
        // The real width is printed on failure, to tell a wrong tier from a window that did not
        // get the size asked for.
        EXPECT_EQ(activeNames(tiers->built()).join(u','), QString::fromUtf8(c.tier)) << kit.window->width();
        const std::unique_ptr<CatalogPreviewStage> flags(kit.add(new CatalogPreviewStage(previewOf(u"AppBreakpoints"_s))));
        test::drainEvents();
        const QString shown = texts(flags->built());
        // The two spaces are part of the label's text. The conditional needs its brackets, since +
        // binds tighter than ?:.
        EXPECT_TRUE(shown.contains(u"< 640  "_s + (c.belowCompact640 ? u"true"_s : u"false"_s))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"≥ 920  "_s + (c.medium920 ? u"true"_s : u"false"_s))) << shown.toStdString();
    }
}

// The cursor-paged footer: from three fetched pages, next walks pages 2
// and 3, then loads pages 4 and 5 one at a time; page 5 starts at item 40
// and holds the last 2, and next then does nothing. Back is off on page 1.
TEST(CatalogNavigationDemos, thePagesFooterDemoLoadsOnePageMoreAtATimeUntilFortyTwoItems)
{
    test::KitWindow kit(false, false, QSize(900, 300));
    auto* stage = kit.add(new CatalogPreviewStage(previewOf(u"AppPagesFooter"_s)));
    kit.show();
    const auto footer = [stage] { return stage->built()->findChild<AppPagesFooter*>(); };
    struct Step {
        int page;
        int fetched;
        int start;
        int items;
        bool hasMore;
    };
    const auto expect = [&](const Step& s) {
        ASSERT_NE(footer(), nullptr);
        // Refers into the footer of the moment, so it is read and dropped here and never kept
        // across a page change.
        const AppPagesFooter::Args& args = footer()->args();
        EXPECT_EQ(args.page, s.page);
        EXPECT_EQ(args.fetchedPages, s.fetched);
        EXPECT_EQ(args.startIndex, s.start);
        EXPECT_EQ(args.pageItemCount, s.items);
        EXPECT_EQ(args.hasMore, s.hasMore);
        // A handler that is not set converts to false; that is how the footer is told that Back is
        // off.
        EXPECT_EQ(bool(args.onPrev), s.page > 1);
    };
    expect({1, 3, 0, 10, true});
    // Each start is (page − 1) × 10, so page 5 starts at 40 and holds 42 − 40 = 2 items. Fetched
    // stays at 3 until page 4 has to be loaded. The last step is repeated on purpose: next on the
    // final page must stay callable and change nothing.
    for (const Step& s : {Step{2, 3, 10, 10, true}, Step{3, 3, 20, 10, true}, Step{4, 4, 30, 10, true},
                          Step{5, 5, 40, 2, false}, Step{5, 5, 40, 2, false}}) {
        SCOPED_TRACE(s.page);
        footer()->args().onNext();
        test::drainEvents();
        expect(s);
    }
    footer()->args().onGoTo(1);
    test::drainEvents();
    // Going back to page 1 keeps all five fetched pages. hasMore stays false there because it
    // speaks of pages still to load, not of pages after the one shown.
    expect({1, 5, 0, 10, false});
}

// What the token previews print: whole numbers lose their decimals,
// fractions keep them, the empty step still shows, and the reduce-motion
// chip follows the platform's setting on each build.
TEST(CatalogTokenPreviews, printTheTokenValuesAsTheirRulesSay)
{
    struct Case {
        const char* entry;
        // Beginnings of labels, each to be met by at least one label in any order. One that ends
        // in spaces asks for the name and its gap and leaves the value open.
        std::vector<QString> shown;
    };
    const std::vector<Case> cases{
        {"AppSpacing", {u"AppSpacing.none"_s, u"0dp"_s, u"26dp"_s, u"64dp"_s, u"pagePaddingDesktop  "_s, u"35"_s}},
        {"AppBorder", {u"AppBorder.hairline  0.5"_s, u"AppBorder.thin  1"_s, u"AppBorder.thick  1.5"_s, u"AppBorder.focus  2"_s}},
        {"AppRadius", {u"pill"_s, u"999"_s, u"chip  "_s}},
        {"AppMotion", {u"120ms"_s, u"450ms"_s, u"easeInOutCubicEmphasized"_s}},
        {"DensityPreference", {u"0.8×"_s, u"1.4×"_s, u"1.7×"_s}},
        {"WcagContrast", {u"primary / onPrimary"_s, u"tones.neutral fg / bg"_s}},
        {"buildTextTheme", {u"displayLarge  "_s, u"labelSmall  "_s, u"Order #1042 ready"_s}},
        {"TabularFigures (on TextStyle)", {u"INV-0O0-2045"_s, u"10,000.05"_s}},
    };
    test::KitWindow kit(false, false, QSize(1000, 800));
    kit.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const CatalogPreview preview = previewOf(QString::fromUtf8(c.entry));
        ASSERT_TRUE(preview);
        const std::unique_ptr<CatalogPreviewStage> stage(kit.add(new CatalogPreviewStage(preview)));
        const QStringList texts = labelTexts(stage->built());
        for (const QString& shown : c.shown) {
            // Matching from the start of the label keeps "0dp" from being met by a longer number
            // that merely ends in it, such as 10dp.
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(shown); }))
                << shown.toStdString() << " not among " << texts.join(u" | "_s).toStdString();
        }
    }
    const CatalogPreview motion = previewOf(u"AppMotion"_s);
    for (const bool reduced : {true, false}) {
        // Has to come before the stage is built, because the preview reads the setting while it
        // builds.
        AppMotion::setAnimationsDisabled(reduced);
        const std::unique_ptr<CatalogPreviewStage> stage(kit.add(new CatalogPreviewStage(motion)));
        // Here the whole label must match, so the plain 200ms and the marked 0ms cannot be taken
        // for each other.
        EXPECT_EQ(labelTexts(stage->built()).contains(reduced ? u"0ms (reduced)"_s : u"200ms"_s), true) << reduced;
    }
    // The setting is static and outlives this test, so animations are left on for the tests that
    // follow.
    AppMotion::setAnimationsDisabled(false);
}

} // namespace
} // namespace zarvo::catalog_demos_test
