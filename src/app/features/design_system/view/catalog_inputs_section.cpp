/*
 * Builds the catalogue section on inputs and forms, from its texts to the widgets that show them
 * at work. Two functions produce the entries, three more attach preview builders to them, and
 * inputsSection() joins the lists, runs those three and adds the Arabic texts. The entry title
 * links these steps, with the variant label as a second key, so a string has to be spelt alike
 * wherever it is used. Previews that react to taps mostly keep their state in a shared pointer
 * held by the builder, change it in a handler and rebuild from it.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "features/design_system/view/catalog_demo_pieces.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/calendar/app_month_calendar.h"
#include "ui/widgets/inputs/app_filter_dropdown.h"
#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/inputs/drop_down_custom.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"
#include "ui/widgets/inputs/app_upload_zone.h"
#include "ui/widgets/inputs/quantity_stepper.h"

#include <QDate>
#include <QPointer>


namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Header paths, passed as the second argument of catalogEntry. Entries that come from one header
// share its constant, so a moved header is one edit here: kFieldFrame serves four entries,
// kInputDecorations three, and kUploadZone, kOtpModal and kQuantityStepper two each. Paths that a
// single entry needs are mostly written in place instead.
const QString kAppInput = u"ui/widgets/inputs/app_input.h"_s;
const QString kUploadZone = u"ui/widgets/inputs/app_upload_zone.h"_s;
const QString kFilterFields = u"ui/dynamic_form/filter_fields.h"_s;
const QString kFieldFrame = u"ui/widgets/inputs/field_frame.h"_s;
const QString kOtpModal = u"ui/widgets/inputs/otp_modal.h"_s;
const QString kInputDecorations = u"ui/widgets/inputs/input_decorations.h"_s;
const QString kQuantityStepper = u"ui/widgets/inputs/quantity_stepper.h"_s;
// Our input look, the counterpart of the toolkit's input-decoration type.
const QString kDecorationTag = u"inputlook"_s;

// Builds the AppInput entry with its nine variants. Each variant's label comes back in
// attachFieldPreviews() as the key of that variant's preview, so rewording a label here, even its
// dash, has to be repeated there.
CatalogEntry appInput()
{
    // The arguments run: title, header path, description, sample code, search words, then the
    // variants where an entry has some. The sample code is a raw string, so the compiler does not
    // check it and a renamed parameter has to be followed here by hand. The previews further down
    // are separate, compiled code that shows the same widget, at times with other values than the
    // sample.
    return catalogEntry(
        u"AppInput"_s, kAppInput,
        u"The form text field. Wraps a text form field with a required semanticLabel, RTL-safe text direction, "
        u"onscreen-keyboard routing for tablets, and opt-in clear / reveal buttons. Pick a named ctor so the keyboard, "
        u"autofill hints and default validator come free. Pass [titleLabel] to stack the label above the box (with "
        u"[isRequired] for the asterisk) instead of floating it inside, and [textAlign] / [style] for PIN- and "
        u"code-style fields. [ltrValue] keeps a typed order number, code or QR in order on an Arabic page while the "
        u"hint stays right to left (also on .search)."_s,
        R"(AppInput::text({
    .semanticLabel = QStringLiteral("Full name"),
    .label = QStringLiteral("Full name"),
    .hint = QStringLiteral("Layla Haddad"),
    .onChanged = [this](const QString& text) { m_typedName = text; },
    .showClearButton = true,
});)",
        {u"qlineedit"_s, u"qplaintextedit"_s, u"form"_s, u"email"_s, u"password"_s, u"phone"_s, u"number"_s,
         u"multiline"_s, u"textarea"_s},
        {
            codeVariant(u"titleLabel + isRequired — label above the field"_s, R"(new AppInput({
    .semanticLabel = QStringLiteral("Employee ID"),
    .hint = QStringLiteral("EMP-001"),
    .titleLabel = QStringLiteral("Employee ID"),
    .isRequired = true,
    .textAlign = Qt::AlignLeading,
});)"),
            codeVariant(u"textAlign + style — PINs and codes"_s, R"(new AppInput({
    .semanticLabel = QStringLiteral("PIN"),
    .titleLabel = QStringLiteral("PIN"),
    .isRequired = true,
    .maxLength = 6,
    .maxLines = 1,
    .obscureText = true,
    .textAlign = Qt::AlignHCenter,
});)"),
            codeVariant(u"AppInput.text"_s, R"(AppInput::text({.semanticLabel = QStringLiteral("Full name"), .label = QStringLiteral("Full name"),
                 .maxLength = 40, .showClearButton = true});)"),
            codeVariant(u"AppInput.email"_s,
                        R"(AppInput::email({.semanticLabel = QStringLiteral("Email"), .hint = QStringLiteral("layla@example.com")});)"),
            codeVariant(u"AppInput.password"_s, R"(AppInput::password({
    .semanticLabel = QStringLiteral("Password"),
    .hint = QStringLiteral("Password"),
    .validator = Validators::password(this),
});)"),
            codeVariant(u"AppInput.phone"_s,
                        R"(AppInput::phone({.semanticLabel = QStringLiteral("Mobile number"), .hint = QStringLiteral("+966 5X XXX XXXX")});)"),
            codeVariant(u"AppInput.number"_s, R"(AppInput::number({
    .semanticLabel = QStringLiteral("Unit price"),
    .label = QStringLiteral("Unit price"),
    .suffix = new KitLabel(QStringLiteral("SAR"), TextRole::bodyMedium),
}, /*decimal*/ true);)"),
            codeVariant(u"AppInput.multiline"_s, R"(AppInput::multiline({
    .semanticLabel = QStringLiteral("Notes"),
    .hint = QStringLiteral("Anything the driver should know…"),
    .maxLength = 240,
    .maxLines = 6,
    .minLines = 3,
});)"),
            codeVariant(u"AppInput.search"_s, R"(AppInput::search({
    .semanticLabel = QStringLiteral("Search products"),
    .hint = QStringLiteral("Search products"),
    .onSubmitted = [this](const QString& query) { runSearch(query); },
});)"),
        });
}

