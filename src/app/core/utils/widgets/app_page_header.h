#pragma once

// The carded header of wide pages: title, extra views, actions, view options
// and status tabs. The small form the page scaffold's band builds on.

#include "core/utils/widgets/app_status_tabs.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

struct AppViewOption {
    QString key;
    QString label;
};

struct AppPageHeaderOptions {
    QString title;
    QList<QWidget*> extras;
    QList<QWidget*> actions;
    std::optional<QList<AppViewOption>> viewOptions;
    std::optional<QString> currentView;
    std::function<void(const QString&)> onViewChanged;
    QWidget* tabs = nullptr;
    bool card = false;
};

class AppPageHeader : public QWidget {
    Q_OBJECT
public:
    explicit AppPageHeader(AppPageHeaderOptions options, QWidget* parent = nullptr);
    [[nodiscard]] const AppPageHeaderOptions& options() const { return m_options; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppPageHeaderOptions m_options;
};

} // namespace zarvo
