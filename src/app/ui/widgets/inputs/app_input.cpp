/*
 * Builds a text field around a one-line or a multi-line editor, and handles its pasting, caret
 * steps, direction and errors. The AppInput constructor creates either m_line or m_multi, and the
 * other methods branch on which one is set. User edits reach onEdited, which filters and reports
 * them, while onTextChanged keeps the clear button and the direction in step with whether there is
 * text. Errors from setErrorText and validate meet in refreshError, and the label it fills also
 * decides the border paintEvent draws. The static makers adjust the arguments and then call the
 * constructor.
 */
#include "ui/widgets/inputs/app_input.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/glyph_button.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace zarvo {

namespace {

QColor errorOf(const QWidget* w) { return colorScheme(w).error; }

// The visual cursor of a right-to-left run can stop between a letter and
// its marks (رَ); a step that lands there keeps going the same way.
bool atGraphemeEdge(const QString& text, int position)
{
    // Both ends of the text count as edges, which also ends the repeated steps of the callers
    // there.
    if (position <= 0 || position >= text.size()) {
        return true;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// Shift is let through, so extending a selection by arrow gets the same correction. Steps with
// Ctrl, Alt or Meta are left to the editor's own handling.
bool isHorizontalStep(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QString singleLine(QString text)
{
    // The pair goes first so that it becomes one space: "a\r\nb" gives "a b", where replacing the
    // characters singly would give two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

constexpr int kInputRadius = 8;

} // namespace

// Plain text is preferred, and HTML is converted only when no plain text is offered. Null data, or
// data with neither, gives an empty string.
QString plainTextOf(const QMimeData* data)
{
    if (!data) {
        return {};
    }
    if (data->hasText()) {
        return data->text();
    }
    if (data->hasHtml()) {
        return QTextDocumentFragment::fromHtml(data->html()).toPlainText();
    }
    return {};
}

// ---- AppLineEdit -------------------------------------------------------------

AppLineEdit::AppLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // Arrows follow what the eye sees in mixed Arabic and Latin text; the
    // layout's cursor stops are grapheme edges.
    setCursorMoveStyle(Qt::VisualMoveStyle);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

// The larger overflow is reserved on both sides, so text centred in the height has room at either
// edge. With 3 above and 5 below, 10 is added to the font height, not 8.
int AppLineEdit::inkHeight() const
{
    const InkOverflow ink = inkOverflow(font());
    const QMargins text = textMargins();
    const QMargins own = contentsMargins();
    return fontMetrics().height() + 2 * std::max(ink.above, ink.below) + text.top() + text.bottom() + own.top()
        + own.bottom();
}

QSize AppLineEdit::minimumSizeHint() const
{
    const QSize natural = QLineEdit::minimumSizeHint();
    return {natural.width(), std::max(natural.height(), inkHeight())};
}

// The shared route for the paste key and the menu's paste action. Line breaks become spaces first,
// and when no text is left the current selection stays untouched instead of being replaced by
// nothing.
void AppLineEdit::pastePlain()
{
    if (isReadOnly()) {
        return;
    }
    const QString text = plainOutsideText(singleLine(plainTextOf(QApplication::clipboard()->mimeData())));
    if (!text.isEmpty()) {
        // insert() goes through the validator and reports textEdited.
        insert(text);
    }
}

void AppLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Caught before the base class sees it, because QLineEdit would insert the clipboard text
    // without the clean-up in pastePlain. The comparison covers the platform's own paste
    // shortcuts.
    if (event == QKeySequence::Paste) {
        pastePlain();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (isHorizontalStep(event)) {
        // The same key event is handed over again until the caret rests on a grapheme edge. The
        // limit of 8 extra steps ends the loop if the caret cannot get to one.
        for (int guard = 0; guard < 8 && !atGraphemeEdge(text(), cursorPosition()); ++guard) {
            QLineEdit::keyPressEvent(event);
        }
    }
}

void AppLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // The standard paste action is wired to QLineEdit's own paste, so that connection is cut
        // and replaced. Otherwise pasting by menu would differ from pasting by key.
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &AppLineEdit::pastePlain);
        }
    }
    // popup() returns at once, so the menu cannot be deleted here; it deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void AppLineEdit::dropEvent(QDropEvent* event)
{
    const QString text = plainOutsideText(singleLine(plainTextOf(event->mimeData())));
    if (isReadOnly() || text.isEmpty()) {
        event->ignore();
        return;
    }
    // The caret moves to the drop point before the insert. This also clears any selection, which
    // insert() would otherwise replace.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insert(text);
    event->acceptProposedAction();
}

// ---- AppTextEdit -------------------------------------------------------------

AppTextEdit::AppTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    useKitScrollBars(this);
    document()->setDefaultCursorMoveStyle(Qt::VisualMoveStyle);
    setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next widget instead of typing a tab character, so the keyboard can leave
    // the box.
    setTabChangesFocus(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

void AppTextEdit::setHint(const QString& hint)
{
    m_hint = hint;
    // The hint is painted on the viewport, so the viewport is what has to be repainted.
    viewport()->update();
}

void AppTextEdit::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    const QTextBlock first = document()->firstBlock();
    // Text still being composed by an input method is not yet in the document, so an empty
    // document alone is not enough: the hint would be drawn over the composition.
    if (m_hint.isEmpty() || !document()->isEmpty() || (first.layout() && !first.layout()->preeditAreaText().isEmpty())) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().placeholderText().color());
    painter.setFont(font());
    QTextOption option = document()->defaultTextOption();
    // The hint runs by its own text, so an Arabic hint reads right to left even when the
    // document's option says otherwise. The document margin below puts it where typed text begins.
    option.setTextDirection(m_hint.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WordWrap);
    const qreal margin = document()->documentMargin();
    painter.drawText(QRectF(viewport()->rect()).adjusted(margin, margin, -margin, -margin), m_hint, option);
}

