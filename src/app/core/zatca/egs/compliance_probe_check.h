#pragma once

#include "core/zatca/egs/egs_status.h"
#include "core/zatca/zatca_errors.h"

#include <QString>

namespace zarvo {

struct CsrSpec;

// A compliance probe that this device will not sign; names the probe and the
// check it failed.
class ComplianceProbeRefused : public ZatcaError {
public:
    ComplianceProbeRefused(QString probeId, QString check);
    [[nodiscard]] const QString& probeId() const { return m_probeId; }
    [[nodiscard]] const QString& check() const { return m_check; }

private:
    QString m_probeId;
    QString m_check;
};

// Probes are outside input, and the device signs them with the key of its
// unit. Only a document that is exactly what a compliance check asks for is
// signed: an unsigned UBL invoice or credit note of the probe's type, with
// the probe's UUID, issued by this unit's seller (the CSR spec's VAT number
// and name); parsed without DTDs, entity expansion or network, at most
// 1 MiB.
class ComplianceProbeCheck {
public:
    static constexpr qsizetype kMaxBytes = 1024 * 1024;

    // The probe's XML text, as received, once it passes every check.
    [[nodiscard]] static QString checkedXml(const ComplianceProbe& probe, const CsrSpec& spec);
};

} // namespace zarvo
