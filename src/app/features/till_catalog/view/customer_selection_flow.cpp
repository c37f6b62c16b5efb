/*
 * Lets the cashier choose the active sale's customer in a two-page modal: a phone search first,
 * then a form for a number nobody has. Opening it dismisses the scanner and loads the sale's
 * current number into a phone text both pages share. Continue hands the number and any picked
 * customer to a callback, which either puts a customer on the sale and ends the modal or answers
 * false, which turns to the form. The form's submit creates the customer and selects them on the
 * sale. Both pages are built at the start, so the shared text is what carries a typed number
 * across.
 */
#include "features/till_catalog/view/customer_selection_flow.h"

#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till/domain/order_entry.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "core/state/state_wait.h"
#include "features/till_catalog/domain/customer_phone.h"
#include "features/till_catalog/view/catalogue_texts.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/money/halalas.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/contact_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_search_field.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/common/text_helpers.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Caps the matches taken from the device. The search field itself shows up to 10 rows, which
// leaves room for remote results beside six local ones.
constexpr int kLocalCandidates = 6;
// Window width from which the modal is a dialog: 920 gives a dialog, 919 a bottom sheet.
constexpr double kDialogFrom = 920;

// A close mark in the error colour, for "Unselect customer".
KitGlyphButton* unpickMark(const QString& tooltip, std::function<void()> onTap)
{
    auto* mark = new KitGlyphButton(AppGlyphs::close(), 16, 32, [](const QWidget* w) { return colorScheme(w).error; });
    mark->setOnTap(std::move(onTap));
    mark->setToolTip(tooltip);
    mark->setAccessibleName(tooltip);
    return mark;
}

QWidget* avatarOf(const QWidget* context)
{
    const ColorScheme scheme = colorScheme(context);
    auto* avatar = new StrokeIconWidget(BarGlyphs::person(), 40, scheme.primary, 1.8);
    return avatar;
}

AppModalHeaderOptions headerOf(const QString& title, std::function<void()> onClose)
{
    AppModalHeaderOptions header;
    header.title = title;
    header.titleHighlightWords = 1;
    header.closeStyle = ModalCloseStyle::glyph;
    header.onClose = std::move(onClose);
    return header;
}

// The full list is asked first and the bloc's current state second, so a customer present in just
// one of them is still found. The key must already be normalized.
std::optional<PosCustomerEntity> withKey(const PosCustomersBloc& customers, const QString& key)
{
    if (auto found = customerWithPhoneKey(customers.fullList(), key)) {
        return found;
    }
    return customerWithPhoneKey(customers.state().customers, key);
}

} // namespace

// One text for the whole process, made on first use and never deleted, so the pages' pointers to
// it stay valid. It therefore keeps its value between openings, and onSelectCustomerTap() has to
// set it each time before the pages are built.
SharedText& PosCustomerSelectionFlow::phone()
{
    static SharedText* text = new SharedText;
    return *text;
}

// ---- first page ----

