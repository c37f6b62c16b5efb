#pragma once

// Status tabs under a page header: underline-selected labels with an
// optional count, keyed by text. The scrolling form sits in the wide header
// band and shows skeleton pills while the tabs load; the filled form spreads
// the tabs over a 44-high band by their flex. The selected tab is no tap
// target.

#include "ui/widgets/icon_helper.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace zarvo {

class KitTapTarget;

struct AppStatusTab {
    QString key{};
    QString label{};
    std::optional<int> count{};
    int flex = 1;
    StrokeIcon icon{};
    QWidget* trailing = nullptr;
};

class AppStatusTabs : public QWidget {
    Q_OBJECT
public:
    AppStatusTabs(QList<AppStatusTab> items, QString selected, std::function<void(const QString&)> onSelected,
                  bool loading = false, bool filled = false, QWidget* parent = nullptr);
    [[nodiscard]] const QList<AppStatusTab>& items() const { return m_items; }
    [[nodiscard]] QString selected() const { return m_selected; }
    [[nodiscard]] bool isFilled() const { return m_filled; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The tab widgets in order (none while the scrolling form loads).
    [[nodiscard]] QList<KitTapTarget*> tabs() const { return m_tabs; }
    [[nodiscard]] QWidget* skeletons() const { return m_skeletons; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<AppStatusTab> m_items;
    QString m_selected;
    bool m_loading;
    bool m_filled;
    QList<KitTapTarget*> m_tabs;
    QWidget* m_skeletons = nullptr;
    QWidget* m_row = nullptr;
};

} // namespace zarvo
