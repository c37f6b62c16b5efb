/*
 * Shows the form that creates a task from the open ticket, in a modal that is a side sheet on wide
 * windows. On construction the form reads the ticket and starts loading the choices; every edit
 * then runs update(), which decides whether Send is enabled. submit() checks the fields and builds
 * the parameters, send() awaits the creator, and finish() reports success and closes once nothing
 * lies over the form. m_sending and m_done keep one form from creating two tasks. Choices are
 * shown in the window's language but carry their English text as data, and that text is what gets
 * compared and sent.
 */
#include "features/task_management/view/create_task_form.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// How often finish() looks again whether the form is back on top.
constexpr std::chrono::milliseconds kTopmostPoll{50};
constexpr int kFieldGap = 12;
constexpr int kFooterGap = 26;
constexpr int kShellHeight = 56;
// Shared by the sheet and the date picker: at 919 wide the picker is compact and the modal is not
// expanded, at 920 both switch.
constexpr int kSideSheetFrom = 920;

// The labels, their leading blanks included: the messages join them as
// they stand ("Enter " and " Title" read "Enter  Title").
BilingualText titleLabel() { return both(" Title", " العنوان"); }
BilingualText categoryLabel() { return both(" Category", " الفئة"); }
BilingualText statusLabel() { return both("Status", "الحالة"); }
BilingualText enterPrefix() { return both("Enter ", "أدخل "); }
BilingualText selectPrefix() { return both("Select", "اختر"); }
BilingualText selectDate() { return both("Select Date", "اختر التاريخ"); }
BilingualText noTicket() { return both("Open a ticket to create its task", "افتح تذكرة لإنشاء مهمتها"); }
BilingualText retryText() { return both("Re-try", "إعادة المحاولة"); }

// A plain text box writes its text in the direction of its first strong
// letter (Arabic from the right, English from the left, as a form field in
// either language reads), and an empty or neutral one (digits, signs) in
// the window's. Qt's plain text layout reads none of this by itself: it
// lays every paragraph left to right from the left edge.
class TextFollowsItsDirection final : public QObject {
public:
    // The box is both the parent and the watched object, so the helper goes away with it and needs
    // no other owner.
    explicit TextFollowsItsDirection(QPlainTextEdit* box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        connect(box, &QPlainTextEdit::textChanged, this, [this] { apply(); });
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Text without a strong letter follows the window, so a change of the window's direction
        // has to be applied even though the text stayed the same.
        if (watched == m_box && event->type() == QEvent::LayoutDirectionChange) {
            apply();
        }
        // The event is only observed; returning true would keep it from the box.
        return false;
    }

private:
    Qt::LayoutDirection directionOfText() const
    {
        const QString text = m_box->toPlainText();
        // Digits, blanks and signs are passed over: "3 tasks" runs left to right because of the
        // "t", and "3 مهام" right to left because of the "م".
        for (const QChar c : text) {
            switch (c.direction()) {
            case QChar::DirL: return Qt::LeftToRight;
            case QChar::DirR:
            case QChar::DirAL: return Qt::RightToLeft;
            default: break;
            }
        }
        return m_box->layoutDirection();
    }
    void apply()
    {
        const Qt::LayoutDirection direction = directionOfText();
        QTextOption option = m_box->document()->defaultTextOption();
        // Without AlignAbsolute Qt mirrors left and right in a right-to-left layout, and the text
        // would land on the opposite edge.
        const Qt::Alignment alignment = Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        // Runs at every keystroke; leaving an unchanged option alone spares the document a new
        // layout each time.
        if (option.textDirection() == direction && option.alignment() == alignment) {
            return;
        }
        option.setTextDirection(direction);
        option.setAlignment(alignment);
        m_box->document()->setDefaultTextOption(option);
    }

    QPlainTextEdit* m_box;
};

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text + QStringLiteral(" *"), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* errorLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setVisible(false);
    keepInk(line, [](const QWidget* w) { return colorScheme(w).error; });
    return line;
}