PosSelectCustomerPage::PosSelectCustomerPage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("selectCustomerPage"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* header = new AppModalHeader(headerOf(textIn(this, CatalogueTexts::selectACustomer()), [this] {
        if (m_args.onClose) {
            m_args.onClose();
        }
    }),
                                      this);
    header->setMinimumHeight(80);
    root->addWidget(header);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    column->addWidget(new KitLabel(textIn(this, CatalogueTexts::enterCustomerPhone()), TextRole::bodyMedium, {}, body));

    AppSearchField<PosCustomerEntity>::Args field;
    field.common.semanticLabel = textIn(this, CatalogueTexts::phoneNumber());
    field.common.label = textIn(this, CatalogueTexts::phoneNumber());
    field.common.hint = textIn(this, CatalogueTexts::phoneNumber());
    field.common.keyboardType = KeyboardKind::phone;
    const QPointer<PosSelectCustomerPage> self(this);
    field.common.validator = Validator([self](const std::optional<QString>& text) {
        return PosCustomerForm::validatePhone(self, text);
    });
    // Runs on edits and may run on writes from code as well. m_writing tells them apart: without
    // it, the setText in pick() could forget the very customer just picked.
    field.common.onChanged = [this](const QString& text) {
        if (m_args.phone) {
            m_args.phone->setText(text);
        }
        // An edit by the cashier forgets the picked customer.
        if (!m_writing && m_picked) {
            m_picked.reset();
        }
        refresh();
    };
    field.common.onSearchError = [](std::exception_ptr) {
        // Nothing of the query is logged: it is a phone number.
        logger().error(QStringLiteral("customer search failed"));
    };
    field.common.suffixIcon = new StrokeIconWidget(ContactGlyphs::chatPhone(), 18, colorScheme(this).onSurfaceVariantOr(), 1.6);
    field.common.maxResults = 10;
    field.common.maxListHeight = 240;
    field.localResults = [this](const QString& text) -> std::optional<QList<PosCustomerEntity>> {
        const std::vector<PosCustomerEntity> local = localMatches(text);
        return QList<PosCustomerEntity>(local.begin(), local.end());
    };
    // Local rows are offered by localResults without waiting; this adds what the back-end knows.
    // With no remote search, or a text that yields an empty query, the answer is made of local
    // matches alone.
    field.onSearch = [this](const QString& text) -> QCoro::Task<QList<PosCustomerEntity>> {
        // The page in this frame: the closure may be gone by the time the
        // search answers.
        PosSelectCustomerPage* const page = this;
        // Asked as the customers list asks: a number by its phone key, and
        // punctuation alone not at all.
        const QString query = customerRemoteQuery(text);
        std::vector<PosCustomerEntity> remote;
        if (m_args.searchRemote && !query.isEmpty()) {
            // An empty result means there is no answer to merge, so the search ends with no rows
            // before the page is used again.
            auto found = co_await guardedQuietly(page, m_args.searchRemote(query));
            if (!found) {
                co_return {};
            }
            remote = std::move(*found);
        }
        const PosCustomerList merged = mergeCustomers(remote, page->localMatches(text));
        co_return QList<PosCustomerEntity>(merged.begin(), merged.end());
    };
    field.resultBuilder = [](const PosCustomerEntity& customer) {
        return AppSearchRow{customer.fullName, phoneText(formatPosPhoneForDisplay(customer.phoneNumber))};
    };
    field.onSelected = [this](const PosCustomerEntity& customer) { pick(customer); };
    m_field = new AppSearchField<PosCustomerEntity>(std::move(field), body);
    m_field->setObjectName(QStringLiteral("customerPhoneSearch"));
    column->addWidget(m_field);
    column->addStretch(1);
    // The stretch added just before stays the last item of this column; refresh() relies on that
    // to place the tile.
    m_tileSlot = column;
    root->addWidget(body, 1);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(20, 12, 20, 16);
    actions->setSpacing(12);
    // Offered when the sale had a customer as the modal opened. Picking or unpicking on this page
    // does not add or remove the button.
    if (m_args.tabHasCustomer) {
        m_unselect = new AppActionButton({.label = textIn(this, CatalogueTexts::unselectCustomer()),
                                          .onTap = [this] { pressClear(); },
                                          .primary = false,
                                          .foregroundColor = ThemeColor(&ColorScheme::error)},
                                         this);
        m_unselect->setObjectName(QStringLiteral("unselectCustomer"));
        actions->addWidget(m_unselect, 1);
    }
    m_continue = new AppActionButton({.label = textIn(this, CatalogueTexts::continueLabel()), .onTap = [this] { pressContinue(); }},
                                     this);
    m_continue->setObjectName(QStringLiteral("customerContinue"));
    actions->addWidget(m_continue, 1);
    root->addLayout(actions);

    // A tab that has a customer opens with that customer picked.
    const QString start = m_args.phone ? m_args.phone->text() : QString();
    // The text is set under m_writing so that it does not count as an edit. If no listed customer
    // has the number's key, the number stays in the field with nobody picked, and Continue looks
    // it up again.
    if (!start.trimmed().isEmpty()) {
        m_writing = true;
        m_field->input()->setText(start);
        m_writing = false;
        if (auto known = customerWithPhoneKey(m_args.customers, normalizePhoneKey(start))) {
            m_picked = known;
        }
    }
    refresh();
}

// Matches on normalized keys, so the way a stored number is written does not matter, and any part
// of the number will do: a key of 4567 finds a customer whose key contains 4567 anywhere. Results
// keep the list's order and stop at the sixth.
std::vector<PosCustomerEntity> PosSelectCustomerPage::localMatches(const QString& text) const
{
    const QString key = normalizePhoneKey(text);
    std::vector<PosCustomerEntity> matches;
    // An empty key is contained in every string, so without this return a blank field would offer
    // the first six customers.
    if (key.isEmpty()) {
        return matches;
    }
    for (const PosCustomerEntity& customer : m_args.customers) {
        if (normalizePhoneKey(customer.phoneNumber.value_or(QString())).contains(key)) {
            matches.push_back(customer);
            if (int(matches.size()) == kLocalCandidates) {
                break;
            }
        }
    }
    return matches;
}

