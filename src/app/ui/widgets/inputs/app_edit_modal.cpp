/*
 * Opens a modal that edits one value (a text, a date, an option from a list or a two-way answer)
 * and closes it once the save succeeds. Each open function makes a hidden EditFrame, gives it a
 * body, then passes it to AppEditModal::open, which shows it. A button or a tapped row calls
 * EditFrame::submit, which marks the frame busy, awaits the save, then closes the modal or shows
 * the error above the buttons. The save, the option load and the paged search are awaited through
 * guardedQuietly, since the modal may be gone before they finish.
 */
#include "ui/widgets/inputs/app_edit_modal.h"

#include "core/app_session/application/app_session_scope.h"
#include "core/app_session/application/session_notifiers.h"
#include "core/error/failure.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/calendar/app_calendar_day_state.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/validators.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "ui/widgets/zarvo_banner.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// Made inside the caller's window so its texts take that window's language;
// the modal host takes it over when it opens.
EditFrame* newFrame(QWidget* context)
{
    auto* frame = new EditFrame(context->window());
    frame->hide();
    return frame;
}

// The height a row counts for when a list box is sized. EditOptionRow itself is 8 less, so 56.
constexpr int kEditRowHeight = 64;
// The initials avatar that leads a person's row.
constexpr int kRowAvatar = 40;
// Six rows of 64. The search box keeps this height whatever it shows, so the modal does not jump
// between hint, placeholders and results.
constexpr int kSearchBox = 384;
// How close to the end of the list, in pixels, the scroll bar must be before the next page is
// fetched.
constexpr int kScrollSlack = 64;

// Who is signed in where: a save finishing after its modal went away
// reports only to the same session.
struct SessionIdentity {
    std::optional<QString> userToken;
    std::optional<QString> locationToken;
    std::optional<QString> tenant;
    bool operator==(const SessionIdentity&) const = default;
};

// Without a snapshot the three fields stay empty, and two such identities compare equal: nobody
// signed in before and after counts as the same session.
SessionIdentity identityOf(const AppSessionScope& scope)
{
    const AppSessionSnapshotPtr snapshot = scope.snapshot();
    if (!snapshot) {
        return {};
    }
    return {snapshot->userToken, snapshot->locationToken, snapshot->activeTenantId()};
}

// Runs a save and puts its outcome in `outcome`, a failure as `fallback`:
// whoever awaits it has the outcome whether or not its frame is still there.
QCoro::Task<void> settle(std::function<QCoro::Task<SaveOutcome>()> action, QString fallback, SaveOutcome& outcome)
{
    // An empty outcome means saved, and it also starts out empty, so a thrown error has to be
    // written down as the fallback text or it would read as success. The reference points into the
    // awaiting coroutine, which must outlive this one; the action is taken by value so that it
    // lives as long as this coroutine does.
    try {
        outcome = co_await action();
    } catch (...) {
        // The frame says "Something went wrong!"; the log says what.
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("An edit's save"));
        outcome = fallback;
    }
}

} // namespace

