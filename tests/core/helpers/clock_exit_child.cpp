// A process whose work still sleeps on the system clock when the application
// ends: a plain coroutine, and a handler of a holder kept for the whole run.
// It prints what became of each once the application is gone:
//   <name> unwound|suspended slept|woke

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace zarvo;
using namespace std::chrono_literals;

namespace {

struct Fate {
    bool unwound = false;
    bool woke = false;
};

struct OnExit {
    Fate& fate;
    ~OnExit() { fate.unwound = true; }
};

QCoro::Task<void> nap(Fate& fate)
{
    const OnExit exit{fate};
    co_await zarvo::clock().sleep(1h);
    fate.woke = true;
}

struct Rest {};

class RestingBloc : public Bloc<int, std::variant<Rest>> {
public:
    explicit RestingBloc(Fate& fate) : Bloc(0), m_fate(fate)
    {
        on<Rest>([this](Rest, Emitter<int>& emit) { return rest(emit); });
    }

private:
    HandlerTask rest(Emitter<int>& emit)
    {
        const OnExit exit{m_fate};
        co_await zarvo::clock().sleep(1h);
        m_fate.woke = true;
        emit(1);
    }

    Fate& m_fate;
};

void print(const char* name, const Fate& fate)
{
    std::printf("%s %s %s\n", name, fate.unwound ? "unwound" : "suspended", fate.woke ? "woke" : "slept");
}

} // namespace

int main(int argc, char** argv)
{
    Fate plain;
    Fate handler;
    std::shared_ptr<RestingBloc> holder;
    {
        QCoreApplication app(argc, argv);
        fireAndForget(nap(plain));
        holder = makeHolder<RestingBloc>(handler);
        holder->add(Rest{});
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
    }
    print("coroutine", plain);
    print("handler", handler);
    std::fflush(stdout);
    // The holder outlives the application, as the run's holders do; its
    // handler is already gone.
    holder.reset();
    return 0;
}
