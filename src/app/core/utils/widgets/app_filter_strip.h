#pragma once

// A strip of filter chips with an "all" entry. The small form the page
// scaffold's list body places.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

struct AppFilterNode {
    QString value;
    QString label;
    QList<AppFilterNode> children;
};

// The selected chip and, for a chip with children, the selected child.
struct AppFilterSelection {
    std::optional<QString> value;
    std::optional<QString> child;
    bool operator==(const AppFilterSelection&) const = default;
};

class AppFilterStrip : public QWidget {
    Q_OBJECT
public:
    AppFilterStrip(QList<AppFilterNode> nodes, AppFilterSelection selected,
                   std::function<void(const AppFilterSelection&)> onSelected, QString allLabel, bool loading,
                   QWidget* parent = nullptr);
    [[nodiscard]] bool isLoading() const { return m_loading; }

private:
    bool m_loading;
};

} // namespace zarvo