// The first fourteen entries of the section, in the order in which they are listed. Their previews
// are not attached by one function alone: the text fields, titles and rows get theirs in
// attachFieldPreviews(), the code boxes and the upload widgets in attachPickerPreviews(), and the
// two dropdowns that have one in attachChoicePreviews().
std::vector<CatalogEntry> fieldEntries()
{
    // The braces build the vector from an initializer list, whose elements are constant, so each
    // entry is copied into the vector and not moved. An entry added here also needs a pair in
    // inputsInArabic() under the same title, and a preview only if one is attached further down.
    return {
        appInput(),
        catalogEntry(u"AppOtpInput"_s, u"ui/widgets/inputs/app_otp_input.h"_s,
                   u"Numeric OTP / PIN entry — a row of outlined boxes backed by one invisible field. Fires onCompleted "
                   u"the moment `length` digits are in, and keeps the boxes left-to-right even in Arabic. For a PIN, "
                   u"`obscure: true` shows dots and `onSubmitted` takes Enter before every box is full. `decoration` "
                   u"draws the boxes from an input look (with `formFieldDecoration`: unfilled, with the form hairline "
                   u"and focus border, as the clinic counter PIN pad uses it); without it the boxes stay white. This is "
                   u"the single source for code entry; do not hand-roll boxes."_s,
                   R"(new AppOtpInput({
    .length = 4,
    .enabled = !state.isLoading,
    .onCompleted = [bloc](const QString& code) { bloc->add(VerifyCode{code}); },
});

new AppOtpInput({.length = 6, .obscure = true});)",
                   {u"otp"_s, u"pin"_s, u"code"_s, u"verification"_s, u"digits"_s}),
        catalogEntry(u"AppSearchBar"_s, u"ui/widgets/app_search_bar.h"_s,
                   u"App-level search bar: hover / focus states, built-in debounce, clear button, optional trailing "
                   u"actions and a keyboard shortcut chip. Use it for list and page search; inside a form use "
                   u"`AppInput.search`. `maxWidth` caps a compact field at the start edge on wide layouts. "
                   u"`autocorrect: false` turns off the system keyboard's autocorrect and suggestions for a search over "
                   u"names and codes."_s,
                   R"(new AppSearchBar({
    .label = QStringLiteral("Search orders"),
    .hint = QStringLiteral("Search orders"),
    .onChanged = [bloc](const QString& text) { bloc->search(text); },
    .debounce = std::chrono::milliseconds(250),
    .onCleared = [bloc] { bloc->clearSearch(); },
    .shortcutHint = QStringLiteral("⌘K"),
});)",
                   {u"search"_s, u"filter"_s, u"query"_s, u"debounce"_s, u"omnibox"_s}),
        catalogEntry(u"AppUploadZone"_s, kUploadZone,
                   u"The dashed upload card — tinted fill, a circular icon chip, a primary label and a grey constraint "
                   u"line, with the whole card as the tap target. One frame for picking documents, picking images or "
                   u"capturing a photo: pass the glyph and the copy. Give it [acceptedTypes] and [maxBytes] instead of "
                   u"a pre-built [hint] and it words the constraint itself through `AppFileTile.formatBytes`, so two "
                   u"upload surfaces cannot describe the same limit differently; [hint] still wins for a warning that "
                   u"is neither. [busy] swaps the chip for a spinner and drops the tap (an upload in flight), which is "
                   u"different from [enabled] false (nothing can happen). [icon] takes anything IconHelper resolves. Do "
                   u"not rebuild it from a generic dashed-border frame: the 3 % / 7 % design tints are lifted for dark "
                   u"mode here and a bespoke copy would wash out. Pass [onFilesDropped] to accept a dragged file on the "
                   u"desktop; it mounts a drop target only when given, so a pick-only zone costs nothing, and the hover "
                   u"state thickens the stroke without moving the card. A drop has been through no dialog, so filter "
                   u"it yourself; [AppFileUploadField] is the assembled version that already does."_s,
                   R"(new AppUploadZone({
    .icon = fileUploadIcon,
    .label = loc(this).select_files_or_images(),
    .acceptedTypes = {QStringLiteral("pdf"), QStringLiteral("jpg")}, // composes the constraint line
    .maxBytes = 5 * 1024 * 1024,
    .onTap = [this] { pickFiles(); },
    .busy = state.isUploading,
});)",
                   {u"upload"_s, u"file"_s, u"drop zone"_s, u"dropzone"_s, u"dashed"_s, u"attach"_s, u"picker"_s,
                    u"camera"_s},
                   {
                       codeVariant(u"busy — an upload in flight, tap dropped, accent kept"_s,
                                   R"(new AppUploadZone({/* … */ .busy = true});)"),
                       codeVariant(u"enabled: false — nothing can happen, so it greys out"_s,
                                   R"(new AppUploadZone({/* … */ .enabled = false});)"),
                       codeVariant(u"an explicit hint, for a warning that is not types or size"_s,
                                   R"(new AppUploadZone({.icon = cameraIcon, .label = QStringLiteral("Capture photo"),
                    .hint = QStringLiteral("One photo, portrait"), .onTap = onCapture});)"),
                   }),
        catalogEntry(u"AppFileUploadField"_s, kUploadZone,
                   u"The whole upload surface, assembled: an [AppUploadZone] that both picks and accepts a drop, an "
                   u"[ZarvoBanner] naming whatever it refused, and a titled list of [AppFileTile] rows with delete and "
                   u"replace. Assembling those three is the part that kept being rewritten — the same four decisions "
                   u"re-derived each time: that a drop and a pick go through ONE door (a drop has been through no "
                   u"dialog, so `intakeFiles` is what filters it), that hashing a 5 MB file is a visible pause and needs "
                   u"the zone spinner, that a refusal must NAME the files rather than count them, and that the heading "
                   u"and the list travel together. It holds no state: [files] comes from the caller and every change "
                   u"leaves through a callback, so a state holder, a stateful view or a form can host it. Rows are "
                   u"[AppUploadFile], whose [id] is the caller's own handle passed back out — the field never holds a "
                   u"feature model. A row with no sizeBytes (a file already on the server, whose size is not known) "
                   u"shows no size line rather than \"0 B\". [maxBytes] is shown, not enforced: a file over the ceiling "
                   u"still arrives, with `isValid: false`, because one that vanishes silently reads as a broken "
                   u"picker."_s,
                   R"(QList<AppUploadFile> rows;
for (const PickedFile& file : state.files) {
    rows.append({.id = file.hash, .name = file.name, .sizeBytes = file.size, .isValid = file.size <= kLimit});
}
new AppFileUploadField({
    .files = rows,
    .onFilesAdded = [bloc](const QList<IntakeResult::Accepted>& files) { bloc->add(AddFiles{files}); },
    .onRemove = [bloc](const AppUploadFile& row) { bloc->add(RemoveFile{row.id}); },
    .onReplace = [bloc](const AppUploadFile& row, const IntakeResult::Accepted& file) { bloc->add(ReplaceFile{row.id, file}); },
    .acceptedTypes = {QStringLiteral("pdf"), QStringLiteral("jpg")},
    .maxBytes = 5 * 1024 * 1024,
});)",
                   {u"upload"_s, u"file"_s, u"files"_s, u"attach"_s, u"attachment"_s, u"drop"_s, u"picker"_s,
                    u"document"_s},
                   {codeVariant(u"empty — the zone alone, no heading over nothing"_s,
                                R"(new AppFileUploadField({.files = {}, .onFilesAdded = onFilesAdded, .acceptedTypes = {QStringLiteral("pdf")}, .maxBytes = kLimit});)")}),
        catalogEntry(u"AppSearchField"_s, u"ui/widgets/inputs/app_search_field.h"_s,
                   u"Text field that drops its matches INLINE underneath itself — the list sits in the layout and "
                   u"pushes what follows down. Owns the debounce, the in-flight spinner and clearing on select; what a "
                   u"result is and how it renders stay with the caller. For a floating dropdown use "
                   u"PaginatedSelectField instead."_s,
                   R"(new AppSearchField<Customer>({
    .controller = m_phone,
    .semanticLabel = loc(this).phone_number(),
    .label = loc(this).phone_number(),
    .keyboard = KeyboardKind::phone,
    .localMatches = [this](const QString& q) { return matchLocally(q); },
    .search = [useCase](const QString& q) { return (*useCase)({.query = q}); },
    .onError = [](const Failure& failure, std::exception_ptr error, const QString& stack) {
        logger().error(QStringLiteral("customer search failed"), failure, error, stack);
    },
    .onSelected = [this](const Customer& customer) { m_customer = customer; },
    .resultBuilder = [](const Customer& c) { return new AppLineTile({.title = c.fullName, .subtitle = c.phone}); },
});)",
                   {u"search"_s, u"typeahead"_s, u"autocomplete"_s, u"suggestions"_s, u"lookup"_s, u"debounce"_s,
                    u"results"_s, u"combobox"_s, u"input"_s}),
        catalogEntry(u"DropDownCustom"_s, u"ui/widgets/inputs/drop_down_custom.h"_s,
                   u"A generic searchable dropdown with Zarvo styling: an asynchronous item loader, localised empty and "
                   u"error states and an optional retry button. `mode: Mode.form` adds the \"Select <label>\" "
                   u"required-field validator; `Mode.custom` renders bare via dropdownBuilder."_s,
                   R"(new DropDownCustom<Branch>({
    .key = m_branchKey,
    .mode = DropDownMode::form,
    .label = QStringLiteral("branch"),
    .loader = [repo]() { return repo->branches(); },
    .itemText = [](const Branch& b) { return b.name; },
    .compare = [](const Branch& a, const Branch& b) { return a.id == b.id; },
    .selected = m_branch,
    .validate = true,
    .emptyText = loc(this).no_data(),
    .onChanged = [this](const Branch& b) { m_branch = b; },
    .onRetry = [this] { reloadBranches(); },
});)",
                   {u"dropdown"_s, u"select"_s, u"picker"_s, u"combobox"_s, u"searchable dropdown"_s}),
        catalogEntry(u"FilterSelectField"_s, kFilterFields,
                   u"The options picker DynamicFilterSheet renders for a select field: one or many (`field.multiple`), "
                   u"a search box once the list passes `searchThreshold`, and a chosen value read in its own script's "
                   u"direction. Optional: `placeholder` (instead of \"Select\"), `allLabel` (a first row that clears "
                   u"the selection), `summarize` (multi reads \"N selected\" instead of chips), `menuMinWidth` (a wider "
                   u"menu growing from the field's start edge) and `emptyText`. An option can carry a `subtitle`, or a "
                   u"`disabledReason` that shows it struck and inert."_s,
                   R"(QList<DynamicFilterOption> options;
for (const Doctor& d : doctors) {
    options.append({.value = d.id, .labelEn = d.nameEn, .labelAr = d.nameAr, .subtitle = d.department,
                    .disabledReason = d.isAvailable ? std::nullopt : std::optional<QString>(d.unavailableReason)});
}
new FilterSelectField({
    .field = doctorField, // multiple
    .options = options,
    .value = state.doctors,
    .placeholder = loc(this).all(),
    .allLabel = loc(this).all(),
    .summarize = true,
    .onChanged = [bloc](const Json& value) { bloc->add(SetDoctors{value}); },
});)",
                   {u"filter"_s, u"dropdown"_s, u"select"_s, u"multi select"_s, u"facet"_s, u"checkbox list"_s,
                    u"dynamic form"_s}),
        catalogEntry(u"PaginatedSelectField"_s, u"ui/dynamic_form/paginated_select_field.h"_s,
                   u"A dropdown over a remote, searchable list: typing queries `?search=`, and the panel loads the next "
                   u"page when scrolled to its end. The feature supplies the `fetcher`, so the field stays "
                   u"transport-free. `compact` for narrow forms, `clearable` for an x."_s,
                   R"(new PaginatedSelectField({
    .field = assigneeField(loc(this).assign_to()),
    .value = m_assigneeId,
    .fetcher = employeeOptionsFetcher,
    .onChanged = [this](const std::optional<Json>& id) { m_assigneeId = id; },
});)",
                   {u"select"_s, u"dropdown"_s, u"remote"_s, u"paginated"_s, u"search"_s, u"employee"_s, u"assignee"_s}),
        catalogEntry(u"AppFilterDropdown"_s, u"ui/widgets/inputs/app_filter_dropdown.h"_s,
                   u"A typed FilterSelectField for a page's own filters — the same field the order filters use. One or "
                   u"many (`multiSelect`, applied on each tap, reading \"N selected\"), search once the list is long, a "
                   u"`subtitle` per option, and `disabledReason` for an option shown struck. An empty `selected` means "
                   u"\"all\"; `allLabel` adds the row that clears it — leave it null for a filter that always holds a "
                   u"value, like a branch. `showLabel: false` drops the label for a one-line toolbar."_s,
                   R"(new AppFilterDropdown<int>({
    .label = loc(this).assign_to(),
    .allLabel = loc(this).all(),
    .multiSelect = true,
    .selected = state.assigneeIds,
    .options = employeeOptions(employees), // id, name, department as subtitle, unavailability reason
    .onChanged = [bloc](const QSet<int>& ids) { bloc->add(SetAssignees{ids}); },
});)",
                   {u"filter"_s, u"dropdown"_s, u"multi select"_s, u"facet"_s, u"checkbox list"_s}),
        catalogEntry(u"FieldTitle"_s, kFieldFrame,
                   u"Label that sits above a field instead of inside it, with an optional red asterisk for required "
                   u"fields. Reach for this when the label must stay visible while the user types."_s,
                   R"(new FieldTitle(QStringLiteral("Email"), /*isRequired*/ true);)",
                   {u"label"_s, u"caption"_s, u"required"_s, u"asterisk"_s, u"form"_s}),
        catalogEntry(u"AppFormLabel"_s, kFieldFrame,
                   u"FieldTitle at `titleSmall` for a form sheet, so labels read as headings over their inputs. The "
                   u"create-task and create-ticket forms and the ticket filter use it."_s,
                   R"(new AppFormLabel(loc(this).title(), /*isRequired*/ true);)",
                   {u"label"_s, u"form"_s, u"heading"_s, u"required"_s}),
        catalogEntry(u"AppFieldFrame"_s, kFieldFrame,
                   u"The frame AppInput gives a text box, for a field that is not one: a dropdown, a date box, a group "
                   u"of chips, a checkbox. Its title sits above with the asterisk when required (FieldTitle), its error "
                   u"line below in the error colour, or a helper line while there is no error, both in AppInput's style "
                   u"and at its inset under a formFieldDecoration box, so the two read alike in one form. The "
                   u"server-form renderer frames every non-text field with it, so a form reads as one column of alike "
                   u"fields."_s,
                   R"(new AppFieldFrame({
    .title = field.label,
    .isRequired = field.required,
    .errorText = state.errorOf(field.key),
    .helperText = loc(this).options_hint(),
    .child = dropdown,
});)",
                   {u"field"_s, u"frame"_s, u"label"_s, u"title"_s, u"error"_s, u"helper"_s, u"required"_s, u"form"_s}),
        catalogEntry(u"AppCheckboxRow"_s, kFieldFrame,
                   u"A checkbox with its label beside it: the whole row is one tap target and one control to a screen "
                   u"reader, for a yes-or-no answer in a form. Optional subtitle under the label and a required "
                   u"asterisk; a null onChanged disables it. Use it instead of a bare QCheckBox so the label can be "
                   u"clicked too. trailing closes the row (an amount); partly draws the dash of a header over rows only "
                   u"some of which are ticked, and a tap ticks it. radio: true draws a radio instead, for one pick out "
                   u"of a group (an item's size); the group turns the others off."_s,
                   R"(new AppCheckboxRow({
    .label = input.label,
    .isRequired = input.required,
    .value = input.value.toBool(),
    .onChanged = [bloc, key = input.requestKey](bool ticked) { bloc->add(Answered{key, ticked}); },
});)",
                   {u"checkbox"_s, u"check"_s, u"tick"_s, u"toggle"_s, u"boolean"_s, u"consent"_s, u"agree"_s,
                    u"form"_s, u"radio"_s}),
    };
}

