#pragma once

// A form text field that lists its matches directly under itself: local
// matches at once, the remote answer after a pause in typing. Only the newest
// edit's search may change the list: every edit, clear and choice moves a
// sequence number on, and answers for an older one are dropped. Rows live in
// a model/view list (uniform rows, so a long local match list costs only the
// rows on screen).

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"
#include "ui/widgets/inputs/app_input.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSpinner;

// What one result row shows.
struct AppSearchRow {
    QString title{};
    QString subtitle{};
};

// The list model over the current results: rows are drawn from the texts the
// field hands it, never from widgets.
class AppSearchResultModel : public QAbstractListModel {
    Q_OBJECT
public:
    using RowOf = std::function<AppSearchRow(int)>;
    explicit AppSearchResultModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    void reset(int count, RowOf rowOf);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    int m_count = 0;
    RowOf m_rowOf{};
};

// What does not depend on the result type: the field, the list, the
// spinner, the timer and the sequence.
class AppSearchFieldBase : public QWidget {
    Q_OBJECT
public:
    struct Common {
        QString semanticLabel{};
        std::optional<QString> label{};
        std::optional<QString> hint{};
        std::optional<Validator> validator{};
        std::optional<KeyboardKind> keyboardType{};
        std::function<void(const QString&)> onChanged{};
        std::function<void(std::exception_ptr)> onSearchError{};
        QWidget* suffixIcon = nullptr;
        std::chrono::milliseconds debounce{400};
        int maxResults = 10;
        int maxListHeight = 240;
    };
    explicit AppSearchFieldBase(Common common, QWidget* parent = nullptr);
    ~AppSearchFieldBase() override;

    [[nodiscard]] AppInput* input() const { return m_input; }
    [[nodiscard]] QListView* list() const { return m_list; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] int shownCount() const { return m_model->rowCount(); }
    [[nodiscard]] QString rowTitle(int row) const;
    // Chooses the row as a click would.
    void choose(int row);

protected:
    // Type-specific steps the template fills in.
    virtual int resultCount() const = 0;
    virtual AppSearchRow rowAt(int row) const = 0;
    virtual void clearResults() = 0;
    // Replaces the results with the local matches; false when there are none
    // to show (the current list stays).
    virtual bool takeLocal(const QString& query) = 0;
    virtual QCoro::Task<void> fetchRemote(QString query) = 0;
    // Hands the chosen row to the owner.
    virtual void emitSelected(int row) = 0;

    // Sets the loading flag and repaints the rows, in one step.
    void render(bool loading);
    void dropPending();
    [[nodiscard]] int sequence() const { return m_sequence; }
    const Common m_common{};

private:
    void onEdited(const QString& raw);
    void runSearch(const QString& query);
    AppInput* m_input{};
    QListView* m_list{};
    AppSearchResultModel* m_model{};
    QWidget* m_spinnerSlot{};
    std::unique_ptr<Debouncer> m_debouncer{};
    bool m_loading = false;
    int m_sequence = 0;
};

template <class T>
class AppSearchField : public AppSearchFieldBase {
public:
    struct Args {
        Common common{};
        // Immediate matches; none (or an answer of none) keeps the list.
        std::function<std::optional<QList<T>>(const QString&)> localResults{};
        std::function<QCoro::Task<QList<T>>(const QString&)> onSearch{};
        std::function<AppSearchRow(const T&)> resultBuilder{};
        std::function<void(const T&)> onSelected{};
    };
    explicit AppSearchField(Args args, QWidget* parent = nullptr)
        : AppSearchFieldBase(std::move(args.common), parent), m_args(std::move(args))
    {
    }
    [[nodiscard]] const QList<T>& results() const { return m_results; }

protected:
    int resultCount() const override { return int(m_results.size()); }
    AppSearchRow rowAt(int row) const override { return m_args.resultBuilder(m_results.at(row)); }
    void clearResults() override { m_results.clear(); }
    bool takeLocal(const QString& query) override
    {
        if (!m_args.localResults) {
            return false;
        }
        std::optional<QList<T>> local = m_args.localResults(query);
        if (!local) {
            return false;
        }
        m_results = std::move(*local);
        return true;
    }
    QCoro::Task<void> fetchRemote(QString query) override
    {
        const int noted = sequence();
        QList<T> answer{};
        std::exception_ptr failure{};
        try {
            auto got = co_await guardedQuietly(this, m_args.onSearch(query));
            if (!got) {
                co_return;
            }
            answer = std::move(*got);
        } catch (...) {
            failure = std::current_exception();
        }
        if (sequence() != noted) {
            co_return;
        }
        if (failure) {
            if (m_common.onSearchError) {
                m_common.onSearchError(failure);
            }
            render(false);
            co_return;
        }
        if (answer.size() > m_common.maxResults) {
            answer.resize(m_common.maxResults);
        }
        m_results = std::move(answer);
        render(false);
    }
    void emitSelected(int row) override
    {
        if (row < 0 || row >= m_results.size()) {
            return;
        }
        const T item = m_results.at(row);
        dropPending();
        if (m_args.onSelected) {
            m_args.onSelected(item);
        }
    }

private:
    Args m_args{};
    QList<T> m_results{};
};

} // namespace zarvo
