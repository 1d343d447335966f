#pragma once

#include "device/NotificationName.h"

#include <string>

namespace device {

// One entry of a notification centre's log of posts.
struct PostRecord {
    NotificationName name;
    std::string process; // bundle identifier of the posting process; empty when none
    double time { 0 }; // the device clock at the post

    bool operator==(const PostRecord&) const = default;
};

} // namespace device
