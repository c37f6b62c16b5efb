/*
 * Collects a new ticket's fields, sends them to the bloc as one event and follows the outcome
 * through the bloc's state. The constructor builds the fields, starts a fresh create flow and
 * loads the choices in the background, so Submit stays off until they are there and picked. After
 * submit(), onState() either shows the failure and keeps the entries, or runs applySuccess() once,
 * which may wait for the sheet to be on top before it clears, reports and closes. The modal
 * function at the end supplies the form's view of its surroundings as callbacks, so the form
 * itself knows no route or window.
 */
#include "features/tickets/view/create_ticket_form.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/ticket_option_fetchers.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvo {

namespace E = TicketChatEvents;

namespace {
// How often applySuccess() looks again whether the sheet is on top.
constexpr std::chrono::milliseconds kTopmostPoll{50};

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text + QStringLiteral(" *"), parent);
    return label;
}

// Starts hidden; submit() shows it while its field holds nothing but blanks.
QLabel* errorLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setVisible(false);
    keepInk(line, [](const QWidget* w) { return colorScheme(w).error; });
    return line;
}
} // namespace

CreateTicketForm::CreateTicketForm(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    auto* layout = new QVBoxLayout(this);
    const QString titleLabel = bilingualText(this, " Title", " العنوان");
    const QString descriptionLabel = bilingualText(this, " Description", " الوصف");
    layout->addWidget(fieldLabel(titleLabel, this));
    m_title = new QLineEdit(this);
    m_title->setPlaceholderText(titleLabel);
    m_title->setAccessibleName(titleLabel.trimmed());
    layout->addWidget(m_title);
    m_titleError = errorLine(this);
    layout->addWidget(m_titleError);
    layout->addWidget(fieldLabel(descriptionLabel, this));
    m_description = new QPlainTextEdit(this);
    useKitScrollBars(m_description);
    m_description->setPlaceholderText(descriptionLabel);
    m_description->setAccessibleName(descriptionLabel.trimmed());
    m_description->setTabChangesFocus(true);
    m_description->setMaximumHeight(QFontMetrics(font()).lineSpacing() * 6 + 12);
    layout->addWidget(m_description);
    m_descriptionError = errorLine(this);
    layout->addWidget(m_descriptionError);
    // The label's leading blank is cut and its letters lowered for the hint, so " Category"
    // becomes "Select category". The hint shows while the index is -1.
    const auto combo = [this, layout](const QString& label) {
        layout->addWidget(fieldLabel(label, this));
        auto* box = new QComboBox(this);
        box->setAccessibleName(label.trimmed());
        box->setPlaceholderText(bilingualText(this, "Select", "اختر") + u' ' + label.trimmed().toLower());
        layout->addWidget(box);
        return box;
    };
    m_category = combo(bilingualText(this, " Category", " الفئة"));
    m_type = combo(bilingualText(this, " Type", " النوع"));
    // Replaces the general hint, since the types come from the chosen category and the list is
    // empty before that.
    m_type->setPlaceholderText(bilingualText(this, "Select category first", "اختر الفئة أولاً"));
    m_priority = combo(bilingualText(this, "  Priority", "درجة الأهمية"));
    if (m_deps.creators) {
        // Not required: with nobody picked the ticket is the signed-in user's.
        const QString label = bilingualText(this, "Created By", "أنشئ بواسطة");
        layout->addWidget(new QLabel(label, this));
        // The field's value is written back from m_creatorUserId, so what it shows and what is
        // sent agree: a cleared or non-integer value empties both.
        m_creator = new PaginatedSelectField(
            {.field = creatorField(label),
             .value = FilterValue(),
             .onChanged =
                 [this](const std::optional<FilterValue>& value) {
                     m_creatorUserId = value && value->is_number_integer() ? std::optional(value->get<qint64>())
                                                                           : std::nullopt;
                     m_creator->setValue(m_creatorUserId ? FilterValue(*m_creatorUserId) : FilterValue());
                 },
             .fetcher = m_deps.creators,
             .clearable = true},
            this);
        m_creator->setAccessibleName(label);
        m_creator->setMinimumHeight(56);
        layout->addWidget(m_creator);
    }
    layout->addSpacing(26);
    m_banner = new QLabel(this);
    m_banner->setTextFormat(Qt::PlainText); // the back-end's words, never markup
    m_banner->setWordWrap(true);
    m_banner->setVisible(false);
    m_banner->setAccessibleName(QStringLiteral("error"));
    layout->addWidget(m_banner);
    m_submit = new QPushButton(bilingualText(this, "Submit", "إرسال"), this);
    m_submit->setAccessibleName(m_submit->text());
    layout->addWidget(m_submit);
    layout->addStretch();

    connect(m_title, &QLineEdit::textChanged, this, [this] { updateSubmit(); });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { updateSubmit(); });
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) { onCategory(index); });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { updateSubmit(); });
    connect(m_priority, &QComboBox::currentIndexChanged, this, [this] { updateSubmit(); });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_deps.bloc.get(), &TicketChatBloc::stateChanged, this, [this] { onState(); });
    // A new form starts from a clean create flow.
    m_deps.bloc->add(E::Started{true, false});
    updateSubmit();
    // A constructor cannot await, so the load runs on its own and the text fields can be filled in
    // meanwhile.
    fireAndForget(loadMetadata());
}