// The other fourteen entries, which inputsSection() appends after those of fieldEntries(), so the
// payment picker becomes the fifteenth entry of the section. They mix widgets with things that
// cannot be shown on a stage by themselves, such as enums, validator factories and input looks.
std::vector<CatalogEntry> pickerEntries()
{
    // An entry may consist of text and sample code alone: OtpResendStatus, Validators and
    // AppCalendarDayState have no attachPreview call. The title is free text, not an identifier,
    // so the keypad is listed as AppKeypad<T>, template parameter included, and its preview and
    // Arabic text use that same spelling.
    return {
        catalogEntry(u"AppPaymentMethodPicker"_s, u"ui/widgets/inputs/app_payment_method_picker.h"_s,
                   u"Cash or card — how the customer paid, as two small side-by-side buttons: an outline and an empty "
                   u"radio at rest so both read as choices, the brand border, a tinted fill and a ticked radio once "
                   u"picked. The driver's collect payment and order complete and the location's order complete share "
                   u"it, so the choice looks the same wherever money is taken. A null onChanged locks the choice while "
                   u"a send is out. Pair it with AppAmountCard above."_s,
                   R"(new AppPaymentMethodPicker(m_method, state.isSending ? std::function<void(CustomerPaymentMethod)>()
                                                     : [this](CustomerPaymentMethod method) { m_method = method; });)",
                   {u"payment"_s, u"cash"_s, u"card"_s, u"credit"_s, u"tender"_s, u"collect"_s, u"method"_s}),
        catalogEntry(u"OtpModal"_s, kOtpModal,
                   u"The complete-order OTP sheet: AppOtpInput + resend countdown + submit button. It is a plain view, "
                   u"opened with `AppModal.adaptive`, whose `loading` and `resendStatus` the caller drives from its "
                   u"state holder. It paints no fill of its own, so the modal's header and body are one colour. The "
                   u"preview renders it inline with focus suppressed, so it never steals the caret or pops over the "
                   u"catalog. `above` puts more to answer on the same screen, before the code (how a pay-at-location "
                   u"customer paid), and `ready: false` keeps the button off until it is answered; leave both out for "
                   u"the code alone. When a keyboard opens it scrolls the code (and the button, when both fit) to just "
                   u"above it — the phone keyboard and the tablet's in-app one, which covers the page instead of "
                   u"shrinking it."_s,
                   R"(AdaptiveModalOptions options;
options.desktop = ModalShape::dialog;
options.maxWidth = 520;
options.title = loc(this).complete_order();
AppModal::openAdaptive(this, new OtpModal({
    .onSubmit = [bloc, id = order.id](const QString& code) { bloc->add(CompleteOrder{id, code}); },
    .onResend = [bloc, id = order.id] { bloc->add(ResendOtp{id}); },
    .resendStatus = state.resendStatus,
    .loading = state.isSubmitting,
}), std::move(options));)",
                   {u"otp"_s, u"modal"_s, u"dialog"_s, u"verify"_s, u"resend"_s, u"sheet"_s}),
        catalogEntry(u"OtpResendStatus"_s, kOtpModal,
                   u"Resend-button lifecycle for OtpModal: idle (tappable Resend), sending (shows \"Sending…\"), sent "
                   u"(re-arms the countdown), failed (falls back to a tappable Resend). Map your operation flow onto "
                   u"it."_s,
                   R"(OtpResendStatus statusOf(const OperationFlow& flow)
{
    if (flow.isLoading()) return OtpResendStatus::sending;
    if (flow.isLoaded()) return OtpResendStatus::sent;
    if (flow.isFailure()) return OtpResendStatus::failed;
    return OtpResendStatus::idle;
})",
                   {u"otp"_s, u"resend"_s, u"enum"_s, u"countdown"_s, u"status"_s}),
        catalogEntry(u"outlinedInputDecoration"_s, kInputDecorations,
                   u"The shared outlined input look — filled surface, hairline outline, error red on failure, corners "
                   u"of `AppRadius.input`. Pass it to the `decoration` of `AppInput` or `PhoneFieldView` so that "
                   u"sign-in style fields render identically, with field-specific parts layered on top."_s,
                   R"(AppInput::email({.semanticLabel = QStringLiteral("Email"), .hint = QStringLiteral("Email"),
                  .decoration = outlinedInputDecoration(this)});)",
                   {u"decoration"_s, kDecorationTag, u"border"_s, u"outline"_s, u"login"_s}),
        catalogEntry(u"formInputDecoration"_s, kInputDecorations,
                   u"The shared input look for DENSE MULTI-FIELD FORMS, the modal and sheet counterpart of "
                   u"`outlinedInputDecoration`: unfilled and tight so that six fields fit in a sheet, with a soft "
                   u"resting outline, a brand focus ring that visibly thickens, corners of `AppRadius.card`, and icon "
                   u"slots that hug their glyph instead of claiming a 48-unit tap target. Callers copy it with the "
                   u"per-field parts changed (counter text, hint style, suffix icon)."_s,
                   R"(new AppInput({
    .semanticLabel = loc(this).pin(),
    .titleLabel = loc(this).pin(),
    .isRequired = true,
    .maxLength = 6,
    .decoration = formInputDecoration(this).withCounterHidden(),
});)",
                   {u"decoration"_s, kDecorationTag, u"form"_s, u"modal"_s, u"dense"_s, u"compact"_s, u"border"_s,
                    u"focus"_s},
                   {codeVariant(u"next to the auth style, for comparison"_s, R"(// A dense form field in modals and sheets:
AppInput({/* … */ .decoration = formInputDecoration(this)});
// A sign-in field on the login screen:
AppInput({/* … */ .decoration = outlinedInputDecoration(this)});)")}),
        catalogEntry(u"formFieldDecoration"_s, kInputDecorations,
                   u"Hairline decoration for an AppInput (or PhoneFieldView) that sits beside dropdowns and pickers in "
                   u"a form: unfilled, a soft outline matching FilterFieldShell, AppRadius.input corners. Without it the "
                   u"field falls through to the global decorator, whose heavy outline and density-scaled padding tower "
                   u"over its neighbours. create_task, create_ticket_form, the server-form renderer and every clinic "
                   u"counter field pass it (the PIN pad through AppOtpInput.decoration); AppFieldFrame's error line "
                   u"sits at its inset."_s,
                   R"(AppInput::text({.semanticLabel = label, .titleLabel = label, .decoration = formFieldDecoration(this)});)",
                   {u"decoration"_s, kDecorationTag, u"form"_s, u"hairline"_s, u"dropdown"_s, u"align"_s, u"border"_s}),
        catalogEntry(u"QuantityStepper"_s, kQuantityStepper,
                   u"`[−] value [+]` with a typable numeric middle. Clamps to minValue / maxValue, and when the range "
                   u"starts at 0 and the value is 1 the minus turns into a trash icon so it reads as \"remove\". It is "
                   u"controlled — hold the value yourself and rebuild in onChanged. Sizes xs → lg; dense (26dp, 3dp "
                   u"gaps) fits a narrow card row beside a tag, base (32dp) is an editable order line. collapseAtMin: "
                   u"true shows only a soft primary-tinted + while the value is at minValue, so an add control grows "
                   u"into − n + once it has a quantity; collapsedSize makes that lone + a round button of that width "
                   u"(44 on an item card)."_s,
                   R"(new QuantityStepper({
    .minValue = 0,
    .maxValue = 99,
    .value = m_quantity,
    .size = QtyStepperSize::md,
    .onChanged = [this](int quantity) { m_quantity = quantity; rebuild(); },
});)",
                   {u"quantity"_s, u"stepper"_s, u"counter"_s, u"increment"_s, u"cart"_s, u"qty"_s},
                   {
                       codeVariant(u"expand: true"_s, R"(new QuantityStepper({/* … */ .expand = true});)"),
                       codeVariant(u"showKeyboard: false (display-only value)"_s,
                                   R"(new QuantityStepper({.minValue = 1, .maxValue = 10, .value = m_quantity, .showKeyboard = false, .onChanged = onChanged});)"),
                       codeVariant(u"boxed (backgroundColor / borderColor / padding)"_s, R"(new QuantityStepper({
    /* … */
    .size = QtyStepperSize::sm,
    .backgroundColor = colorScheme(this).surfaceContainerHighest,
    .borderColor = colorScheme(this).outlineVariant,
    .padding = AppSpacing::all(AppSpacing::xs),
});)"),
                       codeVariant(u"collapseAtMin + collapsedSize (round + on a card)"_s,
                                   R"(new QuantityStepper({/* … */ .size = QtyStepperSize::base, .collapseAtMin = true, .collapsedSize = 44});)"),
                   }),
        catalogEntry(u"AppKeypad<T>"_s, u"ui/widgets/inputs/app_keypad.h"_s,
                   u"A grid of keys — a calculator pad, PIN entry, or a quick-amount strip. Rows lay out evenly and each "
                   u"key shares its row's width, so `[[1,2,3]]` gives a 3-wide pad. Each key carries a tone (neutral / "
                   u"active / warning / accent / danger) that resolves through AppStatusTones, so the pad follows the "
                   u"theme and has a dark variant. `value` is handed back on tap, so the pad never needs to know what a "
                   u"key means."_s,
                   R"(new AppKeypad<QString>({
    .rows = {
        {{.label = QStringLiteral("1"), .value = QStringLiteral("1")}, {.label = QStringLiteral("2"), .value = QStringLiteral("2")}},
        {{.label = QStringLiteral("."), .value = QStringLiteral("."), .tone = KeypadTone::accent},
         {.icon = backspaceIcon, .value = QStringLiteral("del"), .tone = KeypadTone::danger}},
    },
    .onTap = [this](const QString& key) { apply(key); },
});)",
                   {u"keypad"_s, u"numpad"_s, u"calculator"_s, u"pin"_s, u"keyboard"_s, u"pos"_s}),
        catalogEntry(u"QtyStepperSize"_s, kQuantityStepper,
                   u"Size token for QuantityStepper — xs (23dp buttons, dense tables), sm (32), md (40, the default) and "
                   u"lg (48, touch / POS). It drives button size, icon size, value width and the gap."_s,
                   R"(new QuantityStepper({/* … */ .size = QtyStepperSize::lg});)",
                   {u"size"_s, u"enum"_s, u"stepper"_s, u"xs"_s, u"sm"_s, u"md"_s, u"lg"_s}),
        catalogEntry(u"Validators"_s, u"ui/widgets/inputs/validators.h"_s,
                   u"Localised validator factories `required`, `requiredTyped` (for a value of any type), `email`, "
                   u"`password`, `number` and `positiveInteger`, plus `getValidator` of a widget and a keyboard kind, "
                   u"which `AppInput` applies by itself to e-mail and number fields. Never hand-write an error string "
                   u"in a view."_s,
                   R"(AppInput::text({.semanticLabel = QStringLiteral("Name"), .validator = Validators::required(this)});
const auto branchValidator = Validators::requiredTyped<Branch>(this); // dropdowns, dates, anything not text)",
                   {u"validator"_s, u"validation"_s, u"form"_s, u"required"_s, u"email"_s, u"password"_s}),
        catalogEntry(u"IdentifierInputField"_s, u"ui/widgets/inputs/identifier_input_field.h"_s,
                   u"One login field that auto-switches between email and phone on the first character typed — a letter "
                   u"/ @ / _ keeps the email field, a digit or + flips to PhoneFieldView and migrates the keystroke "
                   u"across. Clearing the phone flips it back. Feed it both controllers and listen via onModeChanged."_s,
                   R"(new IdentifierInputField({
    .phoneController = m_phone,
    .initialEmail = m_form.email,
    .onModeChanged = [this](IdentifierType type) { m_form.identifierType = type; },
    .onSubmitted = [this] { submit(); },
});)",
                   {u"login"_s, u"identifier"_s, u"email"_s, u"phone"_s, u"auth"_s, u"sign in"_s}),
        catalogEntry(u"PhoneFieldView"_s, u"ui/widgets/inputs/phone_field_view.h"_s,
                   u"The phone field over libphonenumber: a persistent country button showing the flag and dial code, a "
                   u"country selector in a bottom sheet, a mobile-number validator and the wiring to the tablet's "
                   u"on-screen keypad. It takes a PhoneController rather than a plain QLineEdit and defaults to "
                   u"`outlinedInputDecoration`."_s,
                   R"(auto* phone = new PhoneController(this);
phone->setRegionCode(QStringLiteral("SA"));
new PhoneFieldView({.controller = phone, .onSubmitted = [this] { submit(); }});)",
                   {u"phone"_s, u"mobile"_s, u"country"_s, u"dial code"_s, u"intl"_s, u"number"_s}),
        catalogEntry(u"AppMonthCalendar"_s, u"ui/widgets/calendar/app_month_calendar.h"_s,
                   u"One month of days to embed in a page, a panel or a picker. Controlled — the caller holds "
                   u"focusedMonth and selected and feeds back onMonthChanged and onDaySelected; it never pops a route. "
                   u"dayState marks each day (AppCalendarDayState): a dot when free, struck through when full (still "
                   u"selectable), muted and untappable when closed, past or beyond the booking window. Sunday first, "
                   u"today ringed, the selected day filled primary, weekendDays (Friday and Saturday by default) in a "
                   u"quieter tone, the month name in the app locale with the year in Western digits. Days are handed "
                   u"out as calendar dates (midnight UTC of the year, month and day); compare them by calendar day. "
                   u"Range mode: pass onRangeSelected with rangeStart / rangeEnd. `compact: true` for shorter rows in a "
                   u"side panel. dayCaption puts a small second line under each number (\"9 free\", \"Full\"): each "
                   u"day is then a filled rounded cell in taller rows, a past day unfilled and faded, a day that cannot "
                   u"be picked muted, today outlined and the selected day filled primary; the caption builder is told "
                   u"when the day is filled so its text reads on it."_s,
                   R"(new AppMonthCalendar({
    .focusedMonth = m_month,
    .selected = m_day,
    .firstDay = today,
    .lastDay = today.addDays(60),
    .dayState = [this](QDate day) { return m_availability.stateOf(day); },
    .onDaySelected = [this](QDate day) { m_day = day; rebuild(); },
    .onMonthChanged = [this](QDate month) { m_month = month; rebuild(); },
});)",
                   {u"calendar"_s, u"month"_s, u"date"_s, u"day"_s, u"booking"_s, u"slots"_s, u"availability"_s,
                    u"embedded"_s, u"inline"_s},
                   {codeVariant(u"compact: true"_s, R"(new AppMonthCalendar({/* … */ .compact = true});)")}),
        catalogEntry(u"AppCalendarDayState"_s, u"ui/widgets/calendar/app_calendar_day_state.h"_s,
                   u"Enum — how a day of AppMonthCalendar reads: `none` (plain), `free` (dot, selectable), `full` "
                   u"(struck through, selectable), `closed` / `past` / `beyondWindow` (muted, not selectable). Its "
                   u"getters isSelectable, showsFreeMarker and isStruckThrough, and the pure "
                   u"appCalendarDayIsSelectable(day, firstDay:, lastDay:, state:) and appCalendarClamp(day, first:, "
                   u"last:), are the rules the calendar draws by. Re-exported by app_month_calendar."_s,
                   R"(AppCalendarDayState stateOf(std::optional<int> slotsLeft)
{
    if (!slotsLeft) return AppCalendarDayState::closed;
    if (*slotsLeft == 0) return AppCalendarDayState::full;
    return AppCalendarDayState::free;
})",
                   {u"enum"_s, u"calendar"_s, u"day"_s, u"free"_s, u"full"_s, u"closed"_s}),
    };
}