// One option row: initials avatar, colour dot, label, tick or spinner; inert
// while a row saves.
class EditOptionRow : public QWidget {
public:
    // Selected, pending and inert are fixed for the row's life. A change of state is shown by
    // building new rows in EditOptionsForm::rebuild, not by updating this one.
    EditOptionRow(const ErasedEditOption& option, bool selected, bool pending, bool inert,
                  std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_label(plainOutsideText(option.label)), m_color(option.color), m_selected(selected),
          m_pending(pending), m_inert(inert), m_onTap(std::move(onTap))
    {
        setFixedHeight(kEditRowHeight - 8);
        setFocusPolicy(inert ? Qt::NoFocus : Qt::StrongFocus);
        setCursor(inert ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setAccessibleName(m_label);
        // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() test
        // in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        if (option.avatar) {
            m_avatar = new AppInitialsAvatar(*option.avatar, kRowAvatar, this);
            m_avatar->setObjectName(QStringLiteral("rowAvatar"));
        }
        if (m_pending) {
            auto* spinner = new AppSpinner({.size = 18}, this);
            spinner->setObjectName(QStringLiteral("rowSpinner"));
            m_spinner = spinner;
        }
    }
    [[nodiscard]] const QString& label() const { return m_label; }
    void tap()
    {
        if (!m_inert && m_onTap) {
            m_onTap();
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Positions are worked out from the left edge and then passed through rtlRect. In a row 56
        // high the avatar sits at y 8 and the spinner at y 19.
        if (m_avatar) {
            m_avatar->setGeometry(rtlRect(QRect(16, (height() - kRowAvatar) / 2, kRowAvatar, kRowAvatar), width(),
                                          isRightToLeft()));
        }
        if (m_spinner) {
            const QRect box = rtlRect(QRect(width() - 16 - 18, (height() - 18) / 2, 18, 18), width(),
                                      isRightToLeft());
            m_spinner->setGeometry(box);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            tap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            tap();
            return;
        }
        // Keys the row does not use go to the base class, so they can still reach the parent
        // widgets.
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        //  [16][avatar 40][12][● 10][12] label …………… [✓ 18 | spinner][16]
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        const bool rtl = isRightToLeft();
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(scheme.primary, 0.08));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        } else if (underMouse() || hasFocus()) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(scheme.onSurface, 0.05));
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }
        // The running start of the label: 16 for a bare row, 68 after an avatar (16 + 40 + 12), 90
        // when a colour dot follows it (68 + 10 + 12). The steps must match the avatar's place in
        // resizeEvent.
        double x = 16;
        if (m_avatar) {
            x += kRowAvatar + 12;
        }
        if (m_color) {
            p.setPen(Qt::NoPen);
            p.setBrush(*m_color);
            p.drawEllipse(rtlRect(QRectF(x, (height() - 10) / 2.0, 10, 10), width(), rtl));
            x += 10 + 12;
        }
        // Tick and spinner share the same square at the end of the row, so a pending row leaves
        // the tick out.
        if (m_selected && !m_pending) {
            paintStrokeIcon(p, AppGlyphs::check(), rtlRect(QRectF(width() - 16 - 18, (height() - 18) / 2.0, 18, 18),
                                                          width(), rtl),
                            scheme.primary);
        }
        const QFont font = textTheme(this).bodyMedium().font();
        p.setFont(font);
        p.setPen(scheme.onSurface);
        // The 18 for the tick and a gap of 8 are kept free in unselected rows too, so a label is
        // cut at the same place whether its row is chosen or not. A bare row 400 wide leaves 400 -
        // 16 - 16 - 18 - 8 = 342 for the text.
        const QRectF text = rtlRect(QRectF(x, 0, width() - x - 16 - 18 - 8, height()), width(), rtl);
        p.drawText(text, Qt::AlignVCenter | startAlignment(rtl),
                   p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(text.width())));
    }

private:
    QString m_label;
    std::optional<QColor> m_color;
    bool m_selected;
    bool m_pending;
    bool m_inert;
    std::function<void()> m_onTap;
    QWidget* m_spinner = nullptr;
    QWidget* m_avatar = nullptr;
};

// ---- EditActionButton ----------------------------------------------------------

EditActionButton::EditActionButton(const QString& label, bool primary, std::optional<QColor> color, QWidget* parent)
    : QPushButton(label, parent), m_primary(primary), m_color(std::move(color))
{
    setMinimumHeight(48);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    m_spinner = new AppSpinner({.size = 18}, this);
    m_spinner->hide();
}

void EditActionButton::setBusy(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    m_spinner->setVisible(busy);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    update();
}

void EditActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QColor accent = m_color.value_or(scheme.primary);
    // A primary button is filled with the accent and a secondary one gets a 12 % tint of it with
    // accent text. A primary button with a colour of its own writes in white, as the theme's
    // onPrimary belongs to the theme's primary colour.
    QColor fill = m_primary ? accent : withAlpha(accent, 0.12);
    QColor ink = m_primary ? (m_color ? QColor(Qt::white) : scheme.onPrimary) : accent;
    // A busy button is disabled as well, but keeps its colours so that its spinner stands out from
    // the other buttons, which turn grey.
    if (!isEnabled() && !m_busy) {
        fill = withAlpha(scheme.onSurface, 0.12);
        ink = withAlpha(scheme.onSurface, 0.38);
    }
    if (hasFocus()) {
        p.setPen(QPen(withAlpha(accent, 0.6), 2));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    if (!m_busy) {
        p.setPen(ink);
        p.setFont(textTheme(this).labelLarge().withWeight(600).font());
        p.drawText(rect(), Qt::AlignCenter, text());
    } else {
        // setBusy centres the spinner for the width of that moment. Centring it again on each
        // paint keeps it in the middle when the button is resized while a save runs.
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    }
}

// ---- EditFrame -----------------------------------------------------------------

EditFrame::EditFrame(QWidget* parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 8, 20, 20);
    m_column->setSpacing(12);
    m_actions = new QWidget(this);
    auto* row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    m_column->addWidget(m_actions);
    // Hidden until a button is added: an options list saves on tap and has no button, so it shows
    // no empty row below itself.
    m_actions->hide();
    m_lock = ModalBusyLock::install(this, false);
    // The Send label follows the language of wherever the frame ends up.
    watchScopes(this, [this](int) {
        // Null until useSendButton runs, and for good in a frame that has answers or options
        // instead.
        if (m_send) {
            m_send->setText(bilingualText(this, "Send", "إرسال"));
            m_send->setAccessibleName(m_send->text());
        }
    });
}

