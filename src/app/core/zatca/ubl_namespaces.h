#pragma once

// The UBL 2.1 namespaces every e-invoicing document uses.
namespace zarvo::ubl {

inline constexpr char kInvoiceNs[] = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
inline constexpr char kCacNs[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
inline constexpr char kCbcNs[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
inline constexpr char kExtNs[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";

} // namespace zarvo::ubl