// A field in a box 360 wide (narrower where the stage is).
QWidget* fieldBox(QWidget* field)
{
    // The common wrapper for the previews of single fields. The field goes into a column of its
    // own, so the width limits below land on the wrapper and the field keeps whatever limits its
    // preview gave it.
    auto* box = previewColumn({field});
    // The cap stops a field from stretching over a wide stage, and the minimum below stops it from
    // collapsing on a narrow one. With 500 to spare the box takes 360, with 300 it can take 300,
    // and with 200 it stays at 240. Previews that ask for more width, such as 300 or 340, stay
    // under this cap.
    box->setMaximumWidth(360);
    box->setMinimumWidth(240);
    return box;
}

// A sample person name, as the previews type it in.
const QString kSampleName = u"Sara Al-Harbi"_s;

// A time to pick, required until one is picked.
QWidget* fieldFrameDemo()
{
    // The picked time lives outside the widgets because a rebuild makes the chips anew, and
    // anything kept in them would be lost. The builder and the tap handlers share it through the
    // pointer, so it lasts as long as the preview does. An empty string stands for nothing picked
    // yet.
    auto chosen = std::make_shared<QString>();
    // The builder takes what it shows from two sources: the shared string and the demo widget it
    // is handed. It uses the demo for bilingualText(), so the words are looked up again on each
    // rebuild and not fixed when the preview is first made.
    return new PreviewDemo([chosen](PreviewDemo* demo) -> QWidget* {
        auto* chips = new QWidget;
        auto* row = new QHBoxLayout(chips);
        // A new layout brings the style's own margins along. With zero here the chips start flush
        // with the title and the lines that the frame sets above and below them.
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The time is captured by copy in the handler below. The loop variable is a reference into
        // a temporary list that is gone when the loop ends, while a tap comes much later. The
        // chosen string starts empty and equals none of the three times, so no chip is selected at
        // first.
        for (const QString& time : {u"09:00"_s, u"09:15"_s, u"09:30"_s}) {
            row->addWidget(new AppFilterChip({.label = time,
                                              .selected = time == *chosen,
                                              .onTap = [chosen, demo, time] {
                                                  // A tap on the chip that is already selected changes
                                                  // nothing and costs no rebuild. It also means that a
                                                  // time can be swapped for another but not cleared,
                                                  // so the error line does not return once it is gone.
                                                  if (time != *chosen) {
                                                      *chosen = time;
                                                      // The value is stored before this call, since the
                                                      // rebuild runs the builder, which reads it to decide
                                                      // the selected chip and the error line. The handler
                                                      // belongs to a chip that the rebuild replaces, so
                                                      // keep this the last thing it does.
                                                      demo->rebuild();
                                                  }
                                              }}));
        }
        // The stretch takes the width that is left over, so the chips keep their natural size at
        // the start of the row and do not spread across it.
        row->addStretch(1);
        // The frame gets an error or none, depending on the choice, and the helper line on each
        // build. At first the string is empty and the error reads "Pick a time"; after a tap on
        // 09:15 the error is nullopt and the helper line can take its place. The error has to be
        // nullopt, not an empty string, to say that there is none.
        return fieldBox(new AppFieldFrame(
            {.title = bilingualText(demo, "Time", "الوقت"),
             .isRequired = true,
             .child = chips,
             .errorText = chosen->isEmpty() ? std::optional<QString>(bilingualText(demo, "Pick a time", "اختر وقتًا"))
                                            : std::nullopt,
             .helperText = bilingualText(demo, "Times for the chosen doctor and day", "أوقات الطبيب واليوم المختارين")}));
    });
}

// Ticks, a consent that stays ticked, a locked row, two sizes, and order
// lines under a header that ticks them all.
QWidget* checkboxRowDemo()
{
    // What the rows can change. The starting values are picked so that the different looks are
    // visible before the first tap: one of the two lines is ticked, which puts the header above
    // them in its partly state, and Regular is the size chosen. The English words also serve as
    // keys, both for the translation below and for picking the amount at the end of a line.
    struct State {
        bool estimated = false;
        QString size = u"Regular"_s;
        QList<std::pair<QString, bool>> lines{{u"Family medicine consultation"_s, true}, {u"Lipid profile"_s, false}};
    };
    // Made once, outside the builder, so that it outlives the rows. Each handler takes its own
    // copy of the pointer, changes the state through it and asks the demo to rebuild, which then
    // draws the rows from the new values.
    auto state = std::make_shared<State>();
    return new PreviewDemo([state](PreviewDemo* demo) -> QWidget* {
        // The state keeps the English words; the rows show them in the page's language.
        const auto shown = [demo](const QString& word) {
            // The last arm has no test of its own: whatever is not one of the three words before
            // it comes out as "Lipid profile". A size or line added to the state therefore needs
            // its own arm here, or its row would carry that label. The state itself stays in
            // English, so a change of language leaves the choices untouched.
            return word == u"Regular"_s                        ? bilingualText(demo, "Regular", "عادي")
                   : word == u"Large"_s                        ? bilingualText(demo, "Large", "كبير")
                   : word == u"Family medicine consultation"_s ? bilingualText(demo, "Family medicine consultation", "استشارة طب الأسرة")
                                                               : bilingualText(demo, "Lipid profile", "فحص الدهون");
        };
        // This column does by hand what fieldBox() does for a single field, with the same limits
        // of 240 and 360, so it is returned as it is. The spacing is zero, and the groups are set
        // apart by explicit gaps of 12.
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        column->setMaximumWidth(360);
        column->setMinimumWidth(240);
        // The plain case of a row with state: the value is read from the state during the build,
        // and the handler writes the new one back before it rebuilds. Without the write the next
        // build would show the old tick again.
        rows->addWidget(new AppCheckboxRow({.label = bilingualText(demo, "Date of birth is estimated", "تاريخ الميلاد تقديري"),
                                            .value = state->estimated,
                                            .onChanged = [state, demo](bool value) {
                                                state->estimated = value;
                                                demo->rebuild();
                                            }}));
        // The value is fixed at true, so a rebuild draws this row ticked whatever was tapped. The
        // handler does nothing but still has to be there: a row without one is disabled, as the
        // entry's description says, and this row is meant to look usable.
        rows->addWidget(new AppCheckboxRow({.label = bilingualText(demo, "Share records with the account holder", "مشاركة السجلات مع صاحب الحساب"),
                                            .value = true,
                                            .onChanged = [](bool) {},
                                            .subtitle = bilingualText(demo, "Consent is asked next", "تُطلب الموافقة تاليًا"),
                                            .isRequired = true}));
        // No onChanged is passed, and that is what makes this the locked row. Compare the row
        // before it, whose handler is empty but present.
        rows->addWidget(new AppCheckboxRow({.label = bilingualText(demo, "Locked by the clinic", "مقفل من العيادة"), .value = true}));
        rows->addSpacing(12);
        // Two rows act as one radio group through a single string. Each row is on when its own
        // word equals the stored size, so at most one can be on, and choosing one turns the other
        // off without any code for it.
        for (const QString& size : {u"Regular"_s, u"Large"_s}) {
            rows->addWidget(new AppCheckboxRow({.label = shown(size),
                                                .value = state->size == size,
                                                .onChanged =
                                                    [state, demo, size](bool) {
                                                        // The bool that the row hands over is ignored,
                                                        // because a tap on a radio means this size, whether
                                                        // or not it was on already. After a tap on Large the
                                                        // stored word is "Large", and the next build finds
                                                        // Regular unequal and Large equal.
                                                        state->size = size;
                                                        demo->rebuild();
                                                    },
                                                .radio = true}));
        }
        rows->addSpacing(12);
        // The header's tick is not stored anywhere. It is worked out from the lines on each build,
        // so it cannot disagree with them after one line or all of them have changed.
        int ticked = 0;
        for (const auto& line : state->lines) {
            ticked += line.second ? 1 : 0;
        }
        // The cast brings the list's wider size type down to the int used for counting. With the
        // two lines here, a count of 2 gives a full tick, 1 gives the dash and 0 an empty box. An
        // empty list would count as fully ticked, as 0 equals 0, but the state starts with two
        // lines and no handler adds or removes one.
        const bool all = ticked == int(state->lines.size());
        // Value and partly exclude each other: partly needs at least one tick and also that not
        // all are set. At the start one of two is ticked, so value is false and partly is true,
        // and the row shows the dash.
        rows->addWidget(new AppCheckboxRow({.label = bilingualText(demo, "Tue 14 Oct · Dr. Lina Haddad", "الثلاثاء 14 أكتوبر · د. لينا حداد"),
                                            .value = all,
                                            .onChanged =
                                                [state, demo, all](bool) {
                                                    // A tap on the header sets each line to the opposite
                                                    // of the full state, not to the opposite of its own.
                                                    // From the dash, with one of two ticked, both become
                                                    // ticked; from there the next tap clears both. The
                                                    // flag was captured when the row was built and is
                                                    // still right at the tap, because the handlers that
                                                    // change a line rebuild at once.
                                                    for (auto& line : state->lines) {
                                                        line.second = !all;
                                                    }
                                                    demo->rebuild();
                                                },
                                            .labelRole = TextRole::labelMedium,
                                            .partly = ticked > 0 && !all}));
        // The loop runs by index because the handler needs a way back to its line. It captures the
        // index together with the shared state, and the index stays right as the list keeps its
        // length and order for as long as the preview lives.
        for (int i = 0; i < int(state->lines.size()); ++i) {
            const auto& line = state->lines[i];
            // The amount at the end of the row is chosen by the line's English word: 20.00 for the
            // lipid profile and 46.00 for the other. It is sample text and takes no part in the
            // state. The label is a new widget on each build, since the row that held the last one
            // has been replaced.
            rows->addWidget(new AppCheckboxRow({.label = shown(line.first),
                                                .value = line.second,
                                                .onChanged =
                                                    [state, demo, i](bool value) {
                                                        // The value is written through the state, not
                                                        // through the reference that the loop used, which is
                                                        // gone by the time of a tap. The rebuild also
                                                        // refreshes the header: ticking the second line here
                                                        // moves it from the dash to a full tick.
                                                        state->lines[i].second = value;
                                                        demo->rebuild();
                                                    },
                                                .trailing = new KitLabel(line.first == u"Lipid profile"_s ? u"20.00"_s : u"46.00"_s,
                                                                         TextRole::labelLarge)}));
        }
        return column;
    });
}