void EditFrame::setBody(QWidget* body)
{
    // Index 0 keeps the body above the error banner and the buttons, whenever it is set; the
    // stretch gives it the spare height.
    m_column->insertWidget(0, body, 1);
}

void EditFrame::useSendButton(Action save)
{
    m_send = new EditActionButton(bilingualText(this, "Send", "إرسال"), true, std::nullopt, m_actions);
    // The cast relies on the constructor having given m_actions a QHBoxLayout; another kind of
    // layout there would break this and addAnswer.
    static_cast<QHBoxLayout*>(m_actions->layout())->addWidget(m_send, 1);
    m_actions->show();
    connect(m_send, &QPushButton::clicked, this, [this, save] { fireAndForget(submit(save)); });
    refreshButtons();
}

void EditFrame::setSendEnabled(bool enabled)
{
    m_sendEnabled = enabled;
    refreshButtons();
}

// The button is made without a parent by the caller and belongs to m_actions from here on.
// m_answers and m_answerResults are parallel lists, so an entry must be added to both:
// refreshButtons looks up the result by the button's index.
void EditFrame::addAnswer(EditActionButton* button, Action action, std::any result)
{
    button->setParent(m_actions);
    static_cast<QHBoxLayout*>(m_actions->layout())->addWidget(button, 1);
    m_actions->show();
    m_answers.append(button);
    m_answerResults.append(result);
    connect(button, &QPushButton::clicked, this, [this, action, result] { fireAndForget(submit(action, result)); });
    refreshButtons();
}

// Brings the buttons in line with m_busy, m_sendEnabled and m_pending, so it has to run after a
// change to one of them. It copes with a frame that has no Send button or no answers.
void EditFrame::refreshButtons()
{
    if (m_send) {
        m_send->setEnabled(m_sendEnabled && !m_busy);
        m_send->setBusy(m_busy);
    }
    for (int i = 0; i < m_answers.size(); ++i) {
        m_answers[i]->setEnabled(!m_busy);
        // The pointer form of any_cast gives null for an empty value or another type, so an answer
        // spins only when both sides hold a bool and they are equal. With false pending, the
        // button whose result is false spins and the one with true is just disabled.
        const bool* mine = std::any_cast<bool>(&m_answerResults[i]);
        const bool* pending = std::any_cast<bool>(&m_pending);
        m_answers[i]->setBusy(m_busy && mine && pending && *mine == *pending);
    }
}

void EditFrame::setBusy(bool busy, std::any pending)
{
    m_busy = busy;
    m_pending = std::move(pending);
    m_lock->setBusy(busy);
    refreshButtons();
}