// m_picked is set before the text, and the text is written under m_writing, so the change does not
// undo the pick. The shared text is then written directly and holds the number even if a setText
// from code does not reach onChanged.
void PosSelectCustomerPage::pick(const PosCustomerEntity& customer)
{
    m_picked = customer;
    m_writing = true;
    m_field->input()->setText(customer.phoneNumber.value_or(QString()));
    m_writing = false;
    if (m_args.phone) {
        m_args.phone->setText(m_field->input()->text());
    }
    refresh();
}

// Empties the page alone: the sale keeps its customer, since onClear is not called here. Taking
// the customer off the sale is pressClear()'s work.
void PosSelectCustomerPage::unpick()
{
    m_picked.reset();
    m_writing = true;
    m_field->input()->setText(QString());
    m_writing = false;
    if (m_args.phone) {
        m_args.phone->setText(QString());
    }
    refresh();
}

// Brings the tile and the Continue button in line with m_picked, the field and m_busy. Call it
// after changing any of these; nothing else on the page updates them.
void PosSelectCustomerPage::refresh()
{
    if (m_tile) {
        // Deferred because the tile's own close mark leads here through unpick(): deleting at once
        // would destroy the button while its tap handler is still running.
        m_tile->deleteLater();
        m_tile = nullptr;
    }
    if (m_picked) {
        const QString email = m_picked->email.value_or(QString()).trimmed();
        auto* tile = new AppLineTile({.leading = avatarOf(this),
                                      .title = m_picked->fullName,
                                      .subtitle = phoneText(formatPosPhoneForDisplay(m_picked->phoneNumber)),
                                      .footnote = email,
                                      .action = unpickMark(textIn(this, CatalogueTexts::unselectCustomer()), [this] { unpick(); }),
                                      .selected = true});
        tile->setObjectName(QStringLiteral("pickedCustomer"));
        // Inserts just above the stretch. With label, field and stretch the count is 3 and the
        // index 2. If an old tile still waits for its deletion the count is 4 and the index 3,
        // still above the stretch.
        m_tileSlot->insertWidget(m_tileSlot->count() - 1, tile);
        m_tile = tile;
    }
    // Any text enables the button, even an incomplete number. The format is judged on the press,
    // so the message appears then and not while the cashier is typing.
    m_continue->setButtonEnabled(!m_busy && !m_field->input()->text().trimmed().isEmpty());
    m_continue->setLoading(m_busy);
}

// The order matters: validate, store the number, turn busy, then ask the callback. The form on the
// second page already exists and follows the shared text, so storing the number is what fills its
// phone field.
void PosSelectCustomerPage::pressContinue()
{
    if (m_busy || m_field->input()->text().trimmed().isEmpty()) {
        return;
    }
    // validate() answers the error, so a value here means the number was refused.
    if (m_field->input()->validate()) {
        return; // the message is under the field
    }
    // The second page starts from the number as it stands now, however it
    // got into the field.
    if (m_args.phone) {
        m_args.phone->setText(m_field->input()->text());
    }
    // Set before the task starts, so a second press while the lookup waits returns at the top.
    m_busy = true;
    refresh();
    // The callback travels as a parameter, which keeps a copy of it, and of what it captured,
    // alive in this coroutine until its own task has ended.
    fireAndForget([](PosSelectCustomerPage* self, PosSelectCustomerContinue onContinue, QString phone,
                     std::optional<PosCustomerEntity> picked) -> QCoro::Task<void> {
        const bool done = co_await guardedBy(self, onContinue(phone, picked));
        // Busy ends whichever way it goes, so a cashier who comes back from the form finds
        // Continue usable.
        self->m_busy = false;
        self->refresh();
        // True means there is nothing more to ask and the modal ends; false means nobody has this
        // number, and the form is next.
        if (done) {
            AppModal::close(self, true);
        } else if (PagedModal* modal = PagedModal::of(self)) {
            modal->next();
        }
    }(this, m_args.onContinue, normalizePhoneInput(m_field->input()->text()), m_picked));
}

// The sale is cleared before the modal closes. Nothing is validated, so an unfinished number in
// the field does not stand in the way.
void PosSelectCustomerPage::pressClear()
{
    if (m_args.onClear) {
        m_args.onClear();
    }
    AppModal::close(this, true);
}

// ---- the flow ----