// The fields' previews: the text typed into one stays while its preview is
// shown.
void attachFieldPreviews(std::vector<CatalogEntry>& entries)
{
    // Each call names an entry by its title and gives it a function that builds the preview. The
    // function runs when a preview is wanted, not here, and receives the stage it will sit on.
    // That is why the texts are chosen inside it: bilingualText() takes the stage to decide
    // between the two languages.
    attachPreview(entries, u"AppInput"_s, [](QWidget* stage) -> QWidget* {
        // The field starts with text in it, so the clear button has something to clear from the
        // start. The hint is the same name, and therefore the field reads alike after it has been
        // cleared.
        return fieldBox(AppInput::text({.semanticLabel = bilingualText(stage, "Full name", "الاسم الكامل"),
                                        .label = bilingualText(stage, "Full name", "الاسم الكامل"),
                                        .hint = kSampleName,
                                        .showClearButton = true,
                                        .initialText = kSampleName}));
    });
    // A variant is found by two keys, the entry's title and the label of the variant. Both repeat
    // the strings used in appInput(), down to the long dash in the label.
    attachVariantPreview(entries, u"AppInput"_s, u"titleLabel + isRequired — label above the field"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(new AppInput(
            {.semanticLabel = bilingualText(stage, "Employee ID", "رقم الموظف"), .hint = u"EMP-001"_s, .titleLabel = bilingualText(stage, "Employee ID", "رقم الموظف"), .isRequired = true}));
    });
    // Centring and hiding the text are arguments of the general constructor, so this sample needs
    // no named one. The field starts empty and takes up to six characters.
    attachVariantPreview(entries, u"AppInput"_s, u"textAlign + style — PINs and codes"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(new AppInput({.semanticLabel = bilingualText(stage, "PIN", "رمز PIN"),
                                      .titleLabel = bilingualText(stage, "PIN", "رمز PIN"),
                                      .isRequired = true,
                                      .maxLength = 6,
                                      .obscureText = true,
                                      .textAlign = Qt::AlignHCenter}));
    });
    // This variant starts empty, unlike the entry's main preview, so the label can be seen at rest
    // inside the box before something is typed. The cap of 40 characters comes with it.
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.text"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(AppInput::text(
            {.semanticLabel = bilingualText(stage, "Full name", "الاسم الكامل"), .label = bilingualText(stage, "Full name", "الاسم الكامل"), .maxLength = 40, .showClearButton = true}));
    });
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.email"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(AppInput::email({.semanticLabel = bilingualText(stage, "Email", "البريد الإلكتروني"), .hint = u"sara.harbi@example.com"_s}));
    });
    // Text is filled in beforehand so that the hidden characters can be seen without typing. No
    // validator is passed, although the sample code of this variant shows one, so the preview
    // relies on whatever the named constructor brings along.
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.password"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(AppInput::password({.semanticLabel = bilingualText(stage, "Password", "كلمة المرور"), .hint = bilingualText(stage, "Password", "كلمة المرور"), .initialText = u"s3cret7"_s}));
    });
    // The empty braces leave each argument at its default, so what shows is the named
    // constructor's own setup. No text is chosen here, which is why the stage is not needed and
    // its parameter has no name.
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.phone"_s,
                         [](QWidget*) -> QWidget* { return fieldBox(AppInput::phone({})); });
    // The trailing true is the decimal switch that the sample code marks with a comment. It stands
    // outside the braces because it is a second parameter of the constructor function and not one
    // of the field's arguments.
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.number"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(AppInput::number({.semanticLabel = bilingualText(stage, "Unit price", "سعر الوحدة"), .label = bilingualText(stage, "Unit price", "سعر الوحدة")}, true));
    });
    // Only the upper limit of six lines is set here. The sample code also names a minimum and a
    // length limit; the preview leaves these two to the defaults of the constructor function.
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.multiline"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(
            AppInput::multiline({.semanticLabel = bilingualText(stage, "Notes", "ملاحظات"), .hint = bilingualText(stage, "Anything the driver should know…", "أي شيء ينبغي أن يعرفه السائق…"), .maxLines = 6}));
    });
    attachVariantPreview(entries, u"AppInput"_s, u"AppInput.search"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(AppInput::search({.semanticLabel = bilingualText(stage, "Search products", "ابحث عن المنتجات"), .hint = bilingualText(stage, "Search products", "ابحث عن المنتجات")}));
    });
    // No onChanged is passed, so what is typed goes nowhere and the delay of 250 ms has no effect
    // that can be seen. It is kept in step with the sample code. The shortcut is given as text to
    // show, and no key is bound to it here.
    attachPreview(entries, u"AppSearchBar"_s, [](QWidget* stage) -> QWidget* {
        return fieldBox(new AppSearchBar({.label = bilingualText(stage, "Search orders", "ابحث عن الطلبات"),
                                          .hint = bilingualText(stage, "Search orders", "ابحث عن الطلبات"),
                                          .debounce = std::chrono::milliseconds(250),
                                          .shortcutHint = u"⌘K"_s}));
    });
    // The two titles show both states side by side: the first leaves out the second argument and
    // the next passes true for the asterisk. The column is capped by hand at 360 and gets no
    // minimum, as a title needs only the width of its text.
    attachPreview(entries, u"FieldTitle"_s, [](QWidget* stage) -> QWidget* {
        auto* column = previewColumn({new FieldTitle(bilingualText(stage, "Email", "البريد الإلكتروني")), new FieldTitle(bilingualText(stage, "Mobile number", "رقم الجوال"), true)}, 12);
        column->setMaximumWidth(360);
        return column;
    });
    // Here the required label comes first and the optional one second, the reverse of the titles
    // above. The gap of 12 and the cap of 360 match them, so the two previews can be compared.
    attachPreview(entries, u"AppFormLabel"_s, [](QWidget* stage) -> QWidget* {
        auto* column = previewColumn({new AppFormLabel(bilingualText(stage, "Title", "العنوان"), true), new AppFormLabel(bilingualText(stage, "Description", "الوصف"))}, 12);
        column->setMaximumWidth(360);
        return column;
    });
    // This preview and the next ignore the stage, as their demos pick the language through the
    // demo widget that is handed to their builders. Each call makes a demo with a state of its
    // own.
    attachPreview(entries, u"AppFieldFrame"_s, [](QWidget*) -> QWidget* { return fieldFrameDemo(); });
    attachPreview(entries, u"AppCheckboxRow"_s, [](QWidget*) -> QWidget* { return checkboxRowDemo(); });
}

// A stepper that holds its own quantity while its preview is shown.
QWidget* stepperDemo(QuantityStepper::Args args)
{
    // The start value is copied out of the arguments once. From then on this copy is the quantity,
    // and the value inside the arguments is no longer read. A preview that is built again from its
    // entry goes through here anew and begins at the start value.
    auto value = std::make_shared<int>(args.value);
    // The arguments are captured by copy, because the caller's object is gone by the time of a
    // rebuild. The captured copy is constant inside this builder, and that is why the next step
    // makes another one to change.
    return new PreviewDemo([value, args](PreviewDemo* demo) -> QWidget* {
        // The arguments are taken as given except for two fields: the value comes from the shared
        // quantity, and the handler is always the one set here. A handler passed in by a caller
        // would be replaced, and none of the callers passes one.
        QuantityStepper::Args shown = args;
        shown.value = *value;
        // The stepper reports the new quantity and does not keep it, so without this handler a tap
        // would leave the number as it was. A tap on + at 2 stores 3 and rebuilds, and the new
        // stepper is made with 3.
        shown.onChanged = [value, demo](int quantity) {
            *value = quantity;
            demo->rebuild();
        };
        auto* stepper = new QuantityStepper(shown);
        // A stepper that expands takes its width from what surrounds it, so it goes into the box
        // of 240 to 360. The others are placed in a row. The check reads the original arguments,
        // which is the same as reading the copy, since that flag is not changed.
        if (args.expand) {
            return fieldBox(stepper);
        }
        return previewRow({stepper});
    });
}

// The sample's month: today to sixty days on, Fridays closed, every fourth
// day of the month full, the rest free; the days before today past. The
// picked day and the month shown are kept while the preview is.
QWidget* monthCalendarDemo(bool compact)
{
    // The two values are independent: the month on show and the picked day, which is unset until
    // the first pick. Both hold midnight UTC, the form in which the calendar hands out its days.
    struct State {
        QDateTime month;
        std::optional<QDateTime> day;
    };
    // The device's date is read once, when the demo is made. The booking window and the past days
    // keep to it through each rebuild, so a preview left open over midnight goes on using the day
    // on which it was opened.
    const QDate today = deviceNow().date();
    // The calendar date is taken first and then set to midnight UTC, so no time is converted. If
    // the device reads 01:00 on 14 October at three hours ahead of UTC, this gives 14 October;
    // converting the moment itself to UTC would give the 13th.
    const QDateTime first(today, QTime(0, 0), Qt::UTC);
    // The month on show is stored as its first day, so a demo opened on 14 October starts with 1
    // October. The picked day is not named in the braces and therefore stays unset.
    auto state = std::make_shared<State>(State{.month = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::UTC)});
    return new PreviewDemo([state, first, compact](PreviewDemo* demo) -> QWidget* {
        // The calendar is controlled, so each build passes in both the month and the picked day
        // and takes changes back through the two handlers. The window is stated twice, as firstDay
        // and lastDay and again inside dayState, and the two have to be changed together.
        auto* calendar = new AppMonthCalendar(
            {.focusedMonth = state->month,
             .selected = state->day,
             .firstDay = first,
             .lastDay = first.addDays(60),
             .onDaySelected =
                 [state, demo](const QDateTime& day) {
                     // Picking a day leaves the month as it is. The shared state keeps the day
                     // after this calendar has been replaced by the rebuild.
                     state->day = day;
                     demo->rebuild();
                 },
             .onMonthChanged =
                 [state, demo](const QDateTime& month) {
                     // Turning the page leaves the picked day alone, so it is still selected on
                     // coming back to its month. Without storing the month here, the rebuild would
                     // show the old one again and the arrows would seem dead.
                     state->month = month;
                     demo->rebuild();
                 },
             .dayState = [first](const QDateTime& day) {
                 // From here on whole days are compared, so the time of day cannot tip a result.
                 // The order of the tests decides the cases that overlap: a Friday before today is
                 // past and not closed, and a Friday that falls on the 4th is closed and not full.
                 const QDate date = day.date();
                 if (date < first.date()) {
                     return AppCalendarDayState::past;
                 }
                 // The last day of the window is still open, because the test is strictly greater.
                 // With today on 1 October, sixty days on is 30 November, which can be picked, and
                 // 1 December is the first day beyond. This agrees with the lastDay given above.
                 if (date > first.date().addDays(60)) {
                     return AppCalendarDayState::beyondWindow;
                 }
                 // QDate counts the days of the week from Monday as 1 to Sunday as 7, so 5 is
                 // Friday.
                 if (date.dayOfWeek() == 5) {
                     return AppCalendarDayState::closed;
                 }
                 // The pattern follows the number of the day within its month, not the distance
                 // from today: 4, 8, 12, 16, 20, 24 and 28 are full, and the count starts over
                 // with each month. The result depends on the date alone, so a rebuild marks the
                 // same days again.
                 return date.day() % 4 == 0 ? AppCalendarDayState::full : AppCalendarDayState::free;
             },
             .compact = compact});
        // The cap is the one that fieldBox() uses, but the calendar goes into a row and is given
        // no minimum here. It holds for the compact form as well, where only the flag differs.
        calendar->setMaximumWidth(360);
        return previewRow({calendar});
    });
}