// Replaces the banner in place; an empty text just removes it. m_banner is set to null at once
// because deleteLater frees the old banner later, and a second call must not touch it.
void EditFrame::showError(const QString& text)
{
    m_errorText = text;
    if (m_banner) {
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    if (!text.isEmpty()) {
        m_banner = new ZarvoErrorBanner(plainOutsideText(text, true), nullptr, this);
        // Inserted at the index of m_actions, so the banner lands between the body and the
        // buttons.
        m_column->insertWidget(m_column->indexOf(m_actions), m_banner);
        m_banner->show();
    }
    // The panel takes the banner's height (or gives it back) instead of
    // laying the banner over a form of a fixed height.
    if (ModalRoute* route = ModalRoute::of(this)) {
        route->relayout();
    }
}

// Runs one save from start to end and yields true when it succeeded. A successful save closes the
// modal with the given result, or with none when the result is empty; a failed one leaves the
// modal open with its error. If the modal went away meanwhile, the outcome is told as a flash on
// the root overlay instead.
QCoro::Task<bool> EditFrame::submit(Action action, std::any result)
{
    if (m_busy) {
        // A second click or tap during a save starts nothing and reports false.
        co_return false;
    }
    // What the outcome needs if this frame is gone by the time it comes.
    QPointer<QWidget> overlay = AppFlash::rootOverlayOf(this);
    // These texts follow the frame's language, so they are read now, while the frame is certain to
    // exist, and kept as locals for use after the wait.
    const QString fallback = bilingualText(this, "Something went wrong!", "حدث خطأ ما !");
    const QString done = bilingualText(this, "Done", "تم");
    QPointer<AppSessionScope> scope = AppSessionScope::find(this);
    // Taken before the wait so that it can be compared with the session found afterwards. It stays
    // empty when the frame sits under no session scope, and then no comparison is made.
    const std::optional<SessionIdentity> identity = scope ? std::optional(identityOf(*scope)) : std::nullopt;

    // The lock comes before the action is started, so nothing the action does at once can lead to
    // a second save. The error of the last attempt goes away as the new one begins.
    setBusy(true, result);
    showError(QString());
    SaveOutcome outcome;
    // The flag tells whether the frame is still there. From here on no member may be used until it
    // has been checked; `outcome`, `overlay` and `scope` live in this coroutine and can be read
    // either way.
    const bool stays = bool(co_await guardedQuietly(this, settle(std::move(action), fallback, outcome)));

    // A modal that is already closing counts as gone: an error banner on it would vanish with it,
    // so the flash takes over.
    ModalRoute* route = stays ? ModalRoute::of(this) : nullptr;
    if (!route || route->isClosing()) {
        if (identity) {
            // The save may have been started by one user and finish under another, or while the
            // session is being changed. In those cases nothing is flashed, yet the caller still
            // gets the true result.
            if (!scope || identityOf(*scope) != *identity || scope->status() == AppSessionStatus::processing
                || scope->awaitingRelogin().value()) {
                co_return !outcome.has_value();
            }
        }
        // The overlay may have been destroyed during the wait as well; the QPointer is null then
        // and the outcome goes unshown.
        if (overlay) {
            AppFlash::showOn(overlay, {.status = outcome ? AppFlashStatus::error : AppFlashStatus::success,
                                       .title = outcome ? plainOutsideText(*outcome) : done});
        }
        co_return !outcome.has_value();
    }
    // The result is passed on as it was given, so a false answer closes the modal with false,
    // which differs from closing it with no result at all.
    if (!outcome) {
        // Busy stays set while the modal goes.
        route->close(result.has_value() ? std::optional<std::any>(result) : std::nullopt);
        co_return true;
    }
    // Unlocked first, so the user can correct the input and send again with the error in view.
    setBusy(false, {});
    showError(*outcome);
    co_return false;
}

// ---- EditTextForm --------------------------------------------------------------

EditTextForm::EditTextForm(EditFrame* frame, const QString& title, const QString& initial, bool requireChange,
                           std::function<QCoro::Task<SaveOutcome>(QString)> onSave)
    : QWidget(frame), m_frame(frame), m_initial(initial), m_requireChange(requireChange)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    AppInputArgs args;
    args.semanticLabel = title;
    args.hint = title;
    args.initialText = initial;
    args.minLines = 3;
    args.maxLines = 7;
    // Checked at each change of the text, so Send follows what is typed.
    args.onChanged = [this](const QString&) { m_frame->setSendEnabled(canSend()); };
    m_input = AppInput::multiline(std::move(args), this);
    column->addWidget(m_input);
    // The text is read when the save starts, not when the form is built. It is passed on as typed,
    // without trimming.
    frame->useSendButton([this, onSave]() -> QCoro::Task<SaveOutcome> { return onSave(m_input->text()); });
    frame->setSendEnabled(canSend());
}

// Blank text cannot be sent. The comparison with the initial text is exact, so with requireChange
// \"Milk\" stays disabled while \"Milk \" with a space at the end counts as a change.
bool EditTextForm::canSend() const
{
    const QString text = m_input->text();
    if (text.trimmed().isEmpty()) {
        return false;
    }
    return !m_requireChange || text != m_initial;
}

// ---- EditDateForm --------------------------------------------------------------

EditDateForm::EditDateForm(EditFrame* frame, std::optional<QDateTime> initial, const QDateTime& firstDay,
                           std::optional<QDateTime> lastDay,
                           std::function<QCoro::Task<SaveOutcome>(QDateTime)> onSave)
    : QWidget(frame), m_frame(frame), m_initial(initial), m_picked(initial)
{
    // Nothing here is typed: the input that held the focus lets it go, and
    // the in-app keyboard goes away once the form is on screen.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    // Put off by one turn of the event loop, as window() must be asked after the modal host has
    // taken the frame over. With the form as context, the call is dropped if the form is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        for (OnscreenKeyboard* keyboard : window()->findChildren<OnscreenKeyboard*>()) {
            if (keyboard->isVisible()) {
                keyboard->closeKeyboard();
            }
        }
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    AppDatePickerDialog::Args args;
    args.mode = AppDateMode::single;
    args.start = initial;
    args.firstDay = firstDay;
    args.lastDay = lastDay;
    args.compact = false;
    args.embedded = true;
    args.onChanged = [this](const QDateTime& day) {
        m_picked = day;
        m_frame->setSendEnabled(canSend());
    };
    m_picker = new AppDatePickerDialog(std::move(args), this);
    column->addWidget(m_picker);
    // The dereference needs a picked day. canSend is false without one and keeps the button
    // disabled, so the two must stay in step.
    frame->useSendButton([this, onSave]() -> QCoro::Task<SaveOutcome> { return onSave(*m_picked); });
    frame->setSendEnabled(canSend());
}

// Days are compared, not times: with 5 March 10:00 as the initial value, picking 5 March again
// leaves Send off and 6 March turns it on. Without an initial value a first pick is enough.
bool EditDateForm::canSend() const
{
    if (!m_picked) {
        return false;
    }
    return !m_initial || dateOnly(*m_picked) != dateOnly(*m_initial);
}