namespace {

// Makes the customer the form was filled for. The form hears the answer
// whatever became of the till meanwhile (a refusal in English once it is
// gone); the sale takes the customer, and the till tells what happened, only
// while it lives.
QCoro::Task<std::optional<QString>> makeCustomer(QWidget* till, std::shared_ptr<PosCustomersBloc> customers,
                                                 std::shared_ptr<OrderEntry> orders, QString phone, QString first,
                                                 QString last, QString email)
{
    // The outcome has three readings: empty when no answer came, a failure, or a result. It is
    // shared so that the inner task has a place to write to that does not depend on this
    // function's frame.
    const auto made = std::make_shared<std::optional<PosCustomerCreationOutcome>>();
    // The flow acts on its own request's outcome; 30 s only guards against
    // an answer that never comes.
    QCoro::Task<void> making = [](std::shared_ptr<std::optional<PosCustomerCreationOutcome>> into,
                                  std::shared_ptr<PosCustomersBloc> customers, QString phone, QString first, QString last,
                                  QString email) -> QCoro::Task<void> {
        *into = co_await customers->create(phone.trimmed(), first, last,
                                           email.isEmpty() ? std::nullopt : std::optional<QString>(email),
                                           PosCustomerSelectionFlow::kCreateGuard);
    }(made, customers, std::move(phone), std::move(first), std::move(last), std::move(email));
    // False here means the till is gone. From this point the till is not used and the sale is not
    // changed; the creation is still awaited to its end so that the form gets a true answer.
    if (!co_await guardedQuietly(till, making)) {
        co_await making; // at once when it has ended
        if (*made && (*made)->failure) {
            co_return (*made)->failure->en;
        }
        co_return std::nullopt;
    }
    const std::optional<PosCustomerCreationOutcome>& outcome = *made;
    // A refusal goes back in the till's language as the form's error text, so the form stays open
    // with what was typed.
    if (outcome && outcome->failure) {
        co_return outcome->failure->of(zarvo::locale(till));
    }
    // Answering none closes the form although no customer is known. The flash carries the news
    // instead, and the sale is left as it was.
    if (!outcome) {
        AppFlash::show(till, {.status = AppFlashStatus::warning, .title = textIn(till, CatalogueTexts::createdNotAdded())});
        co_return std::nullopt;
    }
    // Both a newly created customer and one that already existed go on the sale; the flag below
    // decides only which flash is shown. Reading result relies on an outcome without a failure
    // carrying one.
    orders->selectCustomer(outcome->result->customer);
    if (outcome->result->created) {
        AppFlash::show(till, {.status = AppFlashStatus::success, .title = textIn(till, CatalogueTexts::customerCreated())});
    } else {
        AppFlash::show(till, {.status = AppFlashStatus::info, .title = textIn(till, CatalogueTexts::customerExists())});
    }
    co_return std::nullopt;
}

// The second page: the form, with the number typed on the first.
QWidget* notFoundPage(QWidget* context, const TillCatalogServices& services, std::function<void()> onClose)
{
    // Made without a parent; the pages builder hands it to the modal together with the first page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("customerNotFoundPage"));
    auto* root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* header = new AppModalHeader(headerOf(textIn(context, CatalogueTexts::customerNotFound()), std::move(onClose)), page);
    header->setMinimumHeight(80);
    root->addWidget(header);
    const QPointer<QWidget> till(context);
    // Copies of the two shared pointers go into the submit closure, so the bloc and the order
    // entry live for as long as the form can still submit.
    const std::shared_ptr<PosCustomersBloc> customers = services.customers;
    const std::shared_ptr<OrderEntry> orders = services.orders;
    PosCustomerSubmit create = [till, customers, orders](QString phone, QString first, QString last, QString email) {
        return makeCustomer(till.data(), customers, orders, std::move(phone), std::move(first), std::move(last),
                            std::move(email));
    };
    // The form is bound to the shared phone text, so a number corrected here changes that text
    // too. Its back action turns to the first page and leaves the modal open.
    auto* form = new PosCustomerForm({.submitLabel = textIn(context, CatalogueTexts::continueLabel()),
                                      .onSubmit = std::move(create),
                                      .onBack =
                                          [page] {
                                              if (PagedModal* modal = PagedModal::of(page)) {
                                                  modal->previous();
                                              }
                                          },
                                      .phone = &PosCustomerSelectionFlow::phone()},
                                     page);
    root->addWidget(form, 1);
    return page;
}

} // namespace