QString englishOf(const Json& entry)
{
    const Json en = entry.value("en", Json());
    return en.is_string() ? QString::fromStdString(en.get<std::string>()) : QString();
}

QString labelOf(const QWidget* context, const Json& entry)
{
    // The default covers an entry without the key. Arabic is used only in an Arabic window and
    // when it is a non-empty string; otherwise the English text is shown, which may itself be
    // empty.
    const Json ar = entry.value("ar", Json());
    if (isAr(context) && ar.is_string() && !ar.get<std::string>().empty()) {
        return QString::fromStdString(ar.get<std::string>());
    }
    return englishOf(entry);
}

} // namespace

TaskPageContent::TaskPageContent(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adds a label, its control and a hidden error line, and records that line in m_errors. The
    // order of the calls fixes the indices submit() uses: title 0, description 1, due date 2, type
    // 3, status 4, category 5, priority 6, assignee 7. A field put in between shifts those after
    // it.
    const auto addField = [this, layout](const QString& label, QWidget* control, bool first = false) {
        if (!first) {
            layout->addSpacing(kFieldGap);
        }
        layout->addWidget(fieldLabel(label, this));
        layout->addWidget(control);
        QLabel* error = errorLine(this);
        layout->addWidget(error);
        m_errors.push_back(error);
    };

    const QString title = textIn(this, titleLabel());
    m_title = new QLineEdit(this);
    m_title->setPlaceholderText(title);
    // The label's leading blank is for the joined messages; a screen reader gets "Title" without
    // it.
    m_title->setAccessibleName(title.trimmed());
    addField(title, m_title, true);

    const QString description = textIn(this, TaskTexts::description());
    m_description = new QPlainTextEdit(this);
    useKitScrollBars(m_description);
    m_description->setPlaceholderText(description);
    m_description->setAccessibleName(description.trimmed());
    // Tab moves on to the next field instead of writing a tab character into the text.
    m_description->setTabChangesFocus(true);
    new TextFollowsItsDirection(m_description);
    const int line = QFontMetrics(font()).lineSpacing();
    // Three to six lines of text plus 12 for the surroundings: with a line spacing of 20 the box
    // is between 72 and 132 high.
    m_description->setMinimumHeight(line * 3 + 12);
    m_description->setMaximumHeight(line * 6 + 12);
    addField(description, m_description);

    const QString due = textIn(this, TaskTexts::dueDate());
    m_dueDate = new QPushButton(this);
    m_dueDate->setMinimumHeight(kShellHeight);
    m_dueDate->setAccessibleName(due);
    m_dueDate->setAccessibleDescription(textIn(this, selectDate()));
    addField(due, m_dueDate);

    const auto combo = [this, &addField](const BilingualText& label) {
        const QString text = textIn(this, label);
        auto* box = new QComboBox(this);
        box->setAccessibleName(text.trimmed());
        box->setPlaceholderText(textIn(this, selectPrefix()) + u' ' + text);
        box->setMaxVisibleItems(6); // the menu stays within 240 or so
        addField(text, box);
        return box;
    };
    m_type = combo(TaskTexts::type());
    m_status = combo(statusLabel());
    m_category = combo(categoryLabel());
    m_priority = combo(TaskTexts::priority());
    m_assignee = combo(TaskTexts::assignTo());
    m_assignee->setMinimumHeight(kShellHeight);

    // The lists' load, shared by the four lists and the assignees.
    layout->addSpacing(kFieldGap);
    auto* listsRow = new QHBoxLayout;
    m_listsError = errorLine(this);
    m_retry = new QPushButton(textIn(this, retryText()), this);
    m_retry->setAccessibleName(m_retry->text());
    m_retry->setVisible(false);
    listsRow->addWidget(m_listsError, 1);
    listsRow->addWidget(m_retry);
    layout->addLayout(listsRow);

    layout->addSpacing(kFooterGap);
    m_banner = new QLabel(this);
    m_banner->setTextFormat(Qt::PlainText); // the back-end's words, never markup
    m_banner->setWordWrap(true);
    m_banner->setVisible(false);
    m_banner->setAccessibleName(QStringLiteral("error"));
    keepInk(m_banner, [](const QWidget* w) { return colorScheme(w).error; });
    layout->addWidget(m_banner);
    layout->addSpacing(kFieldGap);
    m_send = new AppActionButton(AppActionButton::Args{.label = textIn(this, TaskTexts::send()),
                                                       .icon = AppGlyphs::check(),
                                                       .onTap = [this] { submit(); }},
                                 this);
    layout->addWidget(m_send);
    layout->addStretch();

    connect(m_title, &QLineEdit::textChanged, this, [this] { update(); });
    // Enter in the title is a press of Send; a held Enter repeats it, and
    // the sending flag turns the repeats away.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { update(); });
    connect(m_dueDate, &QPushButton::clicked, this, [this] { fireAndForget(pickDueDate()); });
    // `activated` comes from a user's pick only, so refilling the lists in code does not run
    // onTypeChosen().
    connect(m_type, &QComboBox::activated, this, [this] { onTypeChosen(); });
    // currentIndexChanged also reports changes made in code, such as the status that
    // onTypeChosen() clears, so Send follows those too.
    for (QComboBox* box : {m_type, m_status, m_category, m_priority, m_assignee}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { update(); });
    }
    connect(m_retry, &QPushButton::clicked, this, [this] { retryLists(); });

    // The ticket is read once, here. A ticket opened or left later does not change which one this
    // form's task belongs to.
    if (m_deps.creator) {
        m_ticket = m_deps.creator->openTicket();
    }
    // The banner stays up and update() keeps Send disabled, as a task cannot be created without a
    // ticket.
    if (!m_ticket) {
        m_banner->setText(textIn(this, noTicket()));
        m_banner->setVisible(true);
    }
    // An invalid day sets no date but writes the "Select Date" text. This and the load both call
    // update(), which touches m_send, so they have to come after all the controls are built.
    setDueDate(QDateTime());
    fireAndForget(loadLists());
}