// ---- EditOptionsForm -----------------------------------------------------------

EditOptionsForm::EditOptionsForm(EditFrame* frame, Args args) : QWidget(frame), m_frame(frame), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QString searchHint = bilingualText(this, "search", "بحث");
    // The options come from one of three sources: `fetch` asks for pages by query, `load` brings a
    // list once, and otherwise m_args.options is a fixed list. With fetch the text is sent when
    // submitted; a fixed list is filtered locally and needs no request.
    if (m_args.fetch) {
        AppSearchBarOptions options{searchHint, searchHint};
        options.onSubmitted = [this](const QString& text) { ask(text); };
        options.onCleared = [this] { ask(QString()); };
        options.allowedPattern = m_args.allowedPattern;
        options.restrictionMessage = m_args.restrictionMessage;
        m_search = new AppSearchBar(std::move(options), this);
        column->addWidget(m_search);
    } else if (m_args.searchable && !m_args.load) {
        AppSearchBarOptions options{searchHint, searchHint, [this](const QString& text) {
                                        m_filter = text;
                                        rebuild();
                                    }};
        options.onCleared = [this] {
            m_filter.clear();
            rebuild();
        };
        m_search = new AppSearchBar(std::move(options), this);
        column->addWidget(m_search);
    }
    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_feedback = new QWidget(body);
    // rebuild deletes this layout and makes a new one each time; it is set here so the page has
    // one from the start.
    new QVBoxLayout(m_feedback);
    m_stack->addWidget(m_feedback);
    m_scroll = new QScrollArea(body);
    useKitScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget(m_scroll);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);
    m_scroll->setWidget(m_rows);
    m_stack->addWidget(m_scroll);
    column->addWidget(body, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkScroll(); });
    // New rows alter the range without moving the bar, so the value signal alone would miss a list
    // that still ends inside the box.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkScroll(); });
    if (m_args.fetch) {
        body->setFixedHeight(kSearchBox);
    } else if (!m_args.load) {
        // A fixed list, searchable or not, shows its rows: a scroll area
        // left to its own size hint would collapse in a dialog.
        body->setFixedHeight(listBoxHeight());
    }
    // The form places itself in the frame, which is why openOptions only has to create it.
    frame->setBody(this);
    if (m_args.load) {
        m_loadStarted = true;
        // Started before the first rebuild. Should the load finish at once, the order does no
        // harm, because rebuild draws from the stored state alone.
        fireAndForget(runLoad());
    }
    rebuild();
}

int EditOptionsForm::listBoxHeight() const
{
    // Fewer than three options still get the room of three, and beyond six the list scrolls: one
    // option gives 192, four give 256, ten give 384.
    return kEditRowHeight * std::clamp(int(m_args.options.size()), 3, 6);
}

QList<ErasedEditOption> EditOptionsForm::shown() const
{
    // Matching ignores case and outer spaces and finds the text anywhere in a label: \" RE \"
    // finds \"Green\". A filter of spaces alone shows the full list.
    const QString query = m_filter.trimmed().toLower();
    if (query.isEmpty()) {
        return m_args.options;
    }
    QList<ErasedEditOption> out;
    for (const ErasedEditOption& o : m_args.options) {
        if (o.label.toLower().contains(query)) {
            out.append(o);
        }
    }
    return out;
}

QStringList EditOptionsForm::rowLabels() const
{
    QStringList out;
    for (QWidget* child : m_rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* row = dynamic_cast<EditOptionRow*>(child);
        // Rows replaced by rebuild stay children until the event loop deletes them. They were
        // hidden there, so skipping hidden rows leaves them out here and in tapRow.
        if (row && !row->isHidden()) {
            out << row->label();
        }
    }
    return out;
}

void EditOptionsForm::tapRow(const QString& label)
{
    for (QWidget* child : m_rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* row = dynamic_cast<EditOptionRow*>(child);
        if (row && !row->isHidden() && row->label() == label) {
            row->tap();
            // Stops at the first match: labels need not be unique, and the tap may have rebuilt
            // the rows this loop is walking over.
            return;
        }
    }
}

QWidget* EditOptionsForm::rowFor(const ErasedEditOption& option, int index, const QList<ErasedEditOption>& source)
{
    // The values are type-erased, so equality is left to the caller's `same`. An empty `selected`
    // means no current choice and marks no row.
    const bool selected = m_args.selected.has_value() && m_args.same(option.value, m_args.selected);
    const bool pending = m_pending && m_args.same(option.value, *m_pending);
    // While one value is pending every row is made inert, and the pending one also spins. The
    // lambda holds its own copy of the list, so the index keeps pointing at the option that was
    // drawn even if the form's lists change.
    return new EditOptionRow(option, selected, pending, m_pending.has_value(),
                             [this, index, source] { tap(index, source); }, m_rows);
}

