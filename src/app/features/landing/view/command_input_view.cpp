/*
 * Runs the palette step where text is typed for a chosen command. User actions go one way, as
 * events added to the shared bloc: edits, a submission, or a step back. Results return the other
 * way through onState(), which reads the bloc's state afresh on every change and sets the field,
 * the progress strip, the jump or the error flash from it. The submission's kind and the command
 * id last handled are remembered, so a result is acted on once however many states repeat it.
 */
#include "features/landing/view/command_input_view.h"

#include "core/helpers/outside_text.h"
#include "features/landing/application/global_search_bloc.h"
#include "features/landing/view/palette_bottom_bar.h"
#include "features/landing/view/palette_logo.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace zarvo {

namespace {

// The time one pass of the progress segment takes.
constexpr auto kPaletteSweep = std::chrono::milliseconds(1200);

// Null while the bloc is at another step. The pointer reaches into the bloc's own state, so copy
// what must outlive a state change.
const CommandInputStep* paletteInputStep(const GlobalSearchBloc& bloc) { return std::get_if<CommandInputStep>(&bloc.state().step); }

// The chosen command's label on a faint chip.
class PaletteBreadcrumb : public QWidget {
public:
    PaletteBreadcrumb(const QString& label, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PaletteBreadcrumb"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(int(AppSpacing::sm + 2), int(AppSpacing::xs), int(AppSpacing::sm + 2), int(AppSpacing::xs));
        m_text = new KitLabel(label, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).primary; }, this);
        m_text->setWeight(600);
        m_text->setWordWrap(false);
        layout->addWidget(m_text);
        // Maximum keeps the chip no wider than its label needs, which leaves the row's spare width
        // to the input.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    [[nodiscard]] QString text() const { return m_text->fullText(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = colorScheme(this).primary;
        // Half a unit in on each side, so the outline, drawn centred on the path, is not cut off
        // at the widget's edge.
        const QPainterPath shape = AppRadius::all(AppRadius::sm).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.fillPath(shape, withAlpha(primary, 0.10));
        painter.setPen(QPen(withAlpha(primary, 0.22), AppBorder::thin));
        painter.drawPath(shape);
    }

private:
    KitLabel* m_text;
};

// An indeterminate line: a segment sweeping from the start side to the end
// while it runs; nothing otherwise.
class PaletteProgressStrip : public QWidget {
public:
    explicit PaletteProgressStrip(QWidget* parent) : QWidget(parent), m_sweep(new KitAnimation(this, kPaletteSweep))
    {
        setObjectName(QStringLiteral("PaletteProgress"));
        setFixedHeight(2);
        m_sweep->onTick([this] { update(); });
    }
    void setRunning(bool running)
    {
        // onState() calls this for every state, so an unchanged value must not restart the sweep
        // midway.
        if (running == m_running) {
            return;
        }
        m_running = running;
        if (running) {
            m_sweep->reset();
            m_sweep->repeat();
        } else {
            m_sweep->stop();
        }
        // No ticks come after a stop, so this repaint is what clears the last segment.
        update();
    }
    [[nodiscard]] bool isRunning() const { return m_running; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_running) {
            return;
        }
        QPainter painter(this);
        const double w = width();
        const double segment = w * 0.3;
        // The segment starts just outside one edge and ends just past the other. With a width of
        // 200 it is 60 long: x is -60 at value 0, 70 at 0.5 (centred) and 200 at 1.
        const double x = -segment + (w + segment) * m_sweep->value();
        const QRectF bar(x, 0, segment, height());
        painter.fillRect(rtlRect(bar, this), colorScheme(this).primary);
    }

private:
    KitAnimation* m_sweep;
    bool m_running = false;
};

} // namespace

// notFound is tested first and wins even if a failure is set too. A failure whose message is blank
// falls through to the generic sentence, so the flash always has words.
QString paletteFailureMessage(const QWidget* context, const SubmitFailure& failure, const QString& input)
{
    if (failure.notFound) {
        // The text as a unit of its own inside the sentence, whichever way it reads.
        return bilingualText(context, "No results for", "لا توجد نتائج لـ") + u' ' + u'"' +
               isolated(input.trimmed()) + u'"';
    }
    if (failure.failure) {
        const QString message = failure.failure->messageFor(locale(context));
        if (!message.trimmed().isEmpty()) {
            return message;
        }
    }
    return bilingualText(context, "Something went wrong!", "حدث خطأ ما !");
}