void AppTextEdit::keyPressEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyPressEvent(event);
    if (isHorizontalStep(event)) {
        for (int guard = 0; guard < 8; ++guard) {
            // The cursor is read afresh in each round because the last step moved it, possibly
            // into another paragraph. Positions are compared within the block, whose text is what
            // the edge check receives.
            const QTextCursor cursor = textCursor();
            const QTextBlock block = cursor.block();
            if (atGraphemeEdge(block.text(), cursor.positionInBlock())) {
                break;
            }
            QPlainTextEdit::keyPressEvent(event);
        }
    }
}

// Also admits data that carries only HTML, which insertFromMimeData reduces to plain text.
bool AppTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasText() || source->hasHtml());
}

// QPlainTextEdit sends both pastes and drops here, so one override covers them. Unlike the
// one-line editor, this one does not turn line breaks into spaces first.
void AppTextEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = plainOutsideText(plainTextOf(source), true);
    if (!text.isEmpty()) {
        textCursor().insertText(text);
        ensureCursorVisible();
    }
}

// ---- AppInput ----------------------------------------------------------------

AppInput::AppInput(AppInputArgs args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    m_obscured = m_args.obscureText;
    // A validator from the caller wins. An obscured field gets none by default, so validate() then
    // finds no error of its own.
    if (m_args.validator) {
        m_validator = m_args.validator;
    } else if (!m_args.obscureText) {
        m_validator = Validators::getValidator(this, m_args.keyboardType);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_args.titleLabel) {
        m_title = new FieldTitle(*m_args.titleLabel, m_args.isRequired, std::nullopt, this);
        column->addWidget(m_title);
    }
    m_box = new QWidget(this);
    auto* row = new QHBoxLayout(m_box);
    const AppDensity dens = density(this);
    const int pad = m_args.dense ? 16 : int(dens.inputContentPadding.start);
    // Outside dense mode this is the density's top padding less 6, but at least 6: a top of 14
    // gives 8, and a top of 10 gives 6.
    const int padV = m_args.dense ? 12 : std::max(6, int(dens.inputContentPadding.top) - 6);
    setDirectionalMargins(row, m_args.prefix ? 12 : pad, padV, 4, padV);
    row->setSpacing(8);
    if (m_args.prefix) {
        // The prefix may arrive without a parent; from here the box owns it. The suffix is treated
        // the same way below.
        m_args.prefix->setParent(m_box);
        row->addWidget(m_args.prefix);
    }
    // Obscured text needs QLineEdit's echo mode, so obscureText forces the one-line editor
    // whatever maxLines says.
    const bool multi = m_args.maxLines > 1 && !m_args.obscureText;
    const TextStyle style = m_args.dense ? textTheme(this).bodyMedium() : textTheme(this).bodyLarge();
    QWidget* editor = nullptr;
    if (multi) {
        m_multi = new AppTextEdit(m_box);
        m_multi->setHint(m_args.hint.value_or(m_args.label.value_or(QString())));
        // Set before the signal is connected, so the initial text is not reported through
        // onChanged.
        m_multi->setPlainText(m_args.initialText);
        m_multi->setReadOnly(m_args.readOnly);
        const int lineHeight = int(style.lineHeight());
        // With a line height of 20, minLines 3 and maxLines 8, the box may be from 68 to 168 high.
        // Without minLines, one line is the minimum.
        m_multi->setMinimumHeight(lineHeight * m_args.minLines.value_or(1) + 8);
        m_multi->setMaximumHeight(lineHeight * m_args.maxLines + 8);
        m_multi->setFont(style.font());
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            // Cutting the text below emits textChanged again from inside this handler. The flag
            // makes that inner call return, so an edit is reported once, with the shortened text.
            if (m_filtering) {
                return;
            }
            QString text = m_multi->toPlainText();
            // QPlainTextEdit has no length limit of its own. With a limit of 5, "abcdefg" is cut
            // to "abcde" and the caret goes to the end.
            if (m_args.maxLength && text.size() > *m_args.maxLength) {
                m_filtering = true;
                text.truncate(*m_args.maxLength);
                m_multi->setPlainText(text);
                m_multi->moveCursor(QTextCursor::End);
                m_filtering = false;
            }
            onEdited(text);
        });
        editor = m_multi;
    } else {
        m_line = new AppLineEdit(m_box);
        m_line->setPlaceholderText(m_args.hint.value_or(m_args.label.value_or(QString())));
        m_line->setText(m_args.initialText);
        m_line->setReadOnly(m_args.readOnly);
        m_line->setFont(style.font());
        if (m_args.maxLength) {
            m_line->setMaxLength(*m_args.maxLength);
        }
        // textEdited fires for user edits and not for setText(), so the filter in onEdited can
        // rewrite the line without calling itself. textChanged fires for both, which keeps the
        // clear button right after setText() too.
        connect(m_line, &QLineEdit::textEdited, this, &AppInput::onEdited);
        connect(m_line, &QLineEdit::textChanged, this, &AppInput::onTextChanged);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_args.onSubmitted) {
                m_args.onSubmitted(m_line->text());
            }
        });
        editor = m_line;
    }
    editor->setAccessibleName(m_args.semanticLabel);
    // A read-only editor is disabled as well, so it does not take the focus.
    editor->setEnabled(!m_args.readOnly);
    editor->installEventFilter(this);
    row->addWidget(editor, 1);

    const bool clear = m_args.showClearButton && !m_args.obscureText && m_line;
    if (clear) {
        m_clear = new GlyphButton(AppGlyphs::close(), 18, QString(), m_box);
        keepKitName(m_clear, QStringLiteral("Delete"), QStringLiteral("حذف"), true);
        m_clear->setFocusPolicy(Qt::NoFocus);
        connect(m_clear, &QToolButton::clicked, this, [this] {
            // QLineEdit::clear() does not emit textEdited, so the owner is told by hand.
            m_line->clear();
            if (m_args.onChanged) {
                m_args.onChanged(QString());
            }
            m_line->setFocus(Qt::OtherFocusReason);
        });
        row->addWidget(m_clear);
    }
    if (m_args.obscureText && m_args.showRevealButton) {
        m_reveal = new GlyphButton(AppGlyphs::eye(), 20, QString(), m_box);
        m_reveal->setFocusPolicy(Qt::NoFocus);
        connect(m_reveal, &QToolButton::clicked, this, [this] {
            m_obscured = !m_obscured;
            applyObscured();
        });
        row->addWidget(m_reveal);
    }
    if (m_args.suffix) {
        m_args.suffix->setParent(m_box);
        row->addWidget(m_args.suffix);
    }
    column->addWidget(m_box);
    m_error = new KitLabel(QString(), TextRole::labelMedium, errorOf, this);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(pad, 4, 0, 0);
    column->addWidget(m_error);

    // Focus requested for the whole field goes to the editor inside it.
    setFocusProxy(editor);
    setAccessibleName(m_args.semanticLabel);
    setEnabled(true);
    applyObscured();
    // The initial text was set before the signals were connected, so the clear button and
    // m_hasText are brought up to date here. The buttons must already exist by this point.
    onTextChanged();
    // Built inside its page, the field never sees its direction change: the
    // side its text and placeholder start from is set here.
    applyDirection();
    refreshError();
    if (m_args.autofocus) {
        // Queued, so the focus is set once control returns to the event loop. The editor is the
        // context object, so the call is dropped if the editor has been destroyed by then.
        QMetaObject::invokeMethod(editor, [editor] { editor->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
}

AppInput::~AppInput() = default;

AppInput* AppInput::text(AppInputArgs args, QWidget* parent)
{
    args.keyboardType = KeyboardKind::text;
    args.maxLines = 1;
    return new AppInput(std::move(args), parent);
}

// Fills in line limits where the caller gave none that suit: a maxLines of 1 or less becomes 8,
// and an unset minLines becomes 3.
AppInput* AppInput::multiline(AppInputArgs args, QWidget* parent)
{
    args.keyboardType = KeyboardKind::multiline;
    if (args.maxLines <= 1) {
        args.maxLines = 8;
    }
    if (!args.minLines) {
        args.minLines = 3;
    }
    return new AppInput(std::move(args), parent);
}

AppInput* AppInput::number(AppInputArgs args, bool decimal, QWidget* parent)
{
    args.keyboardType = decimal ? KeyboardKind::decimalNumber : KeyboardKind::number;
    // The pattern is matched against one character at a time, so it limits which characters may
    // appear and not their order.
    args.allowedCharacter = QRegularExpression(decimal ? QStringLiteral("[0-9.]") : QStringLiteral("[0-9]"));
    args.maxLines = 1;
    return new AppInput(std::move(args), parent);
}

AppInput* AppInput::search(AppInputArgs args, QWidget* parent)
{
    args.keyboardType = KeyboardKind::text;
    args.showClearButton = true;
    args.maxLines = 1;
    if (!args.prefix) {
        auto* magnifier = new GlyphButton(AppGlyphs::search(), 20, QString());
        magnifier->setFocusPolicy(Qt::NoFocus);
        // Clicks pass through the magnifier to the widget beneath, so it acts as a picture and not
        // as a button. A prefix from the caller is kept instead.
        magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
        args.prefix = magnifier;
    }
    return new AppInput(std::move(args), parent);
}

AppInput* AppInput::password(AppInputArgs args, QWidget* parent)
{
    args.keyboardType = KeyboardKind::visiblePassword;
    args.obscureText = true;
    args.showRevealButton = true;
    args.showClearButton = false;
    args.maxLines = 1;
    return new AppInput(std::move(args), parent);
}

AppInput* AppInput::email(AppInputArgs args, QWidget* parent)
{
    args.keyboardType = KeyboardKind::email;
    args.maxLines = 1;
    return new AppInput(std::move(args), parent);
}

AppInput* AppInput::phone(AppInputArgs args, QWidget* parent)
{
    args.keyboardType = KeyboardKind::phone;
    args.allowedCharacter = QRegularExpression(QStringLiteral(R"([0-9+\-\s()])"));
    args.maxLines = 1;
    return new AppInput(std::move(args), parent);
}

QWidget* AppInput::editor() const { return m_line ? static_cast<QWidget*>(m_line) : m_multi; }

QString AppInput::text() const { return m_line ? m_line->text() : m_multi->toPlainText(); }

// Replaces both words in the stored arguments and in the live editor. The hint is taken as given,
// without the constructor's fallback to the label.
void AppInput::setWords(const QString& semanticLabel, const QString& hint)
{
    m_args.semanticLabel = semanticLabel;
    m_args.hint = hint;
    if (m_multi) {
        m_multi->setHint(hint);
    }
    if (m_line) {
        m_line->setPlaceholderText(hint);
    }
    editor()->setAccessibleName(semanticLabel);
    setAccessibleName(semanticLabel);
}

// For the one-line editor this does not call onChanged and skips the character filter. For the
// multi-line one, a change of text runs through the textChanged handler, so maxLength applies and
// onChanged is called.
void AppInput::setText(const QString& text)
{
    if (m_line) {
        m_line->setText(text);
    } else {
        m_multi->setPlainText(text);
    }
}

// The result is kept in m_checkError until the next call, so a message stays up while the user
// types. Without a validator it is none.
std::optional<QString> AppInput::validate()
{
    m_checkError = m_validator ? (*m_validator)(text()) : std::nullopt;
    refreshError();
    return m_checkError;
}

void AppInput::setErrorText(std::optional<QString> error)
{
    m_args.errorText = std::move(error);
    refreshError();
}

QString AppInput::shownError() const { return m_error->fullText(); }

void AppInput::refreshError()
{
    QString shown;
    // The owner's message takes precedence over the validator's. An empty owner message counts as
    // none and lets the validator's show.
    if (m_args.errorText && !m_args.errorText->isEmpty()) {
        shown = *m_args.errorText;
    } else if (m_checkError) {
        shown = *m_checkError;
    }
    m_error->setText(shown);
    m_error->setVisible(!shown.isEmpty());
    update();
}

void AppInput::onEdited(const QString& raw)
{
    QString text = raw;
    if (m_line && m_args.allowedCharacter) {
        // Drop what the filter refuses, typed or pasted, keeping the caret
        // where it was relative to the kept characters.
        QString kept;
        int caret = m_line->cursorPosition();
        int newCaret = 0;
        // Example with digits allowed: "12a3" with the caret at 3 becomes "123" with the caret at
        // 2, since two kept characters stood before it.
        for (int i = 0; i < raw.size(); ++i) {
            const bool ok = m_args.allowedCharacter->match(raw.mid(i, 1)).hasMatch();
            if (ok) {
                kept.append(raw.at(i));
            }
            if (i < caret && ok) {
                ++newCaret;
            }
        }
        if (kept != raw) {
            m_line->setText(kept);
            m_line->setCursorPosition(newCaret);
            text = kept;
        }
    }
    if (m_args.onChanged) {
        m_args.onChanged(text);
    }
    // The multi-line editor's signal is connected only to the handler that leads here, so the
    // state that depends on the text is refreshed by this call.
    if (m_multi) {
        onTextChanged();
    }
}

void AppInput::onTextChanged()
{
    const bool has = !text().isEmpty();
    if (m_clear) {
        m_clear->setVisible(has);
    }
    // The direction normally depends only on whether there is text, so it is redone when that
    // flips; with ltrValue it is redone on each change. m_hasText must be set first because
    // applyDirection reads it.
    if (has != m_hasText || m_args.ltrValue) {
        m_hasText = has;
        applyDirection();
    }
}

void AppInput::applyDirection()
{
    QWidget* editor = this->editor();
    const Qt::LayoutDirection ambient = layoutDirection();
    Qt::LayoutDirection direction = ambient;
    // A forced direction wins, then left to right for an ltrValue field that has text, then the
    // direction of the surrounding page.
    if (m_args.textDirection) {
        direction = *m_args.textDirection;
    } else if (m_args.ltrValue && m_hasText) {
        direction = Qt::LeftToRight;
    }
    // A leading alignment means the page's start side, also where the value
    // itself runs left to right (numbers, codes, password dots, their
    // placeholders): resolved here to a physical side.
    Qt::Alignment align = m_args.textAlign;
    if (!(align & Qt::AlignAbsolute) && (align & Qt::AlignHorizontal_Mask) != Qt::AlignHCenter) {
        // In a right-to-left page, a leading alignment becomes an absolute right. Without
        // AlignAbsolute, an editor set to left to right would resolve leading again and move the
        // value to the left. Centred and already absolute alignments are left as they are.
        align = QStyle::visualAlignment(ambient, align) | Qt::AlignAbsolute;
    }
    editor->setLayoutDirection(direction);
    if (m_line) {
        m_line->setAlignment(align | Qt::AlignVCenter);
    } else {
        // Each typed paragraph runs by its own first strong character, so a
        // Latin sentence in an Arabic window keeps its full stop after the
        // last word; only a forced direction (or the empty box, where the
        // caret waits on the page's start side) lays it out one way.
        const bool ownDirection = m_hasText && !m_args.textDirection && !m_args.ltrValue;
        // Starts from the current option so that its other settings, such as wrapping, survive.
        QTextOption option = m_multi->document()->defaultTextOption();
        option.setTextDirection(ownDirection ? Qt::LayoutDirectionAuto : direction);
        option.setAlignment(align);
        m_multi->document()->setDefaultTextOption(option);
        // Blocks already typed keep the option they were laid out with.
        m_multi->document()->markContentsDirty(0, m_multi->document()->characterCount());
    }
}

void AppInput::applyObscured()
{
    if (m_line) {
        m_line->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    }
    if (m_reveal) {
        // The words name what a click will do next, not the present state, and the accessible name
        // follows the tooltip.
        const bool ar = isAr(this);
        m_reveal->setToolTip(m_obscured ? (ar ? QStringLiteral("إظهار") : QStringLiteral("Show"))
                                        : (ar ? QStringLiteral("إخفاء") : QStringLiteral("Hide")));
        m_reveal->setAccessibleName(m_reveal->toolTip());
        m_reveal->update();
    }
}

bool AppInput::eventFilter(QObject* watched, QEvent* event)
{
    // The focus border is painted by this widget and not by the editor, so a focus change in the
    // editor has to trigger a repaint here. The event itself still goes on to the editor.
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void AppInput::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // applyDirection sets a direction on the editor explicitly, so the editor no longer inherits
    // the page's. It has to be applied again when the page turns.
    if (event->type() == QEvent::LayoutDirectionChange) {
        applyDirection();
    }
}

QRect AppInput::boxRect() const { return m_box->geometry(); }

void AppInput::paintEvent(QPaintEvent*)
{
    //  ┌ box, radius 8 ────────────────────────────────────┐
    //  │ pad  prefix  text …………………  [×][eye] suffix  4 │
    //  └───────────────────────────────────────────────────┘
    //    error line (label-medium, error colour)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const bool focused = editor()->hasFocus();
    const bool error = !m_error->fullText().isEmpty();
    QColor border = withAlpha(scheme.outlineVariant, 0.5);
    double width = 1;
    // An error outranks focus and focus only thickens its line, from 1 to 1.5.
    if (error) {
        border = scheme.error;
        width = focused ? 1.5 : 1;
    } else if (focused) {
        border = scheme.primary;
        width = 1.2;
    }
    // Comes last so that read-only replaces the error and focus colours; the width chosen above
    // stays.
    if (m_args.readOnly) {
        border = withAlpha(scheme.onSurface, 0.12);
    }
    p.setPen(QPen(border, width));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres a line of width 1 on the pixel row, so it draws sharply and
    // stays inside the box.
    p.drawRoundedRect(QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5), kInputRadius, kInputRadius);
}

} // namespace zarvo