TaskPageContent::~TaskPageContent()
{
    // The timer's callback captures this form, so it must not fire once the form is gone.
    if (m_waitTopmost) {
        m_waitTopmost->cancel();
    }
}

QDate TaskPageContent::firstDueDay() { return deviceNow().date(); }

// The last day of next year: in the middle of 2030 the picker reaches to 31 December 2031.
QDate TaskPageContent::lastDueDay() { return QDate(deviceNow().date().year() + 1, 12, 31); }

QCoro::Task<void> TaskPageContent::loadLists()
{
    // The copy lives in the coroutine's frame, so the loader does not depend on m_deps while the
    // request is out.
    const auto loader = m_deps.loadLists;
    if (!loader) {
        co_return;
    }
    // Numbers the loads so that only the newest one may touch the form. If load 1 is still out
    // when load 2 starts, 1 no longer equals m_listsGeneration and its answer is dropped.
    const quint64 generation = ++m_listsGeneration;
    m_listsLoading = true;
    m_listsError->setVisible(false);
    m_retry->setVisible(false);
    update();
    const Result<TaskDropdownResults> lists = co_await guardedBy(this, loader());
    if (generation != m_listsGeneration) {
        co_return; // a Re-try started a newer load
    }
    m_listsLoading = false;
    if (!lists.isSuccess()) {
        m_listsError->setText(taskFailureText(this, lists.failure()));
        m_listsError->setVisible(true);
        m_retry->setVisible(true);
    } else {
        m_lists = lists.value();
        fillLists();
    }
    update();
}

void TaskPageContent::retryLists() { fireAndForget(loadLists()); }

