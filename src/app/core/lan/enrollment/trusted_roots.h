#pragma once

#include <QString>

namespace zarvo {

// The root certificate store-network trust is anchored on: one X.509 root CA
// in PEM form that the deployment supplies. This build has none, so both
// getters throw StateError "no production root CA yet — this build cannot
// anchor LAN trust" and the store network stays without trust.
class TrustedRoots {
public:
    [[nodiscard]] static QString production();
    // The anchor in force: the production one.
    [[nodiscard]] static QString current() { return production(); }
};

} // namespace zarvo
