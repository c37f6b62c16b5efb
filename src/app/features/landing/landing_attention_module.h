#pragma once

// The attention panel's services and navigation, read for a page the router
// builds: the personal home's views take them from their page's factory.

#include "features/landing/view/attention_panel.h"

namespace zarvo {

class PageBuild;

// The session, the three owners' feeds (a feature not in the program leaves
// its feed out) and the router's go and push.
// `withFeeds` false: the navigation only, no feature's holder made.
[[nodiscard]] AttentionPanel::Deps attentionPanelDeps(const PageBuild& page, bool withFeeds = true);
// The personal views' factory of the panel, over those services.
[[nodiscard]] std::function<QWidget*(bool hideWhenNoFeeds, QWidget* parent)> attentionPanelFactory(const PageBuild& page);

} // namespace zarvo
