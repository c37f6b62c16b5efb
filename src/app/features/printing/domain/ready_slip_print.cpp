/*
 * Keeps the ready-slip switch in memory, reads it from the settings once and tells listeners when
 * it changes.
 */
#include "features/printing/domain/ready_slip_print.h"

#include "core/logging/logger.h"
#include "features/printing/domain/printer_config_datasource.h"

namespace zarvo {

ReadySlipPrint& ReadySlipPrint::instance()
{
    static ReadySlipPrint* one = new ReadySlipPrint;
    return *one;
}

bool ReadySlipPrint::value()
{
    if (!m_read) {
        // Marked before the read, so a failed one is not tried again and the value stays off.
        m_read = true;
        try {
            if (const std::shared_ptr<PrinterConfigDatasource> settings = printerSettings()) {
                m_value = settings->readySlipSwitch().value_or(false);
            }
        } catch (const std::exception& error) {
            // A value of another kind reads as off.
            logger().warning(QStringLiteral("Ready-slip switch unreadable, off: ") + QString::fromUtf8(error.what()));
        }
    }
    return m_value;
}

QCoro::Task<void> ReadySlipPrint::set(bool on)
{
    ReadySlipPrint& self = instance();
    // Keeps a later value() from replacing this choice with the stored one.
    self.m_read = true;
    if (self.m_value != on) {
        // Assigned before the signal, so a slot that calls value() gets the new state.
        self.m_value = on;
        Q_EMIT self.changed(on);
    }
    if (const std::shared_ptr<PrinterConfigDatasource> settings = printerSettings()) {
        co_await settings->setReadySlipSwitch(on);
    }
}

} // namespace zarvo