// The pickers' previews, each built from its entry's own sample values.
void attachPickerPreviews(std::vector<CatalogEntry>& entries)
{
    // Both forms are shown one above the other: four boxes with visible digits and six with hidden
    // ones. Neither has a handler, so a full code triggers nothing outside the field. The entry
    // comes from fieldEntries(), and finding it here relies on the two lists having been joined
    // before.
    attachPreview(entries, u"AppOtpInput"_s, [](QWidget*) -> QWidget* {
        return previewColumn({new AppOtpInput({.length = 4}), new AppOtpInput({.length = 6, .obscure = true})}, 16);
    });
    // The four upload previews differ in an argument or two, so this helper takes what a preview
    // sets and fills in the rest. It takes the arguments by value, as it changes them. The preview
    // functions below capture it by copy, because they run after this function has returned and
    // its local variables are gone.
    const auto uploadZone = [](QWidget* stage, AppUploadZone::Args args) -> QWidget* {
        // The label is filled in only where the caller left it empty. For that reason the first
        // three previews can pass next to nothing, while the photo preview keeps its own words.
        if (args.label.isEmpty()) {
            args.label = bilingualText(stage, "Select files or images", "اختر ملفات أو صورًا");
        }
        // An icon can be described by a name or by paths, so it counts as left out only when both
        // are empty. Testing the name alone would replace a glyph that is given by its paths.
        if (args.icon.name.isEmpty() && args.icon.paths.isEmpty()) {
            args.icon = AppGlyphs::file();
        }
        // Without a hint the zone words its own constraint line from the types and the size, here
        // 5 * 1024 * 1024 = 5,242,880 bytes. With a hint these are left unset, since the hint is
        // what should be read.
        if (!args.hint) {
            args.acceptedTypes = {u"pdf"_s, u"jpg"_s};
            args.maxBytes = 5 * 1024 * 1024;
        }
        // This is set for each preview, whatever was passed in. The zone thus has a handler, as in
        // real use, and a tap on it opens nothing.
        args.onTap = [] {};
        // The arguments are moved because they are this helper's own copy and are not read again
        // after this point.
        return fieldBox(new AppUploadZone(std::move(args)));
    };
    // Empty braces mean that all the defaults above apply: the label to select files, the file
    // glyph, the two types and the size.
    attachPreview(entries, u"AppUploadZone"_s, [uploadZone](QWidget* stage) { return uploadZone(stage, {}); });
    // Only the busy flag is set, so label, glyph and constraint line are the same as in the main
    // preview and the difference on screen is what busy does.
    attachVariantPreview(entries, u"AppUploadZone"_s, u"busy — an upload in flight, tap dropped, accent kept"_s,
                         [uploadZone](QWidget* stage) { return uploadZone(stage, {.busy = true}); });
    // The counterpart of the busy preview with just the enabled flag changed, so the two states
    // can be told apart with equal content.
    attachVariantPreview(entries, u"AppUploadZone"_s, u"enabled: false — nothing can happen, so it greys out"_s,
                         [uploadZone](QWidget* stage) { return uploadZone(stage, {.enabled = false}); });
    attachVariantPreview(entries, u"AppUploadZone"_s, u"an explicit hint, for a warning that is not types or size"_s,
                         [uploadZone](QWidget* stage) {
                             // Glyph, label and hint are all given, so none of the helper's three
                             // defaults is used. As a hint is present, the types and the size
                             // limit are not set, and the zone has just the hint to show.
                             return uploadZone(stage, {.icon = AppGlyphs::image(),
                                                       .label = bilingualText(stage, "Capture photo", "التقط صورة"),
                                                       .hint = bilingualText(stage, "One photo, portrait", "صورة واحدة، طولية")});
                         });
    // The field picks through the platform's file dialog: shown inert.
    const auto uploadField = [](QList<AppUploadFile> files) -> QWidget* {
        // The three callbacks do nothing but are set, so the field is built as in real use. Two of
        // them take the accepted files through an auto parameter, which spares naming that type.
        // The list of rows is moved in, as it is this helper's own.
        auto* field = new AppFileUploadField({.files = std::move(files),
                                             .onFilesAdded = [](const auto&) {},
                                             .onRemove = [](const AppUploadFile&) {},
                                             .onReplace = [](const AppUploadFile&, const auto&) {},
                                             .acceptedTypes = {u"pdf"_s, u"jpg"_s},
                                             .maxBytes = 5 * 1024 * 1024});
        // The rows' names and their refusal read on one line each, in Arabic too.
        field->setMinimumWidth(340);
        // The inert layer goes around the field and the box around the layer, so the width limits
        // apply to the whole. The field's own 340 lies between the box's 240 and 360.
        return fieldBox(inertLayer(field));
    };
    attachPreview(entries, u"AppFileUploadField"_s, [uploadField](QWidget*) {
        // Each row stands for a case. The first is 182,340 bytes and within the limit. The second
        // is 6,291,456 bytes, that is 6 * 1024 * 1024, and so above the 5,242,880 allowed; its
        // isValid is set to false by hand, because the caller decides that and not the field. The
        // third has no size, which leaves its size line out instead of showing zero.
        return uploadField({{.id = 1, .name = u"invoice-2041.pdf"_s, .sizeBytes = 182'340},
                            {.id = 2, .name = u"shelf-photo.jpg"_s, .sizeBytes = 6'291'456, .isValid = false},
                            {.id = 3, .name = u"contract.pdf"_s, .sizeBytes = std::nullopt}});
    });
    // An empty list is the case of the variant's label: with no rows there is nothing for a
    // heading to stand over, and the zone remains.
    attachVariantPreview(entries, u"AppFileUploadField"_s, u"empty — the zone alone, no heading over nothing"_s,
                         [uploadField](QWidget*) { return uploadField({}); });
    attachPreview(entries, u"AppPaymentMethodPicker"_s, [](QWidget*) -> QWidget* {
        // The pointer holds an optional, so that nothing picked is a state of its own and neither
        // of the two buttons is marked at first. After the first pick it holds a value for good,
        // as the handler only ever stores one.
        auto method = std::make_shared<std::optional<CustomerPaymentMethod>>();
        return new PreviewDemo([method](PreviewDemo* demo) -> QWidget* {
            // The picker receives the method as it is at the time of the build. A tap therefore
            // shows only after the handler has stored the new method and the rebuild has made
            // another picker with it.
            auto* picker = new AppPaymentMethodPicker(*method, [method, demo](CustomerPaymentMethod picked) {
                *method = picked;
                // This comes after the method is stored, because the builder reads it to decide
                // which button is marked.
                demo->rebuild();
            });
            // Wide enough for either word whole: the cards elide their label.
            picker->setMinimumWidth(300);
            return fieldBox(picker);
        });
    });
    // Starting at 1 in a range that begins at 0 is the case in which the minus turns into a trash
    // icon, so that look is on show before a tap. One tap on + gives 2 and brings the minus back.
    attachPreview(entries, u"QuantityStepper"_s,
                  [](QWidget*) { return stepperDemo({.minValue = 0, .maxValue = 99, .value = 1, .size = QtyStepperSize::md}); });
    // Just the value and the flag are given, and the range comes from the defaults of the
    // arguments. The flag also decides the wrapper in stepperDemo(), which puts this one into a
    // box and not into a row.
    attachVariantPreview(entries, u"QuantityStepper"_s, u"expand: true"_s,
                         [](QWidget*) { return stepperDemo({.value = 2, .expand = true}); });
    // The number in the middle cannot be typed into here, but the buttons still work through the
    // handler that stepperDemo() adds, between 1 and 10.
    attachVariantPreview(entries, u"QuantityStepper"_s, u"showKeyboard: false (display-only value)"_s,
                         [](QWidget*) { return stepperDemo({.minValue = 1, .maxValue = 10, .value = 3, .showKeyboard = false}); });
    attachVariantPreview(entries, u"QuantityStepper"_s, u"boxed (backgroundColor / borderColor / padding)"_s, [](QWidget* stage) {
        // The colours are read from the stage when the preview is built and then travel inside the
        // arguments. Later rebuilds after a tap reuse these copies and do not ask the stage again.
        const ColorScheme scheme = colorScheme(stage);
        return stepperDemo({.value = 2,
                            .size = QtyStepperSize::sm,
                            .backgroundColor = scheme.surfaceContainerHighest,
                            .borderColor = scheme.outlineVariant,
                            .padding = EdgeInsets::all(AppSpacing::xs)});
    });
    // The start value of 0 is what should show the lone +. No minValue is passed, so this look
    // depends on the default minimum being equal to the start value. A tap on + raises the
    // quantity, and the rebuild then shows the full stepper.
    attachVariantPreview(entries, u"QuantityStepper"_s, u"collapseAtMin + collapsedSize (round + on a card)"_s, [](QWidget*) {
        return stepperDemo({.value = 0, .size = QtyStepperSize::base, .collapseAtMin = true, .collapsedSize = 44});
    });
    // Shows the four sizes under each other, each next to its name. The steppers are made directly
    // and not through stepperDemo(), so they have no handler and stay at 2.
    attachPreview(entries, u"QtyStepperSize"_s, [](QWidget*) -> QWidget* {
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(8);
        // The sizes are listed by hand, from the smallest to the largest, so one added to the enum
        // has to be added here as well.
        for (const QtyStepperSize size : {QtyStepperSize::xs, QtyStepperSize::sm, QtyStepperSize::md, QtyStepperSize::lg}) {
            // The row is made without a parent. Adding it to the column's layout at the end of the
            // loop hands it over, and the widgets placed in it become children of the column at
            // that point.
            auto* row = new QHBoxLayout;
            row->setSpacing(12);
            // The name is cut at the first dot and the part after it is kept, so a dotted name
            // ending in ".md" reads "md". A name without a dot would leave an empty label.
            auto* name = new KitLabel(toString(size).section(u'.', 1), TextRole::labelMedium);
            // The names differ in width, and a common minimum lets the steppers start at the same
            // distance from the edge.
            name->setMinimumWidth(32);
            row->addWidget(name);
            // The size is the only thing that changes from row to row. The typable middle is
            // switched off, as there is no handler that would take a typed number.
            row->addWidget(new QuantityStepper({.minValue = 1, .value = 2, .showKeyboard = false, .size = size}));
            row->addStretch(1);
            rows->addLayout(row);
        }
        return column;
    });
    // The title is the plain text AppKeypad<T>, while the pad built below is the version for
    // strings. The stage is needed for one text, the name of the delete key.
    attachPreview(entries, u"AppKeypad<T>"_s, [](QWidget* stage) -> QWidget* {
        // Most keys differ in their digit and nothing else, so label and value are both set from
        // it and the tone is neutral unless one is given. The point key is the one that passes a
        // tone.
        const auto key = [](const QString& digit, AppKeypadTone tone = AppKeypadTone::neutral) {
            return AppKeypadKey<QString>{.label = digit, .value = digit, .tone = tone};
        };
        // Four rows of three keys, which keeps the columns in line because the keys of a row share
        // its width. The last key is written out in full: it has an icon in place of a label, its
        // value "del" is not something to print, and so it gets a name in words.
        QList<QList<AppKeypadKey<QString>>> rows{{key(u"1"_s), key(u"2"_s), key(u"3"_s)},
                                                 {key(u"4"_s), key(u"5"_s), key(u"6"_s)},
                                                 {key(u"7"_s), key(u"8"_s), key(u"9"_s)},
                                                 {key(u"."_s, AppKeypadTone::accent), key(u"0"_s),
                                                  {.icon = AppGlyphs::close(),
                                                   .value = u"del"_s,
                                                   .tone = AppKeypadTone::danger,
                                                   .name = bilingualText(stage, "Delete", "حذف")}}};
        // The handler is given the whole key, not just its value, and does nothing with it, so the
        // preview shows the pad and its tones without a display to type into.
        auto* pad = new AppKeypad<QString>(std::move(rows), [](const AppKeypadKey<QString>&) {});
        // A pad is narrower than a field, so it has limits of its own, 200 to 280, and goes into a
        // row in place of fieldBox(), whose minimum is 240.
        pad->setMaximumWidth(280);
        pad->setMinimumWidth(200);
        return previewRow({pad});
    });
    // Both calendars come from the same demo and differ in the flag alone. Each call makes its own
    // state, so paging or picking in one leaves the other as it is.
    attachPreview(entries, u"AppMonthCalendar"_s, [](QWidget*) { return monthCalendarDemo(false); });
    attachVariantPreview(entries, u"AppMonthCalendar"_s, u"compact: true"_s, [](QWidget*) { return monthCalendarDemo(true); });
}

// The phone and sign-in fields, each with a controller of its own that lives
// as long as its field; the list-backed pickers with the samples' branches
// and assignees.
void attachChoicePreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"PhoneFieldView"_s, [](QWidget*) -> QWidget* {
        // The holder is there to own the controller. As its parent it deletes the controller along
        // with itself, so nothing is left behind when the preview goes away, and no pointer has to
        // be kept elsewhere.
        auto* holder = new QWidget;
        auto* phone = new PhoneController(holder);
        // The region is set before the field is made, so the field finds it in the controller from
        // its first moment and opens on Saudi Arabia, whose country code this is.
        phone->setRegionCode(u"SA"_s);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        // The field receives the controller as a plain pointer, and the holder remains its parent.
        // Submitting runs an empty handler, since there is no form behind the preview.
        column->addWidget(new PhoneFieldView({.controller = phone, .onSubmitted = [] {}}));
        return fieldBox(holder);
    });
    attachPreview(entries, u"IdentifierInputField"_s, [](QWidget*) -> QWidget* {
        auto* holder = new QWidget;
        // The same arrangement as for the phone field. The controller is separate from that
        // preview's, so a number typed there does not turn up here.
        auto* phone = new PhoneController(holder);
        phone->setRegionCode(u"SA"_s);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        // The switch between e-mail and phone is the field's own work, and the handler would
        // merely report it, so it can be empty. No e-mail is passed in, and the field therefore
        // starts without one.
        column->addWidget(new IdentifierInputField({.phoneController = phone, .onModeChanged = [](IdentifierType) {}, .onSubmitted = [] {}}));
        // Its hint names both kinds: room for more of it.
        holder->setMinimumWidth(340);
        return fieldBox(holder);
    });
    // The dropdown keeps what is picked itself.
    attachPreview(entries, u"DropDownCustom"_s, [](QWidget* stage) -> QWidget* {
        // The names are put into the page's language once, when the preview is built, and kept in
        // a list that the loader below captures by copy. The stage itself is not captured, so the
        // loader does not depend on it when it runs.
        const QStringList branches{bilingualText(stage, "Olaya branch", "فرع العليا"), bilingualText(stage, "Malaz branch", "فرع الملز"),
                                   bilingualText(stage, "Corniche branch", "فرع الكورنيش")};
        // The items are plain strings, so showing one means returning it and comparing two means
        // comparing the text. The loader is a coroutine with its answer ready. Its captured list
        // lives in the lambda and not in the coroutine's own frame, so an await added before the
        // co_return would call for a local copy first. The change handler is empty, as there is
        // nothing outside the field to update.
        return fieldBox(new DropDownCustom<QString>(
            {.common = {.label = bilingualText(stage, "Branch", "الفرع"),
                        .validate = true,
                        .emptyString = bilingualText(stage, "No data", "لا توجد بيانات")},
             .loader = [branches]() -> QCoro::Task<QList<QString>> { co_return branches; },
             .itemAsString = [](const QString& branch) { return branch; },
             .compareFn = [](const QString& a, const QString& b) { return a == b; },
             .onChangeEvent = [](const std::optional<QString>&) {}}));
    });
    // The filter is controlled: its change is handed back to it, with its
    // menu left open for the next tap.
    attachPreview(entries, u"AppFilterDropdown"_s, [](QWidget* stage) -> QWidget* {
        // The number is what a selection consists of, and the name and role are there for reading.
        // The third option carries a reason for being unavailable, which shows it struck and keeps
        // it from being picked, so the list has both kinds.
        const QList<AppFilterOption<int>> options{
            {.value = 1, .label = bilingualText(stage, "Sara Al-Harbi", "سارة الحربي"), .subtitle = bilingualText(stage, "Cashier", "أمينة صندوق")},
            {.value = 2, .label = bilingualText(stage, "Omar Al-Qahtani", "عمر القحطاني"), .subtitle = bilingualText(stage, "Stock", "المخزون")},
            {.value = 3,
             .label = bilingualText(stage, "Noura Al-Otaibi", "نورة العتيبي"),
             .subtitle = bilingualText(stage, "Delivery", "التوصيل"),
             .disabledReason = bilingualText(stage, "On leave", "في إجازة")}};
        // The change handler has to reach the dropdown, yet it is passed to the constructor before
        // the dropdown exists. This shared slot solves the order: the handler captures the slot,
        // and the slot is filled after construction. It holds a QPointer, which becomes null by
        // itself when the dropdown is deleted.
        auto shown = std::make_shared<QPointer<AppFilterDropdown<int>>>();
        // No selection is passed, and an empty one means "All" for this field, the same as a tap
        // on the row that allLabel adds. Several options can be ticked, so the handler receives a
        // list of numbers, for instance 1 and 2 after taps on the first two names.
        auto* dropdown = new AppFilterDropdown<int>({.label = bilingualText(stage, "Assign to", "إسناد إلى"),
                                                     .options = options,
                                                     .allLabel = bilingualText(stage, "All", "الكل"),
                                                     .multiSelect = true,
                                                     .onChanged = [shown](const QList<int>& ids) {
                                                         // The slot is null both before it has been filled
                                                         // and after the dropdown is gone, so this one test
                                                         // covers a call that comes too early or too late.
                                                         // The selection is set on the existing widget; the
                                                         // other demos rebuild, and that would make a new
                                                         // field with its menu closed.
                                                         if (*shown) {
                                                             (*shown)->setSelected(ids);
                                                         }
                                                     }});
        *shown = dropdown;
        // By this point the slot is filled, so the first change that the user makes finds its
        // dropdown.
        return fieldBox(dropdown);
    });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> inputsInArabic()
{
    // Pairs of an entry's title and its Arabic description. There is one for each of the 28
    // entries, under the same title and in the same order as fieldEntries() followed by
    // pickerEntries(). Titles and names of parameters stay as they are in code, and just the prose
    // is Arabic. A changed English description needs the same change here, as nothing in the code
    // compares the two.
    return {
        {u"AppInput"_s,
         u"حقل النص في النماذج. يلف حقل نموذج نصي بـ semanticLabel مطلوب، واتجاه نص آمن للاتجاه من اليمين، وتوجيه لوحة المفاتيح الخاصة بالتطبيق على الأجهزة اللوحية، وزري مسح وإظهار اختياريين. اختر منشئًا مسمّى فتأتي لوحة المفاتيح وتلميحات الملء التلقائي والمدقق الافتراضي مجانًا. مرّر [titleLabel] لتكديس التسمية فوق الصندوق (مع [isRequired] للنجمة) بدل أن تطفو داخله، و[textAlign] / [style] لحقول PIN والرموز. [ltrValue] يبقي رقم طلب أو رمزًا أو QR مكتوبًا بترتيبه على صفحة عربية بينما يبقى التلميح من اليمين إلى اليسار (وعلى .search أيضًا)."_s},
        {u"AppOtpInput"_s,
         u"إدخال رمز تحقق أو PIN رقمي: صف صناديق محددة يسندها حقل واحد غير مرئي. يطلق onCompleted لحظة اكتمال `length` رقمًا، ويبقي الصناديق من اليسار إلى اليمين حتى في العربية. لرمز PIN، `obscure: true` يعرض نقاطًا و`onSubmitted` يأخذ Enter قبل امتلاء كل صندوق. `decoration` يرسم الصناديق من مظهر إدخال (مع `formFieldDecoration`: بلا تعبئة، بخط النموذج الرفيع وحد التركيز، كما تستخدمه لوحة PIN في مكتب العيادة)؛ وبدونه تبقى الصناديق بيضاء. هذا المصدر الوحيد لإدخال الرموز؛ فلا تصنع صناديق يدويًا."_s},
        {u"AppSearchBar"_s,
         u"شريط بحث على مستوى التطبيق: حالات المرور والتركيز، وتأخير مدمج، وزر مسح، وإجراءات اختيارية عند النهاية، ورقاقة اختصار لوحة مفاتيح. استخدمه لبحث القوائم والصفحات؛ وداخل النموذج استخدم `AppInput.search`. `maxWidth` يحد حقلًا مضغوطًا عند حافة البداية في التخطيطات العريضة. `autocorrect: false` يطفئ التصحيح التلقائي والاقتراحات في لوحة مفاتيح النظام لبحث في الأسماء والرموز."_s},
        {u"AppUploadZone"_s,
         u"بطاقة الرفع المتقطعة: تعبئة مصبوغة، ورقاقة أيقونة دائرية، وتسمية أساسية، وسطر قيود رمادي، والبطاقة كلها هدف اللمس. إطار واحد لاختيار المستندات أو الصور أو التقاط صورة: مرّر الرمز والنص. أعطها [acceptedTypes] و[maxBytes] بدل [hint] مبني مسبقًا فتصوغ القيد بنفسها عبر `AppFileTile.formatBytes`، فلا يصف سطحا رفع الحد نفسه بطريقتين؛ ويبقى [hint] الغالب لتحذير ليس أيًّا منهما. [busy] يبدّل الرقاقة بمؤشر ويُسقط اللمس (رفع جارٍ)، وهو غير [enabled] false (لا شيء يمكن أن يحدث). [icon] يأخذ أي شيء يحسمه IconHelper. لا تعد بناءها من إطار متقطع عام: صبغات التصميم 3 % / 7 % مرفوعة للوضع الداكن هنا، والنسخة المخصصة ستبهت. مرّر [onFilesDropped] لقبول ملف مسحوب على سطح المكتب؛ لا يركّب هدف إفلات إلا حين يُعطى، فلا تكلّف منطقة الاختيار فقط شيئًا، وحالة المرور تثخّن الخط دون تحريك البطاقة. الإفلات لم يمر بأي حوار، فصفّه بنفسك؛ و[AppFileUploadField] النسخة المجمّعة التي تفعل ذلك أصلًا."_s},
        {u"AppFileUploadField"_s,
         u"سطح الرفع كاملًا مجمّعًا: [AppUploadZone] تختار وتقبل الإفلات، و[ZarvoBanner] يسمّي ما رفضه، وقائمة بعنوان من صفوف [AppFileTile] بالحذف والاستبدال. تجميع هذه الثلاثة هو الجزء الذي ظل يُعاد كتابته، والقرارات الأربعة نفسها تُعاد كل مرة: أن الإفلات والاختيار يمران من باب واحد (الإفلات لم يمر بأي حوار، فـ `intakeFiles` هو ما يصفّيه)، وأن تجزئة ملف 5 MB توقف مرئي يحتاج مؤشر المنطقة، وأن الرفض يجب أن يسمّي الملفات لا أن يعدّها، وأن العنوان والقائمة يسافران معًا. لا يحمل حالة: [files] من المستدعي وكل تغيير يخرج عبر استدعاء، فيستضيفه حامل حالة أو عرض ذو حالة أو نموذج. الصفوف [AppUploadFile]، و[id] فيها مقبض المستدعي نفسه يُعاد إليه، فلا يحمل الحقل نموذج ميزة أبدًا. الصف بلا sizeBytes (ملف على الخادم أصلًا لا يُعرف حجمه) لا يعرض سطر حجم بدل \"0 B\". [maxBytes] يُعرض ولا يُفرض: الملف الذي يتجاوز الحد يصل مع `isValid: false`، لأن ملفًا يختفي بصمت يُقرأ منتقيًا معطوبًا."_s},
        {u"AppSearchField"_s,
         u"حقل نص يُسقط نتائجه مضمّنة تحته: تقع القائمة في التخطيط وتدفع ما بعدها للأسفل. يملك التأخير ومؤشر الطلب الجاري والمسح عند الاختيار؛ وما النتيجة وكيف تُعرض يبقيان للمستدعي. لقائمة منسدلة عائمة استخدم PaginatedSelectField."_s},
        {u"DropDownCustom"_s,
         u"قائمة منسدلة عامة قابلة للبحث بتنسيق Zarvo: محمّل عناصر غير متزامن، وحالتا فراغ وخطأ مترجمتان، وزر إعادة محاولة اختياري. `mode: Mode.form` يضيف مدقق الحقل المطلوب \"Select <label>\"؛ و`Mode.custom` يعرضها مجردة عبر dropdownBuilder."_s},
        {u"FilterSelectField"_s,
         u"منتقي الخيارات الذي يعرضه DynamicFilterSheet لحقل اختيار: واحد أو عدة (`field.multiple`)، وصندوق بحث متى تجاوزت القائمة `searchThreshold`، وقيمة مختارة تُقرأ باتجاه خط كتابتها. اختياري: `placeholder` (بدل «اختر»)، و`allLabel` (صف أول يمسح التحديد)، و`summarize` (المتعدد يقرأ «N محدد» بدل الرقائق)، و`menuMinWidth` (قائمة أعرض تنمو من حافة بداية الحقل)، و`emptyText`. يمكن للخيار أن يحمل `subtitle`، أو `disabledReason` يعرضه مشطوبًا خاملًا."_s},
        {u"PaginatedSelectField"_s,
         u"قائمة منسدلة فوق قائمة بعيدة قابلة للبحث: الكتابة تستعلم `?search=`، واللوح يحمّل الصفحة التالية عند التمرير إلى نهايته. تقدّم الميزة `fetcher`، فيبقى الحقل بلا نقل. `compact` للنماذج الضيقة، و`clearable` لعلامة x."_s},
        {u"AppFilterDropdown"_s,
         u"FilterSelectField مُنمَّط لمرشحات الصفحة نفسها: الحقل نفسه الذي تستخدمه مرشحات الطلبات. واحد أو عدة (`multiSelect`، يُطبَّق عند كل لمس، ويقرأ «N محدد»)، وبحث متى طالت القائمة، و`subtitle` لكل خيار، و`disabledReason` لخيار يُعرض مشطوبًا. `selected` الفارغ يعني «الكل»؛ و`allLabel` يضيف الصف الذي يمسحه، فاتركه فارغًا لمرشح يحمل قيمة دائمًا، كالفرع. `showLabel: false` يحذف التسمية لشريط أدوات من سطر واحد."_s},
        {u"FieldTitle"_s,
         u"تسمية تقع فوق الحقل لا داخله، مع نجمة حمراء اختيارية للحقول المطلوبة. الجأ إليها حين يجب أن تبقى التسمية ظاهرة أثناء الكتابة."_s},
        {u"AppFormLabel"_s,
         u"FieldTitle بنمط `titleSmall` لورقة نموذج، فتُقرأ التسميات عناوين فوق حقولها. تستخدمها نماذج إنشاء المهمة وإنشاء التذكرة وتصفية التذاكر."_s},
        {u"AppFieldFrame"_s,
         u"الإطار الذي يعطيه AppInput لصندوق نص، لحقل ليس كذلك: قائمة منسدلة، أو صندوق تاريخ، أو مجموعة رقائق، أو مربع اختيار. يقع عنوانه فوقه مع النجمة حين يكون مطلوبًا (FieldTitle)، وسطر خطئه تحته بلون الخطأ، أو سطر مساعد ما دام لا خطأ، كلاهما بنمط AppInput وبإزاحته تحت صندوق formFieldDecoration، فيُقرأ الاثنان متشابهين في نموذج واحد. يؤطّر عارض نماذج الخادم كل حقل غير نصي به، فيُقرأ النموذج عمودًا واحدًا من حقول متشابهة."_s},
        {u"AppCheckboxRow"_s,
         u"مربع اختيار بتسميته بجانبه: الصف كله هدف لمس واحد وعنصر تحكم واحد لقارئ الشاشة، لجواب نعم أو لا في نموذج. عنوان فرعي اختياري تحت التسمية ونجمة للمطلوب؛ وonChanged الفارغ يعطّله. استخدمه بدل QCheckBox مجرد لتكون التسمية قابلة للنقر أيضًا. trailing يختم الصف (مبلغ)؛ وpartly يرسم شرطة رأس فوق صفوف بعضها فقط محدد، ولمسه يحددها. radio: true يرسم زر اختيار بدلًا من ذلك، لاختيار واحد من مجموعة (حجم عنصر)؛ والمجموعة تطفئ البقية."_s},
        {u"AppPaymentMethodPicker"_s,
         u"نقدًا أو بطاقة: كيف دفع العميل، زرّان صغيران متجاوران: حد وزر اختيار فارغ في السكون فيُقرأ كلاهما خيارًا، وحد العلامة وتعبئة مصبوغة وزر اختيار محدد متى اختير. تتشاركه خطوات تحصيل الدفع وإتمام الطلب لدى السائق وإتمام الطلب في الموقع، فيبدو الاختيار واحدًا أينما أُخذ المال. onChanged الفارغ يقفل الاختيار أثناء إرسال جارٍ. اقرنه بـ AppAmountCard فوقه."_s},
        {u"OtpModal"_s,
         u"ورقة رمز التحقق لإتمام الطلب: AppOtpInput مع عدّاد إعادة الإرسال وزر الإرسال. عرض عادي يُفتح بـ `AppModal.adaptive`، ويقود المستدعي `loading` و`resendStatus` من حامل حالته. لا يرسم تعبئة خاصة به، فيكون رأس النافذة وجسمها بلون واحد. تعرضه المعاينة مضمّنًا مع كبت التركيز، فلا يسرق المؤشر ولا ينبثق فوق الكتالوج أبدًا. `above` يضع المزيد مما يُجاب عنه على الشاشة نفسها قبل الرمز (كيف دفع عميل الدفع في الموقع)، و`ready: false` يبقي الزر مطفأ حتى تتم الإجابة؛ واتركهما للرمز وحده. حين تنفتح لوحة مفاتيح يمرر الرمز (والزر، حين يتسع الاثنان) إلى ما فوقها مباشرة: لوحة الهاتف ولوحة الجهاز اللوحي الخاصة بالتطبيق التي تغطي الصفحة بدل تقليصها."_s},
        {u"OtpResendStatus"_s,
         u"دورة حياة زر إعادة الإرسال في OtpModal: خامل (إعادة إرسال قابلة للمس)، وجارٍ الإرسال (يعرض «جارٍ الإرسال…»)، وأُرسل (يعيد تسليح العدّاد)، وفشل (يرجع إلى إعادة إرسال قابلة للمس). اربط تدفق عمليتك به."_s},
        {u"outlinedInputDecoration"_s,
         u"مظهر الإدخال المحدد المشترك: سطح معبأ، وحد رفيع، وأحمر الخطأ عند الفشل، وزوايا `AppRadius.input`. مرّره إلى `decoration` في `AppInput` أو `PhoneFieldView` لتُعرض حقول نمط الدخول متطابقة، مع أجزاء خاصة بالحقل فوقه."_s},
        {u"formInputDecoration"_s,
         u"مظهر الإدخال المشترك للنماذج الكثيفة متعددة الحقول، نظير `outlinedInputDecoration` في النوافذ والأوراق: بلا تعبئة ومتقارب لتتسع ستة حقول في ورقة، بحد سكون ناعم، وحلقة تركيز بالعلامة تثخن بوضوح، وزوايا `AppRadius.card`، وخانات أيقونات تلتف على رمزها بدل المطالبة بهدف لمس من 48 وحدة. ينسخه المستدعون مع تغيير أجزاء كل حقل (نص العدّاد، ونمط التلميح، وأيقونة اللاحقة)."_s},
        {u"formFieldDecoration"_s,
         u"زخرفة خط رفيع لـ AppInput (أو PhoneFieldView) يقع بجانب القوائم المنسدلة والمنتقيات في نموذج: بلا تعبئة، وحد ناعم يطابق FilterFieldShell، وزوايا AppRadius.input. وبدونها يسقط الحقل إلى المزخرف العام الذي يعلو بحده الثقيل وحشوته المحجّمة بالكثافة فوق جيرانه. تمررها create_task وcreate_ticket_form وعارض نماذج الخادم وكل حقل في مكتب العيادة (ولوحة PIN عبر AppOtpInput.decoration)؛ وسطر خطأ AppFieldFrame يقع بإزاحتها."_s},
        {u"QuantityStepper"_s,
         u"`[−] value [+]` بوسط رقمي قابل للكتابة. يحد بين minValue / maxValue، وحين يبدأ النطاق من 0 وتكون القيمة 1 يصير زر الطرح أيقونة سلة لتُقرأ «إزالة». متحكَّم به: احتفظ بالقيمة بنفسك وأعد البناء في onChanged. الأحجام من xs إلى lg؛ والكثيف (26dp، بفجوات 3dp) يتسع لصف بطاقة ضيق بجانب وسم، والأساسي (32dp) سطر طلب قابل للتعديل. collapseAtMin: true لا يعرض إلا + مصبوغًا بالأساسي بلطف ما دامت القيمة عند minValue، فيكبر عنصر الإضافة إلى − n + متى صارت له كمية؛ وcollapsedSize يجعل ذلك الـ + المنفرد زرًّا دائريًّا بذلك العرض (44 على بطاقة عنصر)."_s},
        {u"AppKeypad<T>"_s,
         u"شبكة مفاتيح: لوحة حاسبة، أو إدخال PIN، أو شريط مبالغ سريعة. تتوزع الصفوف بالتساوي ويتقاسم كل مفتاح عرض صفه، فـ `[[1,2,3]]` يعطي لوحة بعرض 3. يحمل كل مفتاح نغمة (محايد / نشط / تحذير / تمييز / خطر) تُحسم عبر AppStatusTones، فتتبع اللوحة السمة ولها نوع داكن. `value` يُعاد عند اللمس، فلا تحتاج اللوحة إلى معرفة ما يعنيه المفتاح."_s},
        {u"QtyStepperSize"_s,
         u"رمز الحجم لـ QuantityStepper: xs (أزرار 23dp، للجداول الكثيفة)، وsm (32)، وmd (40، الافتراضي)، وlg (48، للمس ونقطة البيع). يقود حجم الزر وحجم الأيقونة وعرض القيمة والفجوة."_s},
        {u"Validators"_s,
         u"مصانع مدققات مترجمة `required` و`requiredTyped` (لقيمة من أي نوع) و`email` و`password` و`number` و`positiveInteger`، ومعها `getValidator` لعنصر ونوع لوحة مفاتيح، الذي يطبّقه `AppInput` بنفسه على حقول البريد والأرقام. لا تكتب نص خطأ يدويًا في عرض أبدًا."_s},
        {u"IdentifierInputField"_s,
         u"حقل دخول واحد يتبدل تلقائيًا بين البريد والهاتف عند أول حرف يُكتب: حرف أو @ أو _ يبقي حقل البريد، ورقم أو + يقلبه إلى PhoneFieldView وينقل ضغطة المفتاح إليه. مسح الهاتف يعيده. غذّه بالمتحكمين كليهما واستمع عبر onModeChanged."_s},
        {u"PhoneFieldView"_s,
         u"حقل الهاتف فوق libphonenumber: زر بلد دائم يعرض العلم ورمز الاتصال، ومنتقي بلد في ورقة سفلية، ومدقق رقم جوال، والتوصيل بلوحة الأرقام على شاشة الجهاز اللوحي. يأخذ PhoneController لا QLineEdit عاديًّا، وافتراضيه `outlinedInputDecoration`."_s},
        {u"AppMonthCalendar"_s,
         u"شهر واحد من الأيام يُضمَّن في صفحة أو لوح أو منتقٍ. متحكَّم به: يحتفظ المستدعي بـ focusedMonth وselected ويعيد onMonthChanged وonDaySelected؛ ولا يغلق مسارًا أبدًا. dayState يعلّم كل يوم (AppCalendarDayState): نقطة حين يكون متاحًا، ومشطوب حين يكون ممتلئًا (وما زال قابلًا للاختيار)، وخافت غير قابل للمس حين يكون مغلقًا أو ماضيًا أو بعد نافذة الحجز. الأحد أولًا، واليوم بحلقة، واليوم المختار معبأ بالأساسي، وweekendDays (الجمعة والسبت افتراضيًا) بنغمة أهدأ، واسم الشهر بلغة التطبيق والسنة بأرقام غربية. تُسلَّم الأيام تواريخ تقويمية (منتصف ليل UTC للسنة والشهر واليوم)؛ فقارنها باليوم التقويمي. نمط النطاق: مرّر onRangeSelected مع rangeStart / rangeEnd. `compact: true` لصفوف أقصر في لوح جانبي. dayCaption يضع سطرًا ثانيًا صغيرًا تحت كل رقم («9 متاحة»، «ممتلئ»): فيصير كل يوم خانة مدوّرة معبأة في صفوف أطول، واليوم الماضي بلا تعبئة وباهتًا، واليوم الذي لا يُختار خافتًا، واليوم الحالي محددًا، والمختار معبأ بالأساسي؛ ويُخبَر باني التعليق حين يكون اليوم معبأ ليُقرأ نصه عليه."_s},
        {u"AppCalendarDayState"_s,
         u"تعداد: كيف يُقرأ يوم في AppMonthCalendar: `none` (عادي)، و`free` (نقطة، قابل للاختيار)، و`full` (مشطوب، قابل للاختيار)، و`closed` / `past` / `beyondWindow` (خافت، غير قابل للاختيار). دواله isSelectable وshowsFreeMarker وisStruckThrough، والدالتان البحتتان appCalendarDayIsSelectable(day, firstDay:, lastDay:, state:) وappCalendarClamp(day, first:, last:)، هي القواعد التي يرسم بها التقويم. يعيد app_month_calendar تصديره."_s},
    };
}

} // namespace

