#pragma once

namespace zarvo {

// Whatever sends the outbox: writers of outbox operations wake it after
// their transaction, without waiting for the send.
class PushWaker {
public:
    virtual ~PushWaker() = default;
    // Starts one drain of the outbox and returns at once; never throws.
    virtual void triggerPush() = 0;
};

} // namespace zarvo
