#pragma once

// The list vocabulary of the settings surfaces and the menus: a row (icon
// tile, title, optional subtitle or accented suffix, trailing control) and a
// titled card of rows.

#include "ui/widgets/icon_helper.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QGridLayout;

namespace zarvo {

class KitLabel;

enum class SettingRowStyle { section, list };

class SettingRow : public QWidget {
    Q_OBJECT
public:
    struct Args {
        IconValue icon{};
        QString title;
        std::optional<QString> subtitle{};
        bool destructive = false;
        SettingRowStyle style = SettingRowStyle::section;
        int titleMaxLines = 1;
        std::optional<QString> valueSuffix{};
        // Taken over by the row.
        QWidget* trailing = nullptr;
        std::function<void()> onTap{};
    };
    explicit SettingRow(Args args, QWidget* parent = nullptr);

    // Whether a trailing control stands on the text's line for a row offered
    // `rowWidth` in a window `windowWidth` wide.
    [[nodiscard]] static bool trailingOnLine(SettingRowStyle style, double rowWidth, double windowWidth);
    [[nodiscard]] bool isTrailingOnLine() const { return m_onLine; }
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] KitLabel* subtitleLabel() const { return m_subtitle; }
    [[nodiscard]] QWidget* trailing() const { return m_args.trailing; }
    [[nodiscard]] QString titleText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place(int width);
    [[nodiscard]] int layoutFor(int width, bool apply) const;

    Args m_args;
    QWidget* m_tile = nullptr;
    QWidget* m_text = nullptr;
    KitLabel* m_title = nullptr;
    KitLabel* m_subtitle = nullptr;
    bool m_onLine = true;
};

class SettingsSection : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::optional<QString> title{};
        bool outlined = false;
        bool dividers = true;
        double spacing = 26;
        bool framed = false;
        // Taken over by the section.
        QList<QWidget*> children{};
    };
    explicit SettingsSection(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] int dividerCount() const { return m_dividers; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    KitLabel* m_title = nullptr;
    QWidget* m_card = nullptr;
    int m_dividers = 0;
};

} // namespace zarvo