void EditOptionsForm::tap(int index, const QList<ErasedEditOption>& source)
{
    // One save at a time, and the index is checked against the list the row was made from.
    if (m_pending || index < 0 || index >= source.size()) {
        return;
    }
    const ErasedEditOption option = source.at(index);
    if (m_args.selected.has_value() && m_args.same(option.value, m_args.selected)) {
        // Choosing the current value saves nothing.
        if (ModalRoute* route = ModalRoute::of(this)) {
            route->maybeDismiss();
        }
        return;
    }
    // Set before the rebuild, which then draws the spinner and turns the rows inert. It stays set
    // after a success, as the modal is closing.
    m_pending = option.value;
    rebuild();
    auto save = m_args.onSave;
    const std::any value = option.value;
    // The lambda captures nothing on purpose: its closure is a temporary that dies with this
    // statement, while parameters are copied into the coroutine and last until it ends. A captured
    // `this` or `save` would dangle after the first suspension.
    fireAndForget([](EditOptionsForm* form, EditFrame* frame, auto save, std::any value) -> QCoro::Task<void> {
        const auto saved = co_await guardedQuietly(form, frame->submit([save, value]() { return save(value); }, {}));
        // An empty `saved` means the form is gone and must not be touched. False means the save
        // failed, so the rows become tappable again below the frame's error.
        if (saved && !*saved) {
            form->m_pending.reset();
            form->rebuild();
        }
    }(this, m_frame, save, value));
}

// Draws the list area anew from the stored state. It is called after each change of that state and
// may run many times, so it first clears both pages of the stack, the rows and the feedback.
void EditOptionsForm::rebuild()
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // A tap reaches this from inside the row's own event handler, so the row must not be
            // deleted on the spot. Hiding it takes it off the screen, and out of rowLabels and
            // tapRow, until deleteLater acts.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // A widget takes no new layout while it still has one. Deleting the layout leaves its widgets
    // alive, so they are removed separately below.
    delete m_feedback->layout();
    for (QWidget* child : m_feedback->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    auto* feedbackColumn = new QVBoxLayout(m_feedback);
    auto feedback = [&](const QString& message, const char* motif, bool error, View view) {
        m_view = view;
        feedbackColumn->addWidget(new AppFeedbackState({.message = message,
                                                        .lottie = QString::fromLatin1(motif),
                                                        .isError = error,
                                                        .lottieHeight = 72},
                                                       m_feedback),
                                  0, Qt::AlignCenter);
        m_stack->setCurrentWidget(m_feedback);
    };
    // Each row gets the list it was drawn from along with its index, so rows from a filtered list
    // resolve to the right option.
    auto rowsOf = [&](const QList<ErasedEditOption>& list, View view) {
        m_view = view;
        for (int i = 0; i < list.size(); ++i) {
            m_rowsLayout->addWidget(rowFor(list.at(i), i, list));
        }
        m_stack->setCurrentWidget(m_scroll);
    };

    // The order of these cases matters. An error on the first page hides the rest, an empty query
    // asks for input, unset m_items means the first page is still on its way, and a set but empty
    // list means nothing was found.
    if (m_args.fetch) {
        if (m_firstError) {
            feedback(*m_firstError, "assets/icons/motif/warning_circle.json", true, View::firstPageError);
        } else if (m_query.isEmpty()) {
            feedback(bilingualText(this, "Type to search", "اكتب للبحث"), "assets/icons/motif/magnifier.json", false,
                     View::typeToSearch);
        } else if (!m_items) {
            m_view = View::placeholders;
            for (int i = 0; i < 6; ++i) {
                auto* placeholder = new QWidget(m_rows);
                placeholder->setFixedHeight(kEditRowHeight);
                placeholder->setObjectName(QStringLiteral("placeholderRow"));
                m_rowsLayout->addWidget(placeholder);
            }
            m_stack->setCurrentWidget(m_scroll);
        } else if (!m_items->isEmpty()) {
            rowsOf(*m_items, View::items);
            // The end of the list shows either the error of the next page or a spinner for the
            // page to come. On an error the items already fetched stay in view.
            if (m_hasMore || m_nextError) {
                if (m_nextError) {
                    m_rowsLayout->addWidget(new ZarvoErrorBanner(plainOutsideText(*m_nextError), nullptr, m_rows));
                } else {
                    auto* holder = new QWidget(m_rows);
                    holder->setFixedHeight(kEditRowHeight);
                    auto* center = new QHBoxLayout(holder);
                    center->addWidget(new AppSpinner({.size = 20, .strokeWidth = 2}, holder), 0, Qt::AlignCenter);
                    m_rowsLayout->addWidget(holder);
                }
            }
        } else {
            feedback(bilingualText(this, "No Results Found", "لم يتم العثور على نتائج للبحث"),
                     "assets/icons/motif/magnifier.json", false, View::noResults);
        }
    } else if (m_args.load) {
        // m_loadDone separates a list still on its way from one that came back empty; m_loaded
        // alone would look the same in both cases.
        if (!m_loadDone) {
            m_view = View::loading;
            feedbackColumn->setContentsMargins(16, 16, 16, 16);
            feedbackColumn->addWidget(new AppSpinner({.size = 20, .strokeWidth = 2}, m_feedback), 0, Qt::AlignCenter);
            m_stack->setCurrentWidget(m_feedback);
        } else if (m_loadFailed) {
            m_view = View::loadFailed;
            feedbackColumn->addWidget(new ZarvoErrorBanner(bilingualText(this, "Something went wrong!", "حدث خطأ ما !"),
                                                           nullptr, m_feedback));
            m_stack->setCurrentWidget(m_feedback);
        } else if (m_loaded.isEmpty()) {
            feedback(bilingualText(this, "No items", "لا توجد عناصر"), "assets/icons/motif/box_open.json", false, View::empty);
        } else {
            rowsOf(m_loaded, View::list);
        }
    } else {
        const QList<ErasedEditOption> list = shown();
        // A fixed list without a search bar that has no options shows no message, only an empty
        // box.
        if (m_args.searchable && list.isEmpty()) {
            feedback(bilingualText(this, "No Results Found", "لم يتم العثور على نتائج للبحث"),
                     "assets/icons/motif/magnifier.json", false, View::noResults);
        } else {
            rowsOf(list, View::list);
        }
    }
    // Takes the spare height so that a short list stays at the top. The loop at the start of the
    // next rebuild removes it, as an item without a widget.
    m_rowsLayout->addStretch(1);
}

