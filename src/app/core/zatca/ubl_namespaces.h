#pragma once

// The OASIS UBL 2.1 identifiers every e-invoicing document carries, byte for
// byte: namespaces, the signature ids and the XAdES signature method.
#define ZARVO_UBL_URN "urn:oasis:names:specification:ubl:"

namespace zarvo::ubl {

inline constexpr char kInvoiceNs[] = ZARVO_UBL_URN "schema:xsd:Invoice-2";
inline constexpr char kCacNs[] = ZARVO_UBL_URN "schema:xsd:CommonAggregateComponents-2";
inline constexpr char kCbcNs[] = ZARVO_UBL_URN "schema:xsd:CommonBasicComponents-2";
inline constexpr char kExtNs[] = ZARVO_UBL_URN "schema:xsd:CommonExtensionComponents-2";
inline constexpr char kSigNs[] = ZARVO_UBL_URN "schema:xsd:CommonSignatureComponents-2";
inline constexpr char kSacNs[] = ZARVO_UBL_URN "schema:xsd:SignatureAggregateComponents-2";
inline constexpr char kSbcNs[] = ZARVO_UBL_URN "schema:xsd:SignatureBasicComponents-2";

inline constexpr char kSignatureInvoice[] = ZARVO_UBL_URN "signature:Invoice";
inline constexpr char kSignatureOne[] = ZARVO_UBL_URN "signature:1";
inline constexpr char kEnvelopedXades[] = ZARVO_UBL_URN "dsig:enveloped:xades";

} // namespace zarvo::ubl

#undef ZARVO_UBL_URN
