/*
 * Builds the album page and fills it when its view loads: the fetch is set up first, then the
 * resulting paths go to a grid as large as the root view.
 */
#include "apps/AlbumViewController.h"

#include "apps/PLFetchingAlbum.h"
#include "apps/PhotoLibraryClasses.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoGridView.h"
#include "ui/View.h"

namespace apps {

std::shared_ptr<AlbumViewController> AlbumViewController::create(bool done)
{
    auto page = std::make_shared<AlbumViewController>();
    if (done) {
        // The page holds its navigation item and so this button; a strong pointer here would keep
        // the page alive through its own button.
        std::weak_ptr<ui::ViewController> weak = page;
        page->navigationItem()->setRightBarButtonItem(
            ui::BarButtonItem::create(doneTitle, ui::BarButtonItemStyle::Done, [weak] {
                if (auto self = weak.lock())
                    self->dismissViewControllerAnimated(true);
            }));
    }
    return page;
}

AlbumViewController::AlbumViewController()
{
    setObjectClass(albumClass("AlbumViewController"));
    setTitle(title);
}

void AlbumViewController::loadView()
{
    ui::ViewController::loadView();
    m_album = PLFetchingAlbum::create();
    m_album->setupFetchRequest();
    auto root = view();
    auto grid = ui::PhotoGridView::create(root->bounds());
    root->addSubview(grid);
    // The paths are read after setupFetchRequest, which prepares the album for them.
    grid->setPhotoPaths(m_album->photoPaths());
}

} // namespace apps