QCoro::Task<void> EditOptionsForm::runLoad()
{
    // The result is gathered in locals and stored after the try block, so success and failure
    // share one path to rebuild.
    QList<ErasedEditOption> loaded;
    bool failed = false;
    try {
        auto got = co_await guardedQuietly(this, m_args.load());
        if (!got) {
            // No value means the form was destroyed during the wait, so it ends here without
            // touching a member.
            co_return;
        }
        loaded = std::move(*got);
    } catch (...) {
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("An edit's options"));
        failed = true;
    }
    m_loadDone = true;
    m_loadFailed = failed;
    m_loaded = std::move(loaded);
    rebuild();
}

// Starts a search from nothing, also when the same text is submitted again. An empty text, as sent
// by the clear button, only resets the form to its hint.
void EditOptionsForm::ask(const QString& text)
{
    const QString query = text.trimmed();
    // Marks answers still on their way as outdated. If \"mi\" went out as generation 1 and
    // \"milk\" as 2, the late page for \"mi\" finds 2 in place of 1 and is dropped by runFetch.
    ++m_generation;
    m_query = query;
    m_items.reset();
    m_firstError.reset();
    m_nextError.reset();
    // The request for the old query may still be running; clearing the flag lets the new query
    // fetch at once without waiting for it.
    m_fetching = false;
    m_hasMore = false;
    // Pages count from 1: fetchNext asks for m_lastPage + 1.
    m_lastPage = 0;
    rebuild();
    if (!query.isEmpty()) {
        fetchNext();
    }
}

void EditOptionsForm::fetchNext()
{
    // Scrolling calls this again and again near the end of the list. Without the check the same
    // page would be asked for twice and its items appended twice.
    if (m_fetching) {
        return;
    }
    m_fetching = true;
    // Generation and query are passed as values, so the request keeps those it was started with
    // even if ask changes the members.
    fireAndForget(runFetch(m_generation, m_lastPage + 1, m_query, bilingualText(this, "Something went wrong!", "حدث خطأ ما !")));
}

QCoro::Task<void> EditOptionsForm::runFetch(int generation, int page, QString query, QString fallback)
{
    ErasedEditPage got;
    try {
        auto fetched = co_await guardedQuietly(this, m_args.fetch(query, page));
        if (!fetched) {
            co_return;
        }
        got = std::move(*fetched);
    } catch (...) {
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("An edit's page of options"));
        // A thrown error is turned into a page that carries the fallback text, so it takes the
        // same way below as an error reported by the fetch itself.
        got = ErasedEditPage{{}, false, fallback};
    }
    // A newer query's reset has already cleared fetching.
    if (m_generation != generation) {
        // It leaves without clearing m_fetching, because the flag now belongs to the newer query's
        // request.
        co_return;
    }
    m_fetching = false;
    if (!got.error) {
        // Moves on after a success only, so m_lastPage stays the last page whose items are in the
        // list.
        m_lastPage = page;
        // The first page that arrives sets the list, even when it holds no items. That is what
        // lets rebuild tell \"nothing found\" from \"still waiting\".
        if (!m_items) {
            m_items = QList<ErasedEditOption>();
        }
        m_items->append(got.items);
        m_hasMore = got.hasMore;
    } else {
        // Without a first page there is nothing to show, so its error takes the whole area; a
        // later page's error goes below the items.
        if (page == 1) {
            m_firstError = got.error;
        } else {
            m_nextError = got.error;
        }
        // Stops checkScroll from asking for the failed page over and over. Paging starts again
        // with the next call of ask.
        m_hasMore = false;
    }
    rebuild();
    // A first page too short to fill the box pulls the next one.
    QTimer::singleShot(0, this, [this] { checkScroll(); });
}

