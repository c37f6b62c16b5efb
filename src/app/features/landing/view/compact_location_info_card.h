#pragma once

// The device card of the compact hero carousel: how the device is used and
// whether it is bound, its name and location, and its id.

#include "core/app_session/domain/app_session_snapshot.h"

#include <QWidget>

namespace zarvo {

class AppLabeledValue;
class AppPill;

class CompactLocationInfoCard : public QWidget {
    Q_OBJECT
public:
    explicit CompactLocationInfoCard(AppSessionSnapshotPtr snapshot, QWidget* parent = nullptr);

    // "Personal Use", "Location — personal login", "Shared location" or empty.
    [[nodiscard]] static QString deviceTypeOf(const AppSessionSnapshot* snapshot, bool arabic);
    // The bound location's name in the language, else in the other, trimmed.
    [[nodiscard]] static QString locationNameOf(const AppSessionSnapshot* snapshot, bool arabic);

    [[nodiscard]] QString valueOf(const QString& objectName) const;
    [[nodiscard]] AppPill* boundPill() const { return m_pill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    AppSessionSnapshotPtr m_snapshot;
    AppPill* m_pill = nullptr;
};

} // namespace zarvo