CreateTicketForm::~CreateTicketForm()
{
    if (m_waitTopmost) {
        m_waitTopmost->cancel();
    }
}

QCoro::Task<void> CreateTicketForm::loadMetadata()
{
    // This copy lives in the coroutine and keeps the source alive while the call is suspended,
    // even if the form and its m_deps go.
    const std::shared_ptr<TicketMetadataSource> metadata = m_deps.metadata;
    if (!metadata) {
        co_return;
    }
    try {
        m_fields = co_await guardedBy(this, metadata->getFieldsData());
    } catch (const HandlerCanceled&) {
        // Passed on ahead of the general handler, so that a cancelled wait is not taken for a
        // failed load.
        throw;
    } catch (const std::exception&) {
        // The lists stay empty after a failure, and with no category to pick isFormValid() stays
        // false.
        logger().info(QStringLiteral("ticket metadata is not available for the form"));
        co_return;
    }
    const QString lang = zarvo::locale(this);
    // Added in the order of m_fields.categories, because onCategory() uses the combo's index to
    // look up the types there. m_fields is already set, so the lookup works from the first item
    // on.
    for (const TicketCategoryResponse& category : m_fields.categories) {
        m_category->addItem(category.labelFor(lang), category.value);
    }
    for (const TicketOptionResponse& severity : m_fields.severities) {
        m_priority->addItem(severity.labelFor(lang), severity.value);
    }
    // Filling a combo box can make its first item current; going back to -1 makes the user choose
    // and brings the hint back.
    m_category->setCurrentIndex(-1);
    m_priority->setCurrentIndex(-1);
    updateSubmit();
}

void CreateTicketForm::onCategory(int index)
{
    // A new category clears the chosen type.
    m_type->clear();
    if (index >= 0 && index < int(m_fields.categories.size())) {
        for (const TicketTypeResponse& type : m_fields.categories[std::size_t(index)].types) {
            // submit() needs both parts: the name goes out as the type and the id as ticketTypeId.
            m_type->addItem(type.name, type.id);
        }
    }
    // With the type at -1 the form is not valid, so changing the category turns Submit off until a
    // type is picked again.
    m_type->setCurrentIndex(-1);
    updateSubmit();
}

// Tests for empty text, not for blanks: a title of three spaces enables Submit, and submit() then
// answers with the error line under the field.
bool CreateTicketForm::isFormValid() const
{
    return !m_title->text().isEmpty() && !m_description->toPlainText().isEmpty() && m_category->currentIndex() >= 0 &&
           m_type->currentIndex() >= 0 && m_priority->currentIndex() >= 0;
}

void CreateTicketForm::updateSubmit()
{
    // m_successPending covers the time after the bloc has finished but before the form is cleared,
    // when the same ticket could otherwise be sent again.
    const bool busy = m_deps.bloc->state().createTicket.isLoading() || m_successPending;
    m_submit->setEnabled(isFormValid() && !busy);
}

// isVisible() also depends on the parents, so this is empty while the form itself is not on
// screen, even with a text set.
QString CreateTicketForm::titleError() const { return m_titleError->isVisible() ? m_titleError->text() : QString(); }

QString CreateTicketForm::bannerText() const { return m_banner->isVisible() ? m_banner->text() : QString(); }

void CreateTicketForm::submit()
{
    // The same conditions as in updateSubmit(), tested at the moment of sending, so the rule does
    // not rest on the button's state alone.
    if (!isFormValid() || m_deps.bloc->state().createTicket.isLoading() || m_successPending) {
        return;
    }
    const auto validate = [this](const QString& text, QLabel* error, const char* en, const char* ar) {
        const bool blank = text.trimmed().isEmpty();
        error->setText(blank ? bilingualText(this, en, ar) : QString());
        error->setVisible(blank);
        return !blank;
    };
    // Both checks run before either result is used, so two blank fields show two messages at once.
    const bool titleOk = validate(m_title->text(), m_titleError, "Enter  Title", "أدخل  العنوان");
    const bool descriptionOk = validate(m_description->toPlainText(), m_descriptionError, "Enter  Description", "أدخل  الوصف");
    if (!titleOk || !descriptionOk) {
        return;
    }
    const int category = m_category->currentIndex();
    const int type = m_type->currentIndex();
    CreateTicketParams params;
    // Blanks count in the check above but are not cut here: the title and description go out as
    // typed.
    params.title = m_title->text();
    params.description = m_description->toPlainText();
    params.category = m_category->itemData(category).toString();
    params.type = m_type->itemText(type);
    params.ticketTypeId = m_type->itemData(type).toLongLong();
    params.severity = m_priority->currentData().toString();
    params.creatorUserId = m_creatorUserId;
    // Set before the event is added, so that a state change it sets off is not passed over by
    // onState().
    m_submitted = true;
    m_deps.bloc->add(E::CreateTicket{params});
}

