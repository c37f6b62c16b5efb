#pragma once

// Status tabs: one checkable tab per item, the selected key highlighted. The
// small form the page scaffold places; the full tabs replace its painting.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;

namespace zarvo {

struct AppStatusTab {
    QString key;
    QString label;
    std::optional<int> count;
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

private:
    QList<AppStatusTab> m_items;
    QString m_selected;
    bool m_loading;
    bool m_filled;
};

} // namespace zarvo