// Runs for as long as the modal is open: the setup comes first, then the two callbacks and the
// pages, and last the wait for the modal to close.
QCoro::Task<void> PosCustomerSelectionFlow::onSelectCustomerTap(QWidget* context, TillCatalogServices services)
{
    // Tested before the scanner is touched, so a call that can do nothing does not leave it
    // dismissed.
    if (!services.orders || !services.customers) {
        co_return;
    }
    if (services.scanner) {
        services.scanner->add(PosScannerEvents::Dismissed{});
    }
    // Read once at the start: the same customer supplies the opening number and decides whether
    // the first page offers to unselect.
    const std::optional<OrderEntry::Order> sale = services.orders->activeOrder();
    const std::optional<PosCustomerEntity> current = sale ? sale->customer : std::optional<PosCustomerEntity>();
    // Must come before the pages are built, since the first page reads the text in its
    // constructor. With no customer the empty text also wipes a number left from the last opening.
    phone().setText(current ? current->phoneNumber.value_or(QString()) : QString());

    const std::shared_ptr<PosScannerBloc> scanner = services.scanner;
    const std::shared_ptr<OrderEntry> orders = services.orders;
    const std::shared_ptr<PosCustomersBloc> customers = services.customers;
    const std::shared_ptr<PosCustomerUseCase> search = services.customerSearch;
    const auto reopenScanner = [scanner] {
        if (scanner) {
            scanner->add(PosScannerEvents::Opened{});
        }
    };

    PosSelectCustomerContinue onContinue = [orders, customers](QString number,
                                                              std::optional<PosCustomerEntity> picked) -> QCoro::Task<bool> {
        // A picked customer goes straight on the sale; the number is not looked up again.
        if (picked) {
            orders->selectCustomer(*picked);
            co_return true;
        }
        const QString key = normalizePhoneKey(number);
        // A number without a key cannot be searched for, so the modal ends and the sale's customer
        // stays as it was.
        if (key.isEmpty()) {
            co_return true;
        }
        // Every customer the device knows, not only a search's result; a
        // customer the back-end is still delivering has 400 ms to arrive.
        std::optional<PosCustomerEntity> found = withKey(*customers, key);
        if (!found) {
            // The condition also stores its match in found, so after the wait found alone tells an
            // arrival from a timeout. It may refer to the locals because they live in this
            // coroutine's frame while it is suspended.
            StateWait arrived(*customers, [&] { return (found = withKey(*customers, key)).has_value(); },
                              PosCustomerSelectionFlow::kLookupWait);
            co_await arrived;
        }
        if (!found) {
            co_return false;
        }
        orders->selectCustomer(*found);
        co_return true;
    };

    const ModalPagesBuilder pages = [=](QWidget* modalContext) {
        // The modal goes away first and the scanner opens after it. The header close of both pages
        // comes through here.
        const auto close = [reopenScanner](QWidget* inside) {
            AppModal::dismiss(inside);
            reopenScanner();
        };
        // The page is made after its close action, so the action finds it
        // through a holder that outlives the builder.
        const auto first = std::make_shared<QPointer<QWidget>>();
        // The bloc's full list is preferred, and the customers in its current state stand in while
        // that list is empty. These are the customers the page searches locally and compares the
        // opening number with.
        auto* select = new PosSelectCustomerPage(
            {.customers = customers->fullList().empty() ? customers->state().customers : customers->fullList(),
             .phone = &phone(),
             .tabHasCustomer = current.has_value(),
             .onContinue = onContinue,
             .onClear =
                 [orders, reopenScanner] {
                     orders->clearCustomer();
                     reopenScanner();
                 },
             .onClose = [close, first] { close(*first); },
             .searchRemote = [search](QString query) -> QCoro::Task<std::vector<PosCustomerEntity>> {
                 // Without a search service the answer is an empty list, and the field shows the
                 // device's own matches.
                 if (!search) {
                     co_return {};
                 }
                 co_return co_await search->searchCustomersRemote(std::move(query));
             }});
        *first = select;
        // Passes on just the two services the second page reads.
        QWidget* notFound = notFoundPage(modalContext, {.orders = orders, .customers = customers},
                                         [close, select] { close(select); });
        // The order is the navigation: the first page's next() leads to the form, and the form's
        // previous() leads back.
        return QList<QWidget*>{select, notFound};
    };
    PagedModalOptions options;
    // A tap beside the modal does not close it, so leaving without a choice goes through the
    // header's close, which also reopens the scanner.
    options.barrierDismissible = false;
    const QWidget* window = context ? context->window() : nullptr;
    // Without a window to measure, the bottom sheet is used.
    options.shape = window && window->width() >= kDialogFrom ? ModalShape::dialog : ModalShape::bottomSheet;
    co_await AppModal::pagedRaw<bool>(context, pages, std::move(options));
}

} // namespace zarvo