void EditOptionsForm::checkScroll()
{
    // It does nothing for loaded or fixed lists, after the last page, during a request, or while
    // the feedback page is showing.
    if (!m_args.fetch || !m_hasMore || m_fetching || m_stack->currentWidget() != m_scroll) {
        return;
    }
    // Brings the rows widget to its new size, so that the bar's range counts the rows just added.
    m_rows->adjustSize();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // With a maximum of 500 the next page is fetched from 436 on. A list that fits the box has a
    // maximum of 0, and 0 is above -64, so it fetches until the box is full or no page is left.
    if (bar->value() >= bar->maximum() - kScrollSlack) {
        fetchNext();
    }
}

// ---- AppEditModal --------------------------------------------------------------

AppEditModal::Opened AppEditModal::open(QWidget* context, const QString& title, EditFrame* frame)
{
    AdaptiveModalOptions options;
    // Decided once, from the width the caller's window has at this moment.
    options.expanded = context->window()->width() >= kDialogFrom;
    options.desktop = ModalShape::dialog;
    options.maxWidth = 560;
    // A dialog takes its full width: sized by its content, a list of options
    // in its scroll area would shrink it to a sliver.
    options.width = new ModalWidth(560, frame);
    options.showDragHandle = true;
    options.barrierColor = AppModal::outlineBarrier(context);
    options.title = title;
    options.semanticLabel = title;
    ModalRoute* route = AppModal::openAdaptive(context, frame, options);
    // Made hidden so it never flashed on the window before its panel took
    // it; shown now that it sits in the panel.
    frame->show();
    // Placed while the frame was hidden, the panel had nothing to measure:
    // placed again now, a form of a fixed height (the date form's calendar)
    // gets its room instead of being squeezed.
    route->relayout();
    return {route, frame};
}

AppEditModal::Opened AppEditModal::openText(QWidget* context, const QString& title, const QString& initial,
                                            std::function<QCoro::Task<SaveOutcome>(QString)> onSave,
                                            bool requireChange)
{
    auto* frame = newFrame(context);
    // The form needs the frame first: its constructor adds the Send button to it and sets whether
    // that is enabled.
    auto* form = new EditTextForm(frame, title, initial, requireChange, std::move(onSave));
    frame->setBody(form);
    return open(context, title, frame);
}

AppEditModal::Opened AppEditModal::openDate(QWidget* context, const QString& title, std::optional<QDateTime> initial,
                                            const QDateTime& firstDay,
                                            std::function<QCoro::Task<SaveOutcome>(QDateTime)> onSave,
                                            std::optional<QDateTime> lastDay)
{
    auto* frame = newFrame(context);
    frame->setBody(new EditDateForm(frame, std::move(initial), firstDay, std::move(lastDay), std::move(onSave)));
    return open(context, title, frame);
}

AppEditModal::Opened AppEditModal::openOptions(QWidget* context, const QString& title, EditOptionsForm::Args args)
{
    auto* frame = newFrame(context);
    // The pointer is not kept, since the form is a child of the frame and has set itself as the
    // body.
    new EditOptionsForm(frame, std::move(args));
    return open(context, title, frame);
}

// Shows the caller's own body above two answers. Both run their onSave through submit, so the
// \"no\" answer can fail and show an error just as the \"yes\" answer can, and the modal closes
// with the bool of the answer that was saved.
AppEditModal::Opened AppEditModal::openDecide(QWidget* context, const QString& title, QWidget* body,
                                              AppEditAnswer no, AppEditAnswer yes)
{
    auto* frame = newFrame(context);
    frame->setBody(body);
    const QColor error = colorScheme(context).error;
    // The buttons have no parent yet; addAnswer takes them over. A destructive answer is coloured
    // with the theme's error colour, read from the caller's widget.
    auto* noButton = new EditActionButton(no.label, false, no.destructive ? std::optional(error) : std::nullopt);
    auto* yesButton = new EditActionButton(yes.label, true, yes.destructive ? std::optional(error) : std::nullopt);
    // Added in this order, \"no\" comes first in the row. The results must be bool, because
    // refreshButtons compares them as bool to find the button that spins.
    frame->addAnswer(noButton, no.onSave, std::any(false));
    frame->addAnswer(yesButton, yes.onSave, std::any(true));
    return open(context, title, frame);
}

} // namespace zarvo
