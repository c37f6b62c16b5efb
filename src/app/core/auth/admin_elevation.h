#pragma once

namespace zarvo {

// What the refused-token guard reads of an administrator elevation, and asks
// of it. The administrator feature's holder implements it.
class AdminElevation {
public:
    virtual ~AdminElevation() = default;
    // The administrator's credentials are being checked.
    [[nodiscard]] virtual bool isElevating() const = 0;
    // Ends the elevation (its token was refused).
    virtual void endElevation() = 0;
};

} // namespace zarvo