void TaskPageContent::fillLists()
{
    const auto fill = [this](QComboBox* box, const std::vector<Json>& entries) {
        // Clearing and filling would otherwise report index changes half-way through; loadLists()
        // calls update() once everything is in.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const Json& entry : entries) {
            box->addItem(labelOf(this, entry), englishOf(entry));
        }
        // Nothing is preselected: index -1 shows the placeholder and counts as not chosen.
        box->setCurrentIndex(-1);
    };
    fill(m_type, m_lists->dropdowns.types);
    fill(m_category, m_lists->categories);
    fill(m_priority, m_lists->dropdowns.priorities);
    // Comes after the types are filled, since the statuses offered depend on the type chosen. That
    // is none at this point, so all of them are listed.
    fillStatuses();
    const QSignalBlocker quiet(m_assignee);
    m_assignee->clear();
    for (const User& member : m_lists->dropdowns.departmentMembers) {
        // The id is what the request sends as the assignee, so a member without one cannot be
        // offered.
        if (member.id) {
            m_assignee->addItem(member.name, *member.id);
        }
    }
    m_assignee->setCurrentIndex(-1);
}

bool TaskPageContent::approvalChosen() const
{
    // The back-end's lists spell the type "Approval"; letter case is no
    // difference of meaning.
    return m_type->currentIndex() >= 0
        && m_type->currentData().toString().compare(QLatin1String("approval"), Qt::CaseInsensitive) == 0;
}

const std::vector<Json>& TaskPageContent::statusChoices() const { return m_shownStatuses; }

void TaskPageContent::fillStatuses()
{
    if (!m_lists) {
        return;
    }
    // The choice is remembered by its English text, because its index may mean another entry, or
    // none, after the rebuild.
    const QString kept = m_status->currentIndex() >= 0 ? m_status->currentData().toString() : QString();
    const std::vector<Json>& all = m_lists->dropdowns.statuses;
    // An approval is decided, not completed: it offers the first two only.
    m_shownStatuses.assign(all.begin(), approvalChosen() ? all.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(all.size())) : all.end());
    const QSignalBlocker quiet(m_status);
    m_status->clear();
    for (const Json& entry : m_shownStatuses) {
        m_status->addItem(labelOf(this, entry), englishOf(entry));
    }
    // findData answers -1 when the kept status is no longer offered, which leaves the field
    // unchosen.
    m_status->setCurrentIndex(kept.isEmpty() ? -1 : m_status->findData(kept));
}

void TaskPageContent::onTypeChosen()
{
    // fillStatuses() keeps any status that is still in the shortened list, so "Completed" is
    // cleared beforehand and cannot survive even as one of the first two.
    if (approvalChosen() && m_status->currentIndex() >= 0
        && m_status->currentData().toString().compare(QLatin1String("completed"), Qt::CaseInsensitive) == 0) {
        m_status->setCurrentIndex(-1);
    }
    fillStatuses();
    // fillStatuses() changes the status with its signals blocked, so Send has to be brought up to
    // date here.
    update();
}

QCoro::Task<void> TaskPageContent::pickDueDate()
{
    // A second click while the picker is open must not open another.
    if (m_picking) {
        co_return;
    }
    m_picking = true;
    AppDatePickerDialog::Args args;
    args.mode = AppDateMode::single;
    args.start = m_dueDateValue;
    args.firstDay = QDateTime(firstDueDay(), QTime(0, 0));
    args.lastDay = QDateTime(lastDueDay(), QTime(0, 0));
    args.compact = window() && window()->width() < kSideSheetFrom;
    // Awaited through the form: once the form is gone nothing resumes here.
    const std::optional<DatePickerResult> picked = co_await guardedBy(this, AppDatePickerDialog::show(this, args));
    m_picking = false;
    // A picker left without a day keeps the date chosen before.
    if (picked && picked->start) {
        setDueDate(*picked->start);
    }
}

void TaskPageContent::setDueDate(const QDateTime& day)
{
    // Only the day counts, so the time is set to midnight. An invalid day leaves the stored date
    // alone and merely redraws the button.
    if (day.isValid()) {
        m_dueDateValue = QDateTime(day.date(), QTime(0, 0));
    }
    const QString shown = m_dueDateValue
        ? localizedDate(this, *m_dueDateValue,
                        {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("MM"), QStringLiteral(" "),
                         QStringLiteral("yyyy")})
        : textIn(this, selectDate());
    m_dueDate->setText(shown);
    keepInk(
        m_dueDate,
        [set = m_dueDateValue.has_value()](const QWidget* w) { return set ? colorScheme(w).onSurface : colorScheme(w).outline; },
        QPalette::ButtonText);
    update();
}

