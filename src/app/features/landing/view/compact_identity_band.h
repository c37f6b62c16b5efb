#pragma once

// The coloured top bar of the compact landing screens: the profile avatar,
// the session's identity (the user on a personal device, the store and its
// location on a shared terminal) and the notification bell, on the glassy
// background's ground colour.

#include "core/app_session/domain/app_session_snapshot.h"
#include "ui/widgets/app_bar/bar_style.h"

#include <QString>
#include <QWidget>

namespace zarvo {

class CompactAppBar;

struct CompactIdentityBand {
    // The band's height: the top safe-area inset (none on a desktop) and 94.
    [[nodiscard]] static double heightOf(const QWidget* context);
    // The header identity's title, trimmed; "Zarvo Desk" when there is none.
    [[nodiscard]] static QString plainTitleOf(const AppSessionSnapshot* snapshot, bool arabic);
    // What the band's identity shows.
    [[nodiscard]] static CompactHeaderIdentity::Args titleOf(const AppSessionSnapshot* snapshot, bool arabic);
    // The active tenant's name, Arabic first in Arabic and English first
    // otherwise; "Zarvo Desk" when both are empty.
    [[nodiscard]] static QString tenantNameOf(const AppSessionSnapshot* snapshot, bool arabic);
    // The bar over `context`'s language and theme; `bell` (taken over, may be
    // null) is its only action.
    [[nodiscard]] static CompactAppBar* bar(const QWidget* context, const AppSessionSnapshot* snapshot, QWidget* bell);
};

// The avatar at the band's start: the person glyph with the online dot. It
// opens nothing.
class CompactProfileAvatar : public AppBarIconButton {
    Q_OBJECT
public:
    explicit CompactProfileAvatar(bool arabic, QWidget* parent = nullptr);
};

// A view of the band on its ground colour, for the headers that stack it
// over their background.
class CompactIdentityBandBar : public QWidget {
    Q_OBJECT
public:
    CompactIdentityBandBar(AppSessionSnapshotPtr snapshot, QWidget* bell, QWidget* parent = nullptr);
    [[nodiscard]] CompactAppBar* bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CompactAppBar* m_bar = nullptr;
};

} // namespace zarvo
