#pragma once

// The system print dialog's stand-in: records each document it is handed,
// registered as the platform's printing plug-in for the fixture's life.

#include "core/platform/platform_plugins.h"
#include "core/platform/printing.h"

#include <QByteArrayList>
#include <memory>

namespace zarvo::test {

class RecordingPrinting final : public PrintingPlugin {
public:
    QByteArrayList documents;
    QStringList jobs;
    QCoro::Task<void> printPdf(QByteArray pdf, QString jobName) override
    {
        documents << pdf;
        jobs << jobName;
        co_return;
    }
};

struct RecordingPrintingScope {
    RecordingPrintingScope() : printing(std::make_shared<RecordingPrinting>())
    {
        PlatformPlugins::instance().printing = printing;
    }
    ~RecordingPrintingScope() { PlatformPlugins::instance().printing.reset(); }
    std::shared_ptr<RecordingPrinting> printing;
};

} // namespace zarvo::test
