/*
 * Runs the scan desk as event handlers over one state. Started connects an arbiter's scanned
 * signal, whose results come back as ScanDetected events. A scan or a retry locks the arbiter,
 * marks the flow as resolving and hands over to resolveInto, which ends in a success card or in
 * emitFailure. The resolving flow is the guard that both share, since they run in separate
 * handlers. The state is updated before syncTrigger is called, because syncTrigger reads it to arm
 * or disarm the software trigger. Cards are found by feed id, and m_aliases leads from a replaced
 * id to the current one.
 */
#include "features/employee_scanner/application/employee_scanner_bloc.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/scanner/scan_arbiter.h"
#include "core/scanner/scanner_prefs.h"
#include "features/employee_scanner/domain/employee_scanner_repository.h"

#include <QStringList>

namespace zarvo {

ZARVO_BLOC_TEMPLATES(EmployeeScannerState, EmployeeScannerEvent);

namespace ScanDeskEv = EmployeeScannerEvents;

namespace {

// Wraps the exception in a Failure without throwing it, so a card of too new a version ends in
// emitFailure just like a failed request.
Failure scanDeskVersionFailure(qint64 version)
{
    const BilingualText text{QStringLiteral("Unsupported payload version ") + QString::number(version),
                             QStringLiteral("إصدار غير مدعوم ") + QString::number(version)};
    return Failure(WrongResponseTypeException(text), Failure::Icon::error);
}

// The same record: the same scanned text for a card without an id, else the
// same type and id.
bool scanDeskSameRecord(const ScanFeedItems::Success& found, const ScanFeedItems::Success& other)
{
    if (!found.entry.id) {
        return other.result.value == found.result.value;
    }
    return other.entry.id == found.entry.id && other.entry.type == found.entry.type;
}

// Only the three switches come from the prefs. The flow keeps its default, Idle, until Started or
// a resume makes it Ready.
EmployeeScannerState scanDeskInitialState(ScannerPrefs& prefs)
{
    EmployeeScannerState initial;
    initial.continuous = prefs.continuous().read().value_or(true);
    initial.soundOn = prefs.sound().read().value_or(true);
    initial.hapticsOn = prefs.haptics().read().value_or(true);
    return initial;
}

} // namespace

// The length is logged beside the source: a code of 8 characters gives "length: 8" and none of its
// text.
QString ScanDeskEv::ScanDetected::toString() const
{
    return QStringLiteral("EmployeeScannerEvent.scanDetected(source: %1, length: %2)")
        .arg(textForm(result.source))
        .arg(result.value.size());
}

// The base is initialised before the members, so *prefs is read before the pointer is moved into
// m_prefs. prefs must not be null.
EmployeeScannerBloc::EmployeeScannerBloc(std::shared_ptr<ResolveScanUseCase> resolve, std::shared_ptr<ScannerPrefs> prefs)
    : Bloc(scanDeskInitialState(*prefs)), m_resolve(std::move(resolve)), m_prefs(std::move(prefs))
{
    // Started is concurrent so that a re-arm can run while an earlier one still waits for its
    // arbiter to start. The droppable handlers below only drop events of their own type; overlap
    // between a scan and a retry is caught by isResolving().
    on(&EmployeeScannerBloc::onStarted, EventTransformer::concurrent);
    on(&EmployeeScannerBloc::onScanDetected, EventTransformer::droppable);
    on(&EmployeeScannerBloc::onRetryRequested, EventTransformer::droppable);
    on(&EmployeeScannerBloc::onUpdateReviewedRecord, EventTransformer::droppable);

    on<ScanDeskEv::ScanningPaused>(
        [this](ScanDeskEv::ScanningPaused, Emit& emit) -> HandlerTask {
            lockArbiter();
            emit.update([](EmployeeScannerState s) {
                s.paused = true;
                return s;
            });
            syncTrigger();
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::ScanningResumed>(
        [this](ScanDeskEv::ScanningResumed, Emit& emit) -> HandlerTask {
            // Clearing the flag is enough here. At its end a resolution begun in continuous mode
            // finds paused false and unlocks the arbiter, while one begun in single mode sets
            // paused again.
            if (state().isResolving()) {
                // The lock stays until the resolution ends.
                emit.update([](EmployeeScannerState s) {
                    s.paused = false;
                    return s;
                });
            } else {
                unlockArbiter();
                emit.update([](EmployeeScannerState s) {
                    // Resuming also clears a Failed flow.
                    s.flow = ScanFlows::Ready{};
                    s.paused = false;
                    return s;
                });
            }
            syncTrigger();
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::ContinuousToggled>(
        [this](ScanDeskEv::ContinuousToggled, Emit& emit) -> HandlerTask {
            const bool next = !state().continuous;
            // The write is not awaited: the switch changes in the state at once, whatever becomes
            // of the stored value.
            fireAndForget(m_prefs->continuous().set(next));
            emit.update([next](EmployeeScannerState s) {
                s.continuous = next;
                return s;
            });
            syncTrigger();
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::SoundToggled>(
        [this](ScanDeskEv::SoundToggled, Emit& emit) -> HandlerTask {
            const bool next = !state().soundOn;
            fireAndForget(m_prefs->sound().set(next));
            emit.update([next](EmployeeScannerState s) {
                s.soundOn = next;
                return s;
            });
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::HapticsToggled>(
        [this](ScanDeskEv::HapticsToggled, Emit& emit) -> HandlerTask {
            const bool next = !state().hapticsOn;
            fireAndForget(m_prefs->haptics().set(next));
            emit.update([next](EmployeeScannerState s) {
                s.hapticsOn = next;
                return s;
            });
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::FeedCleared>(
        [this](ScanDeskEv::FeedCleared, Emit& emit) -> HandlerTask {
            // Must come before the feed is cleared, since the codes to forget are read from its
            // cards. Until they are forgotten the arbiter can refuse them as repeats.
            forget(state().feed, std::nullopt);
            emit.update([](EmployeeScannerState s) {
                s.feed.clear();
                return s;
            });
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::FeedItemDismissed>(
        [this](ScanDeskEv::FeedItemDismissed event, Emit& emit) -> HandlerTask {
            forget(state().feed, event.id);
            emit.update([id = event.id](EmployeeScannerState s) {
                // Dismissing a card that is still loading does not stop its resolution; placeItem
                // then finds no card with that id and puts the outcome at the top.
                std::erase_if(s.feed, [id](const ScanFeedItem& item) { return idOf(item) == id; });
                return s;
            });
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::ExternalScannerDetected>(
        [](ScanDeskEv::ExternalScannerDetected event, Emit& emit) -> HandlerTask {
            emit.update([&event](EmployeeScannerState s) {
                s.hardwareDetected = true;
                s.scannerName = event.name;
                return s;
            });
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::HardwareResumed>(
        [this](ScanDeskEv::HardwareResumed, Emit&) -> HandlerTask {
            // Nothing in the state changes; the trigger is only set again to what the state asks
            // for.
            syncTrigger();
            co_return;
        },
        EventTransformer::concurrent);
    on<ScanDeskEv::SurfaceChanged>(
        [this](ScanDeskEv::SurfaceChanged event, Emit& emit) -> HandlerTask {
            emit.update([&event](EmployeeScannerState s) {
                s.surface = event.surface;
                return s;
            });
            syncTrigger();
            co_return;
        },
        EventTransformer::concurrent);
}

EmployeeScannerBloc::~EmployeeScannerBloc() { dropSubscription(); }

void EmployeeScannerBloc::close()
{
    dropSubscription();
    if (m_arbiter) {
        m_arbiter->disarmSoftwareTrigger();
    }
    Bloc::close();
}

void EmployeeScannerBloc::dropSubscription()
{
    if (m_scans) {
        QObject::disconnect(m_scans);
        // Clearing the handle makes a second call do nothing, which matters because a re-arm,
        // close() and the destructor all come through here.
        m_scans = {};
    }
}

void EmployeeScannerBloc::lockArbiter()
{
    if (m_arbiter) {
        m_arbiter->lock();
    }
}

void EmployeeScannerBloc::unlockArbiter()
{
    if (m_arbiter) {
        m_arbiter->unlock();
    }
}

// Call this after the state update, as it decides from state(). The trigger is armed only when the
// desk is continuous, started, not paused and on the hardware surface. A running resolution plays
// no part in the choice: the arbiter's lock covers that time.
void EmployeeScannerBloc::syncTrigger()
{
    if (!m_arbiter) {
        return;
    }
    const EmployeeScannerState& s = state();
    if (s.continuous && !s.paused && !s.isIdle() && s.surface == ScannerInputSurface::hardware) {
        m_arbiter->armSoftwareTrigger();
    } else {
        m_arbiter->disarmSoftwareTrigger();
    }
}

// Without onlyId the codes of all the items are forgotten. With it only the matching card counts:
// for cards 4 and 3 and onlyId 3, just the code of card 3 is passed on.
void EmployeeScannerBloc::forget(const std::vector<ScanFeedItem>& items, std::optional<int> onlyId)
{
    if (!m_arbiter) {
        return;
    }
    QStringList codes;
    for (const ScanFeedItem& item : items) {
        if (!onlyId || idOf(item) == *onlyId) {
            codes << resultOf(item).value;
        }
    }
    m_arbiter->forget(codes);
}

HandlerTask EmployeeScannerBloc::onStarted(ScanDeskEv::Started event, Emit& emit)
{
    // The old arbiter's scans are cut off before the new one is stored, so two arbiters never feed
    // the desk together. A null arbiter leaves the desk without one, and the lock and trigger
    // helpers then do nothing.
    dropSubscription();
    m_arbiter = event.arbiter;
    // This copy keeps the arbiter alive across the wait below and lets the code after it tell
    // whether m_arbiter has been replaced.
    const std::shared_ptr<ScanArbiter> arbiter = event.arbiter;
    if (!arbiter) {
        co_return;
    }
    // Connected before start(), so a scan reported during the start is not missed.
    m_scans = connect(arbiter.get(), &ScanArbiter::scanned, this,
                      [this](const ScannerResult& result) { add(ScanDeskEv::ScanDetected{result}); });
    co_await arbiter->start();
    if (m_arbiter != arbiter) {
        co_return; // a later re-arm took over
    }
    // A resolution that is still running keeps the new arbiter locked until
    // it ends: scans taken meanwhile would be dropped by this holder, yet the
    // arbiter would remember them as repeats and refuse them once more.
    if (state().paused || state().isResolving()) {
        arbiter->lock();
    }
    const std::vector<std::shared_ptr<ScannerInputAdapter>>& adapters = arbiter->adapters();
    emit.update([&](EmployeeScannerState s) {
        // A resolution that outlives the re-arm keeps its flow. Setting Ready here would open the
        // guard in onScanDetected while that resolution is still running.
        if (!s.isResolving()) {
            s.flow = ScanFlows::Ready{};
        }
        s.activeSources.clear();
        for (const std::shared_ptr<ScannerInputAdapter>& adapter : adapters) {
            s.activeSources.push_back(adapter->source());
        }
        // Once detected, hardware stays detected across re-arms; the source list above is rebuilt
        // each time.
        s.hardwareDetected = s.hardwareDetected || event.builtInScannerPresent;
        s.hasBuiltInScanner = event.builtInScannerPresent;
        // The whole "or" is the condition. A camera with a built-in scanner gives hardware, a
        // camera alone gives camera, and no camera gives hardware in either case.
        s.surface = !event.cameraAvailable || event.builtInScannerPresent ? ScannerInputSurface::hardware
                                                                           : ScannerInputSurface::camera;
        return s;
    });
    syncTrigger();
}

HandlerTask EmployeeScannerBloc::onScanDetected(ScanDeskEv::ScanDetected event, Emit& emit)
{
    // Needed although the handler is droppable: the running resolution may belong to a retry, and
    // a scan queued before a pause may arrive after it.
    if (state().isResolving() || state().paused) {
        co_return;
    }
    lockArbiter();
    // Ids count up from 0 and are not reused during the holder's life, so an id names one card
    // even after that card is gone.
    const int n = m_sequence++;
    const ScannerResult result = event.result;
    // Fixed for the whole resolution, so switching the mode while it runs does not change how it
    // ends.
    const bool continuous = state().continuous;
    const QDateTime now = clock().now();
    emit.update([&](EmployeeScannerState s) {
        // Only single mode shows a loading card. In continuous mode the card first appears with
        // the outcome, when placeItem finds no card under this id.
        if (!continuous) {
            s.feed.insert(s.feed.begin(), ScanFeedItems::Loading{n, result, now});
            // A full feed of 20 grows to 21 and is cut back to 20, which drops the oldest card at
            // the end.
            if (s.feed.size() > std::size_t(kMaxScanFeedItems)) {
                s.feed.resize(kMaxScanFeedItems);
            }
        }
        s.flow = ScanFlows::Resolving{result, n};
        s.lastScan = result;
        // Any source but the camera proves that scanner hardware is in use, so the desk moves to
        // the hardware surface.
        if (result.source != ScannerSource::camera) {
            s.hardwareDetected = true;
            s.surface = ScannerInputSurface::hardware;
        }
        return s;
    });
    co_await resolveInto(n, result, continuous, emit);
}

HandlerTask EmployeeScannerBloc::onRetryRequested(ScanDeskEv::RetryRequested event, Emit& emit)
{
    // Unlike a scan, a retry may run while the desk is paused. It has to, since a failure in
    // single mode pauses the desk.
    if (state().isResolving()) {
        co_return;
    }
    const ScanFeedItems::Error* failed = nullptr;
    for (const ScanFeedItem& item : state().feed) {
        if (const auto* error = std::get_if<ScanFeedItems::Error>(&item); error && error->id == event.id) {
            failed = error;
            break;
        }
    }
    if (!failed) {
        co_return;
    }
    lockArbiter();
    // Copied before the update, because failed points into the state's feed and its card is about
    // to be replaced.
    const ScannerResult result = failed->result;
    const QDateTime now = clock().now();
    emit.update([&](EmployeeScannerState s) {
        for (ScanFeedItem& item : s.feed) {
            if (idOf(item) == event.id) {
                // The card keeps its id and place, so the outcome lands where the error stood
                // unless an older card of the same record moves it to the top.
                item = ScanFeedItems::Loading{event.id, result, now};
                break;
            }
        }
        s.flow = ScanFlows::Resolving{result, event.id};
        return s;
    });
    co_await resolveInto(event.id, result, state().continuous, emit);
}

// Callers must have locked the arbiter and set the Resolving flow with this id. Both endings
// replace that flow; if it stayed, later scans and retries would be refused.
HandlerTask EmployeeScannerBloc::resolveInto(int id, ScannerResult result, bool continuousAtStart, Emit& emit)
{
    const std::shared_ptr<ResolveScanUseCase> resolve = m_resolve;
    const Result<ScanEntry> answer = co_await (*resolve)(ResolveScanParams{result});
    if (answer.isFailure()) {
        emitFailure(id, result, answer.failure(), scanFailureKindOf(answer.failure().exception()), continuousAtStart, emit);
        co_return;
    }
    const ScanEntry& entry = answer.value();
    // A successful answer can still end as a failure: a version equal to the supported one passes,
    // one higher does not.
    if (entry.version > kSupportedScanCardVersion) {
        emitFailure(id, result, scanDeskVersionFailure(entry.version), ScanFailureKind::unsupportedVersion,
                    continuousAtStart, emit);
        co_return;
    }
    emit.update([&](EmployeeScannerState s) {
        s.feed = successFeed(std::move(s.feed), entry, id, result);
        s.flow = ScanFlows::Ready{};
        if (!continuousAtStart) {
            s.paused = true;
        }
        return s;
    });
    // paused is read again after the wait because the user may have paused meanwhile. The arbiter
    // then stays locked until the desk is resumed.
    if (continuousAtStart && !state().paused) {
        unlockArbiter();
    }
    syncTrigger();
}

// Mirrors the success ending: single mode pauses the desk, continuous mode unlocks it for the next
// scan. The Failed flow does not hold back scans, as only Resolving and paused do.
void EmployeeScannerBloc::emitFailure(int id, const ScannerResult& result, const Failure& failure, ScanFailureKind kind,
                                      bool continuousAtStart, Emit& emit)
{
    const QDateTime now = clock().now();
    emit.update([&](EmployeeScannerState s) {
        if (!continuousAtStart) {
            s.paused = true;
        }
        s.feed = placeItem(std::move(s.feed), id, ScanFeedItems::Error{id, result, now, kind});
        s.flow = ScanFlows::Failed{kind, failure, result};
        return s;
    });
    if (continuousAtStart && !state().paused) {
        unlockArbiter();
    }
    syncTrigger();
}

// Replaces the card with this id where it stands, or adds a new one at the top and cuts the feed
// to its limit.
std::vector<ScanFeedItem> EmployeeScannerBloc::placeItem(std::vector<ScanFeedItem> feed, int id, ScanFeedItem item) const
{
    for (ScanFeedItem& existing : feed) {
        if (idOf(existing) == id) {
            existing = std::move(item);
            return feed;
        }
    }
    feed.insert(feed.begin(), std::move(item));
    if (feed.size() > std::size_t(kMaxScanFeedItems)) {
        feed.resize(kMaxScanFeedItems);
    }
    return feed;
}

std::vector<ScanFeedItem> EmployeeScannerBloc::successFeed(std::vector<ScanFeedItem> feed, ScanEntry entry, int id,
                                                           const ScannerResult& result)
{
    const ScanFeedItems::Success item{id, result, clock().now(), std::move(entry)};
    std::optional<int> twin;
    // A card without a record id cannot be matched to another, so it gets its own place even when
    // the same text was scanned before.
    if (item.entry.id) {
        for (const ScanFeedItem& existing : feed) {
            const auto* success = std::get_if<ScanFeedItems::Success>(&existing);
            // The card's own id is skipped so that it can't be taken for its own twin.
            if (success && success->id != id && success->entry.id == item.entry.id && success->entry.type == item.entry.type) {
                twin = success->id;
                break;
            }
        }
    }
    if (!twin) {
        return placeItem(std::move(feed), id, item);
    }
    // The new card goes on top, and both the twin and any loading or error card under the same id
    // are left out, so the record appears once.
    std::vector<ScanFeedItem> next{item};
    for (ScanFeedItem& existing : feed) {
        if (idOf(existing) != id && idOf(existing) != *twin) {
            next.push_back(std::move(existing));
        }
    }
    if (next.size() > std::size_t(kMaxScanFeedItems)) {
        next.resize(kMaxScanFeedItems);
    }
    // Older aliases are moved along so that one lookup is enough. If card 3 replaced card 1, the
    // map holds 1→3; when card 7 replaces card 3, it becomes 3→7 and 1→7.
    m_aliases[*twin] = id;
    for (auto it = m_aliases.begin(); it != m_aliases.end(); ++it) {
        if (it.value() == *twin) {
            it.value() = id;
        }
    }
    // Aliases whose target has left the feed, by dismissal or by the limit, are dropped here,
    // which keeps the map from growing with every repeat.
    QSet<int> present;
    for (const ScanFeedItem& kept : next) {
        present.insert(idOf(kept));
    }
    for (auto it = m_aliases.begin(); it != m_aliases.end();) {
        it = present.contains(it.value()) ? std::next(it) : m_aliases.erase(it);
    }
    return next;
}

HandlerTask EmployeeScannerBloc::onUpdateReviewedRecord(ScanDeskEv::UpdateReviewedRecord event, Emit& emit)
{
    // The caller may hold the id of a card that was since replaced; the alias leads to the newer
    // one, and an id without an alias stands for itself.
    const int wanted = m_aliases.value(event.id, event.id);
    std::optional<ScanFeedItems::Success> found;
    for (const ScanFeedItem& item : state().feed) {
        if (const auto* success = std::get_if<ScanFeedItems::Success>(&item); success && success->id == wanted) {
            // A copy, since the feed can change while the answer is awaited.
            found = *success;
            break;
        }
    }
    if (!found) {
        co_return;
    }
    const std::shared_ptr<ResolveScanUseCase> resolve = m_resolve;
    const Result<ScanEntry> answer = co_await (*resolve)(ResolveScanParams{found->result});
    // A refresh that fails or brings too new a version leaves the old card as it is, with no error
    // and no change to the flow or the lock.
    if (answer.isFailure() || answer.value().version > kSupportedScanCardVersion) {
        co_return;
    }
    const ScanEntry& fresh = answer.value();
    emit.update([&](EmployeeScannerState s) {
        for (ScanFeedItem& item : s.feed) {
            // Cards are compared with the entry found before the request, and the feed is searched
            // anew because cards may have moved or gone. Only the entry is replaced; id, scan and
            // time stay.
            if (auto* success = std::get_if<ScanFeedItems::Success>(&item); success && scanDeskSameRecord(*found, *success)) {
                success->entry = fresh;
            }
        }
        return s;
    });
}

} // namespace zarvo
