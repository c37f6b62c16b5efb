/*
 * Declares the functions that build the catalogue's sections. They take no arguments and return a
 * CatalogSection by value, so a caller owns what it gets and can filter or change it freely.
 * Because of [[nodiscard]], the compiler warns when a built section is dropped.
 */
#pragma once

// One getter per section of the catalogue, in the registry's order.

#include "features/design_system/view/catalog.h"

namespace zarvo {

[[nodiscard]] CatalogSection tokensSection();
[[nodiscard]] CatalogSection themeSection();
[[nodiscard]] CatalogSection layoutSection();
[[nodiscard]] CatalogSection buttonsSection();
[[nodiscard]] CatalogSection inputsSection();
[[nodiscard]] CatalogSection contentSection();
[[nodiscard]] CatalogSection cardsSection();
[[nodiscard]] CatalogSection feedbackSection();
[[nodiscard]] CatalogSection overlaysSection();
[[nodiscard]] CatalogSection navigationSection();
[[nodiscard]] CatalogSection tableSection();
[[nodiscard]] CatalogSection skeletonSection();
[[nodiscard]] CatalogSection decorationsSection();
[[nodiscard]] CatalogSection lottieSection();
[[nodiscard]] CatalogSection scannerSection();
[[nodiscard]] CatalogSection helpersSection();

} // namespace zarvo