// Puts the section together from the parts above, in a fixed order: join the two lists, attach the
// previews, then add the Arabic texts while the result is filled. The work is done anew on each
// call and nothing is kept between calls, so a caller gets a section of its own.
CatalogSection inputsSection()
{
    // The first list also serves as the list for the whole section, and the entries of the second
    // are appended to it. This is where the order of the entries is settled.
    std::vector<CatalogEntry> entries = fieldEntries();
    // The loop keeps the temporary list alive until it ends, so its entries can be moved out one
    // by one, which saves copying their long texts. The reference is not constant because a move
    // changes the entry.
    for (CatalogEntry& entry : pickerEntries()) {
        entries.push_back(std::move(entry));
    }
    // These three calls come after the join because each gets the whole list and looks up titles
    // in it. The picker function, for example, also serves AppOtpInput and AppUploadZone, which
    // come from the first list. Among themselves they can run in any order, as no title and
    // variant is given a preview twice.
    attachFieldPreviews(entries);
    attachPickerPreviews(entries);
    attachChoicePreviews(entries);
    // The fields are named in the order in which the type declares them, as the language requires.
    // The entries are moved into the step that adds the Arabic descriptions, so the local list
    // must not be used after this; naming it last keeps the other fields clear of that.
    return {
        .title = u"Inputs & Forms"_s,
        .arabicTitle = u"الحقول والنماذج"_s,
        .icon = CatalogIcons::pencil(),
        .description = u"Anything the user types into. Start at AppInput / AppSearchBar; so you can recognise (and "
                       u"replace) them."_s,
        .arabicDescription = u"كل ما يكتب فيه المستخدم. ابدأ من AppInput / AppSearchBar، لتتعرّف عليها (وتستبدل ما يشبهها)."_s,
        .entries = withArabicDescriptions(std::move(entries), inputsInArabic()),
    };
}

} // namespace zarvo
