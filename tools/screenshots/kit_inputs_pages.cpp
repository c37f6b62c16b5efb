// Gallery pages of the input kit's pickers, dialogs, code entry, steppers,
// upload and preview, keypad, payment choice and filter strip, each in its
// states (enabled, disabled, focused, error, loading, empty, long and Arabic
// text).

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/constant/shared_enums.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/calendar/app_calendar_day_state.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/calendar/app_month_calendar.h"
#include "ui/widgets/calendar/app_time_picker_dialog.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/app_file_preview.h"
#include "ui/widgets/dialogs/app_update_prompt.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/stepper/app_stepper.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace zarvo::gallery {

namespace {

// Looks at the language and not the country, so every Arabic locale gets the Arabic texts and all
// others the English ones.
bool kitInputsArabic(const Variant& v)
{
    return v.locale.language() == QLocale::Arabic;
}

// Picks the text when the page is built and decodes it as UTF-8; a page made for one variant does
// not change its language later.
QString kitInputsPick(const Variant& v, const char* en, const char* ar)
{
    return kitInputsArabic(v) ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// Midnight in UTC, so a day stays the same whatever the time zone of the machine. Months count
// from 1: utc(2025, 11, 5) is 5 November 2025.
QDateTime utc(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// Puts content into the card's body layout, which also gives it a parent. The builders below
// create their widgets without one, so a widget left out of a card would belong to nobody.
Card* kitInputsCard(const QString& title, QWidget* content, const QString& caption = {})
{
    auto* c = new Card(title, caption);
    c->body()->addWidget(content);
    return c;
}

// Lays the cards out in the order of the list and makes them children of the page through its
// layout. The page itself has no parent, so the caller takes it over.
QWidget* kitInputsGrid(const Variant& v, const QList<Card*>& cards)
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // A width of 599 gives one column and 600 gives two. The value is never 0, which the division
    // and remainder below rely on.
    const int columns = v.width < 600 ? 1 : 2;
    for (int i = 0; i < cards.size(); ++i) {
        // Cards go row by row: with two columns, the seventh has index 6 and stands alone in row
        // 3, column 0. Qt::AlignTop lets a card keep its own height instead of being stretched to
        // match a taller neighbour.
        layout->addWidget(cards[i], i / columns, i % columns, Qt::AlignTop);
    }
    return page;
}

// All dates are written out and none is taken from the clock, so the page looks the same on every
// day it is built.
QWidget* buildPickersPage(const Variant& v)
{
    // Both ends, 5 and 19 November, lie within the allowed days, so the range is complete from the
    // start.
    auto* range = new AppDatePickerDialog({.mode = AppDateMode::range, .start = utc(2025, 11, 5),
                                           .end = utc(2025, 11, 19), .firstDay = utc(2025, 1, 1),
                                           .lastDay = utc(2026, 12, 31)});
    // The first allowed day is 8 November and the chosen one is 12 November, so the 1st to the 7th
    // of the same month are visible but cannot be chosen. No mode is given, which leaves the
    // default.
    auto* single = new AppDatePickerDialog({.start = utc(2025, 11, 12), .firstDay = utc(2025, 11, 8),
                                            .lastDay = utc(2026, 12, 31)});
    // Has the range mode but neither start nor end, to show the dialog before a first tap.
    auto* emptyRange = new AppDatePickerDialog({.mode = AppDateMode::range, .firstDay = utc(2020, 1, 1),
                                                .lastDay = utc(2027, 1, 1)});
    auto* years = new AppDatePickerDialog({.start = utc(2025, 3, 2), .firstDay = utc(2020, 1, 1),
                                           .lastDay = utc(2027, 1, 1)});
    // Switches to the year view by a direct call. The allowed days run from January 2020 to 1
    // January 2027, so they touch eight calendar years, the last one by a single day.
    years->showYears();
    // Keyed by the day of the month alone, without month or year. That is enough here because the
    // calendar is opened on December 2025; in another month the same day numbers would get the
    // same states. Day 12 is free and also the selected day, so one cell shows both together.
    const QHash<int, AppCalendarDayState> states = {
        {3, AppCalendarDayState::free},   {4, AppCalendarDayState::full},   {5, AppCalendarDayState::closed},
        {10, AppCalendarDayState::free},  {11, AppCalendarDayState::full},  {12, AppCalendarDayState::free},
        {1, AppCalendarDayState::past},   {2, AppCalendarDayState::past},   {28, AppCalendarDayState::beyondWindow}};
    // The first allowed day is the first of the displayed month, so none of its own days falls
    // before the limit; what differs between them comes from dayState.
    auto* month = new AppMonthCalendar({.focusedMonth = utc(2025, 12, 1),
                                        .selected = utc(2025, 12, 12),
                                        .firstDay = utc(2025, 12, 1),
                                        .lastDay = utc(2026, 3, 31),
                                        .dayState = [states](const QDateTime& day) {
                                            // A day without an entry gets the state none: day 3
                                            // gives free, day 6 gives none. The callback holds a
                                            // copy of the map, as the calendar calls it after this
                                            // function has returned.
                                            return states.value(dateOnly(day).day(), AppCalendarDayState::none);
                                        }});
    // No day is selected and every day gets the state none, so nothing but the compact form sets
    // it apart from a plain month.
    auto* compactMonth = new AppMonthCalendar({.focusedMonth = utc(2025, 12, 1),
                                               .firstDay = utc(2025, 12, 1),
                                               .lastDay = utc(2026, 3, 31),
                                               .dayState = [](const QDateTime&) { return AppCalendarDayState::none; },
                                               .compact = true});
    // An afternoon hour, so that the wheels have to deal with a time past noon: 14:35 is 2:35 pm.
    auto* time = new AppTimePickerDialog({.initial = QTime(14, 35)});
    return kitInputsGrid(v, {kitInputsCard(kitInputsPick(v, "Range, chosen", "فترة محددة"), range),
                             kitInputsCard(kitInputsPick(v, "Single day, earlier days muted", "يوم واحد، الأيام السابقة باهتة"), single),
                             kitInputsCard(kitInputsPick(v, "Range, empty", "فترة فارغة"), emptyRange),
                             kitInputsCard(kitInputsPick(v, "Year grid", "شبكة السنوات"), years),
                             kitInputsCard(kitInputsPick(v, "Month calendar: free, full, closed, past", "تقويم الشهر: متاح، ممتلئ، مغلق، سابق"), month),
                             kitInputsCard(kitInputsPick(v, "Month calendar, compact", "تقويم الشهر، مضغوط"), compactMonth),
                             kitInputsCard(kitInputsPick(v, "Time wheels (left to right)", "عجلات الوقت (من اليسار إلى اليمين)"), time)});
}

// The dialogs are put into cards as ordinary widgets and are never opened, so no modal loop runs.
// Their callbacks are empty or answer at once with nothing, and pressing a button has no effect
// outside the page.
QWidget* buildDialogsPage(const Variant& v)
{
    // The animations rest on their end frame.
    AppMotion::setAnimationsDisabled(true);
    // One flag decides the picture, the button text and the button's style, so the three cannot
    // disagree: true gives the warning triangle and "Delete", false the check mark and "Sign out".
    const auto confirm = [&](bool destructive, const QString& title, const QString& message) {
        return new AppConfirmModal({.lottie = destructive ? QStringLiteral("assets/icons/motif/warning_triangle.json")
                                                          : QStringLiteral("assets/icons/motif/check_circle.json"),
                                    .title = title,
                                    .message = message,
                                    .confirmLabel = destructive ? kitInputsPick(v, "Delete", "حذف") : kitInputsPick(v, "Sign out", "تسجيل الخروج"),
                                    .isDestructive = destructive});
    };
    auto* busy = confirm(false, kitInputsPick(v, "Sign out now?", "تسجيل الخروج الآن؟"),
                         kitInputsPick(v, "The till stays open for the next cashier.", "يبقى الصندوق مفتوحاً للكاشير التالي."));
    // The busy state is set from outside, as a running action would set it. Both buttons are
    // disabled by separate calls, so the dialog can be neither confirmed again nor cancelled in
    // this state.
    busy->confirmButton()->setBusy(true);
    busy->confirmButton()->setEnabled(false);
    busy->cancelButton()->setEnabled(false);
    auto* progress = ProgressModalPage::build(nullptr, kitInputsPick(v, "Order sent", "تم إرسال الطلب"), AppGlyphs::checkCircle(), false,
                                              nullptr);
    // Differs from the card above in its text, its glyph and the flag after the glyph, which is
    // true for the error look.
    auto* progressError = ProgressModalPage::build(nullptr, kitInputsPick(v, "The order could not be sent", "تعذر إرسال الطلب"),
                                                   AppGlyphs::warningTriangle(), true, nullptr);
    // The edit modal's date form as it sits in its modal: the initial day
    // picked, Send disabled until another one is.
    const auto dateEdit = [&](std::optional<QDateTime> initial) {
        // The frame has to exist first, since the form takes it in its constructor; only then can
        // the form be set as its body.
        auto* frame = new EditFrame;
        frame->setBody(new EditDateForm(frame, initial, utc(2025, 1, 1), utc(2026, 12, 31),
                                        [](QDateTime) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; }));
        return frame;
    };
    // The options form before a search, and after a load that found nothing.
    const auto optionsEdit = [&](EditOptionsForm::Args args) {
        auto* frame = new EditFrame;
        // The form reads its texts' language when built, as it would inside
        // its window; here that window is not known yet.
        LocaleScope::install(frame, v.locale);
        // Answers at once with an empty outcome, so pressing the save button stores nothing. It is
        // set here for both forms, and an onSave set by the caller would be replaced.
        args.onSave = [](std::any) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; };
        frame->setBody(new EditOptionsForm(frame, std::move(args)));
        return frame;
    };
    // The two sets of arguments differ in the callback they fill: fetch, which takes a search
    // text, for the form that waits for a question, and load, which takes nothing, for the form
    // that gets its options in one go.
    EditOptionsForm::Args search;
    search.fetch = [](QString, int) -> QCoro::Task<ErasedEditPage> { co_return ErasedEditPage{}; };
    EditOptionsForm::Args none;
    // A load that succeeds with an empty list, which is the "nothing found" state and not an
    // error.
    none.load = []() -> QCoro::Task<QList<ErasedEditOption>> { co_return QList<ErasedEditOption>{}; };
    // The order of this list is the order on the page: ten cards, five rows when there are two
    // columns. search and none are each moved into one form here and must not be used again
    // afterwards.
    return kitInputsGrid(v, {kitInputsCard(kitInputsPick(v, "Edit modal, date", "نافذة التعديل، تاريخ"), dateEdit(utc(2025, 11, 5))),
                             kitInputsCard(kitInputsPick(v, "Edit modal, date, none yet", "نافذة التعديل، تاريخ، بلا قيمة"), dateEdit(std::nullopt)),
                             kitInputsCard(kitInputsPick(v, "Edit modal, search, nothing asked", "نافذة التعديل، بحث، قبل السؤال"),
                                           optionsEdit(std::move(search))),
                             kitInputsCard(kitInputsPick(v, "Edit modal, options, none loaded", "نافذة التعديل، خيارات، لا شيء"),
                                           optionsEdit(std::move(none))),
                             kitInputsCard(kitInputsPick(v, "Confirm, destructive", "تأكيد، إجراء حذف"),
                                           confirm(true, kitInputsPick(v, "Delete this tab?", "حذف هذا التبويب؟"),
                                                   kitInputsPick(v, "Its lines and its customer go with it.", "ستُحذف أصنافه وعميله معه."))),
                             kitInputsCard(kitInputsPick(v, "Confirm, busy", "تأكيد، قيد التنفيذ"), busy),
                             kitInputsCard(kitInputsPick(v, "Update prompt", "نافذة التحديث"),
                                           new AppUpdatePrompt({.installedVersion = QStringLiteral("2.3.0"),
                                                                .storeVersion = QStringLiteral("2.4.1")})),
                             kitInputsCard(kitInputsPick(v, "Update prompt, mandatory", "نافذة التحديث، إلزامي"),
                                           new AppUpdatePrompt({.installedVersion = QStringLiteral("1.9.12"),
                                                                .storeVersion = QStringLiteral("2.4.1"),
                                                                .mandatory = true})),
                             kitInputsCard(kitInputsPick(v, "Progress card", "بطاقة التقدم"), progress),
                             kitInputsCard(kitInputsPick(v, "Progress card, error", "بطاقة التقدم، خطأ"), progressError)});
}

