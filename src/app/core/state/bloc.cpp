#include "core/state/bloc.h"

#include <atomic>

namespace zarvo {

namespace {
std::shared_ptr<BlocObserver>& observerSlot()
{
    static std::shared_ptr<BlocObserver> observer;
    return observer;
}
EventTransformer g_defaultTransformer = EventTransformer::sequential;
} // namespace

void BlocRuntime::setObserver(std::shared_ptr<BlocObserver> observer) { observerSlot() = std::move(observer); }
BlocObserver* BlocRuntime::observer() { return observerSlot().get(); }
void BlocRuntime::setDefaultTransformer(EventTransformer transformer) { g_defaultTransformer = transformer; }
EventTransformer BlocRuntime::defaultTransformer() { return g_defaultTransformer; }

BlocBase::~BlocBase() = default;

QString BlocBase::blocName() const { return demangledTypeName(typeid(*this).name()); }

void BlocBase::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    cancelRunning();
    if (BlocObserver* observer = BlocRuntime::observer()) {
        observer->onClose(*this);
    }
}

void BlocBase::reportError(std::exception_ptr error)
{
    if (BlocObserver* observer = BlocRuntime::observer()) {
        observer->onError(*this, error);
    }
    const LoggedError described = LoggedError::of(error);
    logger().error(QStringLiteral("Unhandled error in ") + blocName() + QStringLiteral(": ") + described.text, described);
}

} // namespace zarvo
