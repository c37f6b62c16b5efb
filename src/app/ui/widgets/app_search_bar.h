#pragma once

// The search box of lists and pages. It reports the query through callbacks
// (with an optional debounce; emptying is never delayed), commits it on
// Enter or when focus leaves, offers a clear button, can refuse characters
// outside a pattern with a message under the box, and shows trailing actions
// and a shortcut chip. Given only a tap callback it becomes a trigger that
// looks like the box and opens something else.

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class Debouncer;
class GlyphButton;

struct AppSearchBarOptions {
    QString label{}; // what assistive technology reads
    QString hint{};
    std::function<void(const QString&)> onChanged{};
    std::chrono::milliseconds debounce{0};
    bool autofocus = false;
    double height = 48;
    bool onscreenKeyboard = false;
    std::function<void(const QString&)> onSubmitted{};
    std::function<void()> onCleared{};
    std::function<void()> onTap{};
    QList<QWidget*> actions{}; // taken over
    std::optional<QString> shortcutHint{};
    std::optional<QRegularExpression> allowedPattern{};
    std::optional<QString> restrictionMessage{};
    bool enabled = true;
    bool showClear = true;
    bool outlined = false;
    std::optional<double> maxWidth{};
    std::optional<QColor> fillColor{};
    std::optional<QColor> borderColor{};
    std::optional<QColor> focusedBorderColor{};
    std::optional<QColor> textColor{};
    std::optional<QColor> iconColor{}; // the magnifier, in every state
    std::optional<QColor> hintColor{};
};

class AppSearchBar : public QLineEdit {
    Q_OBJECT
public:
    explicit AppSearchBar(AppSearchBarOptions options, QWidget* parent = nullptr);
    ~AppSearchBar() override;
    void setOnChanged(std::function<void(const QString&)> onChanged) { m_options.onChanged = std::move(onChanged); }
    // New words for the box (its owner's language changed); an empty label
    // lets assistive technology read the hint.
    void setWords(const QString& label, const QString& hint);

    // Only a tap callback, no query callbacks and no autofocus.
    [[nodiscard]] bool isTrigger() const;
    // The last typed character was refused; the message shows.
    [[nodiscard]] bool isRefused() const { return m_refused; }
    [[nodiscard]] GlyphButton* clearButton() const { return m_clear; }
    [[nodiscard]] const AppSearchBarOptions& options() const { return m_options; }
    // Empties the box as the clear button does.
    void clearQuery();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // An action whose own layout changed (a control put into it) is placed again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void emitQuery(const QString& text, bool previousWasEmpty);
    void handleEdited(const QString& raw);
    void handleSubmitted(const QString& text);
    QString applyRestriction(const QString& text);
    void relayout();
    [[nodiscard]] int messageHeight() const;
    [[nodiscard]] QRectF boxRect() const;
    [[nodiscard]] QString chipText() const;

    AppSearchBarOptions m_options;
    std::unique_ptr<Debouncer> m_debouncer;
    QString m_lastEmitted;
    QString m_lastSubmitted;
    bool m_refused = false;
    bool m_hovered = false;
    bool m_internal = false;
    GlyphButton* m_clear = nullptr;
};

} // namespace zarvo
