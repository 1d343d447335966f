#include "ui/ImagePickerController.h"

#include "device/Device.h"
#include "device/Process.h"
#include "ui/BarButtonItem.h"
#include "ui/CameraRoll.h"
#include "ui/Classes.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/PhotoGridView.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

namespace ui {

namespace {

// The picker's one page: the camera's viewfinder or the Camera Roll's grid.
class PickerPage : public ViewController {
public:
    PickerPage(
        ImagePickerController::SourceType sourceType, std::function<void(const std::string&)> pick)
        : m_sourceType(sourceType)
        , m_pick(std::move(pick))
    {
    }

protected:
    void loadView() override
    {
        ViewController::loadView();
        auto root = view();
        const gfx::Rect bounds = root->bounds();
        if (m_sourceType == ImagePickerController::SourceType::Camera) {
            root->setBackgroundColor(gfx::Color::black());
            auto label
                = Label::create({ 0, bounds.height() / 2 - 15, bounds.width(), 30 }, "Camera");
            label->setTextAlignment(TextAlignment::Center);
            label->setTextColor(gfx::Color::white());
            root->addSubview(label);
            return;
        }
        auto grid = PhotoGridView::create(bounds);
        root->addSubview(grid);
        grid->setPhotoPaths(
            CameraRoll::photoPaths(device::Process::current().device().fileSystem()));
        grid->setPickAction(m_pick);
    }

private:
    ImagePickerController::SourceType m_sourceType;
    std::function<void(const std::string&)> m_pick;
};

} // namespace

std::shared_ptr<ImagePickerController> ImagePickerController::create(SourceType sourceType)
{
    auto picker = std::make_shared<ImagePickerController>(sourceType);
    picker->build();
    return picker;
}

ImagePickerController::ImagePickerController(SourceType sourceType)
    : m_sourceType(sourceType)
{
    setObjectClass(uiClass("UIImagePickerController"));
}

void ImagePickerController::build()
{
    std::weak_ptr<ImagePickerController> weak
        = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    auto page = std::make_shared<PickerPage>(m_sourceType, [weak](const std::string& path) {
        if (auto picker = weak.lock())
            picker->picked(path);
    });
    page->setTitle(m_sourceType == SourceType::Camera ? "Camera" : "Photos");
    page->navigationItem()->setRightBarButtonItem(
        BarButtonItem::create("Cancel", BarButtonItemStyle::Bordered, [weak] {
            if (auto picker = weak.lock())
                picker->cancel();
        }));
    setViewControllers({ page });
}

void ImagePickerController::cancel()
{
    dismissViewControllerAnimated(true);
}

void ImagePickerController::picked(const std::string& devicePath)
{
    auto self = shared_from_this();
    if (m_pick)
        m_pick(devicePath);
    else
        dismissViewControllerAnimated(true);
}

} // namespace ui