// Widgets that come in many small variants, such as the steppers and the step rails, are gathered
// in a plain container and share one card; the others get a card each.
QWidget* buildCodeStepperPage(const Variant& v)
{
    auto* empty = new AppOtpInput({.length = 4});
    auto* partial = new AppOtpInput({.length = 4});
    // Two of the four places are filled, so the code is incomplete and the next empty place can be
    // seen.
    partial->setText(QStringLiteral("48"));
    auto* disabled = new AppOtpInput({.length = 4, .enabled = false});
    // The text is set by code, which puts a full code into an input that does not accept typing.
    disabled->setText(QStringLiteral("4821"));
    // Both callbacks do nothing, so a complete code or a request for a new one leads nowhere.
    auto* modal = new OtpModal({.onSubmit = [](const QString&) {}, .onResend = [] {}});
    modal->codeInput()->setText(QStringLiteral("4821"));
    // The first argument is the loading flag and the second the state of the resend line. Here
    // nothing is loading and a code has just been sent, which starts the countdown; the other
    // sheet passes true and idle to show the check in progress.
    modal->update(false, OtpResendStatus::sent);
    auto* loading = new OtpModal({.onSubmit = [](const QString&) {}, .onResend = [] {}});
    loading->codeInput()->setText(QStringLiteral("4821"));
    loading->update(true, OtpResendStatus::idle);

    auto* steppers = new QWidget;
    auto* column = new QVBoxLayout(steppers);
    // The leading alignment keeps each stepper at its natural width on the starting side. Without
    // it the column would stretch them all to the full width of the card and their sizes could not
    // be compared.
    const auto add = [&](QuantityStepper::Args args) { column->addWidget(new QuantityStepper(std::move(args)), 0, Qt::AlignLeading); };
    add({.minValue = 0, .maxValue = 99, .value = 1, .onChanged = [](int) {}});
    // The value equals the minimum of 1, so it cannot go any lower.
    add({.minValue = 1, .maxValue = 10, .value = 1, .onChanged = [](int) {}, .size = QtyStepperSize::base});
    // The opposite end: the value equals the maximum of 9 and cannot go any higher.
    add({.minValue = 0, .maxValue = 9, .value = 9, .onChanged = [](int) {}, .size = QtyStepperSize::sm});
    // A value of seven digits with a limit just as long, to show how much room the number takes.
    add({.minValue = 0, .maxValue = 9999999, .value = 1250000, .onChanged = [](int) {}, .size = QtyStepperSize::lg});
    // The fill has an alpha of 0x14, which is 20 of 255 or about 8 percent, so the card shows
    // through. The border is built from a single number, a form in which QColor ignores the alpha
    // part and gives a solid colour.
    add({.minValue = 0, .maxValue = 10, .value = 3, .onChanged = [](int) {}, .showKeyboard = false,
         .size = QtyStepperSize::xs, .backgroundColor = QColor(0x11, 0x22, 0x88, 0x14), .borderColor = QColor(0xFFCBD5E1)});
    // The value sits at the minimum of 0 and collapseAtMin is set; both are needed for the
    // collapsed form. At 1 the full stepper would be there.
    add({.minValue = 0, .maxValue = 10, .value = 0, .onChanged = [](int) {}, .collapseAtMin = true, .collapsedSize = 44});
    // Does not go through add(): an alignment would hold it at its natural width, and expand could
    // not fill the row.
    column->addWidget(new QuantityStepper({.minValue = 0, .maxValue = 99, .value = 12, .onChanged = [](int) {},
                                           .expand = true}));

    // One list serves all four rails, so they differ only in their progress and direction. The
    // last step has no value line, as nothing has been chosen for it yet.
    const QList<AppStepItem> steps = {
        {AppGlyphs::store(), kitInputsPick(v, "Branch", "الفرع"), kitInputsPick(v, "Step 1", "الخطوة 1"), kitInputsPick(v, "Main branch, King Fahd Road", "الفرع الرئيسي، طريق الملك فهد")},
        {AppGlyphs::box(), kitInputsPick(v, "Device", "الجهاز"), kitInputsPick(v, "Step 2", "الخطوة 2"), QStringLiteral("Till 3")},
        {AppGlyphs::check(), kitInputsPick(v, "Confirm", "تأكيد"), kitInputsPick(v, "Step 3", "الخطوة 3"), std::nullopt},
    };
    auto* rails = new QWidget;
    auto* railColumn = new QVBoxLayout(rails);
    railColumn->addWidget(new AppStepper({.steps = steps, .currentIndex = 0}));
    // The index counts from 0, so 1 is the middle step, "Device", with "Branch" already behind it.
    railColumn->addWidget(new AppStepper({.steps = steps, .currentIndex = 1}));
    // Has the same index as the first rail; allDone alone makes the difference between just
    // started and finished.
    railColumn->addWidget(new AppStepper({.steps = steps, .currentIndex = 0, .allDone = true}));
    auto* vertical = new AppStepper({.steps = steps, .currentIndex = 1, .axis = Qt::Vertical});
    auto* connectors = new QWidget;
    auto* connectorColumn = new QVBoxLayout(connectors);
    // The two connectors are the two values of the same flag, placed one above the other for
    // comparison.
    connectorColumn->addWidget(new StepConnector(true));
    connectorColumn->addWidget(new StepConnector(false));
    return kitInputsGrid(v, {kitInputsCard(kitInputsPick(v, "Code, empty", "الرمز، فارغ"), empty),
                             kitInputsCard(kitInputsPick(v, "Code, two digits", "الرمز، رقمان"), partial),
                             kitInputsCard(kitInputsPick(v, "Code, disabled", "الرمز، معطل"), disabled),
                             kitInputsCard(kitInputsPick(v, "Code sheet, countdown", "نافذة الرمز، العد التنازلي"), modal),
                             kitInputsCard(kitInputsPick(v, "Code sheet, loading", "نافذة الرمز، قيد التحميل"), loading),
                             kitInputsCard(kitInputsPick(v, "Quantity steppers", "أزرار الكمية"), steppers),
                             kitInputsCard(kitInputsPick(v, "Step rail: start, middle, all done", "مسار الخطوات: البداية، المنتصف، مكتمل"), rails),
                             kitInputsCard(kitInputsPick(v, "Step rail, vertical", "مسار الخطوات، عمودي"), vertical),
                             kitInputsCard(kitInputsPick(v, "Tender connectors", "موصلات الدفعات"), connectors)});
}