std::optional<Json> TaskPageContent::chosen(QComboBox* box, const std::vector<Json>& options) const
{
    const int index = box->currentIndex();
    if (index < 0) {
        return std::nullopt;
    }
    // The item's data is the English text, so the match holds while the box shows Arabic. The
    // first entry with that text is taken.
    const QString value = box->itemData(index).toString();
    for (const Json& entry : options) {
        if (englishOf(entry) == value) {
            return entry;
        }
    }
    return std::nullopt;
}

bool TaskPageContent::isComplete() const
{
    return !m_title->text().trimmed().isEmpty() && !m_description->toPlainText().trimmed().isEmpty()
        && m_type->currentIndex() >= 0 && m_status->currentIndex() >= 0 && m_category->currentIndex() >= 0
        && m_priority->currentIndex() >= 0 && m_assignee->currentIndex() >= 0 && m_dueDateValue.has_value();
}

// Hides QWidget::update(): a bare update() in this class refreshes the Send button and asks for no
// repaint.
void TaskPageContent::update()
{
    m_send->setLoading(m_sending);
    m_send->setButtonEnabled(isComplete() && !m_sending && !m_done && m_ticket.has_value());
}

QStringList TaskPageContent::fieldErrors() const
{
    QStringList shown;
    for (const QLabel* error : m_errors) {
        // isVisible() also depends on the ancestors, so a form that is not on screen reports no
        // errors, and likewise no banner and no lists error below.
        if (error->isVisible()) {
            shown << error->text();
        }
    }
    return shown;
}

QString TaskPageContent::bannerText() const { return m_banner->isVisible() ? m_banner->text() : QString(); }

QString TaskPageContent::listsError() const { return m_listsError->isVisible() ? m_listsError->text() : QString(); }

void TaskPageContent::submit()
{
    // One request at a time: a second press, a double click's second half
    // or a held Enter's repeat while one is out is no new request.
    if (m_sending || m_done || !m_ticket) {
        return;
    }
    // Each field names itself when empty, in the window's language.
    const QString enter = textIn(this, enterPrefix());
    const QString select = textIn(this, selectPrefix()) + u' ';
    const auto mark = [](QLabel* error, bool empty, const QString& text) {
        error->setText(empty ? text : QString());
        error->setVisible(empty);
        return !empty;
    };
    // &= evaluates every mark, so all the empty fields it covers show their messages together; &&
    // would stop at the first.
    bool valid = true;
    valid &= mark(m_errors[0], m_title->text().trimmed().isEmpty(), enter + textIn(this, titleLabel()));
    valid &= mark(m_errors[1], m_description->toPlainText().trimmed().isEmpty(), enter + textIn(this, TaskTexts::description()));
    valid &= m_dueDateValue.has_value();
    valid &= mark(m_errors[3], m_type->currentIndex() < 0, select + textIn(this, TaskTexts::type()));
    valid &= mark(m_errors[4], m_status->currentIndex() < 0, select + textIn(this, statusLabel()));
    valid &= mark(m_errors[5], m_category->currentIndex() < 0, select + textIn(this, categoryLabel()));
    valid &= mark(m_errors[6], m_priority->currentIndex() < 0, select + textIn(this, TaskTexts::priority()));
    valid &= m_assignee->currentIndex() >= 0;
    // The lists must have arrived as well. Nothing has been sent at this point and the form stays
    // open for editing.
    if (!valid || !m_lists) {
        update();
        return;
    }
    TaskParams params;
    params.ticketId = m_ticket->id;
    params.reporterId = m_ticket->creatorUserId;
    // The data of the boxes is the English text, so an Arabic window sends the same words as an
    // English one.
    params.status = m_status->currentData().toString();
    params.priority = m_priority->currentData().toString();
    params.type = m_type->currentData().toString();
    params.category = m_category->currentData().toString();
    // As typed: the surrounding blanks are the writer's.
    params.name = m_title->text();
    params.description = m_description->toPlainText();
    // The time part is midnight from setDueDate(), for example "2030-05-09 00:00:00".
    params.dueDate = m_dueDateValue->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    params.assignedTo = m_assignee->currentData().toLongLong();
    // Set before send() starts, so another press already meets the guard at the top.
    m_sending = true;
    m_banner->setVisible(false);
    update();
    fireAndForget(send(std::move(params)));
}

