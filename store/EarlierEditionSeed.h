#pragma once

#include "foundation/Value.h"

namespace kestrum {

// The records the earlier editions' root page merges into the plain settings file when it
// opens: the seed of a first opening (each edition marks the record with its own version), the
// iOS 4 edition's upgrade step for a record an older build wrote, and the loading marker.
class EarlierEditionSeed {
public:
    static constexpr char iOS4Version[] = "2.1.1";
    static constexpr char iOS5Version[] = "2.2";
    static constexpr char complete[] = "Complete";
    static constexpr char newMethod[] = "NewMethod";

    // The one merge of a first opening, for the iOS 4 edition or (iOS5) the iOS 5 edition.
    static foundation::Dictionary firstOpenRecord(bool iOS5);

    // The iOS 4 edition's merge for a record without NewVersion2: it sets the fast-lock,
    // folder and phone switches back to their defaults, whatever the owner had.
    static foundation::Dictionary upgradeStep();

    // The merge that marks the applications as gathered the new way.
    static foundation::Dictionary newLockMarker();
};

} // namespace kestrum
