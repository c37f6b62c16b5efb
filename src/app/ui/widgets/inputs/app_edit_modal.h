#pragma once

// The one modal for editing a single field of a record in place. The
// owner's save answers none once stored (the modal closes) or a message,
// shown in a banner while the modal stays open. While a save runs the modal
// spins and refuses every close. If the modal went away meanwhile (a
// sign-out rebuilt the window), the outcome is flashed on the window, unless
// the session changed, is being processed or waits for a new sign-in.
//
// Forms: `text` (a multi-line box and Send), `date` (the date picker's
// calendar and Send), `options` (rows that save on tap: a fixed list, a list
// loaded once, or a paged server search) and `decide` (two answers that both
// act).

#include "core/helpers/async.h"
#include "ui/widgets/app_modal.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zarvo {

class AppDatePickerDialog;
class AppSearchBar;
class AppSpinner;
class ModalBusyLock;
class ZarvoErrorBanner;
class AppInput;

using SaveOutcome = std::optional<QString>; // none: saved

template <class T>
struct AppEditOption {
    T value{};
    QString label{};
    std::optional<QColor> color{};
    // A person's name: the row leads with that name's initials avatar.
    std::optional<QString> avatar{};
};

template <class T>
struct AppEditPage {
    QList<AppEditOption<T>> items{};
    bool hasMore = false;
    std::optional<QString> error{};
};

template <class T>
struct AppEditSearch {
    std::function<QCoro::Task<AppEditPage<T>>(QString query, int page)> fetch{};
    std::optional<QRegularExpression> allowedPattern{};
    std::optional<QString> restrictionMessage{};
};

struct AppEditAnswer {
    QString label{};
    std::function<QCoro::Task<SaveOutcome>()> onSave{};
    bool destructive = false;
};

// A button that shows a spinner in place of its label while busy.
class EditActionButton : public QPushButton {
    Q_OBJECT
public:
    EditActionButton(const QString& label, bool primary, std::optional<QColor> color, QWidget* parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_primary{};
    std::optional<QColor> m_color{};
    bool m_busy = false;
    AppSpinner* m_spinner{};
};

// The frame shared by every form: body, error banner, actions, busy lock.
class EditFrame : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<SaveOutcome>()>;
    explicit EditFrame(QWidget* parent = nullptr);

    void setBody(QWidget* body);
    // One Send button that submits `save` (text form).
    void useSendButton(Action save);
    void setSendEnabled(bool enabled);
    // Buttons of the owner's (decide form); each submits its own action.
    void addAnswer(EditActionButton* button, Action action, std::any result);

    // Runs `action` unless busy; true when it saved (the modal closes).
    QCoro::Task<bool> submit(Action action, std::any result = {});

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] EditActionButton* sendButton() const { return m_send; }
    [[nodiscard]] const QList<EditActionButton*>& answers() const { return m_answers; }

private:
    void setBusy(bool busy, std::any pending);
    void showError(const QString& text);
    void refreshButtons();
    QVBoxLayout* m_column{};
    QWidget* m_actions{};
    ZarvoErrorBanner* m_banner = nullptr;
    ModalBusyLock* m_lock{};
    EditActionButton* m_send = nullptr;
    QList<EditActionButton*> m_answers{};
    QList<std::any> m_answerResults{};
    bool m_sendEnabled = true;
    bool m_busy = false;
    std::any m_pending{};
    QString m_errorText{};
};

// The text form: Send is enabled for a non-blank text that (with
// `requireChange`) differs from the initial one as typed.
class EditTextForm : public QWidget {
    Q_OBJECT
public:
    EditTextForm(EditFrame* frame, const QString& title, const QString& initial, bool requireChange,
                 std::function<QCoro::Task<SaveOutcome>(QString)> onSave);
    [[nodiscard]] AppInput* input() const { return m_input; }
    [[nodiscard]] bool canSend() const;

private:
    EditFrame* m_frame{};
    AppInput* m_input{};
    QString m_initial{};
    bool m_requireChange{};
};