// No file is read for this page: names, sizes and states are all written out, including those of
// the rejected file and the failed preview. It sets the animation switch itself, so its look does
// not depend on whether buildDialogsPage ran before it.
QWidget* buildUploadPreviewPage(const Variant& v)
{
    // The animations rest on their end frame.
    AppMotion::setAnimationsDisabled(true);
    const QStringList types = {QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("png")};
    // The limit is 5 * 1024 * 1024 = 5,242,880 bytes. The first file, at 248,000 bytes, is within
    // it, while the second is over it at 9,800,000 although its type is accepted. The closing
    // false marks that file as invalid and is set by hand, so it has to be kept in step with the
    // sizes. The third file has no known size.
    auto* field = new AppFileUploadField(
        {.files = {{1, QStringLiteral("invoice-2025-11.pdf"), 248'000, true},
                   {2, kitInputsPick(v, "a very long scanned delivery note from the northern warehouse.jpg",
                                     "إشعار تسليم ممسوح ضوئياً طويل جداً من المستودع الشمالي.jpg"),
                    9'800'000, false},
                   {3, QStringLiteral("receipt.png"), std::nullopt, true}},
         .onFilesAdded = [](const QList<IntakeResult::Accepted>&) {},
         .onRemove = [](const AppUploadFile&) {},
         .onReplace = [](const AppUploadFile&, const IntakeResult::Accepted&) {},
         .acceptedTypes = types,
         .maxBytes = 5 * 1024 * 1024});
    // An empty list of types means that any type is accepted. The limit is twice that of the field
    // above, 10,485,760 bytes.
    auto* empty = new AppFileUploadField({.files = {}, .onFilesAdded = [](const QList<IntakeResult::Accepted>&) {},
                                          .acceptedTypes = {}, .maxBytes = 10 * 1024 * 1024});
    // The busy flag is simply set, so the zone stays in its reading state for as long as the page
    // exists.
    auto* busy = new AppUploadZone({.label = kitInputsPick(v, "Browse files", "اختر ملفات أو صورًا للتحميل"), .acceptedTypes = types,
                                    .maxBytes = 5 * 1024 * 1024, .busy = true});
    // The hint gives the reason why the zone is disabled.
    auto* disabled = new AppUploadZone({.label = kitInputsPick(v, "Browse files", "اختر ملفات أو صورًا للتحميل"),
                                        .hint = kitInputsPick(v, "Uploads are closed for this ticket", "التحميل مغلق لهذه التذكرة"),
                                        .enabled = false});
    // The name holds U+202E, a control character that makes the text after it run from right to
    // left. Drawn as it is, "piz.pdf.zip" would appear as "piz.fdp.zip", although the real ending
    // is .zip. The cell shows how the preview presents such a name for a type it has no viewer
    // for.
    auto* unsupported = new AppFilePreview(QStringLiteral("https://demo.zarvodesk.sa/media/a.zip"),
                                           QStringLiteral("archive\u202Epiz.pdf.zip"), std::nullopt, nullptr);
    // The grid aligns cards to the top and does not stretch them, so the preview needs a height of
    // its own.
    unsupported->setMinimumHeight(260);
    // Built directly from the feedback widget and not by opening a broken document, so the error
    // appears at once and always looks the same.
    auto* failed = new AppFeedbackState({.message = kitInputsPick(v, "The file is not a valid PDF document", "الملف ليس مستند PDF صالحاً"),
                                         .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                         .isError = true,
                                         .onRetry = [] {},
                                         .retryLabel = kitInputsPick(v, "Re-try", "إعادة المحاولة")});
    return kitInputsGrid(v, {kitInputsCard(kitInputsPick(v, "Upload field with rows and an invalid file", "حقل التحميل مع ملف غير صالح"), field),
                             kitInputsCard(kitInputsPick(v, "Upload field, empty, any type", "حقل التحميل، فارغ، أي نوع"), empty),
                             kitInputsCard(kitInputsPick(v, "Zone, reading", "المنطقة، قيد القراءة"), busy),
                             kitInputsCard(kitInputsPick(v, "Zone, disabled", "المنطقة، معطلة"), disabled),
                             kitInputsCard(kitInputsPick(v, "Preview, no viewer (name neutralised)", "معاينة غير مدعومة"), unsupported),
                             kitInputsCard(kitInputsPick(v, "Preview, error with Re-try", "معاينة، خطأ مع إعادة المحاولة"), failed)});
}

// The widgets here are templates over the value they report: the keypads use QString and the
// filter strips int. The callbacks receive that value and drop it.
QWidget* buildKeypadPaymentPage(const Variant& v)
{
    using Key = AppKeypadKey<QString>;
    // A key whose label and reported value are the same text and which has no glyph. fromLatin1 is
    // enough because just digits and the decimal point go through it.
    const auto digit = [](const char* d) { return Key{QString::fromLatin1(d), std::nullopt, QString::fromLatin1(d)}; };
    // Each key is label, glyph, value and tone. The values "qty", "price" and "back" stay the same
    // in both languages, so a handler can compare them without looking at the translated label.
    // The back key has a glyph in place of a label. The last row has three keys where the others
    // have four, so its keys are wider: a third of the row each instead of a quarter.
    QList<QList<Key>> rows = {{digit("1"), digit("2"), digit("3"), Key{kitInputsPick(v, "Qty", "الكمية"), std::nullopt, QStringLiteral("qty"), AppKeypadTone::warning}},
                              {digit("4"), digit("5"), digit("6"), Key{kitInputsPick(v, "Price", "السعر"), std::nullopt, QStringLiteral("price"), AppKeypadTone::accent}},
                              {digit("7"), digit("8"), digit("9"), Key{std::nullopt, AppGlyphs::close(), QStringLiteral("back"), AppKeypadTone::danger}},
                              {digit("."), digit("0"), Key{QStringLiteral("00"), std::nullopt, QStringLiteral("00")}}};
    auto* keypad = new AppKeypad<QString>(rows, [](const Key&) {}, {.keyHeight = 44});
    // The outer braces are the list of rows and the inner ones a single row, so this keypad is one
    // line of four amounts.
    auto* quick = new AppKeypad<QString>({{digit("50"), digit("100"), digit("200"), digit("500")}}, [](const Key&) {},
                                         {.keyHeight = 36});
    auto* picker = new AppPaymentMethodPicker(CustomerPaymentMethod::cash, [](CustomerPaymentMethod) {});
    auto* locked = new AppPaymentMethodPicker(CustomerPaymentMethod::credit, {});
    // Locked by disabling the whole widget; credit stays visible as the chosen method, and no
    // callback is passed.
    locked->setEnabled(false);

    // Each node has an id and a label, then optional children and a colour. The ids of the
    // children, 11 and 12, differ from those of the nodes. Only Drinks has children, so it is the
    // one node that can be drilled into; the long third label tests the width of a chip.
    const QList<AppFilterNode<int>> nodes = {
        {1, kitInputsPick(v, "Drinks", "مشروبات"), {{11, kitInputsPick(v, "Hot", "ساخنة")}, {12, kitInputsPick(v, "Cold", "باردة")}}, QColor(0xFF2A82D5)},
        {2, kitInputsPick(v, "Bakery", "مخبوزات")},
        {3, kitInputsPick(v, "Seasonal specials and limited editions", "عروض موسمية وإصدارات محدودة")},
        {4, kitInputsPick(v, "Snacks", "وجبات خفيفة")}};
    auto* strips = new QWidget;
    auto* column = new QVBoxLayout(strips);
    // No node is selected here, and the chip passed as leading stands before the nodes.
    column->addWidget(new AppFilterStrip<int>({.nodes = nodes, .onSelected = [](std::optional<int>) {},
                                               .leading = new AppFilterChip({.label = kitInputsPick(v, "Filter (2)", "تصفية (2)")})}));
    // Selects by id, not by position: 2 is Bakery, which has no children and so stays on one
    // level.
    column->addWidget(new AppFilterStrip<int>({.nodes = nodes, .selected = 2, .onSelected = [](std::optional<int>) {},
                                               .solidSelection = true}));
    // The child has to belong to the selected node: 12 is Cold, listed under node 1, Drinks. With
    // selected at 2 there would be no such child to mark.
    column->addWidget(new AppFilterStrip<int>({.nodes = nodes, .selected = 1, .onSelected = [](std::optional<int>) {},
                                               .selectedChild = 12, .onChildSelected = [](std::optional<int>) {}}));
    // The nodes are passed in as before; loading alone sets this strip apart from a plain one.
    column->addWidget(new AppFilterStrip<int>({.nodes = nodes, .onSelected = [](std::optional<int>) {}, .loading = true}));
    return kitInputsGrid(v, {kitInputsCard(kitInputsPick(v, "Till keypad (rows divide their own width)", "لوحة الأرقام (كل صف يقسم عرضه)"), keypad),
                             kitInputsCard(kitInputsPick(v, "Quick amounts", "مبالغ سريعة"), quick),
                             kitInputsCard(kitInputsPick(v, "Payment method", "طريقة الدفع"), picker),
                             kitInputsCard(kitInputsPick(v, "Payment method, locked", "طريقة الدفع، مقفلة"), locked),
                             kitInputsCard(kitInputsPick(v, "Filter strip: flat, solid, drill-down, loading", "شريط التصفية: مسطح، مصمت، فرعي، تحميل"),
                                           strips)});
}

} // namespace

// Gives the gallery an id, a title and a builder for each page. Only the addresses of the builders
// are stored, so a page is built when its entry is run with a variant and not when this list is
// made. A new builder in this file stays out of reach until it is added here.
QList<Page> kitControlPages()
{
    return {
        {QStringLiteral("kit-pickers"), QStringLiteral("Date and time pickers, month calendar"), {}, &buildPickersPage},
        {QStringLiteral("kit-dialogs"), QStringLiteral("Confirm, update and progress dialogs"), {}, &buildDialogsPage},
        {QStringLiteral("kit-code-stepper-steps"), QStringLiteral("Code entry, quantity stepper, step rail"), {},
         &buildCodeStepperPage},
        {QStringLiteral("kit-upload-preview"), QStringLiteral("Upload zone and field, file preview"), {},
         &buildUploadPreviewPage},
        {QStringLiteral("kit-keypad-payment"), QStringLiteral("Keypad, payment method, filter strip"), {},
         &buildKeypadPaymentPage},
    };
}

} // namespace zarvo::gallery