QCoro::Task<void> TaskPageContent::send(TaskParams params)
{
    // A reference of its own keeps the creator alive until the request has been answered.
    const std::shared_ptr<TaskCreator> creator = m_deps.creator;
    const Result<ApiResponse> created = co_await guardedBy(this, creator->createTask(std::move(params)));
    // Lowered on failure too, so that the user can correct the form and send it again.
    m_sending = false;
    if (!created.isSuccess()) {
        m_banner->setText(taskFailureText(this, created.failure()));
        m_banner->setVisible(true);
        update();
        co_return;
    }
    // m_sending is down by now while the form may still wait in finish(); m_done is what keeps
    // Send off and a second task from being created.
    m_done = true;
    update();
    finish();
}

void TaskPageContent::finish()
{
    // The success waits for the form to be on top again: a list's menu or
    // the date picker left open keeps it.
    if (m_deps.isTopmost && !m_deps.isTopmost()) {
        // A poll that is already running is left to do its work, so there is never more than one.
        if (!m_waitTopmost || !m_waitTopmost->isActive()) {
            m_waitTopmost = clock().schedule(kTopmostPoll, true, this, [this] {
                if (m_deps.isTopmost && !m_deps.isTopmost()) {
                    return;
                }
                // Stopped before finish() runs again, so the success is not reported a second time
                // by a later tick.
                m_waitTopmost->cancel();
                finish();
            });
        }
        return;
    }
    // onDone goes first, while the form is still there, as close dismisses the content that holds
    // it. Either may be unset.
    if (m_deps.onDone) {
        m_deps.onDone();
    }
    if (m_deps.close) {
        m_deps.close();
    }
}

void showCreateTaskForm(QWidget* context, TaskPageContent::Deps deps)
{
    AdaptiveModalOptions options;
    options.setTitle(QStringLiteral("Create Task"), QString::fromUtf8("انشاء مهمة"), QStringLiteral("Create"),
                     QString::fromUtf8("انشاء"));
    options.headerSubtitle =
        bilingualText(context, "Describe your task to get started.", "يرجى تقديم وصف مفصل للمهمة");
    options.semanticLabel = bilingualText(context, "Create Task", "إنشاء مهمة");
    options.widthFraction = 0.48;
    // The form's own breakpoint: a side sheet from a window 920 wide.
    const QWidget* window = context ? context->window() : nullptr;
    options.expanded = window && window->width() >= kSideSheetFrom;
    options.showDragHandle = true;
    options.barrierColor = AppModal::outlineBarrier(context);
    // Made inside the opener's window, so the form words itself in that
    // window's language from the start; the modal takes it over.
    auto* content = new QWidget(context ? context->window() : nullptr);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Both closures refer to `content`, the form's parent, which is still there when the form
    // calls them. They have to be set before deps is moved into the form.
    deps.close = [content] { AppModal::dismiss(content); };
    deps.isTopmost = [content] {
        const ModalRoute* own = ModalRoute::of(content);
        // An open list menu is a popup widget and the date picker a route above this one; either
        // means not on top. Content that belongs to no route is judged by the popup alone.
        return QApplication::activePopupWidget() == nullptr && (!own || own->isCurrent());
    };
    auto* form = new TaskPageContent(std::move(deps), content);
    form->setObjectName(QStringLiteral("createTaskForm"));
    column->addWidget(form);
    AppModal::openAdaptive(context, content, std::move(options));
}

} // namespace zarvo