CommandInputView::CommandInputView(std::shared_ptr<GlobalSearchBloc> bloc,
                                   std::function<void(const SearchCommand&, const SubmitSuccess&)> jump, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_jump(std::move(jump))
{
    setObjectName(QStringLiteral("CommandInputView"));
    const CommandInputStep* step = paletteInputStep(*m_bloc);
    const SearchCommand command = step ? step->command : SearchCommand{};
    m_commandId = command.id;
    // Recording the kind the bloc is already in makes the onState() call at the end treat it as
    // handled: a result that stood before this view was built neither jumps nor flashes. Without
    // an input step, 0 and the empty command's id stand in.
    m_submitKind = step ? step->submit.index() : 0;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(int(AppSpacing::base), int(AppSpacing::md), int(AppSpacing::base), int(AppSpacing::md));
    row->setSpacing(int(AppSpacing::sm));
    row->addWidget(new PaletteLogo(28, this), 0, Qt::AlignVCenter);
    row->addWidget(new PaletteBreadcrumb(command.label, this), 0, Qt::AlignVCenter);
    auto* slash = new KitLabel(QStringLiteral("/"), TextRole::titleMedium,
                               [](const QWidget* w) { return colorScheme(w).outline; }, this);
    slash->setWeight(300);
    slash->setWordWrap(false);
    row->addWidget(slash, 0, Qt::AlignVCenter);
    AppInputArgs args;
    // A reader hears what to type; the breadcrumb says for which command.
    args.semanticLabel = command.placeholder.isEmpty() ? command.label : command.placeholder;
    args.hint = command.placeholder;
    args.autofocus = true;
    args.dense = true;
    args.onChanged = [this](const QString& text) {
        if (!m_bloc->isClosed()) {
            m_bloc->add(GlobalSearchInputChanged{text});
        }
    };
    m_input = AppInput::text(std::move(args), this);
    m_input->setObjectName(QStringLiteral("PaletteInput"));
    // field() reads m_input, so this must follow its creation. The filter sees key presses before
    // the line edit does.
    field()->installEventFilter(this);
    row->addWidget(m_input, 1);
    column->addLayout(row);

    m_progress = new PaletteProgressStrip(this);
    column->addWidget(m_progress);

    // The bar's two actions add the same events as Enter and Backspace in the field.
    m_bar = new PaletteBottomBar([this] { submit(); },
                                 [this] {
                                     if (!m_bloc->isClosed()) {
                                         m_bloc->add(GlobalSearchBack{});
                                     }
                                 },
                                 this);
    column->addWidget(m_bar);

    connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] { onState(); });
    // Brings the read-only flag and the strip in line with the current state, as no signal comes
    // for it.
    onState();
}

CommandInputView::~CommandInputView() = default;

QLineEdit* CommandInputView::field() const { return m_input->lineEdit(); }

// The cast holds because the constructor only ever stores a PaletteProgressStrip here; the header
// knows it as a plain QWidget since the class is local to this file.
bool CommandInputView::isShowingProgress() const { return static_cast<PaletteProgressStrip*>(m_progress)->isRunning(); }

void CommandInputView::submit()
{
    const CommandInputStep* step = paletteInputStep(*m_bloc);
    // A read-only field still receives key presses, so Enter during a check gets this far and has
    // to be stopped here.
    if (!step || std::holds_alternative<SubmitVerifying>(step->submit) || m_bloc->isClosed()) {
        return;
    }
    m_bloc->add(GlobalSearchSubmitted{});
}

void CommandInputView::onState()
{
    const CommandInputStep* step = paletteInputStep(*m_bloc);
    if (!step) {
        // Back in the list: the next input starts empty.
        if (!field()->text().isEmpty()) {
            m_input->setText(QString());
        }
        static_cast<PaletteProgressStrip*>(m_progress)->setRunning(false);
        return;
    }
    const bool verifying = std::holds_alternative<SubmitVerifying>(step->submit);
    // Set on every state, before the test for a change below. Locking the field keeps the text the
    // same as the one being checked.
    field()->setReadOnly(verifying);
    static_cast<PaletteProgressStrip*>(m_progress)->setRunning(verifying);
    // React once per change of the submission's kind (or of the command).
    const std::size_t kind = step->submit.index();
    // Typing that leaves the kind alone ends here. A second failure for the same command flashes
    // again only if another kind, such as verifying, came in between.
    if (kind == m_submitKind && step->command.id == m_commandId) {
        return;
    }
    // Stored before acting, so a state change set off by the jump finds this result already
    // handled.
    m_submitKind = kind;
    m_commandId = step->command.id;
    if (const auto* success = std::get_if<SubmitSuccess>(&step->submit)) {
        // Copies, because the jump may move the bloc on and leave step and success dangling.
        // Nothing of the view is used after the call, as the jump closes the palette.
        const SearchCommand command = step->command;
        const SubmitSuccess found = *success;
        m_jump(command, found);
        return;
    }
    if (const auto* failure = std::get_if<SubmitFailure>(&step->submit)) {
        AppFlash::show(this, AppFlashStatus::error, paletteFailureMessage(this, *failure, step->input));
        field()->setFocus(Qt::OtherFocusReason);
    }
}

// Returning true keeps the key from the line edit. Backspace with text left falls through and
// deletes as usual; only an empty field turns it into a step back.
bool CommandInputView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            submit();
            return true;
        }
        if (key->key() == Qt::Key_Backspace && field()->text().isEmpty()) {
            if (!m_bloc->isClosed()) {
                m_bloc->add(GlobalSearchBack{});
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarvo
