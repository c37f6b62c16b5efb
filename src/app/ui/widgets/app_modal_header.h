#pragma once

// The one modal header: a leading mark, the title (with an optional suffix),
// a subtitle, a trailing action and the close control, which closes the
// header's own modal (never whichever modal happens to be on top).

#include "ui/layout/insets.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/icon_helper.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QAbstractButton;

namespace zarvo {

class AppTwoToneHeading;

enum class ModalHeaderLeading { accent, icon, custom, none };

struct AppModalHeaderOptions {
    QString title;
    ModalHeaderLeading leading = ModalHeaderLeading::accent;
    QWidget* leadingWidget = nullptr;
    IconValue icon{};      // the gradient tile's glyph (leading icon)
    bool isWarning = false; // the tile in the error colours
    QString titleSuffix;
    std::optional<int> titleHighlightWords;
    // A part of the title accented in place of its last words ("Terminal"
    // of "Terminal Details").
    QString titleHighlight;
    std::optional<QString> subtitle;
    // When set, words the title, suffix, highlight and subtitle in the
    // language around the header, now and on every change of it.
    ModalTitleReader worded;
    QWidget* action = nullptr;
    bool showCloseButton = true;
    ModalCloseStyle closeStyle = ModalCloseStyle::boxed;
    std::optional<bool> divider;
    std::function<void()> onClose;
    // In reading-direction terms, so the close control keeps its inset from
    // the end edge in right-to-left text.
    std::optional<DirectionalInsets> padding;
    std::optional<TextStyle> titleStyle;
    std::optional<int> maxLines;
    std::optional<double> leadingGap;
};

class AppModalHeader : public QWidget {
    Q_OBJECT
public:
    explicit AppModalHeader(AppModalHeaderOptions options, QWidget* parent = nullptr);

    // 16/2/16/8 in the compact tier, else 16/14/16/14.
    [[nodiscard]] static EdgeInsets framePadding(const QWidget* context);
    [[nodiscard]] static EdgeInsets framePaddingFor(WindowSize tier);
    // The title style of a modal frame: title-medium at weight 500.
    [[nodiscard]] static TextStyle frameTitleStyle(const QWidget* context);
    // The header as a host completes it: only what the call site left unset
    // is filled (an accent header keeps the frame's title style).
    [[nodiscard]] static AppModalHeaderOptions withHostDefaults(AppModalHeaderOptions options,
                                                                const EdgeInsets& hostPadding,
                                                                const TextStyle& hostTitleStyle);
    // The style the title is drawn in.
    [[nodiscard]] TextStyle titleStyle() const;

    [[nodiscard]] const AppModalHeaderOptions& options() const { return m_options; }
    [[nodiscard]] QAbstractButton* closeButton() const { return m_close; }
    // None when the title is a two-tone heading.
    [[nodiscard]] QLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QWidget* titleWidget() const;
    [[nodiscard]] QLabel* subtitleLabel() const { return m_subtitle; }
    // Re-reads the busy state of its modal (shown disabled while busy).
    void refresh() { restyle(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    void reword();
    void elideTitle();
    void closeOwnModal();
    [[nodiscard]] bool isLocked() const;
    AppModalHeaderOptions m_options;
    QLabel* m_title = nullptr;
    AppTwoToneHeading* m_twoTone = nullptr;
    QLabel* m_subtitle = nullptr;
    QAbstractButton* m_close = nullptr;
};

} // namespace zarvo
