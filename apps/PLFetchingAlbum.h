#pragma once

// An album of the photo library: the pictures of the Camera Roll, found when the album is set up
// to fetch them. "setupFetchRequest" (void()) is sent through the runtime each time an album
// page loads, so a library can replace it.

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Class;
}

namespace apps {

class PLFetchingAlbum : public runtime::Object {
public:
    static void defineMethods(runtime::Class& cls);
    static std::shared_ptr<PLFetchingAlbum> create();

    PLFetchingAlbum();

    // Through the runtime.
    void setupFetchRequest();
    // The device paths of the pictures found by the last fetch, oldest first.
    const std::vector<std::string>& photoPaths() const { return m_photoPaths; }

private:
    std::vector<std::string> m_photoPaths;
};

} // namespace apps
