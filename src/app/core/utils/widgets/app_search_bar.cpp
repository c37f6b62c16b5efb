/*
 * Turns text changes into reports to the current onChanged callback: non-empty text goes through
 * the debouncer, while empty text or a zero debounce is reported directly.
 */
#include "core/utils/widgets/app_search_bar.h"

#include "core/helpers/clock.h"

namespace zarvo {

AppSearchBar::AppSearchBar(AppSearchBarOptions options, QWidget* parent)
    : QLineEdit(parent), m_options(std::move(options)),
      m_debouncer(std::make_unique<Debouncer>(m_options.debounce, this))
{
    setPlaceholderText(m_options.hint);
    setAccessibleName(m_options.label.isEmpty() ? m_options.hint : m_options.label);
    setClearButtonEnabled(true);
    setMinimumHeight(int(m_options.height));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Clearing reports at once: a list waiting on the debounce would
        // otherwise keep showing the old matches.
        if (text.isEmpty() || m_options.debounce.count() == 0) {
            // Drops a waiting report first; after typing "te" and clearing, a late "te" would
            // otherwise follow the empty text.
            m_debouncer->cancel();
            report(text);
            return;
        }
        m_debouncer->call([this, text] { report(text); });
    });
}

// Defined here because unique_ptr needs the complete Debouncer, which the header only declares.
AppSearchBar::~AppSearchBar() = default;

void AppSearchBar::report(const QString& text)
{
    if (m_options.onChanged) {
        m_options.onChanged(text);
    }
}

void AppSearchBar::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    // Runs on every show, so the field takes focus again each time it reappears.
    if (m_options.autofocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zarvo
