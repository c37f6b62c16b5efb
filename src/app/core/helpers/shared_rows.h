#pragma once

// A list of rows that states share instead of copying: copying one is a
// reference count, so a holder's state, its baseline and the screens can all
// hold the same ten thousand rows. Reading is as from a vector; `edit()`
// gives a vector of one's own first when the rows are shared (copy on
// write). Two lists are equal when they hold equal rows; the same rows
// compare at once.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zarvo {

template <class T>
class SharedRows {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    SharedRows() = default;
    SharedRows(std::vector<T> rows) // NOLINT(google-explicit-constructor): a vector is a list of rows
        : m_rows(rows.empty() ? nullptr : std::make_shared<std::vector<T>>(std::move(rows)))
    {
    }

    [[nodiscard]] const std::vector<T>& rows() const { return m_rows ? *m_rows : noRows(); }
    operator const std::vector<T>&() const { return rows(); } // NOLINT(google-explicit-constructor)

    [[nodiscard]] const_iterator begin() const { return rows().begin(); }
    [[nodiscard]] const_iterator end() const { return rows().end(); }
    [[nodiscard]] std::size_t size() const { return m_rows ? m_rows->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const T& operator[](std::size_t i) const { return rows()[i]; }
    [[nodiscard]] const T& front() const { return rows().front(); }
    [[nodiscard]] const T& back() const { return rows().back(); }

    // The rows to change in place, no longer shared with any other list.
    [[nodiscard]] std::vector<T>& edit()
    {
        if (!m_rows) {
            m_rows = std::make_shared<std::vector<T>>();
        } else if (m_rows.use_count() > 1) {
            m_rows = std::make_shared<std::vector<T>>(*m_rows);
        }
        return *m_rows;
    }

    friend bool operator==(const SharedRows& a, const SharedRows& b)
    {
        return a.m_rows == b.m_rows || a.rows() == b.rows();
    }
    friend bool operator==(const SharedRows& a, const std::vector<T>& b) { return a.rows() == b; }

private:
    static const std::vector<T>& noRows()
    {
        static const std::vector<T> none;
        return none;
    }

    // Never changed while another list holds it (see `edit()`).
    std::shared_ptr<std::vector<T>> m_rows;
};

} // namespace zarvo