// Runs on each state change of the bloc, including those that have nothing to do with this form.
// Until m_submitted is set, just the button is brought up to date, so the outcome of an earlier
// flow is not shown here.
void CreateTicketForm::onState()
{
    const TicketChatState& flow = m_deps.bloc->state().createTicket;
    updateSubmit();
    if (!m_submitted) {
        return;
    }
    // The fields keep their contents, so the user can correct them and submit again. A failure
    // without words hides the banner rather than showing an empty one.
    if (flow.isError()) {
        m_banner->setText(flow.failure->messageFor(zarvo::locale(this)));
        m_banner->setVisible(!m_banner->text().isEmpty());
        return;
    }
    // The flow can still read as loaded at later state changes; m_successHandled keeps those from
    // clearing, reporting and closing a second time.
    if (!flow.isLoaded() || m_successHandled) {
        return;
    }
    m_successHandled = true;
    applySuccess();
}

void CreateTicketForm::applySuccess()
{
    // The success waits for the sheet to be on top again: an open dropdown
    // keeps it (and Submit stays inert meanwhile, so nothing goes twice).
    if (m_deps.isTopmost && !m_deps.isTopmost()) {
        m_successPending = true;
        updateSubmit();
        // One poll at a time; a running one is left to finish the job.
        if (!m_waitTopmost || !m_waitTopmost->isActive()) {
            m_waitTopmost = clock().schedule(kTopmostPoll, true, this, [this] {
                if (m_deps.isTopmost && !m_deps.isTopmost()) {
                    return;
                }
                // Stopped and reset before the call, because applySuccess() tests the sheet again
                // and must be able to start a new poll if something has covered it.
                m_waitTopmost->cancel();
                m_successPending = false;
                applySuccess();
            });
        }
        return;
    }
    m_banner->setVisible(false);
    m_title->clear();
    m_description->clear();
    // The type needs no line of its own: this change reaches onCategory(), which clears it.
    m_category->setCurrentIndex(-1);
    m_priority->setCurrentIndex(-1);
    if (m_creator) {
        m_creatorUserId.reset();
        m_creator->setValue(FilterValue());
    }
    if (m_deps.flash) {
        m_deps.flash(bilingualText(this, "Ticket created successfully", "تم إنشاء التذكرة بنجاح"));
    }
    // Comes last, since it dismisses the modal this form stands in; nothing of the form is used
    // afterwards.
    if (m_deps.close) {
        m_deps.close();
    }
}

void showCreateTicketModal(QWidget* context, std::shared_ptr<TicketChatBloc> bloc,
                           std::shared_ptr<TicketMetadataSource> metadata, RemoteOptionsFetcher creators)
{
    // The success message is shown on this window, which may be gone by the time the ticket is
    // created; the QPointer is then null and the message is skipped. A null context has the same
    // effect.
    const QPointer<QWidget> window = context ? context->window() : nullptr;
    AdaptiveModalOptions options;
    options.setTitle(QStringLiteral("Create Ticket"), QString::fromUtf8("إنشاء تذكرة"), QStringLiteral("Create"),
                     QString::fromUtf8("إنشاء"));
    options.headerSubtitle = bilingualText(context, "Describe your issue to get started.",
                                           "يرجى تقديم وصف مفصل للمشكلة لإنشاء تذكرة");
    options.semanticLabel = bilingualText(context, "Create Ticket", "إنشاء تذكرة");
    options.widthFraction = 0.48;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The form is a child of `content` and owns these callbacks, so the plain pointer they capture
    // does not outlive its widget through them.
    column->addWidget(new CreateTicketForm(
        CreateTicketForm::Deps{
            .bloc = std::move(bloc),
            .metadata = std::move(metadata),
            .close = [content] { AppModal::dismiss(content); },
            .isTopmost =
                [content] {
                    // An open dropdown is a popup and counts as covering the sheet, as does
                    // another modal above it. Content that stands in no route counts as on top
                    // when no popup is open, so the success is not held back for lack of a route.
                    const ModalRoute* own = ModalRoute::of(content);
                    return QApplication::activePopupWidget() == nullptr && (!own || own->isCurrent());
                },
            .flash =
                [window](const QString& text) {
                    if (window) {
                        AppFlash::show(window, AppFlash::Args{.status = AppFlashStatus::success, .title = text});
                    }
                },
            .creators = std::move(creators),
        },
        content));
    AppModal::openAdaptive(context, content, std::move(options));
}

} // namespace zarvo
