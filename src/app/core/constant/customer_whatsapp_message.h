#pragma once

#include <QString>
#include <optional>

namespace zarvo {

struct CustomerWhatsappMessageParams {
    std::optional<QString> companyNameAr;
    std::optional<QString> companyNameEn;
    QString customerName;
    QString senderName;
    bool isOnSiteDelivery = false;
    QString orderReference;
};

// The text a driver sends a customer: the Arabic block, an empty line, then
// the English block.
[[nodiscard]] QString customerWhatsappMessage(const CustomerWhatsappMessageParams& params);

} // namespace zarvo