// The date form: the date picker's calendar, embedded. Send is enabled once
// a day is picked that differs from the initial one in year, month or day
// (the time of day does not count).
class EditDateForm : public QWidget {
    Q_OBJECT
public:
    EditDateForm(EditFrame* frame, std::optional<QDateTime> initial, const QDateTime& firstDay,
                 std::optional<QDateTime> lastDay, std::function<QCoro::Task<SaveOutcome>(QDateTime)> onSave);
    [[nodiscard]] AppDatePickerDialog* picker() const { return m_picker; }
    [[nodiscard]] std::optional<QDateTime> picked() const { return m_picked; }
    [[nodiscard]] bool canSend() const;

private:
    EditFrame* m_frame{};
    AppDatePickerDialog* m_picker{};
    std::optional<QDateTime> m_initial{};
    std::optional<QDateTime> m_picked{};
};

// An option with its value type erased, so one form serves every T.
struct ErasedEditOption {
    std::any value{};
    QString label{};
    std::optional<QColor> color{};
    std::optional<QString> avatar{};
};
struct ErasedEditPage {
    QList<ErasedEditOption> items{};
    bool hasMore = false;
    std::optional<QString> error{};
};

class EditOptionRow;

// The options form: rows that save on tap.
class EditOptionsForm : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QList<ErasedEditOption> options{};
        std::any selected{};
        std::function<bool(const std::any&, const std::any&)> same{};
        std::function<QCoro::Task<SaveOutcome>(std::any)> onSave{};
        bool searchable = false;
        std::function<QCoro::Task<QList<ErasedEditOption>>()> load{};
        std::function<QCoro::Task<ErasedEditPage>(QString, int)> fetch{};
        std::optional<QRegularExpression> allowedPattern{};
        std::optional<QString> restrictionMessage{};
    };
    EditOptionsForm(EditFrame* frame, Args args);

    enum class View { list, loading, loadFailed, empty, typeToSearch, firstPageError, placeholders, items, noResults };
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] QStringList rowLabels() const;
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    [[nodiscard]] bool isFetching() const { return m_fetching; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] int lastPage() const { return m_lastPage; }
    [[nodiscard]] std::optional<QString> nextPageError() const { return m_nextError; }
    [[nodiscard]] std::optional<QString> firstPageError() const { return m_firstError; }
    [[nodiscard]] int listBoxHeight() const;
    // Taps the row showing `label` (as a click would).
    void tapRow(const QString& label);
    // Asks the server search for `text` (the search bar's submit and clear).
    void ask(const QString& text);
    // The scroll check: pulls the next page near the end.
    void checkScroll();

private:
    void tap(int index, const QList<ErasedEditOption>& source);
    void rebuild();
    void fetchNext();
    QCoro::Task<void> runFetch(int generation, int page, QString query, QString fallback);
    QCoro::Task<void> runLoad();
    [[nodiscard]] QList<ErasedEditOption> shown() const;
    QWidget* rowFor(const ErasedEditOption& option, int index, const QList<ErasedEditOption>& source);

    EditFrame* m_frame{};
    Args m_args{};
    View m_view = View::list;
    AppSearchBar* m_search = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_feedback = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QString m_filter{};
    std::optional<std::any> m_pending{};
    // Loaded list.
    bool m_loadStarted = false;
    bool m_loadDone = false;
    bool m_loadFailed = false;
    QList<ErasedEditOption> m_loaded{};
    // Server search.
    QString m_query{};
    std::optional<QList<ErasedEditOption>> m_items{};
    std::optional<QString> m_firstError{};
    std::optional<QString> m_nextError{};
    bool m_fetching = false;
    bool m_hasMore = false;
    int m_lastPage = 0;
    int m_generation = 0;
};

class AppEditModal {
public:
    // The window width from which the modal is a dialog (below: a sheet).
    static constexpr double kDialogFrom = 920;

