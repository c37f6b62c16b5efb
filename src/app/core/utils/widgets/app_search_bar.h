#pragma once

// The kit's search field: a one-line input that reports its text after a
// debounce (zero: every change at once) and reports the empty text when
// cleared. The small form the scaffold and the select panels build on.

#include <QLineEdit>
#include <chrono>
#include <functional>
#include <memory>

namespace zarvo {

class Debouncer;

struct AppSearchBarOptions {
    QString label;
    QString hint;
    std::function<void(const QString&)> onChanged;
    std::chrono::milliseconds debounce{0};
    bool autofocus = false;
    double height = 40;
    bool onscreenKeyboard = false;
};

class AppSearchBar : public QLineEdit {
    Q_OBJECT
public:
    explicit AppSearchBar(AppSearchBarOptions options, QWidget* parent = nullptr);
    ~AppSearchBar() override;
    void setOnChanged(std::function<void(const QString&)> onChanged) { m_options.onChanged = std::move(onChanged); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void report(const QString& text);
    AppSearchBarOptions m_options;
    std::unique_ptr<Debouncer> m_debouncer;
};

} // namespace zarvo
