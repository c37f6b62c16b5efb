/*
 * Draws a task's comments and takes in new ones. The field gathers the text and the ids of
 * mentioned people and adds an AddComment event to the TasksBloc. The section reads the bloc's
 * state while it is constructed and lays out one card per message, local ones above confirmed
 * ones. Cards know nothing of the bloc: they get texts, flags and callbacks. Section and cards do
 * not change after construction, so showing a change takes a new section, while the field can be
 * kept and pointed at another task through setTask.
 */
#include "features/task_management/view/task_comments.h"

#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/task_glyphs.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QRegularExpression>

namespace zarvo {

// ---- card ----

CommentCard::CommentCard(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("commentCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new AppInitialsAvatar(m_args.author, 35), 0, Qt::AlignTop);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout;
    auto* author = new KitLabel(m_args.author, TextRole::labelMedium);
    author->setTextFormat(Qt::PlainText);
    author->setWeight(600);
    header->addWidget(author, 1);
    QString when;
    if (m_args.isSending) {
        when = textIn(this, TaskTexts::sending());
    } else if (m_args.time) {
        when = taskShortDate(this, *m_args.time);
    }
    if (!when.isEmpty()) {
        header->addWidget(new KitLabel(when, TextRole::labelSmall, [](const QWidget* w) { return colorScheme(w).outline; }));
    }
    column->addLayout(header);
    auto* text = new KitLabel(m_args.text, TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    text->setObjectName(QStringLiteral("commentText"));
    // Comments are the users' own words: never rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // The text follows its own direction, not the window's: an Arabic comment in an English window
    // runs and aligns to the right. When no direction is found, the label keeps the one it
    // inherits.
    if (const std::optional<Qt::LayoutDirection> direction = firstStrongDirection(m_args.text)) {
        text->setLayoutDirection(*direction);
        text->setAlignment(*direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    }
    column->addWidget(text);
    // Args allows both flags at once; sending wins, so neither Resend nor Delete is offered while
    // a message is on its way.
    const bool failed = m_args.isFailed && !m_args.isSending;
    if (failed) {
        auto* footer = new QHBoxLayout;
        footer->setSpacing(4);
        const auto errorColor = [](const QWidget* w) { return colorScheme(w).error; };
        footer->addWidget(new StrokeIconWidget(AppGlyphs::warningTriangle(), 14, colorScheme(this).error));
        // With the label "Not sent" and the reason " Too long " the line reads "Not sent · Too
        // long"; a reason of spaces alone adds no separator.
        QString label = m_args.failedLabel.value_or(QString());
        if (m_args.reason && !m_args.reason->trimmed().isEmpty()) {
            label += QStringLiteral(" · ") + m_args.reason->trimmed();
        }
        auto* notSent = new KitLabel(label, TextRole::labelSmall, errorColor);
        notSent->setObjectName(QStringLiteral("commentFailed"));
        notSent->setTextFormat(Qt::PlainText);
        notSent->setWordWrap(true);
        footer->addWidget(notSent, 1);
        if (m_args.onResend) {
            auto* resend = AppPill::tone({.label = textIn(this, TaskTexts::resend()),
                                          .tone = AppPillTone::primary,
                                          .size = AppPillSize::sm,
                                          .uppercase = false,
                                          .icon = TaskGlyphs::circularArrow(),
                                          .onTap = m_args.onResend});
            resend->setObjectName(QStringLiteral("commentResend"));
            resend->setAccessibleName(textIn(this, TaskTexts::resend()));
            footer->addWidget(resend);
        }
        if (m_args.onDelete) {
            auto* remove = new AppToolbarIconButton({.icon = AppGlyphs::trash(),
                                                     .tooltip = textIn(this, TaskTexts::deleteText()),
                                                     .color = colorScheme(this).outline,
                                                     .onTap = m_args.onDelete});
            remove->setObjectName(QStringLiteral("commentDelete"));
            remove->setAccessibleName(textIn(this, TaskTexts::deleteText()));
            footer->addWidget(remove);
        }
        column->addLayout(footer);
    }
    // The card is built before it joins the page: its colours are read when it paints.
    auto* bubble = new AppSurfaceCard(
        {.child = content,
         .padding = EdgeInsets::all(12),
         .radius = 12,
         .borderWidth = failed ? 1.0 : 0.5,
         .colorOf = [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); },
         .borderColorOf = [failed](const QWidget* w) {
             // `failed` is captured by value because this runs at paint time, after the
             // constructor's locals are gone.
             return failed ? withAlpha(colorScheme(w).error, 0.4) : withAlpha(colorScheme(w).outline, 0.15);
         }});
    row->addWidget(bubble, 1);
    if (m_args.isSending) {
        // The effect covers the bubble alone, so the avatar keeps its full strength;
        // setGraphicsEffect takes ownership.
        auto* fade = new QGraphicsOpacityEffect(bubble);
        fade->setOpacity(0.6);
        bubble->setGraphicsEffect(fade);
    }
    setAccessibleName(m_args.author + QStringLiteral(": ") + m_args.text);
}

// ---- section ----

CommentSection::CommentSection(std::shared_ptr<TasksBloc> bloc, const TaskEntity& task, std::optional<QString> userName,
                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("commentSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const TasksFeaturesState& state = bloc->state();
    // While the bloc has this same task selected, its copy wins, as it may be newer than the one
    // passed in. With another task selected, or none, the caller's comments are shown.
    const Comments& comments = state.selectedTask && state.selectedTask->id == task.id ? state.selectedTask->comments : task.comments;
    std::vector<LocalMessagePtr> shown;
    // Walked backwards so the last local message comes first on screen. Those marked received are
    // skipped, or they could stand beside their confirmed copies.
    for (auto it = comments.localMessages.rbegin(); it != comments.localMessages.rend(); ++it) {
        if ((*it)->status != MessageStatus::recieved) {
            shown.push_back(*it);
        }
    }
    if (comments.comments.isEmpty() && shown.empty()) {
        auto* empty = new AppFeedbackState({.message = textIn(this, TaskTexts::noComments()),
                                            .lottie = QStringLiteral("assets/icons/motif/avatars_chatting.json"),
                                            .lottieHeight = 80});
        empty->setObjectName(QStringLiteral("commentsEmpty"));
        column->addWidget(empty);
    }
    const QString author = userName.value_or(textIn(this, TaskTexts::system()));
    const std::weak_ptr<TasksBloc> weak = bloc;
    for (const LocalMessagePtr& message : shown) {
        // True for a bloc that is gone as well as for one at work. Resend and Delete below use
        // weak.lock() without a check of their own, so this must keep returning true for an
        // expired pointer or they would dereference null.
        const auto busy = [weak] {
            const auto holder = weak.lock();
            return !holder || holder->state().comment.isLoading();
        };
        column->addWidget(new CommentCard({.author = author,
                                           .text = message->text,
                                           .time = parseLocalTimestamp(message->createdAt),
                                           .isSending = message->status == MessageStatus::sending,
                                           .isFailed = message->status == MessageStatus::failed,
                                           .failedLabel = textIn(this, TaskTexts::notSent()),
                                           .reason = message->failure ? std::optional<QString>(textIn(this, *message->failure))
                                                                      : std::nullopt,
                                           .onResend =
                                               [weak, message, busy] {
                                                   if (busy()) {
                                                       return;
                                                   }
                                                   // The same message object goes back, not fresh
                                                   // CommentParams as in CommentField::submit, so a
                                                   // retry is tied to the message that failed.
                                                   weak.lock()->add(TasksEvents::AddComment{message});
                                               },
                                           .onDelete =
                                               [weak, message, busy] {
                                                   if (busy()) {
                                                       return;
                                                   }
                                                   weak.lock()->add(TasksEvents::UpdateLocaleMsg{message, true});
                                               }}));
    }
    // These cards get no flags and no callbacks, hence no footer. A missing name falls back to the
    // system label, and an invalid time is passed as none instead of being formatted.
    for (const CommentEntity& comment : comments.comments) {
        column->addWidget(new CommentCard({.author = comment.commentatorName.value_or(textIn(this, TaskTexts::system())),
                                           .text = comment.originalText,
                                           .time = comment.createdAt.isValid() ? std::optional<QDateTime>(comment.createdAt)
                                                                               : std::nullopt}));
    }
    if (comments.pagination.hasMorePages) {
        // The spinner takes the link's place while state.comment loads, so a second press cannot
        // ask for the same page again. The swap shows once the section is built anew.
        if (state.comment.isLoading()) {
            column->addWidget(new AppSpinner({.size = 20, .strokeWidth = 2}), 0, Qt::AlignHCenter);
        } else {
            auto* more = new AppTextLink({.label = textIn(this, TaskTexts::loadMore()),
                                          .onTap = [weak] {
                                              if (const auto holder = weak.lock()) {
                                                  holder->add(TasksEvents::GetComments{});
                                              }
                                          }});
            more->setObjectName(QStringLiteral("commentsLoadMore"));
            column->addWidget(more, 0, Qt::AlignHCenter);
        }
    }
}

QList<CommentCard*> CommentSection::cards() const { return findChildren<CommentCard*>(); }

// ---- field ----

CommentField::CommentField(std::shared_ptr<TasksBloc> bloc, qint64 taskId, Mentionables mentionables, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_taskId(taskId), m_mentionables(std::move(mentionables))
{
    setObjectName(QStringLiteral("commentField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Made before the input because it is handed over as the input's suffix. A press here and
    // Enter in the input both end in submit().
    m_send = new AppToolbarIconButton({.icon = TaskGlyphs::send(),
                                       .tooltip = textIn(this, TaskTexts::send()),
                                       .color = colorScheme(this).primary,
                                       .onTap = [this] { submit(); }});
    m_send->setObjectName(QStringLiteral("commentSend"));
    m_send->setAccessibleName(textIn(this, TaskTexts::send()));
    const QString hint = textIn(this, TaskTexts::addComment());
    m_input = new AppInput({.semanticLabel = hint,
                            .hint = hint,
                            .suffix = m_send,
                            .onChanged = [this](const QString& text) { onTextChanged(text); },
                            .onSubmitted = [this](const QString&) { submit(); }});
    m_input->setObjectName(QStringLiteral("commentInput"));
    column->addWidget(m_input);
    m_list = new QWidget;
    new QVBoxLayout(m_list);
    m_list->layout()->setContentsMargins(0, 0, 0, 0);
    m_list->hide();
    column->addWidget(m_list);
    // The field outlives a language switch (with what is typed in it): its
    // words follow the window's language.
    watchScopes(this, [this](int kinds) {
        if (!(kinds & ScopeChangedEvent::locale)) {
            return;
        }
        const QString words = textIn(this, TaskTexts::addComment());
        m_input->setWords(words, words);
        m_send->setAccessibleName(textIn(this, TaskTexts::send()));
        m_send->setToolTip(textIn(this, TaskTexts::send()));
        // A shown error is translated again only while the text is still blank, the one case this
        // class reports as an error.
        if (!m_input->shownError().isEmpty() && m_input->text().trimmed().isEmpty()) {
            m_input->setErrorText(textIn(this, TaskTexts::blankComment()));
        }
    });
    refresh();
}

// The details page calls this on its refreshes, so the same id must leave the draft's recorded
// mentions alone. A different id drops them with the suggestions and the error, since user ids
// picked for one task must not go out with a comment on another.
void CommentField::setTask(qint64 taskId, Mentionables mentionables)
{
    if (taskId != m_taskId) {
        m_selected.clear();
        m_suggestions.clear();
        m_input->setErrorText(std::nullopt);
    }
    m_taskId = taskId;
    m_mentionables = std::move(mentionables);
    refresh();
}

void CommentField::onTextChanged(const QString& text)
{
    if (!text.trimmed().isEmpty()) {
        m_input->setErrorText(std::nullopt);
    }
    m_suggestions.clear();
    // What follows the last "@" is searched anywhere in the names, ignoring case: "hi @AR"
    // searches "ar" and offers "Sara". A bare "@" searches the empty string, which every name
    // contains, so all are offered. "@Sara ok" searches "sara ok", which "Sara" does not contain,
    // so she is no longer offered.
    const qsizetype at = text.lastIndexOf(u'@');
    if (at >= 0) {
        const QString typed = text.mid(at + 1).toLower();
        for (const auto& [name, id] : m_mentionables) {
            if (name.toLower().contains(typed)) {
                m_suggestions << name;
            }
        }
    }
    // A mention typed in full is recorded; ASCII word characters only, as
    // the back-end reads them.
    static const QRegularExpression mention(QStringLiteral("@([A-Za-z0-9_]+)"));
    // Exact and case-sensitive, unlike the search above: "@Sara" records Sara, "@sara" does not.
    // The capture stops at a space, so "@Sara Ali" yields "Sara" and the name "Sara Ali" is
    // recorded through chooseSuggestion instead. This runs on each edit, so the find keeps an id
    // from entering twice.
    for (auto it = mention.globalMatch(text); it.hasNext();) {
        const QString word = it.next().captured(1);
        for (const auto& [name, id] : m_mentionables) {
            if (name == word && std::find(m_selected.begin(), m_selected.end(), id) == m_selected.end()) {
                m_selected.push_back(id);
            }
        }
    }
    refresh();
}

void CommentField::chooseSuggestion(const QString& name)
{
    const QString text = m_input->text();
    const qsizetype at = text.lastIndexOf(u'@');
    // Keeps the text up to and including the last "@" and replaces the rest: in "hi @sa" it stands
    // at 3, left(4) gives "hi @", and the result is "hi @Sara " with a space to type on from.
    m_input->setText(text.left(at + 1) + name + u' ');
    // The id is recorded here and not left to the pattern in onTextChanged, which misses names
    // with spaces or non-ASCII letters.
    for (const auto& [known, id] : m_mentionables) {
        if (known == name && std::find(m_selected.begin(), m_selected.end(), id) == m_selected.end()) {
            m_selected.push_back(id);
        }
    }
    m_suggestions.clear();
    if (QWidget* editor = m_input->editor()) {
        editor->setFocus();
    }
    refresh();
}

void CommentField::submit()
{
    const QString text = m_input->text().trimmed();
    if (text.isEmpty()) {
        // Enter on spaces alone: nothing goes, and the field says why.
        m_input->setErrorText(textIn(this, TaskTexts::blankComment()));
        return;
    }
    // The params take copies of the text and the ids, so the field can be emptied at once without
    // waiting for an outcome. A refused comment turns up as a failed card in the section, not as
    // text here.
    m_bloc->add(TasksEvents::AddComment{CommentParams{.taskId = m_taskId, .message = text, .mentionedUserIds = m_selected}});
    m_input->setText(QString());
    m_selected.clear();
    m_suggestions.clear();
    refresh();
}

void CommentField::refresh()
{
    m_send->setEnabled(!m_input->text().trimmed().isEmpty());
    QLayout* rows = m_list->layout();
    // takeAt hands over the layout item, and deleting that item leaves its widget alive. The tile
    // is hidden now and deleted later because chooseSuggestion gets here from a tile's own tap
    // handler: a direct delete would destroy the object whose callback is still running.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const QString& name : m_suggestions) {
        auto* tile = new AppLineTile({.leading = new AppInitialsAvatar(name, 40),
                                      .title = name,
                                      .onTap = [this, name] { chooseSuggestion(name); }});
        tile->setObjectName(QStringLiteral("commentMention"));
        tile->setAccessibleName(name);
        rows->addWidget(tile);
    }
    m_list->setVisible(!m_suggestions.isEmpty());
}

} // namespace zarvo