    struct Opened {
        ModalRoute* route = nullptr;
        EditFrame* frame = nullptr;
    };
    static Opened openText(QWidget* context, const QString& title, const QString& initial,
                           std::function<QCoro::Task<SaveOutcome>(QString)> onSave, bool requireChange = false);
    static Opened openDate(QWidget* context, const QString& title, std::optional<QDateTime> initial,
                           const QDateTime& firstDay, std::function<QCoro::Task<SaveOutcome>(QDateTime)> onSave,
                           std::optional<QDateTime> lastDay = std::nullopt);
    static Opened openOptions(QWidget* context, const QString& title, EditOptionsForm::Args args);
    static Opened openDecide(QWidget* context, const QString& title, QWidget* body, AppEditAnswer no,
                             AppEditAnswer yes);

    static QCoro::Task<void> text(QWidget* context, QString title, QString initial,
                                  std::function<QCoro::Task<SaveOutcome>(QString)> onSave, bool requireChange = false)
    {
        co_await openText(context, title, initial, std::move(onSave), requireChange).route->result();
    }
    static QCoro::Task<void> date(QWidget* context, QString title, std::optional<QDateTime> initial, QDateTime firstDay,
                                  std::function<QCoro::Task<SaveOutcome>(QDateTime)> onSave,
                                  std::optional<QDateTime> lastDay = std::nullopt)
    {
        co_await openDate(context, title, std::move(initial), firstDay, std::move(onSave), std::move(lastDay))
            .route->result();
    }
    template <class T>
    static EditOptionsForm::Args erase(std::optional<T> selected, std::function<QCoro::Task<SaveOutcome>(T)> onSave,
                                       QList<AppEditOption<T>> options = {}, bool searchable = false,
                                       std::function<QCoro::Task<QList<AppEditOption<T>>>()> load = {},
                                       std::optional<AppEditSearch<T>> search = std::nullopt)
    {
        EditOptionsForm::Args args{};
        for (const AppEditOption<T>& o : options) {
            args.options.append({std::any(o.value), o.label, o.color, o.avatar});
        }
        if (selected) {
            args.selected = *selected;
        }
        args.same = [](const std::any& a, const std::any& b) {
            const T* x = std::any_cast<T>(&a);
            const T* y = std::any_cast<T>(&b);
            return x && y && *x == *y;
        };
        args.onSave = [onSave](std::any value) { return onSave(std::any_cast<T>(value)); };
        args.searchable = searchable;
        if (load) {
            args.load = [load]() -> QCoro::Task<QList<ErasedEditOption>> {
                const QList<AppEditOption<T>> loaded = co_await load();
                QList<ErasedEditOption> out{};
                for (const AppEditOption<T>& o : loaded) {
                    out.append({std::any(o.value), o.label, o.color, o.avatar});
                }
                co_return out;
            };
        }
        if (search) {
            auto fetch = search->fetch;
            args.fetch = [fetch](QString query, int page) -> QCoro::Task<ErasedEditPage> {
                const AppEditPage<T> got = co_await fetch(query, page);
                ErasedEditPage out{{}, got.hasMore, got.error};
                for (const AppEditOption<T>& o : got.items) {
                    out.items.append({std::any(o.value), o.label, o.color, o.avatar});
                }
                co_return out;
            };
            args.allowedPattern = search->allowedPattern;
            args.restrictionMessage = search->restrictionMessage;
        }
        return args;
    }
    template <class T>
    static QCoro::Task<void> options(QWidget* context, QString title, std::optional<T> selected,
                                     std::function<QCoro::Task<SaveOutcome>(T)> onSave,
                                     QList<AppEditOption<T>> options = {}, bool searchable = false,
                                     std::function<QCoro::Task<QList<AppEditOption<T>>>()> load = {},
                                     std::optional<AppEditSearch<T>> search = std::nullopt)
    {
        co_await openOptions(context, title,
                             erase<T>(std::move(selected), std::move(onSave), std::move(options), searchable,
                                      std::move(load), std::move(search)))
            .route->result();
    }
    // true when `yes` saved, false when `no` saved, none when dismissed.
    static QCoro::Task<std::optional<bool>> decide(QWidget* context, QString title, QWidget* body, AppEditAnswer no,
                                                   AppEditAnswer yes)
    {
        return AppModal::resultAs<bool>(openDecide(context, title, body, std::move(no), std::move(yes)).route->result());
    }

private:
    static Opened open(QWidget* context, const QString& title, EditFrame* frame);
};

} // namespace zarvo
