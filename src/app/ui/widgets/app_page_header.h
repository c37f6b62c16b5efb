#pragma once

// The two bands at the top of page content: the carded header of wide pages
// (title with its accented last word, actions, view switcher, status tabs)
// and the detail header of a record (tile, reference, date, actions that
// wrap or move below when tight, overflow, trailing, close, chips).

#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/icon_helper.h"
#include "ui/layout/text_theme.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

class AppBarIconButton;

// A page-header action as data; the header renders it as a bar control.
struct AppHeaderAction {
    StrokeIcon icon;
    QString semanticLabel;
    std::function<void()> onTap;
    std::optional<QString> tooltip{};
    [[nodiscard]] AppBarIconButton* build() const;
};

// One choice of the view switcher.
struct AppViewOption {
    QString key{};
    QString label{};
    StrokeIcon icon{};
    double iconSize = 20;
};

struct AppPageHeaderOptions {
    QString title;
    // Shown at the end before the view switcher, on its line.
    QList<QWidget*> extras;
    QList<QWidget*> actions;
    std::optional<QList<AppViewOption>> viewOptions;
    std::optional<QString> currentView;
    std::function<void(const QString&)> onViewChanged;
    QWidget* tabs = nullptr;
    bool card = false;
    std::optional<QString> subtitle{};
    QList<AppHeaderAction> headerActions{};
    QWidget* viewLeading = nullptr;
    bool accentLastWord = true;
};

// The title with its last word (from the last space on) and "...." in the
// primary colour; plain when there is no inner space.
class AppPageTitle : public QWidget {
    Q_OBJECT
public:
    AppPageTitle(QString title, bool accentLastWord, QWidget* parent = nullptr);
    // The plain part and the accented part ("" when plain).
    [[nodiscard]] std::pair<QString, QString> parts() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    bool m_accent;
};

class AppPageHeader : public QWidget {
    Q_OBJECT
public:
    explicit AppPageHeader(AppPageHeaderOptions options, QWidget* parent = nullptr);
    [[nodiscard]] const AppPageHeaderOptions& options() const { return m_options; }
    [[nodiscard]] AppPageTitle* titleWidget() const { return m_title; }
    [[nodiscard]] QWidget* endGroup() const { return m_rest; }
    [[nodiscard]] QWidget* viewSwitcher() const { return m_switcher; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppPageHeaderOptions m_options;
    AppPageTitle* m_title = nullptr;
    QWidget* m_rest = nullptr;
    QWidget* m_switcher = nullptr;
};

struct AppDetailHeaderArgs {
    QString title;
    std::optional<QString> subtitle{};
    QWidget* subtitleWidget = nullptr;
    std::optional<StrokeIcon> subtitleIcon{};
    std::optional<StrokeIcon> icon{};
    QWidget* leading = nullptr;
    QList<QWidget*> actions{};
    QWidget* overflow = nullptr;
    QWidget* trailing = nullptr;
    QWidget* chips = nullptr;
    std::function<void()> onClose{};
    std::optional<double> titleMaxWidth = 250;
    std::optional<TextRole> titleStyle{};
    std::optional<int> titleMaxLines = 1;
    std::optional<Qt::LayoutDirection> titleDirection{};
    bool inline_ = false;
    bool actionsBelowWhenTight = false;
};

class AppDetailHeader : public QWidget {
    Q_OBJECT
public:
    explicit AppDetailHeader(AppDetailHeaderArgs args, QWidget* parent = nullptr);
    // Set when the actions-below form is in use.
    [[nodiscard]] ActionsBelowWhenTight* tightLayout() const { return m_tight; }
    [[nodiscard]] QWidget* actionWrap() const { return m_actions; }
    [[nodiscard]] QWidget* head() const { return m_head; }
    [[nodiscard]] QWidget* tail() const { return m_tail; }

private:
    QWidget* buildTile();
    QWidget* buildTitleBlock(bool hugText);
    QWidget* buildActionWrap();
    QWidget* buildClose();
    AppDetailHeaderArgs m_args;
    ActionsBelowWhenTight* m_tight = nullptr;
    QWidget* m_actions = nullptr;
    QWidget* m_head = nullptr;
    QWidget* m_tail = nullptr;
};

} // namespace zarvo
