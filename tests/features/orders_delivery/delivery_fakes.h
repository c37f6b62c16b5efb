#pragma once

// The edges of the delivery state holder its tests stand in for: the app
// session's say on whether this device may deliver now (a switch the test
// turns), and the screen's flash presenter, which records what it was asked
// to show.

#include "features/orders_delivery/application/orders_delivery_bloc.h"

namespace zarvo::test {

class FakeDeliverySession final : public DeliverySessionAccess {
public:
    bool deliver = true;
    bool settled = true;
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return Subscription([this] { listener = nullptr; });
    }
    bool canDeliver() const override { return deliver; }
    bool isSettled() const override { return deliver && settled; }
};

class RecordingFlash final : public FlashPresenter {
public:
    QString language = QStringLiteral("en");
    std::vector<FlashNotice> shown;
    QString languageCode() const override { return language; }
    bool isMounted() const override { return true; }
    void showFlash(const FlashNotice& notice) override { shown.push_back(notice); }
};

} // namespace zarvo::test
