#pragma once

// The form dropdown of the task and ticket forms: a field that opens a
// searchable menu over an asynchronous loader. Each opening loads once; the
// search box filters the loaded list 200 ms after the last change without
// loading again. A load error shows the back-end's message in the current
// language (with a retry button when the owner gives one).

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/guarded_by.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QListWidget;
class QPushButton;
class QStackedLayout;

namespace zarvo {

class AppSearchBar;
class AppSpinner;
class KitLabel;

// The text of a load error in `languageCode`: a back-end error's message,
// else the stock text of the failure's kind ("Something went wrong!" for an
// error of ours); "Error" without an error. Never an exception's own text.
[[nodiscard]] QString resolveLocalizedError(std::exception_ptr error, const QString& languageCode);

class DropDownMenu;

class DropDownBase : public QWidget {
    Q_OBJECT
public:
    struct Common {
        QString label{};
        bool validate = false;
        QString emptyString{};
        std::function<void()> onRetry{};
        int maxHeight = 240;
    };
    explicit DropDownBase(Common common, QWidget* parent = nullptr);
    ~DropDownBase() override;

    void open();
    void closeMenu();
    [[nodiscard]] bool isOpen() const { return m_menu != nullptr; }
    [[nodiscard]] DropDownMenu* menu() const { return m_menu; }
    // "Select <label>" when a value is required and missing, else none.
    std::optional<QString> validate();
    [[nodiscard]] QString shownError() const { return m_error; }
    [[nodiscard]] QString placeholder() const;
    [[nodiscard]] virtual QString selectedText() const = 0;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    virtual bool hasSelection() const = 0;
    virtual QCoro::Task<QStringList> loadTexts() = 0;
    virtual void pickLoaded(int index) = 0;
    [[nodiscard]] virtual int selectedLoadedIndex() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    const Common m_common{};

private:
    friend class DropDownMenu;
    QCoro::Task<void> runLoad(int generation);
    void pick(int loadedIndex);
    QPointer<DropDownMenu> m_menu{};
    QPointer<QWidget> m_dismissLayer{};
    QString m_error{};
    int m_generation = 0;
};

// A row of the open menu: the item's text on one line, and at the end of the
// chosen row a check mark in the primary colour. The chosen row is also
// checked and selected in the list's model, which is what assistive
// technology reads.
class DropDownRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr double kCheckMark = 16;
    // Where the check mark of the row at `index` goes, or none when the row
    // is not the chosen one.
    [[nodiscard]] static std::optional<QRectF> checkMarkRect(const QStyleOptionViewItem& option,
                                                             const QModelIndex& index);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The open menu: search box, then spinner, empty text, error or the rows.
class DropDownMenu : public QFrame {
    Q_OBJECT
public:
    enum class View { loading, empty, error, items };
    DropDownMenu(DropDownBase* field, QWidget* layer);
    void showLoading();
    void showError(const QString& message);
    void showItems(QStringList texts, int selected);
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] QStringList visibleTexts() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] AppSearchBar* searchBar() const { return m_search; }
    [[nodiscard]] QPushButton* retryButton() const { return m_retry; }
    [[nodiscard]] QListWidget* list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyFilter();
    DropDownBase* m_field{};
    View m_view = View::loading;
    QStringList m_texts{};
    int m_selected = -1;
    bool m_loaded = false;
    QString m_query{};
    std::unique_ptr<Debouncer> m_filterDebounce{};
    AppSearchBar* m_search{};
    QStackedLayout* m_stack{};
    AppSpinner* m_spinner{};
    KitLabel* m_message{};
    QPushButton* m_retry{};
    QListWidget* m_list{};
};

template <class T>
class DropDownCustom : public DropDownBase {
public:
    struct Args {
        Common common{};
        std::function<QCoro::Task<QList<T>>()> loader{};
        std::function<QString(const T&)> itemAsString{};
        std::function<bool(const T&, const T&)> compareFn{};
        std::optional<T> selected{};
        std::function<void(const std::optional<T>&)> onChangeEvent{};
    };
    explicit DropDownCustom(Args args, QWidget* parent = nullptr)
        : DropDownBase(std::move(args.common), parent), m_args(std::move(args))
    {
    }
    [[nodiscard]] const std::optional<T>& selected() const { return m_args.selected; }
    void setSelected(std::optional<T> value)
    {
        m_args.selected = std::move(value);
        update();
    }
    [[nodiscard]] QString selectedText() const override
    {
        return m_args.selected ? m_args.itemAsString(*m_args.selected) : QString();
    }

protected:
    bool hasSelection() const override { return m_args.selected.has_value(); }
    QCoro::Task<QStringList> loadTexts() override
    {
        auto items = co_await guardedQuietly(this, m_args.loader());
        QStringList texts{};
        if (items) {
            m_loaded = std::move(*items);
            for (const T& item : m_loaded) {
                texts << m_args.itemAsString(item);
            }
        }
        co_return texts;
    }
    void pickLoaded(int index) override
    {
        if (index < 0 || index >= m_loaded.size()) {
            return;
        }
        m_args.selected = m_loaded.at(index);
        update();
        if (m_args.onChangeEvent) {
            m_args.onChangeEvent(m_args.selected);
        }
    }
    [[nodiscard]] int selectedLoadedIndex() const override
    {
        if (!m_args.selected) {
            return -1;
        }
        for (int i = 0; i < m_loaded.size(); ++i) {
            const bool same = m_args.compareFn ? m_args.compareFn(m_loaded.at(i), *m_args.selected)
                                               : m_args.itemAsString(m_loaded.at(i))
                                                     == m_args.itemAsString(*m_args.selected);
            if (same) {
                return i;
            }
        }
        return -1;
    }

private:
    Args m_args{};
    QList<T> m_loaded{};
};

} // namespace zarvo
