// A state change of a holder whose state is a list of ten thousand items,
// with the application's observer logging it: the log keeps 100 units of the
// new state's text, so the change must not write the whole list out.

#include "core/logging/app_bloc_observer.h"
#include "core/state/bloc.h"
#include "core/state/paged_async.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

struct Row {
    qint64 id = 0;
    QString name;
    bool operator==(const Row&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("Row(") + QString::number(id) + u',' + name + u')'; }
};

struct ToggleLoadingMore {};
using ListEvent = std::variant<ToggleLoadingMore>;

class ListBloc : public Bloc<PagedAsync<Row>, ListEvent> {
public:
    explicit ListBloc(PagedAsync<Row> initial) : Bloc(std::move(initial))
    {
        on<ToggleLoadingMore>([this](ToggleLoadingMore, Emitter<PagedAsync<Row>>& emit) -> HandlerTask {
            const auto* loaded = state().asLoaded();
            emit(PagedAsync<Row>::loaded(loaded->items, loaded->meta, !loaded->isLoadingMore));
            co_return;
        });
    }
};

void BM_ObservedTransitionOfTenThousandItems(benchmark::State& state)
{
    std::vector<Row> rows;
    rows.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) {
        rows.push_back(Row{i, QStringLiteral("Item %1").arg(i)});
    }
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    auto bloc = makeHolder<ListBloc>(PagedAsync<Row>::loaded(std::move(rows), PageMeta::url(QStringLiteral("https://a.example/p2"), 10'000)));
    for (auto _ : state) {
        const bool before = bloc->state().isLoadingMore();
        bloc->add(ToggleLoadingMore{});
        while (bloc->state().isLoadingMore() == before) {
            QCoreApplication::processEvents();
        }
    }
    bloc->close();
    BlocRuntime::setObserver(nullptr);
}
BENCHMARK(BM_ObservedTransitionOfTenThousandItems)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarvo
