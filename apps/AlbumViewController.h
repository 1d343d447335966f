#pragma once

// The page of one album, "Camera Roll": its pictures in a grid. Loading the page sets up a
// PLFetchingAlbum to fetch them ("setupFetchRequest", through the runtime). Shown inside a
// presented navigation controller, the page carries "Done", which takes that controller away.

#include "ui/ViewController.h"

namespace apps {

class PLFetchingAlbum;

class AlbumViewController : public ui::ViewController {
public:
    static constexpr const char* title = "Camera Roll";
    static constexpr const char* doneTitle = "Done";

    // A page; with `done`, it carries the "Done" button.
    static std::shared_ptr<AlbumViewController> create(bool done);

    AlbumViewController();

    // The album fetched when the page loaded, or null before.
    const std::shared_ptr<PLFetchingAlbum>& album() const { return m_album; }

protected:
    void loadView() override;

private:
    std::shared_ptr<PLFetchingAlbum> m_album;
};

} // namespace apps
